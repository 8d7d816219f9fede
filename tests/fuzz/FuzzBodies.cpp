/*
 * Holds the fuzz target bodies: each feeds arbitrary bytes to one parser or codec and calls
 * require, which prints the broken property to stderr and aborts, so the run stops at the first
 * input that breaks it. The checks are round trips and agreements between two ways of reaching the
 * same answer, such as skipping fields against reading them, or the quick UTF-8 test against Qt's
 * decoder.
 */
#include "FuzzBodies.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CBase64.h"
#include "Cp932.h"
#include "DataLine.h"
#include "IniDocument.h"
#include "PupilDataFile.h"

namespace fuzz {
namespace {

QByteArrayView bytes(const uint8_t* data, size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

void 行走査(const uint8_t* data, size_t size) {
    const QByteArrayView content = bytes(data, size);
    qsizetype total = 0;
    for (QByteArrayView line : 行分割(content)) {
        require(!line.contains('\n'), "a line holds a line end");  // a lone CR is data
        // Summed over all lines, so the end can check that the lines, without their line ends, fit
        // within the input.
        total += line.size();
        ::行走査 s(line);
        int fields = 0;
        while (auto raw = s.次()) {
            // 読んだ数 must count each field 次 returns exactly once.
            require(++fields == s.読んだ数(), "field count");
            (void)項目文字列(*raw, true);
            const QByteArray again = 生項目再エスケープ(*raw);
            require(!again.contains('"'), "a written key holds a quote");
        }
        require(s.終わり() && s.残り().isEmpty(), "line not used up");
        // Skipping fields lands where reading them does.
        for (const int k : {1, 3, fields, fields + 1}) {
            ::行走査 skip(line), read(line);
            // k covers one field, several, exactly all and one past the end, where 読み飛ばし must fail
            // just as reading k fields does.
            const bool skipped = skip.読み飛ばし(k);
            bool all = true;
            for (int i = 0; i < k && all; ++i) all = read.次().has_value();
            require(skipped == all && skip.読んだ数() == read.読んだ数() &&
                        skip.終わり() == read.終わり() && skip.残り() == read.残り(),
                    "skipping and reading part ways");
        }
    }
    require(total <= content.size(), "lines longer than the file");
}

// The quick UTF-8 test agrees with Qt's decoder.
void UTF8判定(QByteArrayView content) {
    bool wide = false;
    for (char c : content)
        if (static_cast<unsigned char>(c) >= 0x80) wide = true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(content);
    // A UTF-8 byte-order mark alone makes the content UTF-8; otherwise it needs a byte at or above
    // 0x80 and no decoding error, so plain "abc" gives false and C3 A9 gives true.
    const bool reference = content.startsWith("\xEF\xBB\xBF") || (wide && !utf8.hasError());
    require(PupilDataFile::UTF8ファイルか(content) == reference, "UTF-8 test");
}

void リスト(const uint8_t* data, size_t size) {
    UTF8判定(bytes(data, size));
    読込みエラー why;
    auto list = PupilDataFile::児童リスト解析(bytes(data, size), &why);
    if (!list) {
        require(!why.文().isEmpty(), "a failure without a message");
        return;
    }
    // A parsed list is never empty and ends in an entry with an empty key, which the loops below
    // leave out.
    require(!list->empty() && list->back().児童キー.isEmpty(), "the list ends in an empty entry");
    for (int g = 0; g < 学年数; ++g) {
        整理番号順ソート(*list, g, 0, 0);
        for (size_t i = 0; i + 1 < list->size(); ++i) {
            (void)児童リスト行((*list)[i], g);
            // A NaN passes wherever it stands, but a number followed by a NaN fails, since x <=
            // NaN is false: [NaN, 1, 2] passes and [1, NaN] aborts.
            if (i + 2 < list->size())
                require((*list)[i].整理番号値[g] <= (*list)[i + 1].整理番号値[g] ||
                            std::isnan((*list)[i].整理番号値[g]),
                        "sorted");
        }
    }
}

// A record read from any line writes back (its fields unchanged go back as
// their bytes, whatever they are), and written and read again, writes the
// same bytes.
void 記録(const uint8_t* data, size_t size) {
    for (QByteArrayView line : 行分割(bytes(data, size))) {
        PupilRecord r;
        読込みエラー why;
        if (!PupilDataFile::行読込み(line, r, &why)) continue;
        const auto body = PupilDataFile::行本体作成(r.見出し, r);
        require(body.has_value(), "a record as read is refused on writing");
        QByteArray written = "\"k\"," + *body;
        // The body carries no key, so a placeholder key field goes before it, and its last two
        // bytes are dropped before it is read back as a line.
        written.chop(2);
        PupilRecord back;
        require(PupilDataFile::行読込み(written, back, &why), "a written line reads back");
        require(back.版 == r.版, "a written line reads back in another edition");
        const auto again = PupilDataFile::行本体作成(back.見出し, back);
        // Only the second write must equal the first byte for byte; the body need not equal the
        // input line.
        require(again && *again == *body, "a written line reads back the same");
        // The list and the record take a line for the same edition.
        const auto list = PupilDataFile::児童リスト解析(line, &why);
        // One line read as a list gives one pupil plus the closing empty entry, so a size of 2
        // means both readers took it as a pupil and must agree on its edition.
        require(!list || list->size() != 2 || list->front().版 == r.版,
                "the list and the record disagree on the edition");
    }
}

// Parsing and writing back changes no byte; a value set reads back.
void INI(const uint8_t* data, size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument doc(&cp932::decode);
    doc.parse(content);
    require(doc.serialize() == content, "parse and serialize is no round trip");
    (void)doc.value(u"s", u"k");
    (void)doc.keys(u"s");
    doc.set(u"s", u"k", "s", "k", "v");
    IniDocument again(&cp932::decode);
    again.parse(doc.serialize());
    const auto v = again.value(u"s", u"k");
    require(v && *v == "v", "a value set reads back");
}

void Base64(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)CBase64::復号(QString::fromLatin1(input), true);
    (void)CBase64::復号(QString::fromLatin1(input), false);
    (void)CBase64().StrConvFromBase64(QString::fromLatin1(input), true, true);
    bool ok = false;
    require(CBase64::復号(CBase64::符号化(input, true), true, &ok) == input && ok, "round trip");
    require(CBase64::復号(CBase64::符号化(input, false), false, &ok) == input && ok, "round trip");
}

void CP932(const uint8_t* data, size_t size) {
    const QByteArrayView input = bytes(data, size);
    const QString text = cp932::decode(input);
    qsizetype bad = -1;
    const bool valid = cp932::isValid(input, &bad);
    require(valid || (bad >= 0 && bad < input.size()), "bad offset");
    // Each CP932 character takes one or two bytes, so decoding cannot yield more characters than
    // bytes.
    require(text.size() <= input.size(), "more characters than bytes");
    if (!valid) return;
    const auto encoded = cp932::encode(text);
    require(encoded.has_value(), "decoded text does not encode");
    require(cp932::decode(*encoded) == text, "decode(encode(decode(x))) != decode(x)");
    // The width must equal the encoded byte count: one single-byte and one double-byte character
    // measure 3.
    require(cp932::表示幅(text) == encoded->size(), "width");
}

}  // namespace fuzz
