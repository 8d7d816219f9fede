#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "AppSettings.h"
#include "TestUtil.h"

TEST(AppSettings, KeysIgnoreCaseAndValuesSurviveAnyText) {
    QTemporaryDir dir;
    {
        AppSettings s(dir.path());
        EXPECT_EQ(s.値("DefGakunen"), "");
        ASSERT_TRUE(s.保存("defGakunen", "3"));
        EXPECT_EQ(s.値("DefGakunen"), "3");
        ASSERT_TRUE(s.保存("DEFGAKUNEN", "4"));
        ASSERT_TRUE(s.保存("FileData", QStringLiteral("/データ/児童\\a\r\nInjected=1")));
    }
    AppSettings again(dir.path());
    EXPECT_EQ(again.値("defgakunen"), "4");
    EXPECT_EQ(again.値("FileData"), QStringLiteral("/データ/児童\\a\r\nInjected=1"));
    EXPECT_EQ(again.値("Injected"), "");
    const QByteArray bytes = readBytes(again.ファイル());
    EXPECT_TRUE(bytes.startsWith("[Mizorea]\r\n")) << bytes.constData();
    EXPECT_EQ(bytes.count("defGakunen="), 1);
    QDir d(dir.path());
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList{"Mizorea.ini"});  // no temp left
}

TEST(AppSettings, LivesInTheUsersConfigurationFolder) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(AppSettings::既定フォルダ(), dir.path() + "/Velkaro Inc.");
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(AppSettings, ASettingsFileThatIsNotUtf8StillReads) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("Mizorea.ini"), "[Mizorea]\r\nDefFont=\xff\xfe\r\nDefPrint=0\r\n");
    AppSettings s(dir.path());
    EXPECT_EQ(s.値("DefPrint"), "0");
    EXPECT_FALSE(s.値("DefFont").isEmpty());
}
