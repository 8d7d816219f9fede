#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <random>

#include "AppContext.h"
#include "CIniFile.h"
#include "Cp932.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "Startup.h"
#include "TestUtil.h"
#include "WriteProbeChange.h"

namespace {

// The file the probe's change leaves when it runs to the end.
QByteArray expectedAfter(const QString& op, const QByteArray& content) {
    QTemporaryDir dir;
    const QString path = dir.filePath("class-35.csv");
    writeBytes(path, content);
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

// The class with the probe's pupil in a line of the current forms: the
// mixed class's 令和 pupil under that pupil's key.
QByteArray withReiwaTarget() {
    auto lines = crlfLines(readBytes(fixture("class-35.csv")));
    const auto mixed = crlfLines(readBytes(testData("mixed-class.csv")));
    QByteArray& target = lines.at(書込み試験::対象);
    const QByteArray key = target.left(target.indexOf("\","));
    target = key + mixed.at(1).mid(mixed.at(1).indexOf("\","));
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// Kills a writing process at random moments: every time, the data file reads
// back as exactly the old or exactly the new version.
TEST(AtomicWrites, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    std::mt19937 random(20261212);
    int sawOld = 0, sawNew = 0;
    for (const QByteArray& old : {readBytes(fixture("class-35.csv")), withReiwaTarget()})
        for (const QString op : {"update", "delete", "append"}) {
            SCOPED_TRACE(old.size());
            const QByteArray after = expectedAfter(op, old);
            ASSERT_NE(after, old);

            // One full run: the change succeeds and leaves no temp file behind.
            QTemporaryDir dir;
            const QString path = dir.filePath("class-35.csv");
            writeBytes(path, old);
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

            // The kills inside a write left its temp files; the next start,
            // holding the file's lock, removes them and nothing else.
            writeBytes(dir.filePath(".class-35.csv.mizorea-Ab12Cd"), old.left(1000));
            const QByteArray now = readBytes(path);
            {
                QTemporaryDir app, config;
                AppSettings(config.path()).保存("FileData", path);
                アプリ文脈 c(app.path(), config.path());
                起動ロック lock;
                記録報告 報告;
                ASSERT_EQ(起動処理(c, lock, 報告), 起動結果::成功);
            }
            EXPECT_EQ(filesIn(dir), QStringList{"class-35.csv"});
            EXPECT_EQ(readBytes(path), now);
        }
    // Both outcomes were seen, so the kills did land inside the writes' span.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

namespace {

QFileDevice::Permissions permissionsOf(const QString& path) {
    return QFileInfo(path).permissions();
}

}  // namespace

// A shared file reached through a symbolic link (or a chain of them, one
// relative): every rewrite changes the file it leads to, in place of turning
// the link into a file of its own.
TEST(AtomicWrites, ALinkedFileGetsTheChangeAndStaysLinked) {
    QTemporaryDir shared, mine;
    const QString data = copyFixture(shared, "class-35.csv");
    const QString print = copyFixture(shared, "印刷設定.ini");
    const QString settings = shared.filePath("Mizorea.ini");
    writeBytes(settings, "[Mizorea]\r\nDefFont=x\r\n");
    for (const QString& f : {data, print, settings})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto modes =
        std::vector{permissionsOf(data), permissionsOf(print), permissionsOf(settings)};

    // mine/児童データ.csv -> mine/中継.csv -> (relative) ../shared/class-35.csv
    const QString hop = mine.filePath("中継.csv");
    ASSERT_EQ(::symlink(QFile::encodeName(QDir(mine.path()).relativeFilePath(data)).constData(),
                        QFile::encodeName(hop).constData()),
              0);
    ASSERT_TRUE(QFile::link(hop, mine.filePath("児童データ.csv")));
    ASSERT_TRUE(QFile::link(print, mine.filePath("印刷設定.ini")));
    ASSERT_TRUE(QFile::link(settings, mine.filePath("Mizorea.ini")));

    アプリ文脈 c(mine.path(), mine.path());
    記録報告 報告;
    c.データパス = mine.filePath("児童データ.csv");
    c.リスト = *c.データファイル(報告).児童リスト読込み();
    PupilRecord r;
    ASSERT_TRUE(c.データファイル(報告).児童データ検索(c.リスト, 3, r));
    r.総合所見[0] = QStringLiteral("リンクの先へ");
    ASSERT_TRUE(c.データファイル(報告).児童データ更新(c.リスト, 3, r));
    EXPECT_TRUE(readBytes(data).contains(*cp932::encode(r.総合所見[0])));

    ASSERT_TRUE(AppSettings(mine.path()).保存("DefFont", "y"));
    EXPECT_TRUE(readBytes(settings).contains("DefFont=y"));

    CIniFile ini;
    ini.setFile(mine.filePath("印刷設定.ini"));
    ASSERT_TRUE(ini.SetString("Font", "ＭＳ 明朝", "備考"));
    CIniFile back;
    back.setFile(print);
    EXPECT_EQ(back.GetString("Font", "", "備考"), "ＭＳ 明朝");

    for (const char* name : {"児童データ.csv", "中継.csv", "印刷設定.ini", "Mizorea.ini"})
        EXPECT_TRUE(QFileInfo(mine.filePath(name)).isSymLink()) << name;
    EXPECT_EQ((std::vector{permissionsOf(data), permissionsOf(print), permissionsOf(settings)}),
              modes);
    EXPECT_EQ(filesIn(shared), (QStringList{"class-35.csv", "Mizorea.ini", "印刷設定.ini"}));
    EXPECT_TRUE(報告.件数.empty());
}

// A writer that must make a new file never replaces one that another
// process put under the name while it wrote: it fails with EEXIST, that file
// stays as it is, and no temp file is left.
TEST(AtomicWrites, AWriterOfANewFileNeverReplacesOneThatAppearedMeanwhile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2026-12-13_0930_削除.csv"));
    fileio::置換書込み out(path);
    out.新規のみ();
    ASSERT_TRUE(out.書く("mine"));
    writeBytes(path, "theirs");
    QString why;
    EXPECT_FALSE(out.確定(&why));
    EXPECT_EQ(out.エラー番号(), EEXIST);
    EXPECT_EQ(readBytes(path), "theirs");
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("2026-12-13_0930_削除.csv")});
}

// What the system and Qt report reaches the teacher in Japanese whatever
// locales the machine has: no error number, file error or image error gives
// an English sentence, and a name too long for the disk says so.
TEST(ErrorTexts, EveryErrorIsSaidInJapanese) {
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int e = 1; e < 134; ++e)
        EXPECT_FALSE(fileio::エラー文(e).contains(latin)) << e << fileio::エラー文(e).toStdString();
    for (int e = QFileDevice::ReadError; e <= QFileDevice::CopyError; ++e)
        EXPECT_FALSE(ファイル装置エラー文(QFileDevice::FileError(e)).contains(latin)) << e;
    EXPECT_TRUE(ファイル装置エラー文(QFileDevice::NoError).isEmpty());
    for (int e = 0; e <= 4; ++e) {
        const QString text = 画像読込みエラー文(画像読込みエラー(e));
        EXPECT_FALSE(text.isEmpty() || text.contains(latin)) << e;
    }

    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(fileio::ファイル読込み(dir.filePath(QString(300, u'長')), &why));
    EXPECT_EQ(why, "ファイル名が長すぎます。");
}
