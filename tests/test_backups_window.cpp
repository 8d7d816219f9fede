// The copies of the data file that the main window's commands make, and the
// restore dialog of the file menu, driven as a teacher drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>
#include <set>

#include "Cp932.h"
#include "DataFileLock.h"
#include "FileIo.h"
#include "MainWindowFixture.h"
#include "frmバックアップ復元.h"
#include "frm共通入力反映確認.h"
#include "frm共通入力設定.h"
#include "バックアップ.h"
#include "学籍ページ.h"

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

struct BackupTest : EditTest {
    記録ファイル選択 選択;
    QTemporaryDir other;  // where the chosen files are
    QDateTime now = at("2026-12-12 18:00");
    std::set<QString> earlier;  // the copies there before the test's command

    // The window on the class, on a pupil saved before. The first pupil, who
    // never was, gets its reading typed and is left: saving it makes the
    // evening before's copy.
    void openWindow() {
        open();
        now = at("2026-12-12 18:00");
        env->c->履歴.今 = [this] { return now; };
        w->ファイル選択先 = &選択;
        type("txt児童_ふりがな", QStringLiteral("おのでら たまき"));
        click(lineOf(QStringLiteral("青木 悠真")));
        messages().clear();
        now = at("2026-12-13 09:30");
        earlier.clear();
        for (const auto& c : copies(env->データパス())) earlier.insert(c.名前);
    }
    // The copies made since the window opened, newest first.
    std::vector<バックアップ::項目> made(const QString& data) const {
        std::vector<バックアップ::項目> fresh;
        for (auto& c : copies(data))
            if (!earlier.count(c.名前)) fresh.push_back(c);
        return fresh;
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    QString folder() const { return env->app.filePath(QStringLiteral("児童データ.backup")); }
    std::vector<バックアップ::項目> copies(const QString& data) const {
        return バックアップ::一覧(data);
    }
    void menu(const char* action) {
        auto* a = w->findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    void type(const char* box, const QString& text) {
        auto* edit = w->page1->findChild<QLineEdit*>(QString::fromUtf8(box));
        ASSERT_NE(edit, nullptr) << box;
        入力(edit, text);
    }
    // Picks バックアップから復元 and runs body on the dialog; body closes it.
    bool restoreDialog(const std::function<void(frmバックアップ復元&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* d = dynamic_cast<frmバックアップ復元*>(modal);
            if (!d) {
                if (modal) modal->close();
                return;
            }
            ran = true;
            QApplication::setActiveWindow(d);
            body(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->reject();
            }
        });
        menu("mnuバックアップから復元");
        return ran;
    }
    static QString cell(const frmバックアップ復元& d, int row, int column) {
        const QTableWidgetItem* item = d.tblバックアップ->item(row, column);
        return item ? item->text() : QString();
    }
};

// Sets the school name in 共通入力設定 with its box for every pupil ticked
// and clicks 登録; a dialog that must stay open (the rewrite stopped) is
// closed with キャンセル after.
void 共通入力を全員に反映(BackupTest& t, bool closes) {
    QTimer::singleShot(0, [closes] {
        auto* d = dynamic_cast<frm共通入力設定*>(QApplication::activeModalWidget());
        if (!d) return;
        d->txt学校名->setFocus();
        QTest::keyClick(d->txt学校名, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->txt学校名, Qt::Key_Delete);
        入力(d->txt学校名, QStringLiteral("鈴鳴市立みなと小学校"));
        d->chk共通設定オプション->setFocus();
        QTest::keyClick(d->chk共通設定オプション, Qt::Key_Space);
        // What the rewrite changes is shown first: taken as it stands.
        QTimer::singleShot(0, [] {
            if (auto* c = dynamic_cast<frm共通入力反映確認*>(QApplication::activeModalWidget()))
                QTest::mouseClick(c->cmd反映, Qt::LeftButton);
        });
        QTest::mouseClick(d->cmd登録, Qt::LeftButton);
        EXPECT_EQ(d->isVisible(), !closes);
        if (d->isVisible()) QTest::mouseClick(d->cmdキャンセル, Qt::LeftButton);
        if (d->isVisible()) d->reject();
    });
    t.menu("mnu共通設定");
}

struct 控えの操作 {
    const char* word;
    std::function<void(BackupTest&)> run;
};

const 控えの操作 kCommands[] = {
    {"削除",
     [](BackupTest& t) {
         t.env->対話先.答え = {true};
         QTest::mouseClick(t.w->cmd児童削除, Qt::LeftButton);
         QApplication::processEvents();
     }},
    {"共通入力反映", [](BackupTest& t) { 共通入力を全員に反映(t, true); }},
    {"追加",
     [](BackupTest& t) {
         t.選択.答え.push_back(copyFixture(t.other, QStringLiteral("edge/old-layout.csv")));
         t.menu("mnu児童データを追加読込み");
     }},
    {"切替",
     [](BackupTest& t) {
         t.選択.答え.push_back(copyFixture(t.other, QStringLiteral("edge/old-layout.csv")));
         t.menu("mnu児童データ読込み");
     }},
    {"保存",
     [](BackupTest& t) {
         t.type("txt児童_現住所", QStringLiteral("（転居予定）"));
         t.click(t.lineOf(QStringLiteral("石井 蒼")));
     }},
};

}  // namespace

// Each command that changes more than one pupil or cannot be undone by
// retyping first copies the data file, byte for byte as it stood, under the
// minute and the command's word; a typed change does so once a day.
TEST_F(BackupTest, EachCommandThatMustKeepACopyDoes) {
    for (const 控えの操作& k : kCommands) {
        SCOPED_TRACE(k.word);
        openWindow();
        const QString data = env->データパス();
        const QByteArray before = bytes();
        k.run(*this);
        EXPECT_TRUE(readBytes(data) != before || env->データパス() != data)
            << "the command did nothing";
        const auto fresh = made(data);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh[0].名前,
                  QStringLiteral("2026-12-13_0930_%1.csv").arg(QString::fromUtf8(k.word)));
        EXPECT_EQ(QFileInfo(fresh[0].パス).path(), folder());
        EXPECT_EQ(readBytes(fresh[0].パス), before);
        for (const auto& m : messages()) EXPECT_NE(m.種類, "警告") << m.本文.toStdString();
        TearDown();
        w = nullptr;
    }
}

// Typing is copied before the first save of each day only: later saves of
// the day add nothing, the next day's first save copies the file as the
// day before left it.
TEST_F(BackupTest, OnlyTheFirstSaveOfADayKeepsACopy) {
    openWindow();
    const QByteArray morning = bytes();
    type("txt児童_現住所", QStringLiteral("（転居予定）"));
    click(lineOf(QStringLiteral("石井 蒼")));
    now = at("2026-12-13 16:40");
    type("txt児童_現住所", QStringLiteral("（確認済み）"));
    click(lineOf(QStringLiteral("青木 悠真")));
    const QByteArray evening = bytes();
    EXPECT_NE(evening, morning);
    ASSERT_EQ(made(env->データパス()).size(), 1u);

    now = at("2026-12-14 08:05");
    type("txt児童_現住所", QStringLiteral("（翌日）"));
    click(lineOf(QStringLiteral("石井 蒼")));
    const auto fresh = made(env->データパス());
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].名前, QStringLiteral("2026-12-14_0805_保存.csv"));
    EXPECT_EQ(readBytes(fresh[0].パス), evening);
    EXPECT_EQ(fresh[1].名前, QStringLiteral("2026-12-13_0930_保存.csv"));
    EXPECT_EQ(readBytes(fresh[1].パス), morning);
}

// A disk that fills while the copy is written stops the delete: the data
// file keeps every pupil, the teacher is told why, and nothing of the copy
// is left behind.
TEST_F(BackupTest, AFullDiskDuringTheCopyStopsTheDeleteWithTheFileUnchanged) {
    openWindow();
    const QByteArray before = bytes();
    env->対話先.答え = {true};
    {
        // Room for the file without the pupil, no room for a whole copy.
        ファイル上限 full(static_cast<rlim_t>(before.size() - 1000));
        QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(w->lst児童->count(), 35);
    ASSERT_EQ(messages().size(), 2u);  // the question, then the stop
    EXPECT_EQ(messages()[1].種類, "警告");
    EXPECT_TRUE(messages()[1].本文.startsWith(QStringLiteral("児童データ削除に失敗しました。")));
    EXPECT_TRUE(
        messages()[1].本文.contains(QStringLiteral("バックアップを作成できませんでした。")));
    EXPECT_TRUE(messages()[1].本文.contains(fileio::エラー文(EFBIG)))
        << messages()[1].本文.toStdString();
    EXPECT_TRUE(made(env->データパス()).empty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(),
              static_cast<qsizetype>(earlier.size()));
}

// A restore picked with the keyboard brings the copy back after copying the
// file as it stood, typed edits included; the window shows the list of the
// copy and the pupil it showed. Restoring that new copy takes the restore
// back.
TEST_F(BackupTest, ARestoreBringsACopyBackAndCanItselfBeTakenBack) {
    openWindow();
    const QByteArray original = bytes();
    env->対話先.答え = {true};
    QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
    ASSERT_EQ(w->lst児童->count(), 34);
    click(lineOf(QStringLiteral("石井 蒼")));
    now = at("2026-12-13 10:15");
    type("txt児童_現住所", QStringLiteral("（転居予定）"));
    messages().clear();

    QByteArray beforeRestore;
    env->対話先.答え = {true};
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        // The typed address reached the file before the dialog opened.
        beforeRestore = bytes();
        EXPECT_TRUE(beforeRestore.contains(*cp932::encode(QStringLiteral("（転居予定）"))));
        ASSERT_EQ(d.tblバックアップ->rowCount(), 2);  // and the evening before's
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::日付), QStringLiteral("2026年12月13日（日）"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::時刻), QStringLiteral("9:30"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::操作), QStringLiteral("削除"));
        EXPECT_EQ(d.tblバックアップ->horizontalHeaderItem(frmバックアップ復元::操作)->text(),
                  QStringLiteral("どの操作の前か"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::児童数), QStringLiteral("35"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::違い),
                  QStringLiteral("追加 0 / 削除 1 / 変更 1"));
        EXPECT_TRUE(d.tblバックアップ->hasFocus());
        QTest::keyClick(d.tblバックアップ, Qt::Key_Return);
    }));
    EXPECT_EQ(bytes(), original);
    EXPECT_EQ(w->lst児童->count(), 35);
    EXPECT_EQ(w->lst児童->currentRow(), lineOf(QStringLiteral("石井 蒼")));
    EXPECT_FALSE(w->page1->findChild<QLineEdit*>(QStringLiteral("txt児童_現住所"))
                     ->text()
                     .contains(QStringLiteral("転居予定")));
    ASSERT_GE(messages().size(), 2u);
    EXPECT_EQ(messages()[0].種類, "確認");
    EXPECT_TRUE(messages()[0].本文.contains(
        QStringLiteral("2026年12月13日 9:30（削除の前）の状態に戻します")))
        << messages()[0].本文.toStdString();
    EXPECT_EQ(env->対話先.確認の種類.back(), 対話::種類::注意);
    EXPECT_EQ(messages().back().種類, "情報");
    EXPECT_TRUE(messages().back().本文.contains(QStringLiteral("2026-12-13_1015_復元.csv")));
    const auto fresh = made(env->データパス());
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].名前, QStringLiteral("2026-12-13_1015_復元.csv"));
    EXPECT_EQ(readBytes(fresh[0].パス), beforeRestore);

    // Taken back: the newest copy, the one the restore made, chosen and restored.
    env->対話先.答え = {true};
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        ASSERT_EQ(d.tblバックアップ->rowCount(), 3);
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::操作), QStringLiteral("復元"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::違い),
                  QStringLiteral("追加 1 / 削除 0 / 変更 1"));
        QTest::mouseClick(d.cmd復元, Qt::LeftButton);
    }));
    EXPECT_EQ(bytes(), beforeRestore);
    EXPECT_EQ(w->lst児童->count(), 34);
}

// A No to the question restores nothing, and the dialog stays for another choice.
TEST_F(BackupTest, ANoToTheQuestionChangesNothing) {
    openWindow();
    env->対話先.答え = {true};
    QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
    const QByteArray after = bytes();
    env->対話先.答え = {false};
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        QTest::mouseClick(d.cmd復元, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmd閉じる, Qt::LeftButton);
    }));
    EXPECT_EQ(bytes(), after);
    EXPECT_EQ(made(env->データパス()).size(), 1u);
}

// The counts the dialog shows for a copy, on a pair of files made by hand
// from the class's lines: a pupil kept (with another line end), one changed,
// one removed, one added, and a pupil that stood twice in the copy and once
// now. Every control has a name for a screen reader.
TEST_F(BackupTest, TheDifferencesShownMatchAHandMadePair) {
    openWindow();
    const auto lines = crlfLines(bytes());
    QByteArray changed = lines[1];
    changed.insert(changed.indexOf("\",\"") + 3, "X");  // the gender field of the second pupil
    const QByteArray copy = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n\r\n" +
                            lines[3] + "\r\n" + lines[3] + "\r\n";
    const QByteArray current =
        lines[0] + "\n" + changed + "\r\n" + lines[3] + "\r\n" + lines[4] + "\r\n";
    writeBytes(env->データパス(), current);
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeBytes(folder() + QStringLiteral("/2026-12-13_0800_保存.csv"), copy);
    writeBytes(folder() + QStringLiteral("/メモ.txt"), copy);

    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        ASSERT_EQ(d.tblバックアップ->rowCount(), static_cast<int>(earlier.size()) + 1);
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::児童数), QStringLiteral("5"));
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::違い),
                  QStringLiteral("追加 1 / 削除 2 / 変更 1"));
        EXPECT_TRUE(d.tblバックアップ->horizontalHeaderItem(frmバックアップ復元::違い)
                        ->text()
                        .contains(QStringLiteral("バックアップ→現在")));
        // Every control Tab reaches, and Tab reaches them all.
        std::set<QWidget*> reached;
        for (int i = 0; i < 6; ++i) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            reached.insert(f);
            EXPECT_FALSE(f->accessibleName().isEmpty()) << f->objectName().toStdString();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        EXPECT_EQ(reached, (std::set<QWidget*>{d.tblバックアップ, d.cmd復元, d.cmd閉じる}));
        QTest::mouseClick(d.cmd閉じる, Qt::LeftButton);
    }));
    EXPECT_EQ(bytes(), current);
}

// Another program saved the class file over in another encoding: the
// window cannot list it, but the restore still lists the copies with their
// pupils and brings the last one back, keeping the file it replaces.
TEST_F(BackupTest, ARestoreMendsAFileAnotherProgramSavedOver) {
    openWindow();
    const QByteArray utf8 = QStringLiteral("\"20080403162927青木 悠真\",\"男\"\r\n").toUtf8();
    writeBytes(env->データパス(), utf8);
    env->対話先.答え = {true};
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        ASSERT_EQ(d.tblバックアップ->rowCount(), 1);
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::児童数), QStringLiteral("35"));
        QTest::keyClick(d.tblバックアップ, Qt::Key_Return);
    }));
    EXPECT_EQ(bytes(), readBytes(copies(env->データパス()).back().パス));
    EXPECT_EQ(w->lst児童->count(), 35);
    const auto fresh = made(env->データパス());
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(readBytes(fresh[0].パス), utf8);
}

namespace {

struct 止まる操作 {
    const char* what;
    std::function<void(BackupTest&)> run;
    bool leavesFile;  // the window stays on its data file
};

const 止まる操作 kStopped[] = {
    {"switching to a file another running copy has open",
     [](BackupTest& t) {
         const QString path = copyFixture(t.other, QStringLiteral("edge/old-layout.csv"));
         データファイルロック elsewhere;
         ASSERT_EQ(elsewhere.取得(path), データファイルロック::結果::取得);
         t.選択.答え.push_back(path);
         t.menu("mnu児童データ読込み");
     },
     false},
    {"choosing the file open now",
     [](BackupTest& t) {
         t.選択.答え.push_back(t.env->データパス());
         t.menu("mnu児童データ読込み");
     },
     false},
    {"an append whose write fails after its copy",
     [](BackupTest& t) {
         t.選択.答え.push_back(copyFixture(t.other, QStringLiteral("edge/old-layout.csv")));
         // Room for the copy of the file, none for the file with the pupils added.
         ファイル上限 full(static_cast<rlim_t>(t.bytes().size() + 10));
         t.menu("mnu児童データを追加読込み");
     },
     false},
    {"a delete of a file that cannot be written",
     [](BackupTest& t) {
         ::chmod(QFile::encodeName(t.env->データパス()).constData(), 0444);
         t.env->対話先.答え = {true};
         QTest::mouseClick(t.w->cmd児童削除, Qt::LeftButton);
         QApplication::processEvents();
     },
     false},
};

}  // namespace

// A command that stops before it changes the data file leaves no copy, on
// every try: none is made when the file cannot be written or taken over,
// and one made before a write that failed all the same goes again.
TEST_F(BackupTest, ACommandThatStopsLeavesNoCopy) {
    for (const 止まる操作& k : kStopped) {
        SCOPED_TRACE(k.what);
        // Root writes a read-only file as any other.
        if (QByteArrayView(k.what).contains("cannot be written") && ::geteuid() == 0) continue;
        openWindow();
        const QString data = env->データパス();
        const QByteArray before = bytes();
        for (int attempt = 0; attempt < 2; ++attempt) k.run(*this);
        EXPECT_EQ(env->データパス(), data);
        EXPECT_EQ(readBytes(data), before);
        EXPECT_TRUE(made(data).empty()) << made(data).front().名前.toStdString();
        ::chmod(QFile::encodeName(data).constData(), 0644);
        TearDown();
        w = nullptr;
    }
}

// Saving the class under the name of another class file keeps that file
// first, in its own backup folder, byte for byte; a new name keeps nothing.
TEST_F(BackupTest, SavingOverAnotherClassFileKeepsItFirst) {
    openWindow();
    const QString there =
        copyFixture(other, QStringLiteral("edge/old-layout.csv"), QStringLiteral("三組.csv"));
    const QByteArray theirs = readBytes(there);
    const QString fresh = other.filePath(QStringLiteral("四組.csv"));
    for (const QString& dest : {there, fresh}) {
        選択.答え.push_back(dest);
        menu("mnu児童データ保存");
        EXPECT_EQ(readBytes(dest), bytes());
    }
    const auto kept = バックアップ::一覧(there);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].名前, QStringLiteral("2026-12-13_0930_上書き.csv"));
    EXPECT_EQ(QFileInfo(kept[0].パス).path(), other.filePath(QStringLiteral("三組.backup")));
    EXPECT_EQ(readBytes(kept[0].パス), theirs);
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("四組.backup"))));
    for (const auto& m : messages()) EXPECT_NE(m.種類, "警告") << m.本文.toStdString();
}

// The common input rewrite writes its new file before it copies the old
// one: a copy that fails then stops it with the data file as it was and no
// temp file left beside it.
TEST_F(BackupTest, AFailedCopyStopsTheCommonRewriteWithNothingLeft) {
    openWindow();
    const QByteArray before = bytes();
    // Something not a folder stands where the copies go.
    ASSERT_TRUE(QDir().rename(folder(), folder() + QStringLiteral(".aside")));
    writeBytes(folder(), "not a folder");
    共通入力を全員に反映(*this, false);
    EXPECT_EQ(bytes(), before);
    const QStringList beside = QDir(env->app.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : beside)
        EXPECT_FALSE(name.contains(QString::fromLatin1(fileio::一時名印))) << name.toStdString();
    bool told = false;
    for (const auto& m : messages())
        told = told || m.本文.contains(QStringLiteral("バックアップを作成できませんでした。"));
    EXPECT_TRUE(told);
}

// Ten copies named in the future (a colleague's clock ahead) fill the folder
// past a limit of 1 MB: the delete keeps its own copy all the same, so the
// pupil can be brought back.
TEST_F(BackupTest, ADeleteKeepsItsOwnCopyWhateverElseTheFolderHolds) {
    openWindow();
    env->c->履歴.上限 = 1 << 20;
    for (int day = 1; day <= 10; ++day)
        writeBytes(
            folder() +
                QStringLiteral("/2031-01-%1_0900_保存.csv").arg(day, 2, 10, QLatin1Char('0')),
            QByteArray(200 * 1024, 'f'));
    const QByteArray before = bytes();
    env->対話先.答え = {true};
    QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w->lst児童->count(), 34);
    const QString copy = folder() + QStringLiteral("/2026-12-13_0930_削除.csv");
    EXPECT_EQ(readBytes(copy), before);

    // Brought back through the restore dialog, the pupil is there again.
    env->対話先.答え = {true};
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        for (int row = 0; row < d.tblバックアップ->rowCount(); ++row)
            if (cell(d, row, frmバックアップ復元::操作) == QStringLiteral("削除"))
                d.tblバックアップ->selectRow(row);
        QTest::mouseClick(d.cmd復元, Qt::LeftButton);
    }));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(w->lst児童->count(), 35);
}

// A backup folder that is a link to a folder elsewhere stops the delete by
// name: the pupil stays, nothing is written or opened up over there.
TEST_F(BackupTest, ABackupFolderThatIsALinkStopsTheDelete) {
    openWindow();
    const QString elsewhere = other.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    const QByteArray before = bytes();
    env->対話先.答え = {true};
    QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(w->lst児童->count(), 35);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].種類, "警告");
    EXPECT_TRUE(messages()[1].本文.contains(QStringLiteral("シンボリックリンク")))
        << messages()[1].本文.toStdString();
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// A copy in another encoding is listed, greyed, with its reason; the restore
// button is offered only on a copy that can be brought back, and a double
// click on the other one says why it cannot.
TEST_F(BackupTest, ACopyThatCannotBeRestoredIsShownForWhatItIs) {
    openWindow();
    const QByteArray before = bytes();
    writeBytes(folder() + QStringLiteral("/2026-12-13_0800_保存.csv"), recode(before, "UTF-8"));
    EXPECT_TRUE(restoreDialog([&](frmバックアップ復元& d) {
        ASSERT_EQ(d.tblバックアップ->rowCount(), 2);
        EXPECT_EQ(cell(d, 0, frmバックアップ復元::児童数), QStringLiteral("—"));
        EXPECT_TRUE(cell(d, 0, frmバックアップ復元::違い).contains(QStringLiteral("UTF-8")))
            << cell(d, 0, frmバックアップ復元::違い).toStdString();
        EXPECT_EQ(d.tblバックアップ->currentRow(), 1);  // the one that can be restored
        EXPECT_TRUE(d.cmd復元->isEnabled());
        const QRect first = d.tblバックアップ->visualItemRect(d.tblバックアップ->item(0, 0));
        QTest::mouseClick(d.tblバックアップ->viewport(), Qt::LeftButton, {}, first.center());
        EXPECT_FALSE(d.cmd復元->isEnabled());
        QTest::mouseDClick(d.tblバックアップ->viewport(), Qt::LeftButton, {}, first.center());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].種類, "注意");
        EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("復元できません")));
        d.reject();
    }));
    EXPECT_EQ(bytes(), before);
}

// The tool brings a copy back while the window has the class open on a share
// where no lock can be taken: the next pupil the teacher clicks says so, and
// the list is the restored file's.
TEST_F(BackupTest, ARestoreByTheToolIsToldInTheWindow) {
    openWindow();
    ASSERT_EQ(earlier.size(), 1u);  // the evening before's
    const QString evening = *earlier.begin();
    env->対話先.答え = {true};
    QTest::mouseClick(w->cmd児童削除, Qt::LeftButton);
    ASSERT_EQ(w->lst児童->count(), 34);
    click(lineOf(QStringLiteral("石井 蒼")));
    messages().clear();

    env->c->データロック.解放();
    QProcess tool;
    tool.start(QStringLiteral(MIZOREA_TOOL), {"restore", env->データパス(), evening});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // 青木 was deleted; another pupil of the list as the window shows it.
    click(lineOf(QStringLiteral("石井 蒼")) == 0 ? 1 : 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "注意");
    EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("バックアップから復元されています")))
        << messages()[0].本文.toStdString();
    EXPECT_EQ(w->lst児童->count(), 35);
}
