// What a teacher types reaches the file, along the paths a teacher takes:
// type, leave the box, click the next pupil, print, close.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QClipboard>
#include <QLineEdit>
#include <csignal>
#include <functional>

#include "MainWindowFixture.h"
#include "PupilDataFile.h"
#include "UiKit.h"
#include "frmメイン.h"
#include "frm児童追加.h"
#include "frm印刷.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Bページ.h"

namespace {

// Every box that wraps, with the tab and grade it is on and its field.
struct 折返し欄 {
    const char* name;
    int tab, grade;
    std::function<QTextEdit*(frmメイン*)> box;
    std::function<QString(const PupilRecord&)> field;
};

const 折返し欄 kWrapping[] = {
    {"入学前の経歴", 1, 4, [](frmメイン* w) { return w->page1->txt入学前の経歴; },
     [](const PupilRecord& r) { return r.入学前の経歴; }},
    {"編入学_備考", 1, 4, [](frmメイン* w) { return w->page1->txt編入学_備考; },
     [](const PupilRecord& r) { return r.編入学_備考; }},
    {"退学等_備考", 1, 4, [](frmメイン* w) { return w->page1->txt退学等_備考; },
     [](const PupilRecord& r) { return r.退学等_備考; }},
    {"学習活動", 3, 4, [](frmメイン* w) { return w->page3->txt学習活動; },
     [](const PupilRecord& r) { return r.学習活動[3]; }},
    {"観点", 3, 5, [](frmメイン* w) { return w->page3->txt観点; },
     [](const PupilRecord& r) { return r.観点[4]; }},
    {"評価", 3, 6, [](frmメイン* w) { return w->page3->txt評価; },
     [](const PupilRecord& r) { return r.評価[5]; }},
    {"総合所見", 4, 3, [](frmメイン* w) { return w->page4->txt総合所見; },
     [](const PupilRecord& r) { return r.総合所見[2]; }},
    {"備考", 4, 4, [](frmメイン* w) { return w->page4->txt備考; },
     [](const PupilRecord& r) { return r.備考[3]; }},
};

enum class 次の操作 { 別の児童, 閉じる, 印刷 };

}  // namespace

// Type a sentence long enough to wrap, leave the box, then do what comes next:
// the text as the screen showed it is what the file holds.
TEST_F(EditTest, TypedTextInEveryWrappingBoxSurvivesLeavingItAndWhatComesNext) {
    for (const auto& box : kWrapping) {
        for (次の操作 next : {次の操作::別の児童, 次の操作::閉じる, 次の操作::印刷}) {
            SCOPED_TRACE(std::string(box.name) + " " + std::to_string(static_cast<int>(next)));
            open();
            click(lineOf("青木 悠真"));
            tab(box.tab);
            if (box.tab > 1) grade(box.grade);
            QTextEdit* edit = box.box(w);
            edit->setFocus();
            edit->selectAll();
            入力(edit, QString(70, u'あ') + QStringLiteral("。次の行"));
            QApplication::processEvents();
            w->lst児童->setFocus(Qt::MouseFocusReason);  // leaving the box
            QApplication::processEvents();
            const QString shown = uikit::折返し読取り(edit);
            ASSERT_GE(shown.count(QStringLiteral("\r\n")), 1);  // it did wrap
            switch (next) {
                case 次の操作::別の児童:
                    click(lineOf("石井 蒼"));
                    break;
                case 次の操作::閉じる:
                    closeWindow();
                    break;
                case 次の操作::印刷:
                    w->cmd印刷->click();
                    break;
            }
            EXPECT_EQ(box.field(stored(kAoki)), shown);
            EXPECT_TRUE(env->対話先.件数.empty());
            if (w) closeWindow();
        }
    }
}

// A pupil only looked at keeps every byte, however the boxes wrapped the
// text and wherever the focus went.
TEST_F(EditTest, BoxesOnlyLookedAtChangeNothing) {
    open();
    click(lineOf("岡田 ひなた"));  // findings with an empty middle line
    const QByteArray before = bytes();
    for (int t = 1; t <= 4; ++t) {
        tab(t);
        for (QTextEdit* box : w->pic児童Data[t - 1]->findChildren<QTextEdit*>()) {
            if (!box->isEnabled()) continue;
            box->setFocus();
            QApplication::processEvents();
        }
    }
    w->lst児童->setFocus();
    click(lineOf("石井 蒼"));
    click(lineOf("岡田 ひなた"));
    closeWindow();
    EXPECT_EQ(bytes(), before);
}

// A line break pasted or committed into a one-line box goes; the file keeps
// one line per pupil.
TEST_F(EditTest, LineBreaksNeverReachAOneLineField) {
    open();
    const auto lines = crlfLines(bytes()).size();
    click(lineOf("青木 悠真"));
    QLineEdit* address = w->page1->txt児童_現住所;
    address->setFocus();
    address->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("東京都港区\r\n芝公園4-2-8"));
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(address->text(), "東京都港区芝公園4-2-8");
    QLineEdit* guardian = w->page1->txt保護者_氏名;
    guardian->selectAll();
    入力(guardian, QStringLiteral("青木\n一郎"));
    EXPECT_EQ(guardian->text(), "青木一郎");
    click(lineOf("石井 蒼"));
    EXPECT_EQ(crlfLines(bytes()).size(), lines);
    EXPECT_EQ(stored(kAoki).見出し.児童_現住所, "東京都港区芝公園4-2-8");
    EXPECT_EQ(stored(kAoki).保護者_氏名, "青木一郎");

    // The name of a new pupil too.
    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 30, 15)); }, w);
        d.show();
        入力(d.txt児童_氏名, QStringLiteral("山田\r\n花子"));
        d.cmd児童追加->click();
    };
    w->cmd児童追加->click();
    EXPECT_EQ(crlfLines(bytes()).size(), lines + 1);
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "山田花子");

    // A character the file cannot hold is named by the box's label.
    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 30, 16)); }, w);
        d.show();
        入力(d.txt児童_氏名, QStringLiteral("𠮷田 花子"));
        d.cmd児童追加->click();
        EXPECT_TRUE(d.isVisible());
        d.reject();
    };
    w->cmd児童追加->click();
    EXPECT_EQ(crlfLines(bytes()).size(), lines + 1);
    ASSERT_FALSE(env->対話先.件数.empty());
    EXPECT_TRUE(
        env->対話先.件数.back().本文.contains("「氏名」にデータファイルに保存できない文字 𠮷"))
        << env->対話先.件数.back().本文.toStdString();
}

// The number boxes hold only what the list reads back as a number, typed or
// pasted, and the usual shortcuts work in them.
TEST_F(EditTest, NumberBoxesKeepTheListReadable) {
    struct Case {
        const char* input;
        bool paste;
        const char* stored;
    } cases[] = {
        {".", false, ""},
        {"1.", false, "1."},
        {".5", false, ".5"},
        {"1.2.3", false, "1.23"},
        {"1.2.3", true, "7"},  // a paste that is no number is refused
        {"", false, ""},
        {"１２", true, "12"},
        {"３．５", true, "3.5"},
        {"99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999",
         true, "7"},  // too long to read back as a number
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        click(lineOf("青木 悠真"));
        QLineEdit* box = w->page1->txt整理番号[5];
        box->setFocus();
        box->setText("7");
        box->selectAll();
        const QString input = QString::fromUtf8(c.input);
        if (c.paste) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, c.input);
        }
        click(lineOf("石井 蒼"));
        EXPECT_EQ(stored(kAoki).整理番号[5], QString::fromUtf8(c.stored));
        EXPECT_GT(w->lst児童->count(), 0);
    }
    EXPECT_TRUE(env->対話先.件数.empty());

    QLineEdit* box = w->page1->txt整理番号[5];
    box->setFocus();
    box->setText("12");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
}

// Edits of a grade reach the file even when the list line was Ctrl+clicked off.
TEST_F(EditTest, AGradeChangeWithNoLineSelectedKeepsThatGradesEdits) {
    open();
    click(lineOf("青木 悠真"));
    tab(4);
    grade(4);
    QTextEdit* box = w->page4->txt総合所見;
    box->setFocus();
    box->selectAll();
    入力(box, QStringLiteral("四年の所見"));
    const QRect rect = w->lst児童->visualItemRect(w->lst児童->currentItem());
    QTest::mouseClick(w->lst児童->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    ASSERT_EQ(w->選択行(), -1);
    grade(3);
    box->setFocus();
    box->selectAll();
    入力(box, QStringLiteral("三年の所見"));
    tab(1);
    closeWindow();
    const PupilRecord r = stored(kAoki);
    EXPECT_EQ(r.総合所見[3], "四年の所見");
    EXPECT_EQ(r.総合所見[2], "三年の所見");
}

// A write-back the disk refuses: the message, the pupil and the edits stay,
// the command stops; closing asks and can then leave without saving.
TEST_F(EditTest, AFailedWriteBackKeepsThePupilAndItsEdits) {
    open();
    click(lineOf("青木 悠真"));
    const QByteArray before = bytes();
    w->page1->txt保護者_氏名->setText(QStringLiteral("青木 一郎"));
    // A file size limit makes the temp file's write fail as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const int row = w->選択行();
    click(lineOf("石井 蒼"));
    EXPECT_EQ(w->選択行(), row);
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "青木 一郎");
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.startsWith("児童データ更新に失敗しました。\r"));
    w->cboソート学年選択->setCurrentIndex(0);
    emit w->cboソート学年選択->activated(0);
    EXPECT_EQ(w->cboソート学年選択->currentIndex(), 3);  // back where the list order is
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "青木 一郎");
    w->cmd印刷->click();
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "青木 一郎");
    EXPECT_EQ(bytes(), before);

    env->対話先.答え = {false};
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(env->対話先.確認の種類.back(), 対話::種類::注意);
    setrlimit(RLIMIT_FSIZE, &old);
    click(lineOf("石井 蒼"));  // the disk has room again
    EXPECT_EQ(stored(kAoki).保護者_氏名, "青木 一郎");

    setrlimit(RLIMIT_FSIZE, &small);
    w->page1->txt保護者_氏名->setText(QStringLiteral("変更"));
    env->対話先.答え = {true};
    closeWindow();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(w, nullptr);
}

// Shift+Enter in a wrapping box is a line break as Enter is, and so is a
// pasted line separator: the next pupil is reached and the text is saved.
TEST_F(EditTest, ShiftEnterIsALineBreak) {
    open();
    click(lineOf("青木 悠真"));
    tab(4);
    grade(3);
    QTextEdit* box = w->page4->txt総合所見;
    box->setFocus();
    box->selectAll();
    入力(box, QStringLiteral("一行目"));
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    入力(box, QStringLiteral("二行目"));
    QTest::keyClick(box, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    入力(box, QStringLiteral("三行目") + QChar(QChar::LineSeparator) + QStringLiteral("四行目"));
    click(lineOf("石井 蒼"));
    EXPECT_TRUE(env->対話先.件数.empty());
    EXPECT_EQ(w->選択行(), lineOf("石井 蒼"));
    EXPECT_EQ(stored(kAoki).総合所見[2], QStringLiteral("一行目\r\n二行目\r\n三行目\r\n四行目"));
}

// A character the file cannot hold is named as the screen shows it; closing
// asks rather than trapping the teacher.
TEST_F(EditTest, ARefusedCharacterIsNamedByItsTabGradeAndLabel) {
    open();
    click(lineOf("青木 悠真"));
    tab(4);
    grade(3);
    QTextEdit* box = w->page4->txt総合所見;
    box->setFocus();
    box->selectAll();
    入力(box, QStringLiteral("森鷗外を読んだ"));
    click(lineOf("石井 蒼"));
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(env->対話先.件数[0].本文,
              "児童データ更新に失敗しました。\r「総合所見」タブ "
              "3学年の「総合所見及び指導上参考となる諸事情」に、データファイルに保存できない文字 "
              "鷗 (U+9DD7) があります。");
    const QByteArray before = bytes();
    env->対話先.答え = {true};
    closeWindow();
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(bytes(), before);
}

// After printing the same pupil is back, found by key, even when a changed
// class number moved its line.
TEST_F(EditTest, PrintingReloadsThePupilByKey) {
    open();
    click(lineOf("青木 悠真"));
    w->page1->txt整理番号[3]->setText("30");
    w->cmd印刷->click();
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "青木 悠真");
    EXPECT_EQ(w->lst児童->currentItem()->text().mid(4, 5), "青木 悠真");
    EXPECT_EQ(w->LoadedPupilIndex, w->選択行());
}

TEST_F(EditTest, DeletingAsksWithTheInformationIcon) {
    open();
    env->対話先.答え = {false};
    w->cmd児童削除->click();
    ASSERT_EQ(env->対話先.確認の種類.size(), 1u);
    EXPECT_EQ(env->対話先.確認の種類[0], 対話::種類::情報);
}

// The print dialog offers nothing to print, preview or save from a list it
// could not read, or from an empty one.
TEST(PrintDialogButtons, NothingToDoWithoutAList) {
    for (const char* data : {"edge/empty.csv", "edge/bad-number.csv"}) {
        SCOPED_TRACE(data);
        試験環境 env(QString::fromUtf8(data));
        frm印刷 d(*env.c, env.対話先);
        for (QPushButton* b : {d.cmd印刷, d.cmdプレビュー, d.cmdPDF保存})
            EXPECT_FALSE(b->isEnabled());
    }
}
