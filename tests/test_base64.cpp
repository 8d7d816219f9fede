/*
 * Checks CBase64 against fixed cases in both directions: text becomes code page 932 bytes before
 * encoding, or UTF-16LE bytes when the second argument is false. The decoder returns a QString or
 * raw bytes, as its last argument asks.
 */
#include <gtest/gtest.h>

#include "CBase64.h"

TEST(CBase64, EncodesWithItsOwnPaddingRule) {
    const CBase64 b;
    struct Case {
        const char16_t* text;
        bool pad;
        const char* expected;
    };
    // Padding is not standard Base64: "abc" gains "==" while "ab" gains none.
    const Case cases[] = {
        {u"", true, ""},           {u"", false, ""},         {u"a", true, "YQ="},
        {u"ab", true, "YWI"},      {u"abc", true, "YWJj=="}, {u"abc", false, "YWJj"},
        {u"abcd", true, "YWJjZA"}, {u"あ", true, "gqA"},  // 82 A0
        {u"髙", true, "+/w"},  // FB FC: the IBM row, as the files hold it
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.StrConvBase64(QString::fromUtf16(c.text), true, c.pad), c.expected)
            << c.expected;
    EXPECT_EQ(b.StrConvBase64("ab", false, true), "YQBiAA");  // UTF-16LE bytes
    bool ok = true;
    // 𠮷 has no code page 932 form, so the result is empty and ok is cleared.
    EXPECT_EQ(b.StrConvBase64(QStringLiteral("𠮷"), true, true, &ok), "");
    EXPECT_FALSE(ok);
}

TEST(CBase64, DecoderRefusesWhatItDoesNotKnow) {
    const CBase64 b;
    struct Case {
        const char* text;
        bool pad;
        const char16_t* expected;
    };
    // With padding on, "YWJj" lacking its "==" is refused, as is any character outside the
    // alphabet.
    const Case cases[] = {
        {"YWJj==", true, u"abc"}, {"YWJj", true, u""},   {"YWJj", false, u"abc"},
        {"YQ=", true, u"a"},      {"YW-j==", true, u""}, {"YW j==", true, u""},
        {"YWI", true, u"ab"},     {"gqA", true, u"あ"},  {"YQ=YWJ", true, u"a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::get<QString>(b.StrConvFromBase64(c.text, c.pad, true)),
                  QString::fromUtf16(c.expected))
            << c.text;
    EXPECT_EQ(std::get<QByteArray>(b.StrConvFromBase64("+/w", true, false)),
              QByteArray("\xfb\xfc"));
}
