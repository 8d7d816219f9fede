#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CIniFile.h"
#include "PdfOutput.h"
#include "PrintRun.h"
#include "TestUtil.h"

namespace {

void 一行(PrintSurface& s) {
    s.setPosition(1000, 1000);
    s.setFont(QStringLiteral("ＭＳ 明朝"), 10);
    s.printLine(QStringLiteral("一行"));
    s.EndDoc();
}

}  // namespace

// A file the program keeps but has not made yet (the settings before the
// first save) is as much the file as one that exists: a PDF saved under
// another spelling of its name, or through a link to it, would become it.
TEST(PdfOutput, RefusesAProtectedFileThatDoesNotExistYetByAnyName) {
    QTemporaryDir dir;
    QDir().mkdir(dir.filePath("cfg"));
    const QString settings = dir.filePath("cfg/Mizorea.ini");
    QFile::link(settings, dir.filePath("dangling.pdf"));
    const std::vector<保護ファイル> files{{QStringLiteral("設定ファイル"), settings}};
    for (const QString& path : {dir.path() + "/cfg/./Mizorea.ini", dir.path() + "//cfg/Mizorea.ini",
                                dir.filePath("dangling.pdf")}) {
        const auto why = PDF保存(path, files, 一行);
        ASSERT_TRUE(why) << path.toStdString();
        EXPECT_TRUE(why->contains("設定ファイル「" + settings + "」と同じファイルです"))
            << why->toStdString();
        EXPECT_FALSE(QFile::exists(settings));
    }
    EXPECT_EQ(PDF保存(dir.filePath("cfg/report.pdf"), files, 一行), std::nullopt);
    EXPECT_TRUE(readBytes(dir.filePath("cfg/report.pdf")).startsWith("%PDF-"));
}

namespace {

struct PrintRunTest : ::testing::Test {
    QTemporaryDir dir;
    記録報告 報告;
    QString data = copyFixture(dir, "edge/old-layout.csv");
    PupilDataFile file{data, 報告};
    児童リスト list = *file.児童リスト読込み();
    CIniFile ini;
    PupilRecord record;
    印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, record};
    記録面 page;
    PrintRunTest() { ini.setFile(dir.filePath("印刷設定.ini")); }
};

}  // namespace

// The list was read before another program removed a pupil: the search
// finds no line, and printing the empty record would give a blank form.
TEST_F(PrintRunTest, APupilGoneFromTheFileStopsTheRun) {
    const QByteArray all = readBytes(data);
    const QByteArray key = list[1].キー生;
    QByteArray without;
    for (const QByteArray& line : all.split('\n'))
        if (!line.isEmpty() && !line.startsWith('"' + key + '"')) without += line + '\n';
    ASSERT_LT(without.size(), all.size());
    writeBytes(data, without);

    try {
        印刷実行(page, c, record, file, list, {0, 1, 2}, 印刷パターン::様式1);
        FAIL() << "the run went on";
    } catch (const 印刷エラー& e) {
        EXPECT_TRUE(印刷エラー文(e).startsWith("児童「" + list[1].児童_氏名 + "」（キー「" +
                                               list[1].児童キー +
                                               "」）がデータファイルにありません"))
            << 印刷エラー文(e).toStdString();
    }
    EXPECT_TRUE(page.中止);
    EXPECT_FALSE(page.終了);
}

// A run that ends without a page is a failure, whether nothing was chosen
// or the settings print no item.
TEST_F(PrintRunTest, ARunWithoutAPageIsAFailure) {
    for (const int16_t print : {1, 0}) {
        c.既定.印刷 = print;
        const std::vector<int> lines = print == 1 ? std::vector<int>{} : std::vector<int>{0, 1};
        記録面 none;
        try {
            印刷実行(none, c, record, file, list, lines, 印刷パターン::様式1);
            ADD_FAILURE() << "no failure with Print " << print;
        } catch (const 印刷エラー& e) {
            EXPECT_TRUE(印刷エラー文(e).startsWith("1ページも印刷されませんでした")) << print;
        }
        EXPECT_TRUE(none.記録.empty());
        EXPECT_FALSE(none.終了);
    }
}

// A setting's key in the message reads as the file has it.
TEST_F(PrintRunTest, AMessageNamesTheKeyAsWritten) {
    ini.SetString("項目間隔_X", "100", QStringLiteral("児童の氏名"));
    try {
        印刷設定取得(ini, QStringLiteral("児童の氏名"), 印刷既定値{});
        FAIL() << "one pitch without the other was taken";
    } catch (const 印刷エラー& e) {
        EXPECT_TRUE(e.説明.contains("縦の間隔（項目間隔_Y）がありません")) << e.説明.toStdString();
        EXPECT_TRUE(e.説明.contains("[児童の氏名]")) << e.説明.toStdString();
    }
}
