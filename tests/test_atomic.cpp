#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QProcess>
#include <random>

#include "CIniFile.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "WriteProbeChange.h"

namespace {

// The file the probe's change leaves when it runs to the end.
QByteArray expectedAfter(const QString& op) {
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "class-35.csv");
    記録報告 報告;
    PupilDataFile f(path, 報告);
    auto list = *f.児童リスト読込み();
    PupilRecord r;
    f.児童データ検索(list, 書込み試験::対象, r);
    書込み試験::変更(r);
    CIniFile none;
    if (op == "update") f.児童データ更新(list, 書込み試験::対象, r);
    if (op == "delete") f.児童データ削除(list, 書込み試験::対象);
    if (op == "append")
        f.児童データ新規登録(書込み試験::新キー, QStringLiteral("新しい児童"), none);
    EXPECT_TRUE(報告.件数.empty());
    return readBytes(path);
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// Kills a writing process at random moments: every time, the data file reads
// back as exactly the old or exactly the new version.
TEST(AtomicWrites, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    const QByteArray old = readBytes(fixture("class-35.csv"));
    std::mt19937 random(20261212);
    int sawOld = 0, sawNew = 0;
    for (const QString op : {"update", "delete", "append"}) {
        const QByteArray after = expectedAfter(op);
        ASSERT_NE(after, old);

        // One full run: the change succeeds and leaves no temp file behind.
        QTemporaryDir dir;
        const QString path = copyFixture(dir, "class-35.csv");
        QProcess run;
        run.start(QStringLiteral(MIZOREA_WRITE_PROBE), {op, path});
        ASSERT_TRUE(run.waitForFinished(20000));
        ASSERT_EQ(run.exitCode(), 0) << op.toStdString();
        EXPECT_EQ(readBytes(path), after);
        EXPECT_EQ(filesIn(dir), QStringList{"class-35.csv"});
        const QByteArray out = run.readAllStandardOutput();
        const long long took = out.mid(out.indexOf("done ") + 5).trimmed().toLongLong();
        const long long window = std::max(took, 300LL) * 3 / 2;

        for (int i = 0; i < 70; ++i) {
            writeBytes(path, old);
            QProcess p;
            p.start(QStringLiteral(MIZOREA_WRITE_PROBE), {op, path});
            ASSERT_TRUE(p.waitForReadyRead(20000));
            const long long delay = std::uniform_int_distribution<long long>(0, window)(random);
            usleep(static_cast<useconds_t>(delay));
            ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
            p.waitForFinished(20000);
            const QByteArray now = readBytes(path);
            if (now == old)
                ++sawOld;
            else if (now == after)
                ++sawNew;
            else
                FAIL() << op.toStdString() << ": torn file after a kill at " << delay << " us";
        }
    }
    // Both outcomes were seen, so the kills did land inside the writes' span.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}
