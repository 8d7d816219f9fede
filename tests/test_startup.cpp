#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "AppContext.h"
#include "DataFileLock.h"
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
    // Told once, before any window, naming each file gone and the one used.
    ASSERT_EQ(報告.件数.size(), 1u);
    const QString said = 報告.件数[0].本文;
    for (const QString& name :
         {elsewhere.filePath("消えた/印刷設定.ini"), app.filePath("印刷設定.ini"),
          elsewhere.filePath("消えた.cfg"), app.filePath("共通入力.cfg")})
        EXPECT_TRUE(said.contains(name)) << said.toStdString();
    EXPECT_FALSE(said.contains(other));
}

// The remembered data file on a memory stick left unplugged: the class file
// in the program's folder is used, and the teacher is told which and why.
TEST_F(StartupTest, AVanishedDataFileIsNamedWithTheFileUsedInstead) {
    const QString gone = elsewhere.filePath("USB/組.csv");
    AppSettings(config.path()).保存("FileData", gone);
    copyFixture(app, "class-35.csv", "児童データ.csv");
    const QByteArray before = readBytes(app.filePath("児童データ.csv"));
    {
        アプリ文脈 c(app.path(), config.path());
        ASSERT_EQ(start(c), 起動結果::成功);
        EXPECT_EQ(c.データパス, app.filePath("児童データ.csv"));
        EXPECT_EQ(readBytes(c.データパス), before);
        ASSERT_EQ(報告.件数.size(), 1u);
        EXPECT_TRUE(報告.件数[0].本文.startsWith(
            QStringLiteral("前回使っていたデータファイルが見つかりません。\r%1\r").arg(gone)))
            << 報告.件数[0].本文.toStdString();
        EXPECT_TRUE(報告.件数[0].本文.contains(c.データパス));
    }
    // Used once, the default is what the next start opens, without a word.
    報告.件数.clear();
    アプリ文脈 again(app.path(), config.path());
    ASSERT_EQ(start(again), 起動結果::成功);
    EXPECT_TRUE(報告.件数.empty());
}

// A copy in a backup folder remembered as the data file (an older program
// opened one) is never taken as the class: the class it was kept for is,
// or the one in the program's folder when that is gone, and the copy stays
// as it was.
TEST_F(StartupTest, ARememberedCopyIsNeverTakenAsTheDataFile) {
    for (const bool ownerThere : {true, false}) {
        SCOPED_TRACE(ownerThere);
        QTemporaryDir where, settings;
        const QString owner = where.filePath("組.csv");
        if (ownerThere) copyFixture(where, "class-35.csv", "組.csv");
        QDir().mkdir(where.filePath("組.backup"));
        const QString copy =
            copyFixture(where, "edge/old-layout.csv", "組.backup/2026-12-01_0930_削除.csv");
        const QByteArray kept = readBytes(copy);
        AppSettings(settings.path()).保存("FileData", copy);
        報告.件数.clear();
        アプリ文脈 c(app.path(), settings.path());
        ASSERT_EQ(start(c), 起動結果::成功);
        const QString used = ownerThere ? owner : app.filePath("児童データ.csv");
        EXPECT_EQ(c.データパス, used);
        EXPECT_EQ(AppSettings(settings.path()).値("FileData"), used);
        EXPECT_EQ(readBytes(copy), kept);
        EXPECT_FALSE(QFile::exists(データファイルロック::ロックファイル(copy)));
        ASSERT_EQ(報告.件数.size(), 1u);
        EXPECT_TRUE(報告.件数[0].本文.contains("バックアップフォルダの中のコピーです。\r" + copy))
            << 報告.件数[0].本文.toStdString();
        EXPECT_TRUE(報告.件数[0].本文.contains(used));
    }
}

// Print settings remembered as another class file (an older program took
// any file) are left alone: the next alignment would append INI lines to it.
TEST_F(StartupTest, RememberedPrintSettingsThatAreAClassAreNotUsed) {
    const QString other = copyFixture(elsewhere, "edge/old-layout.csv", "三組.csv");
    const QByteArray before = readBytes(other);
    AppSettings(config.path()).保存("FilePrint", other);
    アプリ文脈 c(app.path(), config.path());
    ASSERT_EQ(start(c), 起動結果::成功);
    EXPECT_EQ(c.印刷設定パス, app.filePath("印刷設定.ini"));
    EXPECT_EQ(AppSettings(config.path()).値("FilePrint"), c.印刷設定パス);
    EXPECT_EQ(readBytes(other), before);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_TRUE(報告.件数[0].本文.contains("「" + other + "」は児童データのファイルです。"))
        << 報告.件数[0].本文.toStdString();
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
              "Mizorea|Mizoreaは既に起動しています。");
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

// Two real processes with settings folders of their own (so the instance
// lock does not meet) on one class file: the second is refused.
TEST_F(StartupTest, TwoCopiesNeverEditOneDataFile) {
    QTemporaryDir otherConfig;
    const QString data = copyFixture(elsewhere, "class-35.csv", "組.csv");
    AppSettings(config.path()).保存("FileData", data);
    AppSettings(otherConfig.path()).保存("FileData", data);

    QProcess first, second;
    first.start(QStringLiteral(MIZOREA_STARTUP_PROBE), {app.path(), config.path()});
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_EQ(first.readLine().trimmed(), "ready");

    second.start(QStringLiteral(MIZOREA_STARTUP_PROBE), {app.path(), otherConfig.path()});
    second.closeWriteChannel();
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
              "警告|データファイル " + data +
                  " は、ほかに起動している Mizorea で開かれています。\r同じファイルを二つの "
                  "Mizorea で同時に編集することはできません。");

    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    QProcess third;
    third.start(QStringLiteral(MIZOREA_STARTUP_PROBE), {app.path(), otherConfig.path()});
    third.closeWriteChannel();
    ASSERT_TRUE(third.waitForFinished(10000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"組.csv"});
}

// A save killed before its rename leaves a hidden temp file; the next start
// removes exactly those of the data file (beside the file a link leads to)
// and of the settings file, and nothing else.
TEST_F(StartupTest, TempFilesOfAKilledSaveGoAtTheNextStart) {
    const QString data = copyFixture(elsewhere, "class-35.csv", "組.csv");
    const QString link = app.filePath("組へのリンク.csv");
    ASSERT_TRUE(QFile::link(data, link));
    AppSettings(config.path()).保存("FileData", link);
    const QStringList stale{".組.csv.mizorea-a1B2c3", ".Mizorea.ini.mizorea-ZZ9zz9"};
    // A teacher's own hidden copy is no temp file of the program's.
    const QStringList kept{".組.csv.mizorea-a1B2c",   ".組.csv.mizorea-a1B2c34",
                           "組.csv.mizorea-a1B2c3",   ".組.csv.mizorea-a1-2c3",
                           ".組2.csv.mizorea-a1B2c3", ".組へのリンク.csv.mizorea-a1B2c3",
                           ".組.csv.backup",          ".組.csv.a1B2c3"};
    for (const QString& name : stale + kept) {
        QTemporaryDir& in = name.contains("Mizorea") ? config : elsewhere;
        writeBytes(in.filePath(name), "half a file");
    }
    QDir().mkpath(elsewhere.filePath(".組.csv.mizorea-Dir123"));

    // While another copy holds the data file, its temp files may be a save
    // in progress: they stay.
    {
        データファイルロック other;
        ASSERT_EQ(other.取得(data), データファイルロック::結果::取得);
        アプリ文脈 c(app.path(), config.path());
        EXPECT_EQ(start(c), 起動結果::データ使用中);
        EXPECT_TRUE(QFile::exists(elsewhere.filePath(".組.csv.mizorea-a1B2c3")));
    }

    const QByteArray before = readBytes(data);
    アプリ文脈 c(app.path(), config.path());
    ASSERT_EQ(start(c), 起動結果::成功);
    EXPECT_EQ(c.データパス, link);
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists((name.contains("Mizorea") ? config : elsewhere).filePath(name)))
            << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(elsewhere.filePath(name)));
    EXPECT_TRUE(QFileInfo(elsewhere.filePath(".組.csv.mizorea-Dir123")).isDir());
    EXPECT_EQ(readBytes(data), before);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Every default goes through the one table of settings: a whole number is
// rounded half to even, and a value the program does not accept (never cast
// into the integer it would overflow) leaves the default in memory and the
// user's text in the file.
TEST_F(StartupTest, DefaultsOutsideTheirRangeTakeTheDefaultAndStayStored) {
    struct Case {
        const char* key;
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"DefPrint", "65536", 1},       {"DefPrint", "1e30", 1},     {"DefPrint", "0.5", 0},
        {"DefPrint", "0.7", 1},         {"DefPrint", "1.5", 1},      {"DefPrint", "-0.4", 0},
        {"DefGakunen", "2.5", 2},       {"DefGakunen", "3.5", 4},    {"DefGakunen", "6.4", 6},
        {"DefGakunen", "7", 1},         {"DefGakunen", "-1e300", 1}, {"DefFontSize", "1e308", 10},
        {"DefFontSize", "0", 10},       {"DefFontSize", "72", 72},   {"DefFontSize", "72.5", 10},
        {"DefFontSize", "10.5", 10.5},  {"XX_Shift", "1e6", 0},      {"YY_Shift", "abc", 0},
        {"YY_Shift", "-32768", -32768}, {"BackupLimitMB", "50", 50}, {"BackupLimitMB", "0", 200},
    };
    for (const Case& k : cases) {
        const std::string what = std::string(k.key) + "=" + k.text;
        QTemporaryDir settings;
        AppSettings(settings.path()).保存(k.key, k.text);
        アプリ文脈 c(app.path(), settings.path());
        ASSERT_EQ(start(c), 起動結果::成功) << what;
        const QString key = QString::fromUtf8(k.key);
        const double held = key == "DefPrint"      ? c.既定印刷
                            : key == "DefGakunen"  ? c.既定学年
                            : key == "DefFontSize" ? c.既定フォントサイズ
                            : key == "XX_Shift"    ? c.全体シフトX
                            : key == "YY_Shift"    ? c.全体シフトY
                                                   : c.履歴.上限 / (1024.0 * 1024);
        EXPECT_EQ(held, k.expected) << what;
        EXPECT_EQ(AppSettings(settings.path()).値(key), k.text) << what;
    }
    EXPECT_TRUE(報告.件数.empty());
}

// A remembered file that cannot be looked at is not a missing one: the start
// stops and the setting keeps naming it, so the teacher is never switched to
// another class file unawares.
TEST_F(StartupTest, ARememberedFileThatCannotBeLookedAtStopsTheStart) {
    // A link that points at itself cannot be looked at, even by root.
    const QString loop = elsewhere.filePath("児童データ.csv");
    ASSERT_TRUE(QFile::link(loop, loop));
    AppSettings(config.path()).保存("FileData", loop);
    アプリ文脈 c(app.path(), config.path());
    EXPECT_EQ(start(c), 起動結果::作業ファイル不可);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_TRUE(報告.件数[0].本文.contains(loop)) << 報告.件数[0].本文.toStdString();
    EXPECT_EQ(AppSettings(config.path()).値("FileData"), loop);
    EXPECT_FALSE(QFile::exists(app.filePath("児童データ.csv")));
}

// A copy refused because another one has the data file open saves nothing.
TEST_F(StartupTest, ACopyRefusedForTheDataFileSavesNoSetting) {
    アプリ文脈 first(app.path(), config.path());
    起動ロック firstLock;
    ASSERT_EQ(起動処理(first, firstLock, 報告), 起動結果::成功);
    QTemporaryDir otherConfig;
    アプリ文脈 second(app.path(), otherConfig.path());
    EXPECT_EQ(start(second), 起動結果::データ使用中);
    EXPECT_EQ(AppSettings(otherConfig.path()).値("FileData"), QString());
}
