// The data-file and print-settings commands of the main window, run from
// their menu entries with the file questions answered as a teacher would.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <clocale>

#include "Cp932.h"
#include "DataFileLock.h"
#include "FileDialog選択.h"
#include "FormImage.h"
#include "MainWindowFixture.h"
#include "frm印刷.h"
#include "学籍ページ.h"

namespace {

struct FileCommandTest : EditTest {
    記録ファイル選択 選択;
    QTemporaryDir other;  // where the chosen files are, away from the program's

    void openWindow(const QString& data = QStringLiteral("class-35.csv")) {
        open(data);
        選択 = {};
        w->ファイル選択先 = &選択;
        // A pupil the teacher has saved before, so that a write-back with
        // nothing typed leaves its line as it is.
        click(lineOf(QStringLiteral("青木 悠真")));
        messages().clear();
    }
    void run(const char* action, const QString& answer = QString()) {
        if (!answer.isEmpty()) 選択.答え.push_back(answer);
        auto* a = w->findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    QString chosen(const QString& fixtureName) {
        return copyFixture(other, fixtureName, QFileInfo(fixtureName).fileName());
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    QString firstLine(const 記録対話::件& m) const { return m.本文.section(u'\r', 0, 0); }
};

// Files the list cannot be read from, each as the test makes it.
struct 読めないファイル {
    const char* what;
    std::function<QString(FileCommandTest&)> make;
    const char* message;  // a piece of the text the teacher is shown
};

const 読めないファイル kUnreadable[] = {
    {"a class number that is no number",
     [](FileCommandTest& t) { return t.chosen(QStringLiteral("edge/bad-number.csv")); },
     "このファイルは正しくない形式です。"},
    {"saved as UTF-8",
     [](FileCommandTest& t) {
         const QString p = t.other.filePath(QStringLiteral("utf8.csv"));
         writeBytes(p, QStringLiteral("\"20080403162927青木 悠真\",\"男\"\r\n").toUtf8());
         return p;
     },
     "UTF-8"},
    // Another program's encoding would garble every name: refused by name.
    {"saved as EUC-JP",
     [](FileCommandTest& t) {
         const QString p = t.other.filePath(QStringLiteral("eucjp.csv"));
         writeBytes(p, recode(readBytes(fixture(QStringLiteral("edge/old-layout.csv"))), "EUC-JP"));
         return p;
     },
     "EUC-JP"},
    {"saved as UTF-16 with a byte order mark",
     [](FileCommandTest& t) {
         const QString p = t.other.filePath(QStringLiteral("utf16.csv"));
         writeBytes(p, recode(readBytes(fixture(QStringLiteral("edge/old-layout.csv"))), "UTF-16"));
         return p;
     },
     "UTF-16"},
    {"saved as UTF-16 without one",
     [](FileCommandTest& t) {
         const QString p = t.other.filePath(QStringLiteral("utf16le.csv"));
         writeBytes(p,
                    recode(readBytes(fixture(QStringLiteral("edge/old-layout.csv"))), "UTF-16LE"));
         return p;
     },
     "UTF-16"},
    {"a named pipe, never opened for reading",
     [](FileCommandTest& t) {
         const QString p = t.other.filePath(QStringLiteral("pipe.csv"));
         ::mkfifo(QFile::encodeName(p).constData(), 0600);
         return p;
     },
     "名前付きパイプ"},
};

}  // namespace

// Appending three pupils puts them after the class and says how many came.
// Appended again, they are named and left out once the teacher agrees (a
// pupil on two lines would take only one of two saves), or nothing is
// appended; a new pupil in the same file still comes.
TEST_F(FileCommandTest, AppendingPupilsTheClassHasAlreadyNamesThemAndLeavesThemOut) {
    openWindow();
    const QByteArray before = bytes();
    const QString three = chosen(QStringLiteral("edge/old-layout.csv"));
    const QByteArray added = readBytes(three);
    run("mnu児童データを追加読込み", three);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "情報");
    EXPECT_EQ(messages()[0].題, "データ追加");
    EXPECT_EQ(messages()[0].本文, "3件の児童データを追加しました。");
    EXPECT_EQ(bytes(), before + added);
    EXPECT_EQ(w->lst児童->count(), 38);

    // The same three and a fourth pupil under a key of its own.
    const std::vector<QByteArray> lines = crlfLines(added);
    ASSERT_EQ(lines.size(), 3u);
    QByteArray fourth = lines[1];
    fourth.replace(0, 15, "\"20130405101500");
    const QString mixed = other.filePath(QStringLiteral("mixed.csv"));
    writeBytes(mixed, added + fourth + "\r\n");
    const QString named =
        "追加するファイルの3人は、すでにこのクラスにいます（児童キーが同じです）。\r"
        "新井 大翔、井川 さくら、宇佐美 光\rこの3人を除いて追加しますか？\r"
        "（「いいえ」で何も追加しません。）";
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        messages().clear();
        env->対話先.答え = {agree};
        run("mnu児童データを追加読込み", mixed);
        ASSERT_GE(messages().size(), 1u);
        EXPECT_EQ(messages()[0].種類, "確認");
        EXPECT_EQ(messages()[0].本文, named);
        if (!agree) {
            EXPECT_EQ(messages().size(), 1u);
            EXPECT_EQ(bytes(), before + added);
            continue;
        }
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_EQ(messages()[1].本文,
                  "1件の児童データを追加しました。\r（すでにいた3人は除きました。）");
        EXPECT_EQ(bytes(), before + added + fourth + "\r\n");
        EXPECT_EQ(w->lst児童->count(), 39);
    }
    EXPECT_EQ(QDir(env->app.path()).entryList({QStringLiteral(".*mizorea-*")}, QDir::Hidden),
              QStringList());
}

// Nothing comes in twice: a file the class holds whole is not offered to be
// appended "without them" (nothing is new: nothing is added and no copy is
// made), and a pupil the file itself has twice is named and counted like one
// the class has, the last of its lines (the one a search shows) kept once the
// teacher agrees.
TEST_F(FileCommandTest, AppendingBringsNoPupilInTwice) {
    const QByteArray three = readBytes(fixture(QStringLiteral("edge/old-layout.csv")));
    const QByteArray twice = readBytes(fixture(QStringLiteral("edge/duplicate-keys.csv")));
    // Line 1 and 3 of the second file are 遠藤 結愛, line 2 is 新井 大翔,
    // whom the first file has too.
    const std::vector<QByteArray> t = crlfLines(twice);
    ASSERT_EQ(t.size(), 3u);
    // 新井 大翔's line with its name left blank: named by the key.
    QByteArray nameless = t[1];
    ASSERT_EQ(nameless.count(*cp932::encode(u",\"新井 大翔\",")), 1);
    nameless.replace(*cp932::encode(u",\"新井 大翔\","), ",\"\",");
    const struct {
        const char* what;
        bool threeFirst;  // the class has the pupils of old-layout already
        QByteArray added;
        const char* said;  // the question, or "" for the message without one
        const char* done;  // the message after a yes
        QByteArray appended;
    } cases[] = {
        {"every pupil in the class already", true, three, "",
         "追加するファイルの3人は、みなすでにこのクラスにいます（児童キーが同じです）。\r"
         "新井 大翔、井川 さくら、宇佐美 光\r新しい児童がいないので、何も追加していません。",
         ""},
        {"a pupil without a name", true, nameless + "\r\n", "",
         "追加するファイルの1人は、みなすでにこのクラスにいます（児童キーが同じです）。\r"
         "20080403161210新井 大翔\r新しい児童がいないので、何も追加していません。",
         ""},
        {"a pupil twice in the file", false, twice,
         "追加するファイルの中で、1人が二度以上出てきます（児童キーが同じです）。\r遠藤 結愛\r"
         "それぞれ最後の行だけを残し、ほかの1行を除いて追加しますか？\r"
         "（「いいえ」で何も追加しません。）",
         "2件の児童データを追加しました。\r（繰り返しの1行は除き、それぞれ最後の行を追加しました。"
         "）",
         t[1] + "\r\n" + t[2] + "\r\n"},
        {"both", true, twice,
         "追加するファイルの1人は、すでにこのクラスにいます（児童キーが同じです）。\r新井 大翔\r"
         "追加するファイルの中で、1人が二度以上出てきます（児童キーが同じです）。\r遠藤 結愛\r"
         "すでにいる1人と、繰り返しの1行（それぞれ最後の行のほか）を除いて追加しますか？\r"
         "（「いいえ」で何も追加しません。）",
         "1件の児童データを追加しました。\r（すでにいた1人は除きました。）\r"
         "（繰り返しの1行は除き、それぞれ最後の行を追加しました。）",
         t[2] + "\r\n"},
    };
    for (const auto& k : cases) {
        for (const bool agree : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (agree ? ", yes" : ", no"));
            openWindow();
            if (k.threeFirst)
                run("mnu児童データを追加読込み", chosen(QStringLiteral("edge/old-layout.csv")));
            messages().clear();
            const QByteArray before = bytes();
            const QDir backups(env->app.filePath(QStringLiteral("児童データ.backup")));
            const QStringList copies = backups.entryList(QDir::Files);
            const QString path = other.filePath(QStringLiteral("追加.csv"));
            writeBytes(path, k.added);
            env->対話先.答え = {agree};
            run("mnu児童データを追加読込み", path);
            ASSERT_GE(messages().size(), 1u);
            if (!*k.said) {
                ASSERT_EQ(messages().size(), 1u);
                EXPECT_EQ(messages()[0].種類, "情報");
                EXPECT_EQ(messages()[0].本文, k.done);
            } else {
                EXPECT_EQ(messages()[0].種類, "確認");
                EXPECT_EQ(messages()[0].題, "データ追加");
                EXPECT_EQ(messages()[0].本文, k.said);
                ASSERT_EQ(messages().size(), agree ? 2u : 1u);
                if (agree) {
                    EXPECT_EQ(messages()[1].本文, k.done);
                }
            }
            const bool added = agree && *k.said;
            EXPECT_EQ(bytes(), added ? before + k.appended : before);
            EXPECT_EQ(backups.entryList(QDir::Files).size(), copies.size() + (added ? 1 : 0));
            TearDown();
            w = nullptr;
        }
    }
}

// A file the list cannot take in whole leaves the data file as it was, byte
// for byte, and the window on the pupil it showed.
TEST_F(FileCommandTest, AppendingAFileTheListCannotReadLeavesTheDataFileAsItWas) {
    for (const auto& bad : kUnreadable) {
        SCOPED_TRACE(bad.what);
        openWindow();
        const QString shown = w->lst児童->currentItem()->text();
        const QByteArray before = bytes();
        const QString path = bad.make(*this);
        // A pipe is never opened here: that would wait for a writer.
        const auto chosenBytes = [&] {
            return QFileInfo(path).isFile() ? readBytes(path) : QByteArray();
        };
        const QByteArray chosenBefore = chosenBytes();
        run("mnu児童データを追加読込み", path);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].本文.contains(path));
        EXPECT_EQ(chosenBytes(), chosenBefore);
        EXPECT_EQ(messages()[0].種類, "警告");
        EXPECT_EQ(firstLine(messages()[0]), "児童データ追加読込みに失敗しました。");
        EXPECT_TRUE(messages()[0].本文.contains(QString::fromUtf8(bad.message)))
            << messages()[0].本文.toStdString();
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(w->lst児童->count(), 35);
        EXPECT_EQ(w->lst児童->currentItem()->text(), shown);
        TearDown();
        w = nullptr;
    }
}

// Lines the window could not load whole are refused by name, and nothing is
// appended; a number field with more than a number in it loads whole (its
// bytes kept) and comes in.
TEST_F(FileCommandTest, AppendingRefusesLinesThatCannotBeLoadedWhole) {
    const auto line = crlfLines(readBytes(fixture(QStringLiteral("class-35.csv"))))[28];
    QList<QByteArray> fields =
        QByteArray(line.mid(1, line.size() - 2)).replace("\",\"", "\x01").split('\x01');
    const auto join = [](const QList<QByteArray>& f) {
        return '"' + QByteArrayList(f).join("\",\"") + '"';
    };
    // A pupil of its own: one already in the class would be asked about.
    QList<QByteArray> days = fields;
    days[0] = *cp932::encode(u"20261213093000青木 悠真");
    days[63 + 66 * 3 + 62 - 1] = *cp932::encode(u"203日");
    const struct {
        const char* name;
        QByteArray added;
        const char* said;  // "" when appended
    } cases[] = {
        {"a line cut short", join(fields.mid(0, 200)) + "\r\n", "1行目 201番目の項目"},
        {"fields past the end marker", join(fields) + ",\"x\"\r\n", "1行目 462番目の項目"},
        {"a number with a unit", join(days) + "\r\n", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        openWindow();
        const QByteArray before = bytes();
        const QString path = other.filePath(QStringLiteral("追加.csv"));
        writeBytes(path, k.added);
        run("mnu児童データを追加読込み", path);
        ASSERT_EQ(messages().size(), 1u);
        if (*k.said) {
            EXPECT_EQ(messages()[0].種類, "警告");
            EXPECT_EQ(firstLine(messages()[0]), "児童データ追加読込みに失敗しました。");
            EXPECT_TRUE(messages()[0].本文.contains(path));
            EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("「青木 悠真」 ") +
                                                    QString::fromUtf8(k.said)))
                << messages()[0].本文.toStdString();
            EXPECT_EQ(bytes(), before);
        } else {
            EXPECT_EQ(messages()[0].本文, "1件の児童データを追加しました。");
            EXPECT_EQ(bytes(), before + k.added);
        }
        TearDown();
        w = nullptr;
    }
}

// A file that cannot be read as a list is never taken: the window stays on
// the file it had, which the next start opens too, and still holds its lock.
TEST_F(FileCommandTest, UsingAnotherDataFileThatCannotBeReadKeepsThePreviousOne) {
    for (const auto& bad : kUnreadable) {
        SCOPED_TRACE(bad.what);
        openWindow();
        const QString previous = env->データパス();
        const QByteArray before = bytes();
        const QString path = bad.make(*this);
        // A pipe is never opened here: that would wait for a writer.
        const auto chosenBytes = [&] {
            return QFileInfo(path).isFile() ? readBytes(path) : QByteArray();
        };
        const QByteArray chosenBefore = chosenBytes();
        run("mnu児童データ読込み", path);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].本文.contains(path));
        EXPECT_EQ(chosenBytes(), chosenBefore);
        EXPECT_EQ(messages()[0].種類, "警告");
        EXPECT_EQ(messages()[0].題, "警告");
        EXPECT_EQ(firstLine(messages()[0]), "児童データ読込みに失敗しました。");
        EXPECT_TRUE(messages()[0].本文.contains(QString::fromUtf8(bad.message)))
            << messages()[0].本文.toStdString();
        EXPECT_EQ(env->データパス(), previous);
        EXPECT_EQ(env->c->設定.値(QStringLiteral("FileData")), previous);
        EXPECT_TRUE(QFile::exists(データファイルロック::ロックファイル(previous)));
        EXPECT_EQ(w->lst児童->count(), 35);
        EXPECT_EQ(bytes(), before);
        TearDown();
        w = nullptr;
    }
}

// A readable file becomes the data file now and at the next start; the lock
// moves with it and the list is the new file's, an empty one included.
TEST_F(FileCommandTest, UsingAnotherDataFileMovesTheLockAndTheSetting) {
    struct Case {
        const char* file;
        int lines;
    };
    for (const Case& k : {Case{"edge/old-layout.csv", 3}, Case{"edge/empty.csv", 0}}) {
        SCOPED_TRACE(k.file);
        openWindow();
        const QString previous = env->データパス();
        const QString next = chosen(QString::fromUtf8(k.file));
        run("mnu児童データ読込み", next);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(env->データパス(), next);
        EXPECT_EQ(env->c->設定.値(QStringLiteral("FileData")), next);
        EXPECT_TRUE(QFile::exists(データファイルロック::ロックファイル(next)));
        EXPECT_FALSE(QFile::exists(データファイルロック::ロックファイル(previous)));
        EXPECT_TRUE(env->c->読込版.同じ内容(readBytes(next)));
        EXPECT_EQ(w->lst児童->count(), k.lines);
        EXPECT_EQ(w->cmd児童削除->isEnabled(), k.lines > 0);
        EXPECT_EQ(w->cmd印刷->isEnabled(), k.lines > 0);
        if (k.lines > 0) {
            EXPECT_EQ(w->page1->txt児童_氏名->text(), "新井 大翔");
        }
        TearDown();
        w = nullptr;
    }
}

// A file another running copy has open is refused, and this copy keeps the
// file and the lock it had.
TEST_F(FileCommandTest, UsingADataFileAnotherCopyHoldsIsRefused) {
    openWindow();
    const QString previous = env->データパス();
    const QString next = chosen(QStringLiteral("edge/old-layout.csv"));
    データファイルロック theirs;
    ASSERT_EQ(theirs.取得(next), データファイルロック::結果::取得);
    run("mnu児童データ読込み", next);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "警告");
    EXPECT_TRUE(messages()[0].本文.contains(next));
    EXPECT_EQ(env->データパス(), previous);
    EXPECT_EQ(env->c->設定.値(QStringLiteral("FileData")), previous);
    EXPECT_TRUE(QFile::exists(データファイルロック::ロックファイル(previous)));
    EXPECT_EQ(w->lst児童->count(), 35);
}

// Saving under another name copies the file in use, whole; a file that is
// there is replaced. Onto the file itself, or onto another of the program's
// files, nothing is written and the teacher is told why.
TEST_F(FileCommandTest, SavingUnderAnotherNameCopiesAndRefusesTheProgramsOwnFiles) {
    struct Case {
        const char* what;
        const char* action;
        std::function<QString(FileCommandTest&)> source, dest;
        const char* refusal;  // nullptr: copied
    };
    auto data = [](FileCommandTest& t) { return t.env->データパス(); };
    auto print = [](FileCommandTest& t) { return t.env->c->印刷設定パス; };
    // Each case its own new name: the copy of one case is no new name for the next.
    int made = 0;
    auto fresh = [&made](FileCommandTest& t) {
        return t.other.filePath(QStringLiteral("copy%1").arg(++made));
    };
    auto there = [](FileCommandTest& t) {
        const QString p = t.other.filePath(QStringLiteral("there"));
        writeBytes(p, "old");
        return p;
    };
    auto otherClass = [](FileCommandTest& t) {
        return t.chosen(QStringLiteral("edge/old-layout.csv"));
    };
    const Case cases[] = {
        {"data to a new file", "mnu児童データ保存", data, fresh, nullptr},
        {"data over another class", "mnu児童データ保存", data, otherClass, nullptr},
        {"data over a file that is no class", "mnu児童データ保存", data, there,
         "児童データのファイルではありません"},
        {"data onto itself", "mnu児童データ保存", data, data, "同じファイルには保存できません"},
        {"data onto the print settings", "mnu児童データ保存", data, print, "印刷設定ファイル"},
        {"print settings to a new file", "mnu印刷設定保存", print, fresh, nullptr},
        {"print settings onto itself", "mnu印刷設定保存", print, print,
         "同じファイルには保存できません"},
        {"print settings onto the data file", "mnu印刷設定保存", print, data, "児童データファイル"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        openWindow();
        const QString source = k.source(*this), dest = k.dest(*this);
        const QByteArray sourceBefore = readBytes(source), destBefore = readBytes(dest);
        run(k.action, dest);
        EXPECT_EQ(readBytes(source), sourceBefore);
        if (k.refusal) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].種類, "警告");
            EXPECT_TRUE(messages()[0].本文.contains(QString::fromUtf8(k.refusal)))
                << messages()[0].本文.toStdString();
            EXPECT_EQ(readBytes(dest), destBefore);
        } else {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(readBytes(dest), sourceBefore);
        }
        EXPECT_EQ(env->データパス(), data(*this));
        TearDown();
        w = nullptr;
    }
}

// A copy that cannot be written says so, with the cause.
TEST_F(FileCommandTest, ACopyThatFailsSaysWhy) {
    for (const char* action : {"mnu児童データ保存", "mnu印刷設定保存"}) {
        SCOPED_TRACE(action);
        openWindow();
        const QString dest = other.filePath(QStringLiteral("no-such-folder/copy"));
        run(action, dest);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].種類, "警告");
        EXPECT_TRUE(messages()[0].本文.contains(dest));
        EXPECT_GE(messages()[0].本文.count(u'\r'), 2);
        EXPECT_FALSE(QFile::exists(dest));
        TearDown();
        w = nullptr;
    }
}

// Cancelling the file question after the write-back: what was typed is in
// the file, and nothing else changed, the screen included.
TEST_F(FileCommandTest, CancellingTheFileQuestionKeepsTheWriteBackAndNothingElse) {
    struct Case {
        const char* action;
        const char* kind;
        const char* filter;
        bool inProgramFolder;
    };
    const Case cases[] = {
        {"mnu児童データ読込み", "開く", "児童データ (*.csv)", false},
        {"mnu児童データ保存", "保存先", "児童データ (*.csv)", false},
        {"mnu児童データを追加読込み", "開く", "児童データ (*.csv)", false},
        {"mnu印刷設定読込み", "開く", "印刷設定 (*.ini)", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        openWindow();
        const QString data = env->データパス(), print = env->c->印刷設定パス;
        const QString address = QStringLiteral("翠川県鈴鳴市桜見坂9-9-9");
        w->page1->txt児童_現住所->clear();
        入力(w->page1->txt児童_現住所, address);
        選択.問い一覧.clear();
        run(k.action);
        ASSERT_EQ(選択.問い一覧.size(), 1u);
        EXPECT_EQ(選択.問い一覧[0].種類, k.kind);
        EXPECT_EQ(選択.問い一覧[0].絞込み, k.filter);
        EXPECT_EQ(選択.問い一覧[0].題, w->findChild<QAction*>(QString::fromUtf8(k.action))->text());
        EXPECT_EQ(選択.問い一覧[0].開始フォルダ, k.inProgramFolder ? env->app.path() : QString());
        EXPECT_EQ(stored(kAoki).見出し.児童_現住所, address);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(env->データパス(), data);
        EXPECT_EQ(env->c->印刷設定パス, print);
        EXPECT_EQ(w->page1->txt児童_現住所->text(), address);
        EXPECT_EQ(w->lst児童->count(), 35);
        TearDown();
        w = nullptr;
    }
    // Copying the print settings touches no pupil: it asks at once.
    openWindow();
    run("mnu印刷設定保存");
    ASSERT_EQ(選択.問い一覧.size(), 1u);
    EXPECT_EQ(選択.問い一覧[0].絞込み, "印刷設定 (*.ini)");
    EXPECT_TRUE(messages().empty());
}

// Another print settings file is what the print runs look up from now on,
// and what the next start opens; the data file is not one.
TEST_F(FileCommandTest, UsingAnotherPrintSettingsFileReachesTheLookupsAndTheSetting) {
    openWindow();
    // The teacher is at a pupil's grade 3, tab 3, the list in grade 2's order.
    w->cboソート学年選択->setCurrentIndex(1);
    emit w->cboソート学年選択->activated(1);
    click(lineOf(QStringLiteral("前田 楓")));
    tab(3);
    grade(3);
    const QString next = other.filePath(QStringLiteral("別の印刷設定.ini"));
    writeBytes(next, *cp932::encode(QStringLiteral("[児童の氏名]\r\nShift_X=120\r\n")));
    run("mnu印刷設定読込み", next);
    EXPECT_TRUE(messages().empty());
    // The window reads the new fonts and stays where the teacher was.
    EXPECT_EQ(w->lbl児童氏名表示0->text(), "前田 楓");
    EXPECT_EQ(w->lst児童->currentRow(), lineOf(QStringLiteral("前田 楓")));
    EXPECT_EQ(w->現在タブ(), 3);
    EXPECT_EQ(w->現在学年(), 2);
    EXPECT_EQ(w->lbl学年1->text(), "3");
    EXPECT_EQ(w->cboソート学年選択->currentIndex(), 1);
    EXPECT_EQ(env->c->印刷設定パス, next);
    EXPECT_EQ(env->c->PrintSettingsFile.GetString(QStringLiteral("Shift_X"), QString(),
                                                  QStringLiteral("児童の氏名")),
              "120");
    EXPECT_EQ(AppSettings(env->config.path()).値(QStringLiteral("FilePrint")), next);

    const QString before = env->c->印刷設定パス;
    run("mnu印刷設定読込み", env->データパス());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "警告");
    EXPECT_TRUE(messages()[0].本文.contains("児童データファイル"));
    EXPECT_EQ(env->c->印刷設定パス, before);
    EXPECT_EQ(AppSettings(env->config.path()).値(QStringLiteral("FilePrint")), before);
}

// The print settings saved under another name in another folder keep their
// form scans: a path relative to the old folder names the same scan from the
// new one, and a scan below the new folder is kept relative to it.
TEST_F(FileCommandTest, ACopyOfThePrintSettingsElsewhereStillFindsItsFormScans) {
    openWindow();
    QDir(env->app.path()).mkdir(QStringLiteral("scans"));
    QDir(other.path()).mkdir(QStringLiteral("forms"));
    const QString beside = env->app.filePath(QStringLiteral("scans/様式1.png"));
    const QString below = other.filePath(QStringLiteral("forms/様式2表.png"));
    for (const QString& scan : {beside, below}) {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(scan));
    }
    QString why;
    for (const auto& [pattern, scan] :
         {std::pair{印刷パターン::様式1, beside}, std::pair{印刷パターン::様式2表, below}}) {
        様式画像 image;
        image.パス = scan;
        ASSERT_TRUE(様式画像保存(env->c->PrintSettingsFile, pattern, image, &why))
            << why.toStdString();
    }
    const QByteArray original = readBytes(env->c->印刷設定パス);
    ASSERT_TRUE(original.contains(*cp932::encode(QStringLiteral("様式1_File=scans/様式1.png"))));

    const QString copy = other.filePath(QStringLiteral("別の印刷設定.ini"));
    run("mnu印刷設定保存", copy);
    EXPECT_TRUE(messages().empty());
    // Only the two paths differ.
    EXPECT_EQ(readBytes(copy),
              QByteArray(original)
                  .replace(*cp932::encode(QStringLiteral("様式1_File=scans/様式1.png")),
                           *cp932::encode(QStringLiteral("様式1_File=") + beside))
                  .replace(*cp932::encode(QStringLiteral("様式2表_File=") + below),
                           *cp932::encode(QStringLiteral("様式2表_File=forms/様式2表.png"))));

    run("mnu印刷設定読込み", copy);
    ASSERT_TRUE(messages().empty());
    for (const auto& [pattern, scan] :
         {std::pair{印刷パターン::様式1, beside}, std::pair{印刷パターン::様式2表, below}}) {
        const auto image = 様式画像読込み(env->c->PrintSettingsFile, pattern, &why);
        ASSERT_TRUE(image) << why.toStdString();
        EXPECT_EQ(image->パス, scan);
    }
    // The print dialog lays the scan under the page without asking for one.
    frm印刷 d(*env->c, env->対話先);
    d.様式画像選択 = [] {
        ADD_FAILURE() << "asked for a scan";
        return QString();
    };
    QTest::mouseClick(d.chk様式画像, Qt::LeftButton);
    EXPECT_TRUE(d.chk様式画像->isChecked());
    EXPECT_TRUE(messages().empty());
}

// The real dialogs: a name typed without its ending gets the filter's, and a
// cancelled dialog answers with nothing.
TEST(FileDialogTest, TheSaveDialogAddsTheFiltersEndingAndCancelGivesNothing) {
    QTemporaryDir dir;
    FileDialog選択 dialogs;
    auto answer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "名前をつけて児童データを保存");
            if (!accept) return d->reject();
            d->setDirectory(dir.path());
            d->selectFile(QStringLiteral("控え"));
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    answer(true);
    EXPECT_EQ(dialogs.保存先(QStringLiteral("名前をつけて児童データを保存"),
                             QStringLiteral("児童データ (*.csv)")),
              dir.filePath(QStringLiteral("控え.csv")));
    answer(false);
    EXPECT_EQ(dialogs.保存先(QStringLiteral("名前をつけて児童データを保存"),
                             QStringLiteral("児童データ (*.csv)")),
              QString());
}

// The file dialog's words, sizes and dates are Japanese whatever the
// machine's language (the test program starts Qt as the program does), while
// the C library and the programs started from here keep the user's locale.
TEST(QtInJapanese, TheFileDialogsWordsSizesAndDates) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "キャンセル");
    EXPECT_EQ(
        QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        "フォルダー");
    EXPECT_EQ(QLocale::system().formattedDataSize(6), "6 バイト");
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat), "2026/12/13");
    EXPECT_NE(qgetenv("LC_ALL"), "ja_JP.UTF-8");
    EXPECT_STRNE(std::setlocale(LC_ALL, nullptr), "ja_JP.UTF-8");
    // Whatever the user's locale, the characters stay UTF-8 as Qt needs them.
    EXPECT_STRCASEEQ(nl_langinfo(CODESET), "UTF-8");
}
