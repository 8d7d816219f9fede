/*
 * Tests that settings keys match in any letter case, that any value text survives a fresh read of
 * the same folder, that the file's folder follows the user's configuration folder, that a file
 * that is not UTF-8 still reads, and that each form layout keeps its own print way.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "AppSettings.h"
#include "PrintWayChoice.h"
#include "TestUtil.h"

TEST(AppSettings, KeysIgnoreCaseAndValuesSurviveAnyText) {
    QTemporaryDir dir;
    {
        AppSettings s(dir.path());
        EXPECT_EQ(s.値("DefGakunen"), "");
        ASSERT_TRUE(s.保存("defGakunen", "3"));
        EXPECT_EQ(s.値("DefGakunen"), "3");
        // A save under another case of the key replaces the one entry, and the file keeps the
        // first spelling: defGakunen= is counted once below.
        ASSERT_TRUE(s.保存("DEFGAKUNEN", "4"));
        // The CR LF and "Injected=1" inside this value must come back whole, with no key Injected
        // on the next read.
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
    // Hidden files are listed too, so a temporary file left by a save would show here.
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList{"Mizorea.ini"});  // no temp left
}

TEST(AppSettings, LivesInTheUsersConfigurationFolder) {
    QTemporaryDir dir;
    // Unset again after the check so later tests use the usual configuration folder.
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(AppSettings::既定フォルダ(), dir.path() + "/Velkaro Inc.");
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(AppSettings, ASettingsFileThatIsNotUtf8StillReads) {
    QTemporaryDir dir;
    // The bytes after DefFont= are not UTF-8; the key after them must still read.
    writeBytes(dir.filePath("Mizorea.ini"), "[Mizorea]\r\nDefFont=\xff\xfe\r\nDefPrint=0\r\n");
    AppSettings s(dir.path());
    EXPECT_EQ(s.値("DefPrint"), "0");
    EXPECT_FALSE(s.値("DefFont").isEmpty());
}

// Each layout of the current forms remembers its own way; a stored text that
// names neither way is the drawn form, as is none.
TEST(AppSettings, ThePrintWayIsRememberedPerLayout) {
    QTemporaryDir dir;
    AppSettings s(dir.path());
    const 印刷パターン patterns[] = {印刷パターン::様式1, 印刷パターン::様式2表,
                                     印刷パターン::様式2裏};
    for (const 印刷パターン p : patterns) EXPECT_EQ(記憶した印刷方式(s, p), 印刷方式::様式ごと);

    ASSERT_TRUE(印刷方式保存(s, 印刷パターン::様式2表, 印刷方式::文字だけ));
    EXPECT_EQ(s.値("令和様式2表印刷方式"), "文字だけ");
    AppSettings again(dir.path());
    EXPECT_EQ(記憶した印刷方式(again, 印刷パターン::様式1), 印刷方式::様式ごと);
    EXPECT_EQ(記憶した印刷方式(again, 印刷パターン::様式2表), 印刷方式::文字だけ);
    EXPECT_EQ(記憶した印刷方式(again, 印刷パターン::様式2裏), 印刷方式::様式ごと);
    ASSERT_TRUE(印刷方式保存(again, 印刷パターン::様式2表, 印刷方式::様式ごと));
    EXPECT_EQ(記憶した印刷方式(again, 印刷パターン::様式2表), 印刷方式::様式ごと);

    struct Case {
        const char* stored;
        印刷方式 way;
    };
    // Only the exact text 文字だけ reads as that way: a trailing space or a longer text falls back to
    // 様式ごと.
    const Case cases[] = {
        {"文字だけ", 印刷方式::文字だけ},  {"様式ごと", 印刷方式::様式ごと},
        {"", 印刷方式::様式ごと},          {"texts", 印刷方式::様式ごと},
        {"文字だけ ", 印刷方式::様式ごと}, {"様式の用紙に文字だけ印刷", 印刷方式::様式ごと},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(s.保存("令和様式2裏印刷方式", QString::fromUtf8(c.stored)));
        EXPECT_EQ(記憶した印刷方式(s, 印刷パターン::様式2裏), c.way) << c.stored;
    }
}
