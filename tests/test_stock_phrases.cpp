// The stock phrase lists of tab 4 and of the columns a page puts beside its
// box: their files, the insert buttons and the phrase editor opened by the
// 登　録 buttons.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <csignal>

#include "MainWindowFixture.h"
#include "UiKit.h"
#include "frm定型文設定.h"
#include "ファイル種別.h"
#include "定型文コマンド.h"
#include "定型文ファイル.h"
#include "定型文列.h"
#include "所見ページ.h"
#include "指導Bページ.h"

namespace {

QStringList items(const QComboBox* box) {
    QStringList all;
    for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
    return all;
}

// Every phrase file of the folder with its bytes.
std::map<QString, QByteArray> phraseFiles(const QString& folder) {
    std::map<QString, QByteArray> all;
    for (int kind = 0; kind < 定型文::種別数; ++kind)
        for (int i = 0; i < 定型文::一覧数(kind); ++i)
            all[定型文::ファイル名(kind, i)] = readBytes(定型文::パス(folder, kind, i));
    return all;
}

QByteArray sjis(const QString& text) { return *cp932::encode(text); }

// A phrase long enough to wrap in any of the boxes.
const QString kLong = QStringLiteral(
    "係活動では生き物係として、毎朝欠かさずメダカの世話をした。"
    "運動会では応援団として、大きな声で全校をリードした。"
    "給食当番の仕事を最後まで責任をもってやり遂げた。");

struct PhraseTest : EditTest {
    QPointer<frm定型文設定> dlg;  // a child of the window, which deletes itself on close

    // The main window over a class file, with the shared phrase files beside
    // the program when asked.
    void start(bool withPhrases = true, const std::function<void(const QString&)>& prepare = {}) {
        env = std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("4"));
        if (withPhrases)
            for (const char* name :
                 {"総合所見1.cfg", "総合所見2.cfg", "総合所見3.cfg", "備考1.cfg"})
                copyFixture(env->app, QStringLiteral("phrases/") + QString::fromUtf8(name));
        if (prepare) prepare(env->app.path());
        w = new frmメイン(*env->c, env->対話先);
        w->印刷ダイアログ = [] {};
        w->定型文ダイアログ = [this](int kind) {
            delete dlg;
            dlg = 定型文コマンド::ダイアログ作成(*w, *env->c, env->対話先, kind).release();
            dlg->show();
            QApplication::processEvents();
        };
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete dlg;
        EditTest::TearDown();
    }
    QString folder() const { return env->app.path(); }
    // The teacher picks entry index of a list with the keyboard.
    static void choose(QComboBox* list, int index) {
        list->setFocus();
        while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), index);
    }
    void openEditor(int kind) {
        tab(4);
        QTest::mouseClick(kind == 0 ? w->page4->cmd総合所見 : w->page4->cmd備考, Qt::LeftButton);
        ASSERT_TRUE(dlg && dlg->isVisible());
    }
    void typeInEditor(const QString& text) {
        dlg->txt定型文->setFocus();
        dlg->txt定型文->moveCursor(QTextCursor::End);
        入力(dlg->txt定型文, text);
    }
};

// Line ends as files from other editors have them; an empty line is an
// empty phrase, a final line end adds none.
TEST(PhraseFile, LinesOfAFile) {
    struct Case {
        QByteArray bytes;
        QStringList phrases;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {sjis("明るい\r\n\r\n元気\r\n"), {"明るい", "", "元気"}},
        {sjis("明るい\r元気"), {"明るい", "元気"}},
        {sjis("明るい\n元気\r\n\r\n"), {"明るい", "元気", ""}},
        {sjis("“あいさつ名人”"), {"“あいさつ名人”"}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("総合所見1.cfg"));
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        QString why;
        const auto phrases = 定型文::読込み(path, &why);
        ASSERT_TRUE(phrases) << why.toStdString();
        EXPECT_EQ(*phrases, c.phrases) << c.bytes.toHex().toStdString();
        EXPECT_EQ(readBytes(path), c.bytes) << "reading changed the file";
    }
}

// A file in another encoding is refused, never shown garbled.
TEST(PhraseFile, AFileNotInCodePage932IsRefused) {
    struct Case {
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {QStringLiteral("明るい\r\n元気\r\n").toUtf8(), "UTF-8 で保存されています"},
        {"\x96\xbe\x82\xe9\x82\xa2\x85\x40\r\n", "読めないバイトがあります（先頭から7バイト目）"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("総合所見1.cfg"));
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        QString why;
        EXPECT_FALSE(定型文::読込み(path, &why));
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    }
}

TEST_F(PhraseTest, APhraseFileInUtf8IsNamedAtStart) {
    start(true, [](const QString& app) {
        writeBytes(app + QStringLiteral("/総合所見2.cfg"), QStringLiteral("明るい\r\n").toUtf8());
    });
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    const QString said = env->対話先.件数[0].本文;
    EXPECT_TRUE(said.contains("総合所見2.cfg") && said.contains("UTF-8")) << said.toStdString();
    EXPECT_EQ(w->page4->cbo総合所見[1]->count(), 0);
    EXPECT_GT(w->page4->cbo総合所見[0]->count(), 0);
}

TEST_F(PhraseTest, EachListShowsItsFileLineByLine) {
    start();
    const QStringList second = {"学習に真剣に取り組み、分からないことは進んで質問している。",
                                "発表の回数が増え、自分の考えを筋道立てて話せるようになった。", "",
                                "計算の正確さが増し、筆算を確実にできるようになった。",
                                "読書が好きで、休み時間には図書室で過ごすことが多い。"};
    EXPECT_EQ(items(w->page4->cbo総合所見[1]), second);
    EXPECT_EQ(items(w->page4->cbo総合所見[0])[3], "“あいさつ名人”として全校集会で紹介された。");
    EXPECT_EQ(items(w->page4->cbo備考[0]),
              QStringList({"インフルエンザによる出席停止 5日", "忌引 3日", "風邪による欠席",
                           "通院のための欠席"}));
    for (QComboBox* list : w->page4->cbo総合所見) EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(env->対話先.件数.empty());
}

// No phrase files at all: every family's files are made empty and tab 4's
// thirteen lists are empty; a name taken by a folder is reported and its
// list stays empty.
TEST_F(PhraseTest, MissingFilesAreCreatedEmpty) {
    start(false, [](const QString& app) { QDir(app).mkdir(QStringLiteral("備考2.cfg")); });
    for (int kind = 0; kind < 定型文::種別数; ++kind)
        for (int i = 0; i < 定型文::一覧数(kind); ++i) {
            const QString path = 定型文::パス(folder(), kind, i);
            if (kind == 1 && i == 1) continue;
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            EXPECT_EQ(QFileInfo(path).size(), 0);
        }
    for (QComboBox* list : w->page4->cbo総合所見) EXPECT_EQ(list->count(), 0);
    for (QComboBox* list : w->page4->cbo備考) EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.startsWith("定型文のファイルを読み込めませんでした。\r"));
    EXPECT_TRUE(env->対話先.件数[0].本文.contains("備考2.cfg"));
}

// Phrase files that cannot be made, as in a folder the teacher may not write
// into: one message at start names the folder and every file.
TEST_F(PhraseTest, FilesThatCannotBeMadeAreReportedOnce) {
    QStringList names;
    for (int kind : {0, 1})
        for (int i = 0; i < 定型文::一覧数(kind); ++i) names << 定型文::ファイル名(kind, i);
    start(false, [&](const QString& app) {
        // Each name leads into a folder that is not there: the file cannot be
        // created, the way a write-protected folder refuses it.
        for (const QString& name : names)
            ASSERT_TRUE(QFile::link(app + QStringLiteral("/gone/") + name, app + u'/' + name));
    });
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    const QString said = env->対話先.件数[0].本文;
    EXPECT_TRUE(said.startsWith("定型文のファイルを読み込めませんでした。\r"))
        << said.toStdString();
    EXPECT_EQ(said.count(folder()), 1) << said.toStdString();
    for (const QString& name : names) EXPECT_TRUE(said.contains(name)) << name.toStdString();
    for (QComboBox* list : w->page4->cbo総合所見) EXPECT_EQ(list->count(), 0);
}

// The phrase lands where the caret shows, also beyond a wrap; a selection
// stays, after the phrase; the record changes only when tab 4 is collected.
TEST_F(PhraseTest, InsertingAtTheCaret) {
    const QString phrase = QStringLiteral("運動会では応援団として、大きな声で全校をリードした。");
    struct Case {
        const char* name;
        QString text;                                   // typed into the box first
        std::function<int(const QTextEdit*)> from, to;  // the selection the teacher makes
        int list;                                       // -1: nothing chosen
    };
    auto at = [](int n) { return [n](const QTextEdit*) { return n; }; };
    auto end = [](const QTextEdit* b) { return static_cast<int>(b->toPlainText().size()); };
    // The first character of the second screen line.
    auto secondLine = [](const QTextEdit* b) {
        return b->document()->begin().layout()->lineAt(1).textStart();
    };
    const Case cases[] = {
        {"start", kLong, at(0), at(0), 2},
        {"end", kLong, end, end, 2},
        {"middle with a selection", kLong, at(5), at(12), 2},
        {"after a wrap", kLong, secondLine, [&](const QTextEdit* b) { return secondLine(b) + 3; },
         2},
        {"empty box", QString(), at(0), at(0), 2},
        {"nothing chosen", kLong, at(5), at(5), -1},
    };
    start();
    click(lineOf("青木 悠真"));
    tab(4);
    grade(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextEdit* box = w->page4->txt総合所見;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        if (!c.text.isEmpty()) 入力(box, c.text);
        QApplication::processEvents();
        if (!c.text.isEmpty()) {
            ASSERT_TRUE(uikit::折返し読取り(box).contains("\r\n")) << "the text does not wrap";
        }
        const QString before = box->toPlainText();
        const PupilRecord record = env->c->児童;
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(c.from(box));
        cursor.setPosition(c.to(box), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        const int caret = c.from(box);
        QComboBox* list = w->page4->cbo総合所見[2];
        list->setCurrentIndex(-1);
        if (c.list >= 0) choose(list, c.list);
        QTest::mouseClick(w->page4->cmd定型文挿入_総合所見[2], Qt::LeftButton);
        const QString expected =
            c.list < 0 ? before : before.left(caret) + phrase + before.mid(caret);
        EXPECT_EQ(box->toPlainText(), expected);
        if (c.list >= 0) {
            EXPECT_EQ(box->textCursor().position(), caret + phrase.size());
            EXPECT_FALSE(box->textCursor().hasSelection());
        }
        EXPECT_EQ(env->c->児童.総合所見[3], record.総合所見[3]);
    }
    tab(1);
    EXPECT_TRUE(env->c->児童.総合所見[3].contains(phrase.left(10)));
}

// Each insert button takes its own list and fills its own box.
TEST_F(PhraseTest, EachButtonInsertsFromItsList) {
    start();
    click(lineOf("青木 悠真"));
    tab(4);
    struct Case {
        QComboBox* list;
        QPushButton* button;
        QTextEdit* box;
        QString phrase;
    } cases[] = {
        {w->page4->cbo総合所見[0], w->page4->cmd定型文挿入_総合所見[0], w->page4->txt総合所見,
         "明るく素直な性格で、誰とでも仲良く遊ぶことができる。"},
        {w->page4->cbo総合所見[1], w->page4->cmd定型文挿入_総合所見[1], w->page4->txt総合所見,
         "学習に真剣に取り組み、分からないことは進んで質問している。"},
        {w->page4->cbo備考[0], w->page4->cmd定型文挿入_備考[0], w->page4->txt備考,
         "インフルエンザによる出席停止 5日"},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Delete);
        choose(c.list, 0);
        // A picture button, found by its name and tooltip rather than a caption.
        EXPECT_TRUE(c.button->text().isEmpty());
        EXPECT_FALSE(c.button->icon().isNull());
        EXPECT_FALSE(c.button->toolTip().isEmpty());
        c.button->setFocus();
        QTest::keyClick(c.button, Qt::Key_Space);
        EXPECT_EQ(c.box->toPlainText(), c.phrase);
    }
}

TEST_F(PhraseTest, TheEditorOfEachKind) {
    start();
    struct Case {
        int kind;
        const char* title;
        int lists;
    } cases[] = {{0, "総合所見の定型文入力", 8}, {1, "備考の定型文入力", 5}};
    for (const Case& c : cases) {
        openEditor(c.kind);
        EXPECT_EQ(dlg->windowTitle(), "定型文設定画面");
        EXPECT_EQ(dlg->lbl画面タイトル->text(), c.title);
        ASSERT_EQ(dlg->cbo定型文設定->count(), c.lists);
        EXPECT_EQ(dlg->cbo定型文設定->itemText(c.lists - 1),
                  QStringLiteral("上から%1番目のコンボボックス").arg(c.lists));
        EXPECT_EQ(dlg->cbo定型文設定->currentIndex(), 0);
        EXPECT_EQ(dlg->txt定型文->width(), uikit::ピクセル(6375, dlg->txt定型文));
        EXPECT_EQ(dlg->txt定型文->font().family(), "IPAPGothic");
        EXPECT_DOUBLE_EQ(dlg->txt定型文->font().pointSizeF(), 9.75);
        for (QWidget* control : std::initializer_list<QWidget*>{dlg->cbo定型文設定, dlg->txt定型文,
                                                                dlg->cmd登録, dlg->cmdキャンセル}) {
            EXPECT_FALSE(control->objectName().isEmpty());
            EXPECT_FALSE(control->accessibleName().isEmpty());
            EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0);
        }
        QTest::mouseClick(dlg->cmdキャンセル, Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
    }
}

// 登録 without an edit gives the same bytes back; キャンセル writes nothing.
TEST_F(PhraseTest, UneditedSaveAndCancel) {
    start();
    const auto before = phraseFiles(folder());
    openEditor(1);
    EXPECT_EQ(dlg->txt定型文->toPlainText(),
              "インフルエンザによる出席停止 5日\n忌引 3日\n風邪による欠席\n通院のための欠席\n");
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(phraseFiles(folder()), before);

    openEditor(0);
    typeInEditor(QStringLiteral("書き足した定型文"));
    QTest::mouseClick(dlg->cmdキャンセル, Qt::LeftButton);
    EXPECT_EQ(phraseFiles(folder()), before);
    EXPECT_TRUE(env->対話先.件数.empty());
}

// A phrase wider than the box is saved as its screen lines, each a phrase of
// the main window's list at once; the other lists and files stay.
TEST_F(PhraseTest, TheEditorsWrapsBecomePhrases) {
    start();
    const auto before = phraseFiles(folder());
    const QStringList othersBefore = items(w->page4->cbo総合所見[0]);
    openEditor(1);
    choose(dlg->cbo定型文設定, 2);
    EXPECT_EQ(dlg->txt定型文->toPlainText(), "");
    typeInEditor(kLong);
    QTest::keyClick(dlg->txt定型文, Qt::Key_Return);
    typeInEditor(QStringLiteral("忌引 2日"));
    QApplication::processEvents();
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());

    const QStringList saved = items(w->page4->cbo備考[2]);
    ASSERT_GE(saved.size(), 3);
    EXPECT_EQ(saved.mid(0, saved.size() - 1).join(QString()), kLong);
    EXPECT_EQ(saved.back(), "忌引 2日");
    EXPECT_EQ(readBytes(定型文::パス(folder(), 1, 2)), sjis(saved.join("\r\n")));
    auto after = phraseFiles(folder());
    after.erase(定型文::ファイル名(1, 2));
    auto expected = before;
    expected.erase(定型文::ファイル名(1, 2));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(items(w->page4->cbo総合所見[0]), othersBefore);
}

// Shift+Enter, from either Enter key, starts a new phrase as Enter does, and a
// pasted line separator is a line break too: nothing the file cannot hold.
TEST_F(PhraseTest, ShiftEnterStartsANewPhrase) {
    start();
    openEditor(1);
    choose(dlg->cbo定型文設定, 2);
    typeInEditor(QStringLiteral("早退 1日"));
    QTest::keyClick(dlg->txt定型文, Qt::Key_Return, Qt::ShiftModifier);
    typeInEditor(QStringLiteral("遅刻 2日"));
    QTest::keyClick(dlg->txt定型文, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    typeInEditor(QStringLiteral("忌引 3日") + QChar(QChar::LineSeparator) +
                 QStringLiteral("通院 1日"));
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    EXPECT_TRUE(env->対話先.件数.empty());
    EXPECT_FALSE(dlg->isVisible());
    const QStringList want = {QStringLiteral("早退 1日"), QStringLiteral("遅刻 2日"),
                              QStringLiteral("忌引 3日"), QStringLiteral("通院 1日")};
    EXPECT_EQ(items(w->page4->cbo備考[2]), want);
    EXPECT_EQ(readBytes(定型文::パス(folder(), 1, 2)), sjis(want.join("\r\n")));
}

// Editing list 2, then choosing list 3: list 2's edits are gone and only
// list 3 is written.
TEST_F(PhraseTest, OnlyTheChosenListIsWritten) {
    start();
    const auto before = phraseFiles(folder());
    openEditor(0);
    choose(dlg->cbo定型文設定, 1);
    typeInEditor(QStringLiteral("二番目に書き足した"));
    choose(dlg->cbo定型文設定, 2);
    EXPECT_EQ(dlg->txt定型文->toPlainText(),
              "係活動では生き物係として、毎朝欠かさずメダカの世話をした。\n"
              "給食当番の仕事を最後まで責任をもってやり遂げた。\n"
              "運動会では応援団として、大きな声で全校をリードした。\n");
    dlg->txt定型文->selectAll();
    入力(dlg->txt定型文, QStringLiteral("三番目"));
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    auto after = phraseFiles(folder());
    EXPECT_EQ(after[定型文::ファイル名(0, 2)], sjis("三番目"));
    after.erase(定型文::ファイル名(0, 2));
    auto expected = before;
    expected.erase(定型文::ファイル名(0, 2));
    EXPECT_EQ(after, expected);
    EXPECT_EQ(items(w->page4->cbo総合所見[2]), QStringList{"三番目"});
}

// A character the file cannot hold, or a write the disk refuses: the list is
// named, the old file stays whole with no temp file beside it, the editor
// stays open with the text.
TEST_F(PhraseTest, ARefusedSaveKeepsTheOldFile) {
    struct Case {
        const char* name;
        QString typed;
        bool fullDisk;
        const char* message;
    } cases[] = {
        {"outside the code page", QStringLiteral("𠮷野家で"), false,
         "「上から2番目のコンボボックス」の定型文に、保存できない文字 𠮷 (U+20BB7) があります。"},
        {"full disk", kLong + kLong, true,
         "「上から2番目のコンボボックス」の定型文を保存できませんでした。\r"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env->対話先.件数.clear();
        const auto before = phraseFiles(folder());
        const QStringList listBefore = items(w->page4->cbo総合所見[1]);
        openEditor(0);
        choose(dlg->cbo定型文設定, 1);
        typeInEditor(c.typed);
        {
            std::optional<ファイル上限> limit;
            if (c.fullDisk) limit.emplace(64);
            QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
        }
        ASSERT_EQ(env->対話先.件数.size(), 1u);
        EXPECT_TRUE(env->対話先.件数[0].本文.startsWith(QString::fromUtf8(c.message)))
            << env->対話先.件数[0].本文.toStdString();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->txt定型文->toPlainText().contains(c.typed));
        EXPECT_EQ(phraseFiles(folder()), before);
        EXPECT_EQ(items(w->page4->cbo総合所見[1]), listBefore);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Hidden | QDir::Files).filter("mizorea-"),
                  QStringList());
        QTest::mouseClick(dlg->cmdキャンセル, Qt::LeftButton);
    }
}

// Saving phrases leaves the pupil on screen as typed and the data file as
// it was; the typed text is written with the pupil later.
TEST_F(PhraseTest, SavingPhrasesDoesNotWriteThePupilBack) {
    start();
    click(lineOf("青木 悠真"));
    tab(4);
    grade(4);
    QTextEdit* box = w->page4->txt総合所見;
    box->setFocus();
    box->selectAll();
    入力(box, QStringLiteral("入力中の所見"));
    const QByteArray data = bytes();
    openEditor(0);
    typeInEditor(QStringLiteral("新しい定型文"));
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    EXPECT_EQ(bytes(), data);
    EXPECT_EQ(box->toPlainText(), "入力中の所見");
    EXPECT_EQ(items(w->page4->cbo総合所見[0]).back(), "新しい定型文");
    closeWindow();
    EXPECT_EQ(stored(kAoki).総合所見[3], "入力中の所見");
}

}  // namespace

// A phrase file that is there but cannot be read is never replaced by the
// editor's empty box.
TEST_F(PhraseTest, AnUnreadableListIsNotWrittenOver) {
    start(false, [](const QString& app) { QDir(app).mkdir(QStringLiteral("備考2.cfg")); });
    openEditor(1);
    choose(dlg->cbo定型文設定, 1);
    typeInEditor(QStringLiteral("新しい定型文"));
    env->対話先.件数.clear();
    QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.contains("上書きしません"));
    EXPECT_TRUE(QFileInfo(定型文::パス(folder(), 1, 1)).isDir());
    dlg->reject();
}

// Every family's files are known by name, so that no output replaces one.
TEST(PhraseFile, TheFamiliesAndTheirFileNames) {
    struct Case {
        const char* name;
        bool phrases;
    } cases[] = {
        {"総合所見8.cfg", true},     {"備考5.cfg", true},       {"備考6.cfg", false},
        {"道徳1.cfg", true},         {"道徳8.cfg", true},       {"道徳9.cfg", false},
        {"道徳0.cfg", false},        {"外国語活動3.CFG", true}, {"外国語活動.cfg", false},
        {"外国語活動10.cfg", false}, {"道徳３.cfg", false},     {"特別活動1.cfg", false},
        {"道徳3.txt", false},        {"外国語3.cfg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(定型文ファイル名か(QString::fromUtf8(c.name)), c.phrases) << c.name;
    for (int kind = 0; kind < 定型文::種別数; ++kind)
        EXPECT_EQ(定型文::名前から(定型文::名前(kind)), kind);
    EXPECT_EQ(定型文::名前から(u"外国語活動"), 定型文::外国語活動);
    EXPECT_FALSE(定型文::名前から(u"外国語"));
}

// A column a page puts beside its box, as tab B does for 道徳 and
// 外国語活動: its lists come from its family's files, its buttons insert at
// the caret, and its 登　録 edits the family's lists, saved in code page 932
// and shown in the column at once.
TEST_F(PhraseTest, AColumnBesideABoxOfItsOwnFamily) {
    struct Case {
        定型文::種別 kind;
        const char* title;
    } cases[] = {{定型文::道徳, "道徳の定型文入力"},
                 {定型文::外国語活動, "外国語活動の定型文入力"}};
    const QString phrase = QStringLiteral("友達の気持ちを考えて行動する姿が見られた。");
    const QString added = QStringLiteral("登場人物の心情を自分の言葉で表した。");
    start(true, [&](const QString& app) {
        for (const Case& c : cases)
            writeBytes(定型文::パス(app, c.kind, 2), sjis(QStringLiteral("あいさつ\r\n") + phrase));
    });
    click(lineOf("青木 悠真"));
    tab(3);
    const QByteArray data = bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The column tab B puts with the family's box, as the window wired it.
        const QString name = 定型文::名前(c.kind);
        QWidget* holder = w->page3->定型文置き場(name);
        ASSERT_TRUE(holder);
        auto* column = holder->findChild<定型文列*>();
        ASSERT_TRUE(column);
        QTextEdit* box = column->対象();
        EXPECT_EQ(box, c.kind == 定型文::道徳 ? w->page3->txt道徳 : w->page3->txt外国語活動);
        EXPECT_EQ(column->objectName(), QStringLiteral("fra定型文_") + name);
        ASSERT_EQ(column->cbo定型文.size(), 8u);
        EXPECT_EQ(items(column->cbo定型文[2]), QStringList({QStringLiteral("あいさつ"), phrase}));
        EXPECT_EQ(column->cbo定型文[0]->count(), 0);

        box->setPlainText(QStringLiteral("前後"));
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(1);
        box->setTextCursor(cursor);
        choose(column->cbo定型文[2], 1);
        QTest::mouseClick(column->cmd定型文挿入[2], Qt::LeftButton);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("前") + phrase + QStringLiteral("後"));

        QTest::mouseClick(column->cmd登録, Qt::LeftButton);
        ASSERT_TRUE(dlg && dlg->isVisible());
        EXPECT_EQ(dlg->lbl画面タイトル->text(), c.title);
        EXPECT_EQ(dlg->cbo定型文設定->count(), 8);
        choose(dlg->cbo定型文設定, 7);
        typeInEditor(added);
        QTest::mouseClick(dlg->cmd登録, Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(readBytes(定型文::パス(folder(), c.kind, 7)), sjis(added));
        EXPECT_EQ(items(column->cbo定型文[7]), QStringList{added});
    }
    EXPECT_TRUE(env->対話先.件数.empty());
    EXPECT_EQ(bytes(), data);
}
