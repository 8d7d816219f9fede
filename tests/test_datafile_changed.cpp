// The data file changed by another program between reading and writing, and
// the lock that keeps a second running copy off it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <QDir>
#include <functional>

#include "AppContext.h"
#include "CIniFile.h"
#include "DataFileLock.h"
#include "PupilDataFile.h"
#include "TestUtil.h"

namespace {

const QString 更新失敗 = QStringLiteral(
    "児童データ更新に失敗しました。\rデータファイルがほかのプログラムで変更されています。"
    "一覧を読み込み直します。入力中の内容は画面に残っています。");
const QString 削除失敗 = QStringLiteral(
    "児童データ削除に失敗しました。\rデータファイルがほかのプログラムで変更されています。"
    "一覧を読み込み直します。児童データは削除していません。");

// The window's way to the file: through the context, which keeps what it read.
struct ChangedOnDiskTest : ::testing::Test {
    QTemporaryDir app, config;
    アプリ文脈 c{app.path(), config.path()};
    記録報告 報告;

    void SetUp() override {
        c.データパス = copyFixture(app, "class-35.csv", "児童データ.csv");
        c.リスト = *c.データファイル(報告).児童リスト読込み();
    }
    PupilRecord load(int a) {
        PupilRecord r;
        EXPECT_TRUE(c.データファイル(報告).児童データ検索(c.リスト, a, r));
        return r;
    }
    書込結果 update(int a, const PupilRecord& r) {
        書込結果 how = 書込結果::失敗;
        c.データファイル(報告).児童データ更新(c.リスト, a, r, &how);
        return how;
    }
    // Another program rewrites line n (from 0) of the file.
    QByteArray changeLine(int n) {
        auto lines = crlfLines(readBytes(c.データパス));
        lines[static_cast<size_t>(n)].replace("\"B\"", "\"A\"");
        QByteArray all;
        for (const QByteArray& l : lines) all += l + "\r\n";
        writeBytes(c.データパス, all);
        return all;
    }
};

}  // namespace

TEST_F(ChangedOnDiskTest, AnUpdateNeverWritesOverAnotherProgramsChange) {
    PupilRecord r = load(3);
    r.総合所見[0] = QStringLiteral("書き足した所見");
    const QByteArray theirs = changeLine(3);  // the same pupil, elsewhere
    EXPECT_EQ(update(3, r), 書込結果::他で変更);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_EQ(報告.件数[0].題, "警告");
    EXPECT_EQ(報告.件数[0].本文, 更新失敗);
    EXPECT_EQ(readBytes(c.データパス), theirs);

    // Read again, the edit goes in beside their change.
    c.リスト = *c.データファイル(報告).児童リスト読込み();
    PupilRecord again = load(3);
    again.総合所見[0] = r.総合所見[0];
    EXPECT_EQ(update(3, again), 書込結果::成功);
    const QByteArray line = crlfLines(readBytes(c.データパス))[3];
    EXPECT_TRUE(line.contains(*cp932::encode(r.総合所見[0])));
    EXPECT_EQ(line.count("\"A\""), crlfLines(theirs)[3].count("\"A\""));

    // What this window wrote is what it knows: the next edits go through.
    again.総合所見[1] = QStringLiteral("もう一つ");
    EXPECT_EQ(update(3, again), 書込結果::成功);
    EXPECT_EQ(update(5, load(5)), 書込結果::成功);
}

TEST_F(ChangedOnDiskTest, AnUnchangedFileWithANewTimeIsNoConflict) {
    PupilRecord r = load(3);
    r.総合所見[0] = QStringLiteral("書き足した所見");
    const utimbuf later{::time(nullptr) + 3600, ::time(nullptr) + 3600};
    ASSERT_EQ(::utime(QFile::encodeName(c.データパス).constData(), &later), 0);
    EXPECT_EQ(update(3, r), 書込結果::成功);
    EXPECT_TRUE(報告.件数.empty());
}

// The pupil was deleted (or the file replaced) before the window loaded it:
// the edit would go nowhere, so it is refused the same way.
TEST_F(ChangedOnDiskTest, APupilGoneFromTheFileIsNoSilentSuccess) {
    auto lines = crlfLines(readBytes(c.データパス));
    lines.erase(lines.begin() + 3);
    QByteArray without;
    for (const QByteArray& l : lines) without += l + "\r\n";
    writeBytes(c.データパス, without);
    PupilRecord r;
    c.データファイル(報告).児童データ検索(c.リスト, 3, r);
    r.総合所見[0] = QStringLiteral("書き足した所見");
    EXPECT_EQ(update(3, r), 書込結果::他で変更);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_EQ(報告.件数[0].本文, 更新失敗);
    EXPECT_EQ(readBytes(c.データパス), without);
}

TEST_F(ChangedOnDiskTest, ADeleteNeverWorksOnAFileItDidNotRead) {
    const QByteArray theirs = changeLine(10);
    書込結果 how = 書込結果::成功;
    EXPECT_FALSE(c.データファイル(報告).児童データ削除(c.リスト, 3, &how));
    EXPECT_EQ(how, 書込結果::他で変更);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_EQ(報告.件数[0].本文, 削除失敗);
    EXPECT_EQ(readBytes(c.データパス), theirs);

    // Other failures say so as failures.
    QFile::remove(c.データパス);
    EXPECT_FALSE(c.データファイル(報告).児童データ削除(c.リスト, 3, &how));
    EXPECT_EQ(how, 書込結果::失敗);
}

TEST_F(ChangedOnDiskTest, AddingAPupilKeepsTrackOfTheFile) {
    CIniFile none;
    ASSERT_TRUE(c.データファイル(報告).児童データ新規登録("20260401000000新", "新", none));
    c.リスト = *c.データファイル(報告).児童リスト読込み();
    EXPECT_EQ(update(3, load(3)), 書込結果::成功);
    ASSERT_TRUE(c.データファイル(報告).児童データ新規登録("20260401000001新", "新2", none));
    // The list was not read again: still the file this window wrote.
    EXPECT_EQ(update(3, load(3)), 書込結果::成功);
    EXPECT_TRUE(報告.件数.empty());
}

namespace {

// Runs fn as an ordinary user (root may write into any folder).
int asOrdinaryUser(const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace

TEST(DataFileLockTest, OneHolderPerFileWhateverPathLeadsThere) {
    QTemporaryDir dir, other;
    const QString a = copyFixture(dir, "class-35.csv", "組1.csv");
    const QString b = copyFixture(dir, "class-35.csv", "組2.csv");
    const QString link = other.filePath("リンク.csv");
    ASSERT_TRUE(QFile::link(a, link));
    using 結果 = データファイルロック::結果;

    データファイルロック first, second;
    ASSERT_EQ(first.取得(a), 結果::取得);
    EXPECT_TRUE(QFile::exists(dir.filePath(".組1.csv.lock")));
    EXPECT_EQ(second.取得(a), 結果::使用中);
    EXPECT_EQ(second.取得(link), 結果::使用中);
    EXPECT_FALSE(second.保持中());
    EXPECT_EQ(first.取得(link), 結果::取得);  // the one it holds already

    // Moving to a file held elsewhere keeps the old one; once free, moves.
    ASSERT_EQ(second.取得(b), 結果::取得);
    EXPECT_EQ(first.移動(b), 結果::使用中);
    データファイルロック third;
    EXPECT_EQ(third.取得(a), 結果::使用中);
    second.解放();
    EXPECT_EQ(first.移動(b), 結果::取得);
    EXPECT_EQ(third.取得(a), 結果::取得);
    EXPECT_TRUE(QFile::exists(dir.filePath(".組2.csv.lock")));

    // Let go, the lock file is gone.
    first.解放();
    third.解放();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"組1.csv", "組2.csv"}));

    // A folder that cannot hold the lock file: the copy runs without one.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
    EXPECT_EQ(asOrdinaryUser([&] {
                  データファイルロック lock;
                  return lock.取得(a) == 結果::ロックなし ? 0 : 1;
              }),
              0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
}
