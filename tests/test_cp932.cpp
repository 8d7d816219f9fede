#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "Cp932.h"
#include "TestUtil.h"

namespace {

QByteArray fromHex(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

QString fromCodePoint(const QString& cp) {
    // Not QString::fromUcs4: it would drop U+FEFF as a byte order mark.
    const char32_t u = cp.mid(2).toUInt(nullptr, 16);
    if (u <= 0xFFFF) return QString(QChar(static_cast<char16_t>(u)));
    return QString(QChar::highSurrogate(u)) + QChar::lowSurrogate(u);
}

}  // namespace

// Every code point of the table encodes to its bytes, and every byte
// sequence in its decode column decodes to it.
TEST(Cp932, MatchesTheVectorTableBothWays) {
    QFile f(fixture("cp932-vectors.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    int decoded = 0, encoded = 0, failures = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(u'\t');
        ASSERT_EQ(cols.size(), 4) << lines[i].toStdString();
        const QString ch = fromCodePoint(cols[0]);
        const auto enc = cp932::encode(ch);
        if (!enc || *enc != fromHex(cols[3])) {
            if (++failures < 10) ADD_FAILURE() << "encode " << cols[0].toStdString();
        }
        ++encoded;
        for (const QString& seq : cols[2].split(u' ', Qt::SkipEmptyParts)) {
            ++decoded;
            if (cp932::decode(fromHex(seq)) != ch && ++failures < 10)
                ADD_FAILURE() << "decode " << seq.toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(encoded, 9406);
    EXPECT_EQ(decoded, 9795);
}

TEST(Cp932, BytesThatDoNotDecodeBecomeReplacementCharactersWithoutFailing) {
    struct Case {
        const char* hex;
        const char16_t* text;
        int badOffset;
    };
    const Case cases[] = {
        {"41804142", u"A\uFFFDAB", 1},  // 80 is no code page 932 byte
        {"a0", u"\uFFFD", 0},           //
        {"4185404a", u"A\uFFFDJ", 1},   // unassigned double-byte code
        {"eb9ffd41",
         u"\uFFFD\uFFFD"
         "A",
         0},                      // unassigned code, then FD
        {"8341", u"\u30A2", -1},  // ア
        {"82", u"\uFFFD", 0},     // a lead byte cut off at the end
        {"ff", u"\uFFFD", 0},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = fromHex(c.hex);
        EXPECT_EQ(cp932::decode(bytes), QString::fromUtf16(c.text)) << c.hex;
        qsizetype bad = -1;
        EXPECT_EQ(cp932::isValid(bytes, &bad), c.badOffset < 0) << c.hex;
        if (c.badOffset >= 0) {
            EXPECT_EQ(bad, c.badOffset) << c.hex;
        }
    }
}

// Nothing is replaced behind the caller's back: a character the code page
// cannot hold makes the whole encoding fail, and the check names it.
TEST(Cp932, CharactersOutsideTheCodePageAreReportedNotReplaced) {
    QFile f(fixture("cp932-unencodable.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int count = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList cols = line.split(u'\t');
        const QString ch = fromCodePoint(cols[0]);
        const QString text = QStringLiteral("山田") + ch + QStringLiteral("子");
        EXPECT_FALSE(cp932::encode(text)) << cols[0].toStdString();
        const auto bad = cp932::未対応文字検査(text);
        ASSERT_TRUE(bad) << cols[0].toStdString();
        EXPECT_EQ(bad->位置, 2);
        EXPECT_EQ(bad->文字, ch);
        EXPECT_EQ(bad->符号, cols[0].mid(2).toUInt(nullptr, 16));
        ++count;
    }
    EXPECT_GT(count, 20);
    EXPECT_EQ(cp932::未対応文字検査(u"𠮷").value().説明(), QStringLiteral("𠮷 (U+20BB7)"));
    EXPECT_FALSE(cp932::未対応文字検査(u"髙﨑〜−"));
}

TEST(Cp932, DisplayWidthCountsCodePageBytes) {
    EXPECT_EQ(cp932::表示幅(u"abc"), 3);
    EXPECT_EQ(cp932::表示幅(u"ﾊﾔｼ ﾀｸﾐ"), 7);
    EXPECT_EQ(cp932::表示幅(u"髙木　悠斗"), 10);
    EXPECT_EQ(cp932::表示幅(u"a𠮷"), 3);  // what cannot be held counts as full width
}
