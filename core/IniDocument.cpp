/*
 * Parses an INI file's bytes into lines that keep their own endings, so that serialize gives back
 * the same bytes, and only lines that set changes differ. reindex records each section's header
 * line and last non-blank line, and the line of each key inside it. parse must run before value,
 * keys or set, and set reindexes after every insertion because the stored line numbers shift.
 */
#include "IniDocument.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && isBlank(v[e - 1])) --e;
    return v.sliced(b, e - b);
}

// "[name]" -> name; nothing when the line is no section line. A line that
// opens with "[" but has no "]" is an ordinary line.
std::optional<QByteArrayView> sectionName(QByteArrayView line) {
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t[0] != '[') return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    // The last "]" closes the name, so "[ 印刷 ] x" gives "印刷" after trimming.
    if (close < 0) return std::nullopt;
    return trimmed(t.sliced(1, close - 1));
}

}  // namespace

void IniDocument::parse(QByteArray content) {
    lines_.clear();
    qsizetype pos = 0;
    const qsizetype n = content.size();
    while (pos < n) {
        qsizetype e = pos;
        while (e < n && content[e] != '\n' && content[e] != '\r') ++e;
        Line line{content.sliced(pos, e - pos), {}};
        if (e < n) {
            const qsizetype endLen =
                (content[e] == '\r' && e + 1 < n && content[e + 1] == '\n') ? 2 : 1;
            line.end = content.sliced(e, endLen);
            e += endLen;
        }
        lines_.push_back(std::move(line));
        pos = e;
    }
    reindex();
}

void IniDocument::reindex() {
    sections_.clear();
    sectionIndex_.clear();
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const QByteArrayView text = lines_[i].text;
        if (auto name = sectionName(text)) {
            Section s;
            s.header = s.last = i;
            sections_.push_back(std::move(s));
            const QString key = fold(decode_(*name));
            // With a section repeated, lookups reach only its first occurrence.
            if (!sectionIndex_.contains(key))
                sectionIndex_.insert(key, static_cast<int>(sections_.size()) - 1);
            continue;
        }
        if (sections_.empty()) continue;  // lines before the first section belong to none
        const QByteArrayView t = trimmed(text);
        if (t.isEmpty()) continue;
        Section& s = sections_.back();
        // last skips blank lines, so a key that set adds goes after the section's last written
        // line, before the blank lines that follow it.
        s.last = i;
        if (t[0] == ';') continue;  // a comment
        const qsizetype eq = t.indexOf('=');
        if (eq < 0) continue;
        const QString key = fold(decode_(trimmed(t.first(eq))));
        // With a key repeated, its first line is the one read and changed.
        if (!s.keys.contains(key)) s.keys.insert(key, i);
    }
}

QByteArray IniDocument::serialize() const {
    QByteArray out;
    qsizetype size = 0;
    for (const Line& l : lines_) size += l.text.size() + l.end.size();
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

std::optional<QByteArray> IniDocument::value(QStringView section, QStringView key) const {
    const auto s = sectionIndex_.constFind(fold(section));
    if (s == sectionIndex_.cend()) return std::nullopt;
    const Section& sec = sections_[*s];
    const auto k = sec.keys.constFind(fold(key));
    if (k == sec.keys.cend()) return std::nullopt;
    const QByteArray& text = lines_[*k].text;
    // The value is the raw bytes after the first "=", untrimmed: "Key = 12 " gives " 12 ".
    return text.mid(text.indexOf('=') + 1);
}

QStringList IniDocument::keys(QStringView section) const {
    QStringList out;
    const auto s = sectionIndex_.constFind(fold(section));
    if (s == sectionIndex_.cend()) return out;
    const Section& sec = sections_[*s];
    // Unlike value, this lists every key line in file order, repeats included.
    for (int i = sec.header + 1; i <= sec.last; ++i) {
        const QByteArrayView t = trimmed(lines_[i].text);
        const qsizetype eq = t.indexOf('=');
        if (t.isEmpty() || t[0] == ';' || eq < 0) continue;
        out << decode_(trimmed(t.first(eq)));
    }
    return out;
}

void IniDocument::set(QStringView section, QStringView key, const QByteArray& sectionBytes,
                      const QByteArray& keyBytes, const QByteArray& valueBytes) {
    const auto s = sectionIndex_.constFind(fold(section));
    if (s != sectionIndex_.cend()) {
        const Section& sec = sections_[*s];
        const auto k = sec.keys.constFind(fold(key));
        if (k != sec.keys.cend()) {
            // Keep the key as the file spells it; only the value changes.
            QByteArray& text = lines_[*k].text;
            text = text.left(text.indexOf('=') + 1) + valueBytes;
            return;
        }
        const int after = sec.last;
        // A last line without an ending gets one, so the new line does not join it.
        if (lines_[after].end.isEmpty()) lines_[after].end = "\r\n";
        lines_.insert(lines_.begin() + after + 1, Line{keyBytes + '=' + valueBytes, "\r\n"});
        reindex();
        return;
    }
    // The same for the file's last line before a new section is appended.
    if (!lines_.empty() && lines_.back().end.isEmpty()) lines_.back().end = "\r\n";
    lines_.push_back(Line{'[' + sectionBytes + ']', "\r\n"});
    lines_.push_back(Line{keyBytes + '=' + valueBytes, "\r\n"});
    reindex();
}
