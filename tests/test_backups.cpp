// The copies kept beside the data file: which ones stay as they age, and the
// tool that lists them and brings one back.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <set>

#include "DataFileLock.h"
#include "FileIo.h"
#include "TestUtil.h"
#include "ToolRun.h"
#include "バックアップ.h"

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::set<QString> namesIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    return {names.begin(), names.end()};
}

struct 履歴例 {
    const char* what;
    const char* now;
    qint64 limit;
    std::vector<const char*> kept, removed;  // file names before the new copy is made
};

// Files in the folder the program did not make, or made under names it would
// never give: none of them is ever removed.
const char* const kForeign[] = {
    "メモ.txt",
    "2024-05-01_0900_保存.csv.bak",
    "2020-02-30_0930_削除.csv",  // no such day
    "2020-01-01_0930_削除_1.csv",
    "2020-01-01_0930_消去.csv",
    "2020-01-01_930_削除.csv",
    "2020-01-01_0930_削除_1000.csv",  // past the highest number a copy gets
};

const 履歴例 kHistories[] = {
    {"every copy of the last 14 days, the newest of each week for a year, nothing older",
     "2026-12-13 09:30",
     1LL << 40,
     {
         "2026-12-13_0800_保存.csv", "2026-12-12_1000_保存.csv", "2026-12-12_1500_削除.csv",
         "2026-12-10_0900_保存.csv", "2026-12-08_0900_保存.csv", "2026-12-07_0900_保存.csv",
         "2026-12-05_0900_保存.csv", "2026-12-03_0900_追加.csv", "2026-12-03_0900_追加_2.csv",
         "2026-12-01_0900_保存.csv",
         "2026-11-30_0900_保存.csv",          // 13 days old
         "2026-11-29_1700_保存.csv",          // 14 days: the newest of its week
         "2026-10-07_1700_共通入力反映.csv",  // the newest of its week
         "2026-06-01_0900_切替.csv",          // alone in its week
         "2025-12-13_0900_保存.csv",          // a year to the day
     },
     {
         "2026-11-28_0900_保存.csv",
         "2026-11-23_0900_削除.csv",
         "2026-10-05_0900_保存.csv",
         "2026-10-07_1200_保存.csv",
         "2025-12-07_0900_保存.csv",  // a year and six days
         "2024-05-01_0900_保存.csv",
     }},
    {"the newest ten stay however old they are",
     "2026-12-13 09:30",
     1LL << 40,
     {"2020-12-01_0900_保存.csv", "2020-11-01_0900_保存.csv", "2020-10-01_0900_保存.csv",
      "2020-09-01_0900_保存.csv", "2020-08-01_0900_保存.csv", "2020-07-01_0900_保存.csv",
      "2020-06-01_0900_保存.csv", "2020-05-01_0900_保存.csv", "2020-04-01_0900_保存.csv"},
     {"2020-03-01_0900_保存.csv", "2020-02-01_0900_保存.csv", "2020-01-01_0900_保存.csv"}},
    {"over the size limit the oldest go, down to the newest ten",
     "2026-12-13 09:30",
     1150,  // 13 copies of 100 bytes
     {"2026-12-12_0900_保存.csv", "2026-12-11_0900_保存.csv", "2026-12-10_0900_保存.csv",
      "2026-12-09_0900_保存.csv", "2026-12-08_0900_保存.csv", "2026-12-07_0900_保存.csv",
      "2026-12-06_0900_保存.csv", "2026-12-05_0900_保存.csv", "2026-12-04_0900_保存.csv",
      "2026-12-03_0900_保存.csv"},
     {"2026-12-02_0900_保存.csv", "2026-12-01_0900_保存.csv"}},
    {"a limit the newest ten exceed removes nothing of them",
     "2026-12-13 09:30",
     1,
     {"2026-12-12_0900_保存.csv", "2026-12-11_0900_保存.csv", "2026-12-10_0900_保存.csv",
      "2026-12-09_0900_保存.csv", "2026-12-08_0900_保存.csv", "2026-12-07_0900_保存.csv",
      "2026-12-06_0900_保存.csv", "2026-12-05_0900_保存.csv", "2026-12-04_0900_保存.csv"},
     {"2026-12-03_0900_保存.csv"}},
};

}  // namespace

// A history of copies made on synthetic dates, thinned out by the copy made
// now: exactly the copies the rules keep are left, and every file the
// program did not make stays whatever its name, size or kind.
TEST(Backups, ThinningKeepsExactlyWhatTheRulesSay) {
    for (const 履歴例& h : kHistories) {
        SCOPED_TRACE(h.what);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("児童データ.csv"));
        const QByteArray content(100, 'x');
        writeBytes(data, content);
        const QString folder = dir.filePath(QStringLiteral("児童データ.backup"));
        ASSERT_TRUE(QDir().mkdir(folder));
        std::set<QString> expected;
        auto make = [&](const char* name, qsizetype size) {
            writeBytes(folder + u'/' + QString::fromUtf8(name), QByteArray(size, 'b'));
        };
        // Oldest first, so that the times of the files agree with their names.
        std::vector<const char*> all(h.kept);
        all.insert(all.end(), h.removed.begin(), h.removed.end());
        std::sort(all.begin(), all.end(), [](const char* a, const char* b) {
            return QString::fromUtf8(a) < QString::fromUtf8(b);
        });
        for (const char* name : all) make(name, 100);
        for (const char* name : h.kept) expected.insert(QString::fromUtf8(name));
        for (const char* name : kForeign) {
            make(name, 5000);
            expected.insert(QString::fromUtf8(name));
        }
        ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/2020-01-01_0930_復元.csv")));
        ASSERT_EQ(::symlink("../児童データ.csv",
                            QFile::encodeName(folder + QStringLiteral("/2019-01-02_0930_復元.csv"))
                                .constData()),
                  0);
        expected.insert(QStringLiteral("2020-01-01_0930_復元.csv"));
        expected.insert(QStringLiteral("2019-01-02_0930_復元.csv"));
        // The temp file of a copy whose writer died goes once it is an hour
        // old; one being written stays.
        const QString stale = folder + QStringLiteral("/.2026-12-01_0900_保存.csv.mizorea-Ab12Cd");
        {
            QFile f(stale);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half");
            f.flush();
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                                      QFileDevice::FileModificationTime));
        }
        writeBytes(folder + QStringLiteral("/.2026-12-13_0930_削除.csv.mizorea-Xy34Zw"), "half");
        expected.insert(QStringLiteral(".2026-12-13_0930_削除.csv.mizorea-Xy34Zw"));

        バックアップ backups;
        backups.今 = [&] { return at(h.now); };
        backups.上限 = h.limit;
        QString why, made;
        ASSERT_TRUE(backups.作成(data, content, バックアップ::操作::保存, &why, &made))
            << why.toStdString();
        EXPECT_EQ(made, QStringLiteral("2026-12-13_0930_保存.csv"));
        expected.insert(made);
        EXPECT_EQ(namesIn(folder), expected);
        EXPECT_EQ(readBytes(folder + u'/' + made), content);
        EXPECT_EQ(readBytes(data), content);
    }
}

// A second copy in the same minute by the same command takes the next free
// number; the first copy is never written over.
TEST(Backups, ACopyInATakenMinuteGetsTheNextNumber) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("組.csv"));
    バックアップ backups;
    backups.今 = [] { return at("2026-12-13 09:30"); };
    QStringList made;
    for (const char* content : {"one", "two", "three"}) {
        writeBytes(data, content);
        QString why, name;
        ASSERT_TRUE(backups.作成(data, content, バックアップ::操作::削除, &why, &name));
        made << name;
    }
    EXPECT_EQ(made, (QStringList{"2026-12-13_0930_削除.csv", "2026-12-13_0930_削除_2.csv",
                                 "2026-12-13_0930_削除_3.csv"}));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("組.backup/2026-12-13_0930_削除.csv"))), "one");
    EXPECT_EQ(バックアップ::一覧(data).front().名前, made.back());
}

// The tool lists the copies as the restore dialog does and brings one back by
// its name or its path, keeping the file it replaces as a copy of its own,
// so that the restore can itself be taken back. Anything but a copy of this
// file's folder is refused, and so is a file the program has open.
TEST(Backups, TheToolListsAndRestoresAndTheRestoreCanBeTakenBack) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    const QByteArray original = readBytes(data);
    const QByteArray three = readBytes(fixture(QStringLiteral("edge/old-layout.csv")));
    バックアップ backups;
    backups.今 = [] { return at("2026-12-12 15:05"); };
    QString why;
    ASSERT_TRUE(backups.作成(data, original, バックアップ::操作::追加, &why));
    writeBytes(data, original + three);

    ToolResult listed = runTool({"backups", data});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out,
              "2026-12-12_1505_追加.csv\t2026-12-12\t15:05\t追加\t35\t追加 3 / 削除 0 / 変更 0\n");

    const QString folder = dir.filePath(QStringLiteral("組.backup"));
    const QString elsewhere = dir.filePath(QStringLiteral("2026-12-12_1505_追加.csv"));
    writeBytes(elsewhere, original);
    writeBytes(folder + QStringLiteral("/メモ.csv"), original);
    for (const QString& refused :
         {elsewhere, QStringLiteral("メモ.csv"), QStringLiteral("2026-12-11_1505_追加.csv"),
          folder + QStringLiteral("/../2026-12-12_1505_追加.csv")}) {
        SCOPED_TRACE(refused.toStdString());
        const ToolResult r = runTool({"restore", data, refused});
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(readBytes(data), original + three);
    }
    {
        データファイルロック open;
        ASSERT_EQ(open.取得(data), データファイルロック::結果::取得);
        const ToolResult r = runTool({"restore", data, QStringLiteral("2026-12-12_1505_追加.csv")});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("開かれています"))) << r.err.toStdString();
        EXPECT_EQ(readBytes(data), original + three);
    }

    const ToolResult restored =
        runTool({"restore", data, folder + QStringLiteral("/2026-12-12_1505_追加.csv")});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(readBytes(data), original);
    const auto kept = バックアップ::一覧(data);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.front().操作, QStringLiteral("復元"));
    EXPECT_EQ(readBytes(kept.front().パス), original + three);
    listed = runTool({"backups", data});
    EXPECT_TRUE(listed.out.startsWith(kept.front().名前 + QStringLiteral("\t")))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\t復元\t38\t追加 0 / 削除 3 / 変更 0\n")))
        << listed.out.toStdString();

    ASSERT_EQ(runTool({"restore", data, kept.front().名前}).status, 0);
    EXPECT_EQ(readBytes(data), original + three);
}

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(native(path).constData(), &st);
    return st;
}

// Runs work in a child process as the user uid with the primary group gid
// and the other groups given, the way a teacher's own login runs the
// program; its exit status is work's result, -1 when the child could not
// become the user or died. Only root can switch users.
int 別ユーザーで(uid_t uid, gid_t gid, std::vector<gid_t> groups,
                 const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0)
            ::_exit(120);
        ::umask(022);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 120 ? WEXITSTATUS(status) : -1;
}

int 復元を実行(const QString& data, const QString& name) {
    return runTool({"restore", data, name}).status;
}

}  // namespace

// Two teachers of one year share a folder through their group. Each of them
// restores through the tool, a command that copies the file first: both
// succeed, the folder of the copies is the group's and open to its writes,
// and every copy has the class file's group and permission bits, whether
// the shared folder hands its group down or not.
TEST(Backups, ColleaguesSharingTheClassFolderCanEachKeepCopies) {
    if (::geteuid() != 0) GTEST_SKIP() << "two users sharing a group need root to be set up";
    const uid_t 先生A = 47001, 先生B = 47002;
    const gid_t 学年 = 47100;
    for (const bool handsDown : {false, true}) {
        SCOPED_TRACE(handsDown ? "setgid shared folder" : "plain shared folder");
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        const QString share = dir.filePath(QStringLiteral("学年共有"));
        ASSERT_TRUE(QDir().mkdir(share));
        ASSERT_EQ(::chown(native(share).constData(), 0, 学年), 0);
        ASSERT_EQ(::chmod(native(share).constData(), handsDown ? 02775 : 0775), 0);
        const QString data = share + QStringLiteral("/組.csv");
        writeBytes(data, readBytes(fixture(QStringLiteral("class-35.csv"))));
        ASSERT_EQ(::chown(native(data).constData(), 先生A, 学年), 0);
        ASSERT_EQ(::chmod(native(data).constData(), 0664), 0);
        const QByteArray original = readBytes(data);

        // A's first save of the day makes the folder and its first copy.
        ASSERT_EQ(別ユーザーで(
                      先生A, 先生A, {学年},
                      [&] {
                          バックアップ backups;
                          QString why;
                          return backups.作成(data, original, バックアップ::操作::保存, &why) ? 0
                                                                                              : 1;
                      }),
                  0);
        const QString first = バックアップ::一覧(data).front().名前;
        // B brings it back, then A takes that back again.
        ASSERT_EQ(別ユーザーで(先生B, 先生B, {学年}, [&] { return 復元を実行(data, first); }), 0);
        const QString byB = バックアップ::一覧(data).front().名前;
        ASSERT_NE(byB, first);
        ASSERT_EQ(別ユーザーで(先生A, 先生A, {学年}, [&] { return 復元を実行(data, byB); }), 0);

        const struct stat folder = statOf(バックアップ::フォルダ(data));
        EXPECT_EQ(folder.st_gid, 学年);
        EXPECT_EQ(folder.st_mode & 0070, 0070u);
        EXPECT_EQ(static_cast<bool>(folder.st_mode & S_ISGID), handsDown);
        const auto copies = バックアップ::一覧(data);
        ASSERT_EQ(copies.size(), 3u);
        for (const auto& copy : copies) {
            SCOPED_TRACE(copy.名前.toStdString());
            const struct stat st = statOf(copy.パス);
            EXPECT_EQ(st.st_gid, 学年);
            EXPECT_EQ(st.st_mode & 0777, 0664u);
        }
    }
}

// A restore onto a data file its user may not write is refused before
// anything is copied: every attempt leaves the folder as it was.
TEST(Backups, ARestoreOfAFileThatCannotBeWrittenMakesNoCopy) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    const QByteArray original = readBytes(data);
    バックアップ backups;
    backups.今 = [] { return at("2026-12-12 15:05"); };
    QString why, made;
    ASSERT_TRUE(backups.作成(data, original, バックアップ::操作::削除, &why, &made));
    ASSERT_EQ(::chmod(native(data).constData(), 0444), 0);
    const bool asRoot = ::geteuid() == 0;
    const uid_t teacher = 47001;
    if (asRoot) {
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(native(dir.path()).constData(), teacher, teacher), 0);
        ASSERT_EQ(::chown(native(data).constData(), teacher, teacher), 0);
        ASSERT_EQ(::chown(native(バックアップ::フォルダ(data)).constData(), teacher, teacher), 0);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int status =
            asRoot ? 別ユーザーで(teacher, teacher, {}, [&] { return 復元を実行(data, made); })
                   : 復元を実行(data, made);
        EXPECT_EQ(status, 1);
    }
    EXPECT_EQ(namesIn(バックアップ::フォルダ(data)), std::set<QString>{made});
    EXPECT_EQ(readBytes(data), original);
}

// A disk filled up by the copies of the past: the copy that finds no room
// has the copies the rules let go thinned out and is made in the room they
// leave; the newest copies and the files the program did not make stay. The
// disk is a small one of its own, in a process of its own.
TEST(Backups, ACopyThatFindsTheDiskFullThinsOutTheOldCopiesAndTriesAgain) {
    QTemporaryDir dir;
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(disk));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A mount of one's own: as root in a namespace of mounts, else as
        // root of a namespace of users too.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
            const auto put = [](const char* file, const QByteArray& text) {
                const int fd = ::open(file, O_WRONLY);
                const bool ok =
                    fd >= 0 && ::write(fd, text.constData(), text.size()) == text.size();
                if (fd >= 0) ::close(fd);
                return ok;
            };
            put("/proc/self/setgroups", "deny");
            if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                ::_exit(77);
        }
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (::mount("none", native(disk).constData(), "tmpfs", 0, "size=256k") != 0) ::_exit(77);

        const QString data = disk + QStringLiteral("/組.csv");
        const QByteArray content(12 * 1024, 'c');
        writeBytes(data, content);
        const QString folder = disk + QStringLiteral("/組.backup");
        QDir().mkdir(folder);
        std::vector<QString> old, recent;
        for (int i = 1; i <= 3; ++i) {
            old.push_back(folder + QStringLiteral("/2024-0%1-01_0900_保存.csv").arg(i));
            writeBytes(old.back(), QByteArray(48 * 1024, 'o'));
        }
        for (int day = 1; day <= 10; ++day) {
            recent.push_back(
                folder +
                QStringLiteral("/2026-12-%1_0900_保存.csv").arg(day, 2, 10, QLatin1Char('0')));
            writeBytes(recent.back(), "r");
        }
        // What else fills the disk is the teacher's.
        const QString filler = disk + QStringLiteral("/メモ.bin");
        {
            const int fd = ::open(native(filler).constData(), O_WRONLY | O_CREAT, 0644);
            const QByteArray block(4096, 'm');
            while (::write(fd, block.constData(), block.size()) == block.size()) {
            }
            ::close(fd);
        }
        if (::open(native(disk + QStringLiteral("/probe")).constData(), O_WRONLY | O_CREAT, 0644) >=
            0) {
            const int fd = ::open(native(disk + QStringLiteral("/probe")).constData(), O_WRONLY);
            if (::write(fd, content.constData(), content.size()) == content.size()) ::_exit(10);
        }
        ::unlink(native(disk + QStringLiteral("/probe")).constData());

        バックアップ backups;
        backups.今 = [] { return at("2026-12-13 09:30"); };
        QString why, made;
        if (!backups.作成(data, content, バックアップ::操作::削除, &why, &made)) ::_exit(11);
        if (readBytes(folder + u'/' + made) != content) ::_exit(12);
        for (const QString& p : old)
            if (QFileInfo::exists(p)) ::_exit(13);
        for (const QString& p : recent)
            if (!QFileInfo::exists(p)) ::_exit(14);
        if (!QFileInfo::exists(filler) || readBytes(data) != content) ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no small disk of our own can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the disk was not full, 11: the copy failed, 12: its "
                                         "bytes, 13: an old copy stayed, 14: a new one went, 15: "
                                         "the teacher's files";
}

// The tool tells a mistyped data file from one without copies, and says a
// failed restore's file once.
TEST(Backups, TheToolSaysWhatIsMissing) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    const ToolResult nowhere = runTool({"backups", dir.filePath(QStringLiteral("nothere.csv"))});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_TRUE(nowhere.out.isEmpty());
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("nothere.csv"))) << nowhere.err.toStdString();

    const ToolResult none = runTool({"backups", data});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(QStringLiteral("ありません"))) << none.err.toStdString();

    // A class file deleted by mistake still lists its copies, to be brought back.
    バックアップ backups;
    backups.今 = [] { return at("2026-12-12 15:05"); };
    QString why;
    ASSERT_TRUE(backups.作成(data, readBytes(data), バックアップ::操作::保存, &why));
    ASSERT_TRUE(QFile::remove(data));
    const ToolResult gone = runTool({"backups", data});
    EXPECT_EQ(gone.status, 0);
    EXPECT_TRUE(gone.out.startsWith(QStringLiteral("2026-12-12_1505_保存.csv\t")));
    ASSERT_EQ(runTool({"restore", data, QStringLiteral("2026-12-12_1505_保存.csv")}).status, 0);

    // Something else under the class file's name now: refused, and said once.
    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QDir().mkdir(data));
    const ToolResult failed =
        runTool({"restore", data, QStringLiteral("2026-12-12_1505_保存.csv")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.count(QStringLiteral("組.csv")), 1) << failed.err.toStdString();
}

namespace {

void setTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

// Copies named later than now (a clock that ran ahead) count from when they
// were written: they take none of the newest places and go by the date
// rules like any other; the copy just made stays whatever the limit.
TEST(Backups, CopiesNamedInTheFutureCountFromWhenTheyWereWritten) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("組.csv"));
    writeBytes(data, QByteArray(100, 'x'));
    const QString folder = dir.filePath(QStringLiteral("組.backup"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QDateTime now = at("2026-12-13 09:30");
    std::set<QString> expected;
    // Ten copies of the last ten days, written when their names say.
    for (int day = 3; day <= 12; ++day) {
        const QString name =
            QStringLiteral("2026-12-%1_0900_保存.csv").arg(day, 2, 10, QLatin1Char('0'));
        writeBytes(folder + u'/' + name, QByteArray(100, 'b'));
        setTime(folder + u'/' + name, now.addDays(day - 13));
        expected.insert(name);
    }
    // Named in 2031, written two years ago: older than a year, they go.
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("2031-01-0%1_0900_削除.csv").arg(i);
        writeBytes(folder + u'/' + name, QByteArray(100, 'f'));
        setTime(folder + u'/' + name, now.addYears(-2));
    }
    バックアップ backups;
    backups.今 = [&] { return now; };
    QString why, made;
    ASSERT_TRUE(backups.作成(data, readBytes(data), バックアップ::操作::削除, &why, &made));
    expected.insert(made);
    EXPECT_EQ(namesIn(folder), expected);

    // Ten copies named in the future and written now, a limit smaller than
    // one copy: the new copy is kept, the command may go ahead.
    now = now.addSecs(60);
    for (int i = 10; i <= 19; ++i) {
        const QString name = QStringLiteral("2031-02-%1_0900_削除.csv").arg(i);
        writeBytes(folder + u'/' + name, QByteArray(100, 'f'));
        setTime(folder + u'/' + name, now.addYears(1));
    }
    backups.上限 = 1;
    ASSERT_TRUE(backups.作成(data, readBytes(data), バックアップ::操作::削除, &why, &made))
        << why.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + u'/' + made));
    EXPECT_EQ(namesIn(folder).size(), 10u);
}

// A command goes ahead only on a copy that is there after the thinning: one
// taken away meanwhile (by another program's thinning) fails the copy.
TEST(Backups, ACopyGoneRightAfterItWasMadeFailsTheCommand) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    バックアップ backups;
    int calls = 0;
    // The clock is asked once for the name and once by the thinning after the
    // copy is written: that is where another program takes it.
    backups.今 = [&] {
        if (++calls == 2)
            for (const auto& c : バックアップ::一覧(data)) QFile::remove(c.パス);
        return at("2026-12-13 09:30");
    };
    QString why, made;
    EXPECT_FALSE(backups.作成(data, readBytes(data), バックアップ::操作::削除, &why, &made));
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(why.contains(QStringLiteral("なくなりました"))) << why.toStdString();
}

// A command that replaces the whole file keeps the file itself as its copy:
// the replace leaves the old bytes to the copy alone, and nothing written to
// the class file afterwards reaches them. A file changed since it was read
// gets a copy of the bytes the command read; a replace that fails leaves the
// class file as it was, the copy gone.
TEST(Backups, ACopyBeforeAReplaceIsTheFileAsItWasRead) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    バックアップ backups;
    backups.今 = [] { return at("2026-12-13 09:30"); };
    const auto statOf = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st;
    };
    // The class file was last written a day ago.
    const struct timespec dayAgo[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data).constData(), dayAgo, 0), 0);

    // Old copies that the thinning takes, but only once the replace is done.
    const QString folder = バックアップ::フォルダ(data);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int d = 1; d <= 12; ++d)
        writeBytes(folder + QStringLiteral("/2020-01-%1_0900_保存.csv").arg(d, 2, 10, QChar(u'0')),
                   "old\r\n");
    backups.上限 = 1;

    const QByteArray before = readBytes(data);
    auto seen = バックアップ::読込時::調べる(data);
    QString why, made;
    ASSERT_TRUE(backups.置換前作成(data, before, seen, バックアップ::操作::名簿取込, &why, &made))
        << why.toStdString();
    const QString copy = folder + u'/' + made;
    EXPECT_EQ(made, QStringLiteral("2026-12-13_0930_名簿取込.csv"));
    EXPECT_EQ(バックアップ::一覧(data).size(), 13u);
    ASSERT_TRUE(fileio::ファイル置換(data, "new bytes\r\n", &why)) << why.toStdString();
    backups.置換後(data, made);
    EXPECT_EQ(バックアップ::一覧(data).size(), 10u);  // the newest ten, this one among them
    EXPECT_EQ(readBytes(copy), before);
    EXPECT_NE(statOf(copy).st_ino, statOf(data).st_ino);
    EXPECT_GT(statOf(copy).st_mtim.tv_sec, ::time(nullptr) - 60);  // dated when it was made
    {
        // Another program writing into the class file in place.
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("XXXX");
    }
    EXPECT_EQ(readBytes(copy), before);

    // Changed after it was read: the copy holds what was read.
    const QByteArray read = readBytes(data);
    seen = バックアップ::読込時::調べる(data);
    writeBytes(data, "written by another program meanwhile\r\n");
    ASSERT_TRUE(backups.置換前作成(data, read, seen, バックアップ::操作::名簿取込, &why, &made))
        << why.toStdString();
    EXPECT_EQ(made, QStringLiteral("2026-12-13_0930_名簿取込_2.csv"));
    EXPECT_EQ(readBytes(バックアップ::フォルダ(data) + u'/' + made), read);

    // A replace that fails: the copy goes, the class file has no second name.
    const QByteArray kept = readBytes(data);
    seen = バックアップ::読込時::調べる(data);
    ASSERT_TRUE(backups.置換前作成(data, kept, seen, バックアップ::操作::新学年, &why, &made));
    EXPECT_EQ(statOf(data).st_nlink, 2u);
    EXPECT_TRUE(バックアップ::取消し(data, made));
    EXPECT_EQ(statOf(data).st_nlink, 1u);
    EXPECT_EQ(readBytes(data), kept);
    EXPECT_EQ(バックアップ::一覧(data).size(), 11u);
}

// A backup folder that is a link or no folder is refused by name and nothing
// is written or changed where it points; a folder the program makes is no
// more open than the class file, whatever its parent allows.
TEST(Backups, TheFolderOfCopiesIsNeverALinkAndNeverMoreOpenThanTheClass) {
    struct 例 {
        const char* what;
        std::function<void(const QString& folder, const QString& elsewhere)> make;
        const char* says;
    };
    const 例 cases[] = {
        {"a link to a private folder",
         [](const QString& folder, const QString& elsewhere) {
             ASSERT_EQ(::symlink(native(elsewhere).constData(), native(folder).constData()), 0);
         },
         "シンボリックリンク"},
        {"a file", [](const QString& folder, const QString&) { writeBytes(folder, "memo"); },
         "同じ名前のファイル"},
    };
    for (const 例& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("private"));
        ASSERT_TRUE(QDir().mkdir(elsewhere));
        ASSERT_EQ(::chmod(native(elsewhere).constData(), 0700), 0);
        const QString classes = dir.filePath(QStringLiteral("classes"));
        ASSERT_TRUE(QDir().mkdir(classes));
        const QString data = classes + QStringLiteral("/組.csv");
        writeBytes(data, readBytes(fixture(QStringLiteral("class-35.csv"))));
        ASSERT_EQ(::chmod(native(data).constData(), 0664), 0);
        k.make(バックアップ::フォルダ(data), elsewhere);
        const struct stat before = statOf(elsewhere);
        バックアップ backups;
        backups.今 = [] { return at("2026-12-13 09:30"); };
        QString why;
        EXPECT_FALSE(backups.作成(data, readBytes(data), バックアップ::操作::削除, &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(k.says))) << why.toStdString();
        EXPECT_TRUE(why.contains(バックアップ::フォルダ(data))) << why.toStdString();
        EXPECT_TRUE(namesIn(elsewhere).empty());
        const struct stat after = statOf(elsewhere);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_gid, before.st_gid);
        // The tool's restore stops before the data file is touched.
        const QByteArray original = readBytes(data);
        EXPECT_EQ(runTool({"restore", data, "2026-12-01_0900_保存.csv"}).status, 1);
        EXPECT_EQ(readBytes(data), original);
        const ToolResult listed = runTool({"backups", data});
        EXPECT_EQ(listed.status, 1);
        EXPECT_TRUE(listed.err.contains(QString::fromUtf8(k.says))) << listed.err.toStdString();
    }

    // In a folder open to all with the sticky bit (a shared /tmp), the
    // folder takes the class file's bits.
    for (const mode_t mode : {0600u, 0640u, 0664u}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 01777), 0);
        const QString data = dir.filePath(QStringLiteral("組.csv"));
        writeBytes(data, "x");
        ASSERT_EQ(::chmod(native(data).constData(), mode), 0);
        バックアップ backups;
        QString why;
        ASSERT_TRUE(backups.作成(data, "x", バックアップ::操作::保存, &why)) << why.toStdString();
        const mode_t search = (mode & 0444) >> 2;
        EXPECT_EQ(statOf(バックアップ::フォルダ(data)).st_mode & 07777, mode | search);
    }
}

// The list of copies reads each in bounded memory and time: a file far
// larger than a class could be is named as such without being read, and a
// copy that a restore would refuse says why before the teacher chooses.
TEST(Backups, TheListNamesCopiesThatCannotBeBroughtBack) {
    QTemporaryDir dir;
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    const QByteArray original = readBytes(data);
    const QString folder = バックアップ::フォルダ(data);
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(folder + QStringLiteral("/2026-12-12_0900_保存.csv"), original);
    writeBytes(folder + QStringLiteral("/2026-12-11_0900_保存.csv"), recode(original, "UTF-8"));
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
    writeBytes(folder + QStringLiteral("/2026-12-10_0900_保存.csv"), binary);
    // Bytes of no pattern, as a damaged disk or another program leaves them:
    // a NUL now and then, line ends here and there, lines that read as
    // nothing but broken pupils.
    QByteArray noise(8192, '\0');
    quint32 seed = 12345;
    for (char& b : noise) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    writeBytes(folder + QStringLiteral("/2026-12-08_0900_保存.csv"), noise);
    // 3 GiB of nothing: reading it whole would take seconds and gigabytes.
    {
        QFile huge(folder + QStringLiteral("/2026-12-09_0900_保存.csv"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(3) << 30));
    }
    QString why;
    const auto rows = バックアップ::概要一覧(data, &why);
    EXPECT_TRUE(why.isEmpty());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].復元できる);
    EXPECT_EQ(rows[0].児童数, 35);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_FALSE(rows[i].復元できる);
        EXPECT_TRUE(rows[i].読めない理由.startsWith(QStringLiteral("復元できません")));
    }
    EXPECT_TRUE(rows[1].読めない理由.contains(QStringLiteral("UTF-8")))
        << rows[1].読めない理由.toStdString();
    EXPECT_TRUE(rows[3].読めない理由.contains(QStringLiteral("大きすぎる")))
        << rows[3].読めない理由.toStdString();

    const ToolResult listed = runTool({"backups", data});
    EXPECT_EQ(listed.status, 0);
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].endsWith(rows[1].読めない理由));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("3 GB"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith(rows[4].読めない理由));
    // A copy that cannot be brought back is refused, the file untouched.
    for (const char* name : {"2026-12-11_0900_保存.csv", "2026-12-08_0900_保存.csv"})
        EXPECT_EQ(runTool({"restore", data, name}).status, 1) << name;
    EXPECT_EQ(readBytes(data), original);
}

// A folder of copies the teacher may not read is said to be so, never
// shown as one without copies.
TEST(Backups, AFolderThatCannotBeReadIsNotAFolderWithoutCopies) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    const QString data = copyFixture(dir, QStringLiteral("class-35.csv"), QStringLiteral("組.csv"));
    ASSERT_EQ(::chmod(native(data).constData(), 0644), 0);
    バックアップ backups;
    QString why;
    ASSERT_TRUE(backups.作成(data, readBytes(data), バックアップ::操作::保存, &why));
    ASSERT_EQ(::chmod(native(バックアップ::フォルダ(data)).constData(), 0311), 0);
    // Root reads every folder: the tool runs as a user of no rights.
    const auto listAsTeacher = [&] {
        const ToolResult r = runTool({"backups", data});
        return r.status == 1 && r.out.isEmpty() &&
                       r.err.contains(QStringLiteral("権限がありません")) &&
                       !r.err.contains(QStringLiteral("まだありません"))
                   ? 0
                   : 1;
    };
    EXPECT_EQ(::geteuid() == 0 ? 別ユーザーで(65534, 65534, {}, listAsTeacher) : listAsTeacher(),
              0);
}
