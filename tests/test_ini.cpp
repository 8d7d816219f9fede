/*
 * Checks that CIniFile reads and writes code page 932 INI files, comparing looked-up strings and
 * the exact bytes of each file. Each test gets a fixture whose CIniFile points at a.ini in a fresh
 * temporary directory, and that file does not exist until a test writes it. setSection chooses the
 * section that later GetString, SetString and Keys calls use when they are not given one. Expected
 * files are compared byte for byte, so line ends, key spelling and line order are all checked.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include "CIniFile.h"
#include "Cp932.h"
#include "TestUtil.h"

namespace {

// Encodes expected text as code page 932. The encoder's result is dereferenced, so callers pass
// only text that encoding can hold.
QByteArray sj(const QString& s) { return *cp932::encode(s); }

// dir is declared before path, so the temporary directory already exists when path is built from
// it.
struct IniTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("a.ini");
    CIniFile ini;
    void SetUp() override { ini.setFile(path); }
};

}  // namespace

// Lookups match key spellings that differ only in case, such as FONTSIZE and shift_x. A missing
// section or key gives the "(none)" default.
TEST_F(IniTest, ReadsThePrintSettingsFixtureAsTheProgramSeesIt) {
    ini.setFile(fixture("印刷設定.ini"));
    struct Case {
        const char16_t *section, *key, *expected;
    };
    const Case cases[] = {
        {u"児童の氏名", u"Font", u"ＭＳ 明朝"},         {u"児童の氏名", u"Shift_X", u"+283.5"},
        {u"児童のふりがな", u"Font", u"ＭＳ ゴシック"},  // quotes removed
        {u"総合所見 4学年", u"Font", u"ＭＳ 明朝"},      // "font" line comes first
        {u"総合所見 4学年", u"FONTSIZE", u"9.5"},       {u"備考", u"shift_x", u"+56.7"},
        {u"児童　生年月日の年", u"FontSize", u"10.5"},  {u"行動記録", u"Font", u"(none)"},
        {u"児童の氏名", u"NoSuchKey", u"(none)"},
    };
    for (const Case& c : cases) {
        ini.setSection(QString::fromUtf16(c.section));
        EXPECT_EQ(ini.GetString(QString::fromUtf16(c.key), QStringLiteral("(none)")),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.section).toStdString() << " "
            << QString::fromUtf16(c.key).toStdString();
    }
    // GetValue reads FontSize as 12 and the non-numeric Font value as 0, and a missing key gives
    // the -1 default.
    EXPECT_EQ(ini.GetValue("FontSize", -1, QStringLiteral("児童の氏名")), 12);
    EXPECT_EQ(ini.GetValue("Font", -1, QStringLiteral("児童の氏名")), 0);
    EXPECT_EQ(ini.GetValue("Missing", -1, QStringLiteral("児童の氏名")), -1);
}

TEST_F(IniTest, NoSectionMeansTheDefaultAndNoFileWork) {
    // With no section set, the default comes back trimmed ("def  " gives "def"), and a write fails
    // without creating the file.
    EXPECT_EQ(ini.GetString("k", "def  "), "def");
    EXPECT_FALSE(ini.SetString("k", "v"));
    EXPECT_FALSE(QFileInfo::exists(path));
    ini.setSection("s");
    EXPECT_EQ(ini.GetString("k", "def"), "def");  // missing file reads as the default
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(IniTest, WritesKeepEveryOtherLineAsItWas) {
    writeBytes(path, "; comment\r\n[A]\r\nx = 1 \r\n\r\n[B]\r\ny=2\r\n");
    ini.setSection("a");
    EXPECT_EQ(ini.GetString("X", ""), "1");
    ASSERT_TRUE(ini.SetString("X", "9"));  // in place, the file's spelling of the key kept
    ASSERT_TRUE(ini.SetString("z", "3"));  // last line of its section, before the blank line
    ASSERT_TRUE(ini.SetString("w", "", QStringLiteral("新しい")));  // new section at the end
    // "x = 1 " becomes "x =9": the text before '=' is kept and the whole value replaced. z goes in
    // before the blank line that ends [A].
    EXPECT_EQ(readBytes(path),
              QByteArray("; comment\r\n[A]\r\nx =9\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[") + sj("新しい") +
                  "]\r\nw=\r\n");
    // "W" matches the earlier "w" in the same section, so that line is rewritten rather than a
    // second one added.
    ASSERT_TRUE(ini.SetString("W", "again", QStringLiteral("新しい")));
    EXPECT_TRUE(readBytes(path).endsWith("]\r\nw=again\r\n"));
    EXPECT_EQ(ini.Keys("A"), QStringList({"x", "z"}));
}

// A missing file is created along with its section header. A last line without CR LF gets one
// before the new key is appended.
TEST_F(IniTest, MissingFileIsCreatedAndLastLineWithoutEndIsKept) {
    ini.setSection(QStringLiteral("様式1"));
    ASSERT_TRUE(ini.SetString(QStringLiteral("学校名"), QStringLiteral("ほたる川小学校")));
    EXPECT_EQ(readBytes(path), sj("[様式1]\r\n学校名=ほたる川小学校\r\n"));

    writeBytes(path, "[s]\r\na=1");
    ini.setSection("s");
    ASSERT_TRUE(ini.SetString("b", "2"));
    EXPECT_EQ(readBytes(path), "[s]\r\na=1\r\nb=2\r\n");
}

TEST_F(IniTest, ValuesAreTrimmedUnquotedAndCutTo1023Bytes) {
    const QByteArray longAscii(1500, 'x');
    // 1023 bytes hold 511 two-byte characters plus half of one, and that half is dropped. Likewise
    // 1500 'x' bytes give 1023.
    const QByteArray kanji =
        sj(QString(600, u'漢'));  // 1200 bytes: the cut falls inside a character
    writeBytes(path, "[s]\r\nq=  \"quoted\"  \r\nsq='one'\r\nodd=\"a'\r\nlong=" + longAscii +
                         "\r\nkanji=" + kanji + "\r\nnul=ab" + QByteArray(1, '\0') + "cd\r\n");
    ini.setSection("s");
    EXPECT_EQ(ini.GetString("q", ""), "quoted");
    EXPECT_EQ(ini.GetString("sq", ""), "one");
    EXPECT_EQ(ini.GetString("odd", ""), "\"a'");
    EXPECT_EQ(ini.GetString("long", ""), QString(1023, u'x'));
    EXPECT_EQ(ini.GetString("kanji", ""), QString(511, u'漢'));  // never half a character
    EXPECT_EQ(ini.GetString("nul", ""), "ab");
}

// A value must never be able to add lines (and so keys) to the file.
TEST_F(IniTest, LineBreaksAndUnencodableTextAreRefusedAndTheFileIsUnchanged) {
    writeBytes(path, "[s]\r\na=1\r\n");
    ini.setSection("s");
    // A CR or LF, or a character outside code page 932, is refused. So is a key with a line break
    // or '=', and a section with ']' and line breaks.
    for (const QString& v : {QStringLiteral("x\r\nPrint=0"), QStringLiteral("x\ny"),
                             QStringLiteral("x\ry"), QStringLiteral("𠮷")})
        EXPECT_FALSE(ini.SetString("a", v));
    EXPECT_FALSE(ini.SetString("b\r\nc", "1"));
    EXPECT_FALSE(ini.SetString("b=c", "1"));
    EXPECT_FALSE(ini.SetString("a", "1", "x]\r\n[y"));
    EXPECT_EQ(readBytes(path), "[s]\r\na=1\r\n");
    QString error;  // a dialog shows why
    // The optional fourth argument receives the reason.
    EXPECT_FALSE(ini.SetString("a", QStringLiteral("𠮷"), QString(), &error));
    EXPECT_EQ(error, "保存できない文字が含まれています。");
}

TEST_F(IniTest, AChangeOnDiskIsSeenByTheNextRead) {
    writeBytes(path, "[s]\r\na=1\r\n");
    ini.setSection("s");
    EXPECT_EQ(ini.GetString("a", ""), "1");
    writeBytes(path, "[s]\r\na=22\r\n");
    // The file size changed here, which is enough for the change to be seen.
    EXPECT_EQ(ini.GetString("a", ""), "22");
    // Same size, written by another program: the modification time tells.
    QThread::msleep(20);
    writeBytes(path, "[s]\r\na=33\r\n");
    EXPECT_EQ(ini.GetString("a", ""), "33");
    QFile::remove(path);
    EXPECT_EQ(ini.GetString("a", "gone"), "gone");
}

// "[broken" has no closing bracket, so a=1 still belongs to s and no section named broken exists.
TEST_F(IniTest, SectionLineWithoutClosingBracketIsNoSection) {
    writeBytes(path, "[s]\r\n[broken\r\na=1\r\n");
    ini.setSection("s");
    EXPECT_EQ(ini.GetString("a", ""), "1");
    EXPECT_EQ(ini.GetString("a", "none", "broken"), "none");
}
