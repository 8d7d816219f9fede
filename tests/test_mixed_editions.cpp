// A class that holds pupils of both editions goes through every command;
// what a command does not touch stays as its bytes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTextStream>

#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "ToolCommands.h"
#include "バックアップ.h"

namespace {

struct MixedClass : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("児童データ.csv"));
    QByteArray original = readBytes(testData(QStringLiteral("mixed-class.csv")));
    記録報告 報告;
    データ版 版;
    PupilDataFile file{path, 報告, &版};
    児童リスト list;

    void SetUp() override {
        ASSERT_FALSE(original.isEmpty());
        writeBytes(path, original);
        list = *file.児童リスト読込み();
    }
    std::vector<QByteArray> lines() const { return crlfLines(readBytes(path)); }
};

std::vector<記録版> editions(const 児童リスト& list) {
    std::vector<記録版> v;
    for (size_t i = 0; i + 1 < list.size(); ++i) v.push_back(list[i].版);
    return v;
}

}  // namespace

TEST_F(MixedClass, TheListTellsEachPupilsEdition) {
    EXPECT_EQ(editions(list),
              (std::vector<記録版>{記録版::平成, 記録版::令和, 記録版::平成, 記録版::令和}));
    EXPECT_EQ(list[1].生年月日表示, QStringLiteral("令和元年6月10日"));
    EXPECT_EQ(list[3].生年月日表示, QStringLiteral("令和2年1月15日"));
    EXPECT_EQ(新規児童の版(list), 記録版::令和);
}

// Loading and saving every pupil without a change gives the file back; a
// change to one pupil of each edition rewrites that line alone, in its
// edition.
TEST_F(MixedClass, UpdatesRewriteOnlyTheirLineInItsEdition) {
    for (int a = 0; a < 4; ++a) {
        PupilRecord r;
        ASSERT_TRUE(file.児童データ検索(list, a, r));
        ASSERT_TRUE(file.児童データ更新(list, a, r));
    }
    EXPECT_EQ(readBytes(path), original);

    const auto before = lines();
    PupilRecord heisei, reiwa;
    ASSERT_TRUE(file.児童データ検索(list, 0, heisei));
    heisei.総合所見[0] = QStringLiteral("書き換えた所見");
    ASSERT_TRUE(file.児童データ更新(list, 0, heisei));
    ASSERT_TRUE(file.児童データ検索(list, 1, reiwa));
    reiwa.道徳[1] = QStringLiteral("一行目\r\n二行目");
    reiwa.観点別学習状況[1][0] = QStringLiteral("A");
    ASSERT_TRUE(file.児童データ更新(list, 1, reiwa));
    EXPECT_TRUE(報告.件数.empty());

    const auto after = lines();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    // Only the fields changed differ: 総合所見 of grade 1 (field 124) on the
    // 平成 line, 観点別学習状況 国語 知識・技能 and 道徳 of grade 2 (514, 545) on
    // the 令和 line.
    const std::pair<int, std::vector<int>> changed[] = {{0, {124}}, {1, {514, 545}}};
    for (const auto& [a, fields] : changed) {
        const QList<QByteArray> was = before[a].split(','), now = after[a].split(',');
        ASSERT_EQ(was.size(), now.size());
        std::vector<int> differ;
        for (int i = 0; i < was.size(); ++i)
            if (was[i] != now[i]) differ.push_back(i + 1);
        EXPECT_EQ(differ, fields) << a;
    }
    EXPECT_TRUE(after[1].contains(*cp932::encode(u"\"一行目&vbCrLf&二行目\"")));
    PupilRecord again;
    ASSERT_TRUE(file.児童データ検索(list, 1, again));
    EXPECT_EQ(again.版, 記録版::令和);
    EXPECT_EQ(again.道徳[1], reiwa.道徳[1]);
    ASSERT_TRUE(file.児童データ検索(list, 0, again));
    EXPECT_EQ(again.版, 記録版::平成);
    EXPECT_EQ(again.総合所見[0], heisei.総合所見[0]);
}

// Delete, append and restore through the commands and the tool.
TEST_F(MixedClass, DeleteAppendAndRestoreKeepTheOtherLines) {
    バックアップ backups;
    backups.今 = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); };
    PupilDataFile withBackups(path, 報告, &版, &backups);
    const auto before = lines();
    ASSERT_TRUE(withBackups.児童データ削除(list, 1));
    EXPECT_EQ(lines(), (std::vector<QByteArray>{before[0], before[2], before[3]}));

    list = *withBackups.児童リスト読込み();
    CIniFile none;
    ASSERT_TRUE(withBackups.児童データ新規登録(QStringLiteral("20261213093000新入 生"),
                                               QStringLiteral("新入 生"), none,
                                               新規児童の版(list)));
    const auto appended = lines();
    ASSERT_EQ(appended.size(), 4u);
    EXPECT_EQ(std::vector<QByteArray>(appended.begin(), appended.begin() + 3),
              (std::vector<QByteArray>{before[0], before[2], before[3]}));
    list = *withBackups.児童リスト読込み();
    EXPECT_EQ(list[3].版, 記録版::令和);  // the class still holds both

    // The copy the delete made holds the class as it was: the tool brings it back.
    QString copy;
    for (const バックアップ::項目& c : バックアップ::一覧(path))
        if (c.操作 == u"削除") copy = c.パス;
    ASSERT_FALSE(copy.isEmpty());
    QString out, err;
    QTextStream os(&out), es(&err);
    const int status = ツール実行({QStringLiteral("restore"), path, copy}, os, es);
    es.flush();
    ASSERT_EQ(status, 0) << err.toStdString();
    EXPECT_EQ(readBytes(path), original);
}
