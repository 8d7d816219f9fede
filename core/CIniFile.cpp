/*
 * Reads and writes single values of a code page 932 INI file through an IniFileCache whose parsed
 * document is reused between look-ups. Readers take the raw bytes after "=", shape them with 値の生形
 * (blanks trimmed, one pair of quotes removed, ended at a NUL) and, for GetString and GetStrings,
 * cut them to 最大値長 bytes with cutBytes before decoding. Writers check and encode every section,
 * key and value before touching the document, then set them all and commit once, so a batch is
 * written whole or not at all. Only GetString, SetString and GetValue fall back to the Section
 * property for an empty section.
 */
#include "CIniFile.h"

#include <algorithm>
#include <vector>

#include "Cp932.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedBytes(const QByteArray& v) {
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && isBlank(v[e - 1])) --e;
    return v.mid(b, e - b);
}

// Cuts to the longest prefix of at most max bytes that splits neither a
// double-byte character nor a line break marker: half a marker ("&vb") would
// be printed as it stands.
QByteArray cutBytes(QByteArray v, qsizetype max) {
    if (v.size() <= max) return v;
    qsizetype i = 0;
    // Steps over whole characters, so a lead byte whose trail byte would pass max is left out.
    // Example: max 2 with "a" then a double-byte character stops at 1.
    while (i < max) {
        const qsizetype step = cp932::isLeadByte(static_cast<unsigned char>(v[i])) ? 2 : 1;
        if (i + step > max) break;
        i += step;
    }
    static const QByteArray marker = QByteArrayLiteral("&vbCrLf&");
    // '&' is never the second byte of a double-byte character.
    for (qsizetype p = std::max<qsizetype>(0, i - marker.size() + 1); p < i; ++p)
        if (QByteArrayView(v).sliced(p).startsWith(marker)) {
            i = p;
            break;
        }
    v.truncate(i);
    return v;
}

bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

}  // namespace

CIniFile::CIniFile() : cache_(&cp932::decode) {}

CIniFile::CIniFile(bool 文字コード検査) : cache_(&cp932::decode) {
    cache_.setTextCheck(文字コード検査);
}

std::optional<QByteArray> CIniFile::rawValue(const QString& key, const QString& section) {
    return cache_.current().value(section, key);
}

QString CIniFile::GetString(const QString& KeyName, const QString& DefVal, const QString& Section) {
    const QString section = Section.isEmpty() ? section_ : Section;
    QString def = DefVal;
    while (def.endsWith(u' ')) def.chop(1);
    if (section.isEmpty() || File().isEmpty()) return def;
    auto raw = rawValue(KeyName, section);
    if (!raw) return def;
    return 値の形(std::move(*raw));
}

// Blanks trimmed, one pair of quotes removed, ended at a NUL.
QByteArray CIniFile::値の生形(QByteArray raw) {
    QByteArray v = trimmedBytes(raw);
    // Quotes come off only when both ends are the same quote character and there are at least two
    // bytes, so a value of a single quote stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0) v.truncate(nul);
    return v;
}

// As the profile functions give it: cut to 1023 bytes.
QString CIniFile::値の形(QByteArray raw) {
    return cp932::decode(cutBytes(値の生形(std::move(raw)), 最大値長));
}

QString CIniFile::全値(const QString& KeyName, const QString& Section, bool* 長すぎ) {
    if (長すぎ) *長すぎ = false;
    if (Section.isEmpty() || File().isEmpty()) return {};
    auto raw = rawValue(KeyName, Section);
    if (!raw) return {};
    const QByteArray v = 値の生形(std::move(*raw));
    // The length is taken after shaping but before any cut, so a shaped value of exactly 1023
    // bytes does not count as too long.
    if (長すぎ) *長すぎ = v.size() > 最大値長;
    return cp932::decode(v);
}

QStringList CIniFile::GetStrings(const QStringList& keys, const QString& Section) {
    QStringList out;
    out.reserve(keys.size());
    if (Section.isEmpty() || File().isEmpty()) {
        // One empty string per key keeps the result's indexes matching the keys.
        for (qsizetype i = 0; i < keys.size(); ++i) out << QString();
        return out;
    }
    // One call to current() serves every key, so all of them come from the same parsed document.
    const IniDocument& doc = cache_.current();
    for (const QString& key : keys) {
        auto raw = doc.value(Section, key);
        out << (raw ? 値の形(std::move(*raw)) : QString());
    }
    return out;
}

bool CIniFile::SetString(const QString& KeyName, const QString& NewVal, const QString& Section,
                         QString* error) {
    // A single value goes through the same checks and single commit as a batch.
    return SetStrings({{KeyName, NewVal}}, Section.isEmpty() ? section_ : Section, error);
}

bool CIniFile::SetStrings(const QList<QPair<QString, QString>>& values, const QString& Section,
                          QString* error) {
    std::vector<書込み> all;
    all.reserve(size_t(values.size()));
    for (const auto& [key, value] : values) all.push_back({Section, key, value});
    return SetStrings(all, error);
}

bool CIniFile::SetStrings(const std::vector<書込み>& values, QString* error) {
    const auto refuse = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const auto undecided = [&] {
        return refuse(
            QStringLiteral("書き込む先のファイル、セクションまたはキーが決まっていません。"));
    };
    if (File().isEmpty() || values.empty()) return undecided();
    struct 符号化済み {
        QByteArray section, key, value;
    };
    std::vector<符号化済み> encoded;
    for (const auto& [section, KeyName, NewVal] : values) {
        // A key that is only blanks counts as no key.
        if (section.isEmpty() || KeyName.trimmed().isEmpty()) return undecided();
        // A line break would let a value start a line of its own: refuse it.
        if (hasLineBreak(NewVal) || hasLineBreak(KeyName) || hasLineBreak(section))
            return refuse(QStringLiteral("改行は設定に書き込めません。"));
        // These characters carry the structure of an INI line ("=" splits key from value, "[" and
        // "]" bound a section name, ";" starts a comment), so names holding them are refused.
        if (KeyName.contains(u'=') || KeyName.trimmed().startsWith(u'[') ||
            KeyName.trimmed().startsWith(u';') || section.contains(u']'))
            return refuse(QStringLiteral("設定の名前に使えない文字があります。"));
        // All three are encoded before anything is set, so one character that code page 932 cannot
        // hold refuses the whole batch.
        const auto sectionBytes = cp932::encode(section);
        const auto keyBytes = cp932::encode(KeyName);
        const auto valueBytes = cp932::encode(NewVal);
        if (!sectionBytes || !keyBytes || !valueBytes)
            return refuse(QStringLiteral("保存できない文字が含まれています。"));
        encoded.push_back({*sectionBytes, *keyBytes, *valueBytes});
    }
    IniDocument& doc = cache_.current();
    // Runs only after every entry passed, with encoded[i] matching values[i]; the names are passed
    // both as text and as the bytes the file gets.
    for (size_t i = 0; i < values.size(); ++i)
        doc.set(values[i].セクション, values[i].キー, encoded[i].section, encoded[i].key,
                encoded[i].value);
    return cache_.commit(error);
}

int CIniFile::GetValue(const QString& KeyName, int DefVal, const QString& SectionName) {
    const QString section = SectionName.isEmpty() ? section_ : SectionName;
    if (section.isEmpty() || File().isEmpty()) return DefVal;
    auto raw = rawValue(KeyName, section);
    if (!raw) return DefVal;
    const QByteArray v = trimmedBytes(*raw);
    qint64 n = 0;
    bool negative = false;
    qsizetype i = 0;
    // Reads an optional sign and the leading digits and stops at the first other byte: "12abc"
    // gives 12, while "abc" or "" give 0, not DefVal.
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        // Stopping once past 0x7FFFFFFF keeps n from overflowing; the clamp then gives INT32_MAX,
        // or INT32_MIN for a negative value.
        if (n > 0x7FFFFFFFLL) break;
    }
    if (negative) n = -n;
    return static_cast<int>(std::clamp<qint64>(n, INT32_MIN, INT32_MAX));
}

QStringList CIniFile::Keys(const QString& Section) {
    if (Section.isEmpty() || File().isEmpty()) return {};
    return cache_.current().keys(Section);
}
