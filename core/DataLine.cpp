#include "DataLine.h"

#include <cstring>

#include "Cp932.h"

std::vector<QByteArrayView> 行分割(QByteArrayView content) {
    std::vector<QByteArrayView> lines;
    const char* const begin = content.data();
    const char* const end = begin + content.size();
    const char* p = begin;
    while (p < end) {
        const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        // A CR belongs to the line end only right before the LF (or before
        // the end of the file): anywhere else it is part of a field.
        const char* lineEnd = (stop > p && stop[-1] == '\r') ? stop - 1 : stop;
        lines.emplace_back(p, lineEnd - p);
        p = lf ? lf + 1 : end;
    }
    return lines;
}

bool 空行(QByteArrayView line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<QByteArrayView> 行走査::次() {
    if (done_) return std::nullopt;
    const qsizetype n = line_.size();
    qsizetype p = pos_;
    while (p < n && isBlank(line_[p])) ++p;
    QByteArrayView field;
    if (p < n && line_[p] == '"') {
        const qsizetype start = p + 1;
        qsizetype close = line_.indexOf('"', start);
        if (close < 0) close = n;
        field = line_.sliced(start, close - start);
        p = close < n ? close + 1 : n;
        while (p < n && line_[p] != ',') ++p;
    } else {
        qsizetype e = p;
        while (e < n && line_[e] != ',') ++e;
        qsizetype t = e;
        while (t > p && isBlank(line_[t - 1])) --t;
        field = line_.sliced(p, t - p);
        p = e;
    }
    if (p < n)
        pos_ = p + 1;  // past the ","
    else {
        pos_ = n;
        done_ = true;
    }
    ++count_;
    return field;
}

bool 行走査::読み飛ばし(int n) {
    // The steps of 次 without making the fields: skipping the hundreds of
    // fields before the ones a reader wants is most of its time. Fields are
    // short, so plain loops beat a library search here.
    const char* const b = line_.data();
    const qsizetype size = line_.size();
    for (int i = 0; i < n; ++i) {
        if (done_) return false;
        qsizetype p = pos_;
        // Most of them are empty: two quotes and the comma.
        if (p + 2 < size && b[p] == '"' && b[p + 1] == '"' && b[p + 2] == ',') {
            pos_ = p + 3;
            ++count_;
            continue;
        }
        while (p < size && isBlank(b[p])) ++p;
        if (p < size && b[p] == '"') {
            ++p;
            while (p < size && b[p] != '"') ++p;
            if (p < size) ++p;
        }
        while (p < size && b[p] != ',') ++p;
        if (p < size) {
            pos_ = p + 1;
        } else {
            pos_ = size;
            done_ = true;
        }
        ++count_;
    }
    return true;
}

bool 引用符未閉(QByteArrayView line, QByteArrayView raw) {
    const qsizetype start = raw.data() - line.data();
    if (start <= 0 || line[start - 1] != '"') return false;
    qsizetype p = start + raw.size();
    if (p >= line.size()) return true;
    // Text after a closing quote is dropped by the reading rules; only when
    // the quoted text also ran over a "," did the quote pair with the next
    // field's opening quote.
    bool after = false;
    for (++p; p < line.size() && line[p] != ','; ++p)
        if (!isBlank(line[p])) after = true;
    return after && raw.contains(',');
}

QString 項目文字列(QByteArrayView raw, bool multiLine) {
    QString s = cp932::decode(raw);
    if (!s.contains(u'&')) return s;
    s.replace(QStringLiteral("&Wquate&"), QStringLiteral("\""));
    s.replace(QStringLiteral("&WquateZen&"), QStringLiteral("\u201D"));
    if (multiLine) s.replace(QStringLiteral("&vbCrLf&"), QStringLiteral("\r\n"));
    return s;
}

QString 項目エスケープ(const QString& text, bool multiLine) {
    QString s = text;
    if (multiLine && (s.contains(u'\r') || s.contains(u'\n'))) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        s.replace(QStringLiteral("\n"), QStringLiteral("&vbCrLf&"));
    }
    s.replace(u'"', QStringLiteral("&Wquate&"));
    s.replace(u'\u201D', QStringLiteral("&WquateZen&"));
    return s;
}

namespace {

// Walks the field as 生項目再エスケープ reads it: each piece goes to take with
// its escape, or with none when it stays as it is.
template <class F>
void 再エスケープ走査(QByteArrayView raw, F&& take) {
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        const auto next = i + 1 < raw.size() ? static_cast<unsigned char>(raw[i + 1]) : 0;
        // A lead byte followed by no trail byte ('"' among them) stands alone.
        if (cp932::isLeadByte(b) && next >= 0x40 && next <= 0xFC && next != 0x7F) {
            take(raw.sliced(i, 2), b == 0x81 && next == 0x68 ? "&WquateZen&" : nullptr);
            ++i;
        } else {
            take(raw.sliced(i, 1), b == '"' ? "&Wquate&" : nullptr);
        }
    }
}

}  // namespace

void 生項目再エスケープ追加(QByteArray& out, QByteArrayView raw) {
    再エスケープ走査(raw, [&](QByteArrayView bytes, const char* escape) {
        if (escape)
            out += escape;
        else
            out += bytes;
    });
}

QByteArray 生項目再エスケープ(QByteArrayView raw) {
    QByteArray out;
    out.reserve(raw.size());
    生項目再エスケープ追加(out, raw);
    return out;
}

bool 再エスケープ不要(QByteArrayView raw) {
    bool same = true;
    再エスケープ走査(raw, [&](QByteArrayView, const char* escape) { same = same && !escape; });
    return same;
}
