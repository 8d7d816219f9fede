// The copies kept beside the data file: which ones stay as they age, and the
// tool that lists them and brings one back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <set>

#include "DataFileLock.h"
#include "TestUtil.h"
#include "ToolCommands.h"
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

namespace {

struct ToolResult {
    int status;
    QString out, err;
};

ToolResult tool(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = ツール実行(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

}  // namespace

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

    ToolResult listed = tool({"backups", data});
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
        const ToolResult r = tool({"restore", data, refused});
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(readBytes(data), original + three);
    }
    {
        データファイルロック open;
        ASSERT_EQ(open.取得(data), データファイルロック::結果::取得);
        const ToolResult r = tool({"restore", data, QStringLiteral("2026-12-12_1505_追加.csv")});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("開かれています"))) << r.err.toStdString();
        EXPECT_EQ(readBytes(data), original + three);
    }

    const ToolResult restored =
        tool({"restore", data, folder + QStringLiteral("/2026-12-12_1505_追加.csv")});
    ASSERT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_EQ(readBytes(data), original);
    const auto kept = バックアップ::一覧(data);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.front().操作, QStringLiteral("復元"));
    EXPECT_EQ(readBytes(kept.front().パス), original + three);
    listed = tool({"backups", data});
    EXPECT_TRUE(listed.out.startsWith(kept.front().名前 + QStringLiteral("\t")))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\t復元\t38\t追加 0 / 削除 3 / 変更 0\n")))
        << listed.out.toStdString();

    ASSERT_EQ(tool({"restore", data, kept.front().名前}).status, 0);
    EXPECT_EQ(readBytes(data), original + three);
}
