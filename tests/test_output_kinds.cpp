// The file commands of the main window given files of another kind, copies
// in backup folders and classes another copy of the program has open, as a
// slip of the hand or a hostile folder gives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "DataFileLock.h"
#include "MainWindowFixture.h"
#include "バックアップ.h"
#include "ファイル種別.h"

namespace {

struct OutputKindTest : EditTest {
    記録ファイル選択 選択;
    QTemporaryDir other;  // where the chosen files are

    void openWindow() {
        open();
        env->c->履歴.今 = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); };
        選択 = {};
        w->ファイル選択先 = &選択;
        click(lineOf(QStringLiteral("青木 悠真")));
        messages().clear();
    }
    void run(const char* action, std::initializer_list<QString> answers = {}) {
        for (const QString& a : answers) 選択.答え.push_back(a);
        auto* a = w->findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    QString make(const QString& name, const QByteArray& content) {
        const QString path = other.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, content);
        return path;
    }
};

// A file of another kind, as the teacher is told what it is.
struct 別の種類 {
    const char* what;
    QString name;
    std::function<QByteArray()> content;
    const char* said;
};

const std::vector<別の種類>& kOtherKinds() {
    static const std::vector<別の種類> kinds{
        {"another class", "三組.csv", [] { return readBytes(fixture("edge/old-layout.csv")); },
         "は児童データのファイルです。"},
        {"a backup copy", "三組.backup/2026-12-01_0930_削除.csv",
         [] { return readBytes(fixture("edge/old-layout.csv")); }, "はバックアップのコピーです。"},
        {"a phrase list", "総合所見1.cfg",
         [] { return readBytes(fixture("phrases/総合所見1.cfg")); }, "は定型文のファイルです。"},
        {"a phrase list of 道徳", "道徳3.cfg",
         [] { return *cp932::encode(QStringLiteral("友達と協力して最後までやり遂げた。\r\n")); },
         "は定型文のファイルです。"},
        {"the common input", "共通入力.cfg", [] { return readBytes(fixture("共通入力.cfg")); },
         "は共通入力のファイルです。"},
        {"the settings", "Mizorea.ini",
         [] { return QByteArray("[Mizorea]\nFileData=/x/児童データ.csv\n"); },
         "はMizorea の設定ファイルです。"},
        {"a lock file", ".三組.csv.lock", [] { return QByteArray(); }, "はロックファイルです。"},
        {"a PDF", "様式1.pdf", [] { return QByteArray("%PDF-1.4\n1 0 obj\n"); },
         "はPDFのファイルです。"},
        {"a scan", "様式1.png", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
         "は画像のファイルです。"},
        {"an empty class just begun", "五組.csv", [] { return QByteArray(); },
         "は空のファイルです。"},
        {"an empty phrase list", "備考2.cfg", [] { return QByteArray(); }, "は空のファイルです。"},
        {"print settings saved as UTF-8", "utf8.ini",
         [] { return QStringLiteral("[児童の氏名]\r\nFont=ＭＳ 明朝\r\n").toUtf8(); },
         "は印刷設定のファイルではありません。"},
    };
    return kinds;
}

}  // namespace

// Print settings are read from and saved over print settings only: chosen
// as the settings, any other file would get INI lines appended by the next
// alignment; saved over, it would be lost. Each is refused by what it is.
TEST_F(OutputKindTest, PrintSettingsTakeOnlyPrintSettingsOrAnEmptyFile) {
    openWindow();
    for (const 別の種類& k : kOtherKinds()) {
        SCOPED_TRACE(k.what);
        const QString path = make(k.name, k.content());
        const QString before = env->c->印刷設定パス;
        const QByteArray bytes = readBytes(path), settings = readBytes(before);
        for (const char* action : {"mnu印刷設定読込み", "mnu印刷設定保存"}) {
            messages().clear();
            run(action, {path});
            ASSERT_EQ(messages().size(), 1u) << action;
            EXPECT_EQ(messages()[0].種類, "警告");
            EXPECT_TRUE(messages()[0].本文.contains("「" + path + "」" + QString::fromUtf8(k.said)))
                << messages()[0].本文.toStdString();
            EXPECT_EQ(readBytes(path), bytes);
            EXPECT_EQ(env->c->印刷設定パス, before);
            EXPECT_EQ(readBytes(before), settings);
        }
        EXPECT_EQ(AppSettings(env->config.path()).値(QStringLiteral("FilePrint")), before);
    }

    // An empty file, and other print settings, are taken.
    messages().clear();
    const QString empty = make("空.ini", {});
    run("mnu印刷設定読込み", {empty});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(env->c->印刷設定パス, empty);
    const QString lastYear = copyFixture(other, "印刷設定.ini", "昨年度.ini");
    run("mnu印刷設定読込み", {lastYear});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(env->c->印刷設定パス, lastYear);
}

// Saving print settings over other print settings keeps the ones replaced
// as a copy beside them, as a class saved over is kept; a new name or an
// empty file has nothing to keep.
TEST_F(OutputKindTest, SavingPrintSettingsOverOthersKeepsThemFirst) {
    openWindow();
    writeBytes(env->c->印刷設定パス, "[児童の氏名]\r\nShift_X=120\r\n");
    const QString there = copyFixture(other, "印刷設定.ini", "昨年度.ini");
    const QByteArray theirs = readBytes(there);
    const QString empty = make("空.ini", {}), fresh = other.filePath("新しい.ini");
    for (const QString& dest : {there, empty, fresh}) {
        run("mnu印刷設定保存", {dest});
        EXPECT_EQ(readBytes(dest), "[児童の氏名]\r\nShift_X=120\r\n") << dest.toStdString();
    }
    EXPECT_TRUE(messages().empty()) << messages()[0].本文.toStdString();
    const auto kept = バックアップ::一覧(there);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].パス, other.filePath("昨年度.backup/2026-12-13_0930_上書き.ini"));
    EXPECT_EQ(readBytes(kept[0].パス), theirs);
    EXPECT_FALSE(QFileInfo::exists(other.filePath("空.backup")));
    EXPECT_FALSE(QFileInfo::exists(other.filePath("新しい.backup")));
    // A class file's copies are not the print settings' and the other way round.
    EXPECT_TRUE(バックアップ::一覧(other.filePath("昨年度.csv")).empty());
}

// 名前をつけて児童データを保存 writes a class only where a class may go: not
// over a file of another kind, not into a backup folder, and not over a class
// another running copy of the program has open.
TEST_F(OutputKindTest, SavingTheClassUnderAnotherNameGoesOnlyWhereAClassMayGo) {
    openWindow();
    for (const 別の種類& k : kOtherKinds()) {
        // A class is kept, then saved over, an empty one just taken; a file of
        // no kind is said to be no class.
        const QString said = QString::fromUtf8(k.said);
        if (said.contains("児童データ") || said.contains("ではありません") ||
            std::string_view(k.what) == "an empty class just begun")
            continue;
        SCOPED_TRACE(k.what);
        const QString path = make(k.name, k.content());
        const QByteArray bytes = readBytes(path);
        messages().clear();
        run("mnu児童データ保存", {path});
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].本文.contains("「" + path + "」" + QString::fromUtf8(k.said)))
            << messages()[0].本文.toStdString();
        EXPECT_EQ(readBytes(path), bytes);
    }

    messages().clear();
    const QString inFolder = other.filePath("三組.backup/新しい名前.csv");
    run("mnu児童データ保存", {inFolder});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].本文.contains("バックアップフォルダには保存できません"));
    EXPECT_FALSE(QFileInfo::exists(inFolder));

    // Another window has the class open: its file is never written.
    const QString open = copyFixture(other, "edge/old-layout.csv", "四組.csv");
    const QByteArray theirs = readBytes(open);
    {
        データファイルロック theirLock;
        ASSERT_EQ(theirLock.取得(open), データファイルロック::結果::取得);
        messages().clear();
        run("mnu児童データ保存", {open});
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].本文.contains("ほかに起動している Mizorea で開かれています"))
            << messages()[0].本文.toStdString();
        EXPECT_EQ(readBytes(open), theirs);
        EXPECT_FALSE(QFileInfo::exists(other.filePath("四組.backup")));
    }
    // Once that window has closed, the save goes ahead and leaves no lock.
    messages().clear();
    run("mnu児童データ保存", {open});
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(readBytes(open), bytes());
    EXPECT_FALSE(QFileInfo::exists(データファイルロック::ロックファイル(open)));
}

// A copy chosen as the data file is never opened in place: it is brought
// back over the class it was kept for (after a Yes), or saved under a new
// name when that class is gone, and the window never takes the copy itself.
TEST_F(OutputKindTest, OpeningACopyRestoresItOrSavesItElsewhere) {
    const QByteArray three = readBytes(fixture("edge/old-layout.csv"));
    struct Case {
        const char* what;
        // Makes the copy; returns the class file it is for ("" when gone).
        std::function<QString(OutputKindTest&, QString& copy)> make;
    };
    const Case cases[] = {
        {"a copy of the class open",
         [&](OutputKindTest& t, QString& copy) {
             copy = t.env->app.filePath("児童データ.backup/2026-12-01_0930_削除.csv");
             QDir().mkpath(QFileInfo(copy).path());
             writeBytes(copy, three);
             return t.env->データパス();
         }},
        {"a copy of another class",
         [&](OutputKindTest& t, QString& copy) {
             copy = t.make("三組.backup/2026-12-01_0930_追加.csv", three);
             return copyFixture(t.other, "class-35.csv", "三組.csv");
         }},
        {"a copy whose class is gone",
         [&](OutputKindTest& t, QString& copy) {
             copy = t.make("消えた組.backup/2026-12-01_0930_保存.csv", three);
             return QString();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        openWindow();
        QString copy;
        const QString owner = k.make(*this, copy);
        const QString data = env->データパス();
        const QByteArray current = bytes();

        // A No changes nothing.
        env->対話先.答え = {false};
        run("mnu児童データ読込み", {copy});
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].種類, "確認");
        EXPECT_TRUE(messages()[0].本文.startsWith("「" + copy +
                                                  "」はバックアップフォルダの中の"
                                                  "コピーです。"));
        EXPECT_EQ(env->データパス(), data);
        EXPECT_EQ(bytes(), current);

        messages().clear();
        env->対話先.答え = {true};
        const QString saved = other.filePath("戻した組.csv");
        run("mnu児童データ読込み", {copy, saved});
        EXPECT_EQ(readBytes(copy), three);
        const QString now = owner.isEmpty() ? saved : owner;
        EXPECT_EQ(env->データパス(), now);
        EXPECT_EQ(readBytes(now), three);
        EXPECT_EQ(w->lst児童->count(), 3);
        EXPECT_EQ(env->c->設定.値(QStringLiteral("FileData")), now);
        EXPECT_FALSE(バックアップフォルダ内(env->データパス()));
        for (const auto& m : messages()) EXPECT_NE(m.種類, "警告") << m.本文.toStdString();
        if (!owner.isEmpty()) {
            // What the restore replaced is kept.
            ASSERT_EQ(messages().back().種類, "情報");
            EXPECT_TRUE(messages().back().本文.contains("_復元.csv"));
        }
        TearDown();
        w = nullptr;
    }
}
