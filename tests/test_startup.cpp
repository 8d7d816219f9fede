#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "AppContext.h"
#include "Startup.h"
#include "TestUtil.h"

namespace {

struct StartupTest : ::testing::Test {
    QTemporaryDir app, config, elsewhere;
    記録報告 報告;

    起動結果 start(アプリ文脈& c) {
        起動ロック lock;
        return 起動処理(c, lock, 報告);
    }
};

}  // namespace

TEST_F(StartupTest, FirstRunCreatesTheFilesAndSavesEveryDefault) {
    アプリ文脈 c(app.path(), config.path());
    ASSERT_EQ(start(c), 起動結果::成功);
    for (const char* name : {"児童データ.csv", "印刷設定.ini", "共通入力.cfg"}) {
        const QString p = app.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(QFile::exists(p)) << name;
        EXPECT_EQ(QFileInfo(p).size(), 0) << name;
    }
    EXPECT_EQ(c.データパス, app.filePath("児童データ.csv"));
    EXPECT_EQ(c.一時パス, app.filePath("児童データ.tmp"));
    EXPECT_EQ(c.PrintSettingsFile.File(), app.filePath("印刷設定.ini"));
    EXPECT_EQ(c.CommonInputFile.File(), app.filePath("共通入力.cfg"));
    AppSettings s(config.path());
    EXPECT_EQ(s.値("FileData"), app.filePath("児童データ.csv"));
    EXPECT_EQ(s.値("FilePrint"), app.filePath("印刷設定.ini"));
    EXPECT_EQ(s.値("FileCommonInput"), app.filePath("共通入力.cfg"));
    EXPECT_EQ(s.値("DefFont"), "ＭＳ ゴシック");
    EXPECT_EQ(s.値("DefFontSize"), "10");
    EXPECT_EQ(s.値("XX_Shift"), "0");
    EXPECT_EQ(s.値("YY_Shift"), "0");
    EXPECT_EQ(s.値("DefPrint"), "1");
    EXPECT_EQ(s.値("DefGakunen"), "1");
    EXPECT_EQ(s.値("UserPass"), "");
    EXPECT_FALSE(readBytes(s.ファイル()).contains("UserPass"));
    EXPECT_TRUE(報告.件数.empty());
}

TEST_F(StartupTest, RememberedFilesAreUsedAndVanishedOnesFallBack) {
    const QString other = copyFixture(elsewhere, "class-35.csv", "組.csv");
    writeBytes(app.filePath("共通入力.cfg"), "[様式1]\r\n");
    {
        AppSettings s(config.path());
        s.保存("FileData", other);
        s.保存("FilePrint", elsewhere.filePath("消えた/印刷設定.ini"));
        s.保存("FileCommonInput", elsewhere.filePath("消えた.cfg"));
        s.保存("defGakunen", "4");
        s.保存("XX_Shift", "-56.7");
        s.保存("DefFontSize", "おおきい");
    }
    アプリ文脈 c(app.path(), config.path());
    ASSERT_EQ(start(c), 起動結果::成功);
    EXPECT_EQ(c.データパス, other);
    EXPECT_EQ(c.一時パス, app.filePath("児童データ.tmp"));
    EXPECT_EQ(c.印刷設定パス, app.filePath("印刷設定.ini"));
    EXPECT_EQ(c.共通入力パス, app.filePath("共通入力.cfg"));
    EXPECT_EQ(readBytes(app.filePath("共通入力.cfg")), "[様式1]\r\n");  // kept as it was
    EXPECT_EQ(c.既定学年, 4);
    EXPECT_EQ(c.全体シフトX, -56.7);
    EXPECT_EQ(c.既定フォントサイズ, 10);  // not a number: the default serves
    AppSettings s(config.path());
    EXPECT_EQ(s.値("FileData"), other);
    EXPECT_EQ(s.値("FilePrint"), app.filePath("印刷設定.ini"));
    EXPECT_FALSE(QFile::exists(app.filePath("児童データ.csv")));
}

// Two real processes: the second is refused with the message and touches nothing.
TEST_F(StartupTest, ASecondCopyIsRefused) {
    QProcess first, second;
    const QStringList args{app.path(), config.path()};
    first.start(QStringLiteral(MIZOREA_STARTUP_PROBE), args);
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_EQ(first.readLine().trimmed(), "ready");
    const QByteArray settingsBefore = readBytes(config.filePath("Mizorea.ini"));

    second.start(QStringLiteral(MIZOREA_STARTUP_PROBE), args);
    second.closeWriteChannel();
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
              "ApplicationName Form_Load Error|Mizoreaは既に起動しています。");
    EXPECT_EQ(readBytes(config.filePath("Mizorea.ini")), settingsBefore);

    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    // Once the first has ended, a new copy starts.
    QProcess third;
    third.start(QStringLiteral(MIZOREA_STARTUP_PROBE), args);
    third.closeWriteChannel();
    ASSERT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0);
}
