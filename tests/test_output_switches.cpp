/*
 * Checks each clickable caption of the main window, called a switch here, against the print
 * settings it opens. A switch must show the right item name and spacing flag, and no other label
 * may act like one. The tests also check the grade appended to graded items and what OK in the
 * real dialog does to a box's font and to the settings file. Finally they check which box
 * 印刷設定コマンド::フォント反映 changes. OutputSwitchTest swaps the window's dialog hook for a recorder, so the
 * stubbed tests read what the window stored in env->c just before it would have opened the dialog.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontDatabase>
#include <QTimer>

#include "MainWindowFixture.h"
#include "UiKit.h"
#include "frm印刷設定.h"
#include "印刷設定コマンド.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Bページ.h"

namespace {

// Fixture whose opened list grows by one entry for each time the window asks for the print
// settings dialog.
struct OutputSwitchTest : EditTest {
    // The item name and spacing flag that env->c held when the dialog was asked for.
    struct 開いた {
        QString item;
        bool spacing;
    };
    // Never cleared by the fixture itself, so each test clears it before the actions it counts.
    std::vector<開いた> opened;

    // Must run before any switch is used; the hook is set on the window that open() leaves in w.
    void openWatched() {
        open();
        // The lambda stands in for the dialog, so no modal window blocks the test, and it copies
        // the values instead of keeping references that later clicks would overwrite.
        w->印刷設定ダイアログ = [this] {
            opened.push_back({env->c->EditedPrintItem, env->c->ItemSpacingFlag});
        };
    }
};

// One row per switch: the label's object name, the tab it sits on, the text it must show, the item
// it must open and the spacing flag that item needs.
struct Switch {
    const char* name;
    int tab;  // where the caption shows
    const char* caption;
    const char* item;
    // True only for the class, class number, per-subject, grading, behaviour and special activity
    // rows of the table below.
    bool spacing;
};

// Every switch of the main window, with the grade 4 shown.
const Switch kSwitches[] = {
    {"lbl出力設定(0)", 2, "児童氏名", "様式2表の児童氏名", false},
    {"lbl出力設定(1)", 3, "学 校 名", "様式2表の学校名", false},
    {"lbl出力設定(2)", 1, "性別", "児童の性別", false},
    {"lbl出力設定(3)", 1, "ふりがな", "児童のふりがな", false},
    {"lbl出力設定(4)", 1, "氏名", "児童の氏名", false},
    {"lbl出力設定(5)", 1, "年", "児童　生年月日の年", false},
    {"lbl出力設定(15)", 1, "月", "児童　生年月日の月", false},
    {"lbl出力設定(16)", 1, "日", "児童　生年月日の日", false},
    {"lbl出力設定(6)", 1, "現住所", "児童の現住所", false},
    {"lbl出力設定(7)", 1, "ふりがな", "保護者のふりがな", false},
    {"lbl出力設定(8)", 1, "保護者名", "保護者の氏名", false},
    {"lbl出力設定(9)", 1, "現住所", "保護者の現住所", false},
    {"lbl出力設定(10)", 1, "入学前の経歴", "入学前の経歴", false},
    {"lbl出力設定(17)", 1, "年", "入学前の経歴の開始年", false},
    {"lbl出力設定(21)", 1, "月", "入学前の経歴の開始月", false},
    {"lbl出力設定(22)", 1, "年", "入学前の経歴の終了年", false},
    {"lbl出力設定(27)", 1, "月", "入学前の経歴の終了月", false},
    {"lbl出力設定(29)", 1, "年", "入学年月日の年", false},
    {"lbl出力設定(32)", 1, "月", "入学年月日の月", false},
    {"lbl出力設定(33)", 1, "日", "入学年月日の日", false},
    {"lbl出力設定(34)", 1, "年", "編入年月日の年", false},
    {"lbl出力設定(35)", 1, "月", "編入年月日の月", false},
    {"lbl出力設定(36)", 1, "日", "編入年月日の日", false},
    {"lbl出力設定(37)", 1, "第", "編入学年", false},
    {"lbl出力設定(38)", 1, "学年編入", "編入学年", false},
    {"lbl出力設定(26)", 1, "備考", "編入学 備考", false},
    {"lbl出力設定(39)", 1, "年", "転入年月日の年", false},
    {"lbl出力設定(40)", 1, "月", "転入年月日の月", false},
    {"lbl出力設定(41)", 1, "日", "転入年月日の日", false},
    {"lbl出力設定(18)", 1, "転入学年", "転入学年", false},
    {"lbl出力設定(19)", 1, "転入前在学校名", "転入前在学校名", false},
    {"lbl出力設定(20)", 1, "同上所在地", "転入前在学校所在地", false},
    {"lbl出力設定(42)", 1, "年", "転学年月日の年", false},
    {"lbl出力設定(43)", 1, "月", "転学年月日の月", false},
    {"lbl出力設定(44)", 1, "日", "転学年月日の日", false},
    {"lbl出力設定(45)", 1, "年", "転学先年月日の年", false},
    {"lbl出力設定(46)", 1, "月", "転学先年月日の月", false},
    {"lbl出力設定(47)", 1, "日", "転学先年月日の日", false},
    {"lbl出力設定(23)", 1, "転学先学校名", "転学先学校名", false},
    {"lbl出力設定(24)", 1, "同上所在地", "転学先学校所在地", false},
    {"lbl出力設定(25)", 1, "転学学年", "転学学年", false},
    {"lbl出力設定(48)", 1, "年", "退学等年月日の年", false},
    {"lbl出力設定(49)", 1, "月", "退学等年月日の月", false},
    {"lbl出力設定(50)", 1, "日", "退学等年月日の日", false},
    {"lbl出力設定(61)", 1, "備考", "退学等 備考", false},
    {"lbl出力設定(51)", 1, "年", "卒業年月日の年", false},
    {"lbl出力設定(52)", 1, "月", "卒業年月日の月", false},
    {"lbl出力設定(53)", 1, "日", "卒業年月日の日", false},
    {"lbl出力設定(28)", 1, "進学先", "進学先", false},
    {"lbl出力設定(11)", 1, "学校名", "学校名", false},
    {"lbl出力設定(12)", 1, "所在地", "学校の所在地", false},
    {"lbl出力設定(13)", 1, "分校名", "分校名", false},
    {"lbl出力設定(14)", 1, "所在地", "分校の所在地", false},
    {"lbl出力設定(31)", 4, "児童氏名", "様式2裏の児童氏名", false},
    {"lbl出力設定(54)", 4, "授業日数", "授業日数", false},
    {"lbl出力設定(55)", 4, "出席停止・", "出席停止・忌引等の日数", false},
    {"lbl出力設定(56)", 4, "忌引等の日数", "出席停止・忌引等の日数", false},
    {"lbl出力設定(57)", 4, "出席しなければ", "出席しなければならない日数", false},
    {"lbl出力設定(58)", 4, "ならない日数", "出席しなければならない日数", false},
    {"lbl出力設定(59)", 4, "欠席日数", "欠席日数", false},
    {"lbl出力設定(60)", 4, "出席日数", "出席日数", false},
    {"lbl出力設定(30)", 4, "備考", "備考", false},
    {"lbl学級(0)", 1, "学級", "児童の学級", true},
    {"lbl整理番号(0)", 1, "整理番号", "児童の整理番号", true},
    {"lbl学級(1)", 2, "学級", "様式2表の学級", true},
    {"lbl整理番号(1)", 3, "整理番号", "様式2表の整理番号", true},
    {"lbl観点別学習状況(0)", 2, "国語", "観点別学習状況 国語", true},
    {"lbl観点別学習状況(1)", 2, "社会", "観点別学習状況 社会", true},
    {"lbl観点別学習状況(2)", 2, "算数", "観点別学習状況 算数", true},
    {"lbl観点別学習状況(3)", 2, "理科", "観点別学習状況 理科", true},
    {"lbl観点別学習状況(4)", 2, "生活", "観点別学習状況 生活", true},
    {"lbl観点別学習状況(5)", 2, "音楽", "観点別学習状況 音楽", true},
    {"lbl観点別学習状況(6)", 2, "図画工作", "観点別学習状況 図画工作", true},
    {"lbl観点別学習状況(7)", 2, "家庭", "観点別学習状況 家庭", true},
    {"lbl観点別学習状況(8)", 2, "体育", "観点別学習状況 体育", true},
    {"lbl2評定", 2, "Ⅱ 評定", "評定", true},
    {"lbl行動記録", 3, "行動の記録", "行動記録", true},
    {"lbl特別活動", 3, "特別活動の記録", "特別活動", true},
    {"lbl総合学習記録(0)", 3, "学習活動", "学習活動 4学年", false},
    {"lbl総合学習記録(1)", 3, "観点", "観点 4学年", false},
    {"lbl総合学習記録(2)", 3, "評価", "評価 4学年", false},
    {"lbl総合所見", 4, "総合所見及び指導上参考となる諸事情", "総合所見 4学年", false},
};

// A click, Enter, Space and a screen reader's press on each switch open the
// dialog for its item with the spacing flag of its kind.
TEST_F(OutputSwitchTest, EverySwitchOpensItsItemWithItsSpacingFlag) {
    // Opens the window and records dialog requests instead of showing the dialog.
    openWatched();
    QSet<QString> names;
    for (const Switch& s : kSwitches) {
        // Labels each failure with the object name of the switch being tested.
        SCOPED_TRACE(s.name);
        // Collected so the second pass can skip every switch and test only the other labels.
        names.insert(s.name);
        // The tab is shown first, because isVisible and the mouse click both need the label on
        // screen.
        tab(s.tab);
        auto* label = w->findChild<QLabel*>(s.name);
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), s.caption);
        // Blue text and a pointing hand mark a switch; the second pass expects neither on any
        // other label.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        // Cleared so that exactly the four activations below are counted for this switch.
        opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        // Checks that the label takes keyboard focus, which a user needs to reach it with the Tab
        // key.
        label->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(label->hasFocus());
        QTest::keyClick(label, Qt::Key_Space);
        QTest::keyClick(label, Qt::Key_Return);
        // A screen reader sees the label only through this interface, so it must report a button
        // role, an action and a name that starts with the dialog's title and ends with the item.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("印刷設定: ") + s.item);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Lets any event posted by the accessible press run before the requests are counted.
        QApplication::processEvents();
        // One request each for the click, Space, Return and the accessible press, all with the
        // same item and flag.
        ASSERT_EQ(opened.size(), 4u);
        for (const 開いた& o : opened) {
            EXPECT_EQ(o.item, s.item);
            EXPECT_EQ(o.spacing, s.spacing);
        }
    }
    // No other caption is a switch, and clicking one opens nothing.
    opened.clear();
    // Goes through all four tabs, because a label is visible only while its own tab is shown.
    for (int t = 1; t <= 4; ++t) {
        tab(t);
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->isVisible() || names.contains(l->objectName())) continue;
            EXPECT_NE(l->cursor().shape(), Qt::PointingHandCursor) << l->text().toStdString();
            EXPECT_NE(l->palette().color(QPalette::WindowText), QColor(0, 0, 255))
                << l->text().toStdString();
            // The check at the end of the loop expects that none of these clicks asked for the
            // dialog.
            QTest::mouseClick(l, Qt::LeftButton);
        }
    }
    EXPECT_TRUE(opened.empty());
    tab(1);
    // The date headings on page 1 stay plain captions; only the separate year, month and day
    // labels in the table are switches.
    for (const char* plain :
         {"生年月日", "入学年月日", "編入年月日", "転入学年月日", "退学等年月日", "卒業年月日",
          "転学するため学校を\n去った年月日", "転学先の学校が受け\n入れた年月日の前日"}) {
        // Exactly one visible label must show each heading, so the heading is neither missing nor
        // shown twice.
        int found = 0;
        for (QLabel* l : w->page1->findChildren<QLabel*>())
            found += l->text() == QString::fromUtf8(plain) && l->isVisible();
        EXPECT_EQ(found, 1) << plain;
    }
}

// The grade appended is the one selected when the caption is clicked, also
// the first, whose study boxes are disabled.
TEST_F(OutputSwitchTest, GradedCaptionsOpenTheSelectedGradesItem) {
    // Graded items end in the grade selected at the moment of the click, not the grade on display
    // when the window opened.
    openWatched();
    tab(3);
    grade(1);
    // Grade 1 disables the study boxes, but its caption must still open the grade 1 item.
    EXPECT_FALSE(w->page3->txt学習活動->isEnabled());
    QTest::mouseClick(w->page3->lbl総合学習記録[0], Qt::LeftButton);
    tab(4);
    grade(6);
    QTest::mouseClick(w->page4->lbl総合所見, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].item, "学習活動 1学年");
    EXPECT_EQ(opened[1].item, "総合所見 6学年");
    // A press dragged off the caption opens nothing.
    QLabel* l = w->page4->lbl総合所見;
    // A press on the caption followed by a release at (-5, -5), outside the label, must not count
    // as a click, so the count stays at 2.
    QTest::mousePress(l, Qt::LeftButton);
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(opened.size(), 2u);
}

// The whole path: the findings caption opens the real dialog, and OK writes
// the shift and gives the findings box the chosen font.
TEST_F(OutputSwitchTest, TheFindingsCaptionOpensTheDialogAndOkChangesTheBox) {
    // The real dialog runs here, because the hook is left as the window set it.
    open();
    tab(4);
    bool ran = false;
    // mouseClick at the end blocks inside the dialog's modal loop, and this zero-delay timer runs
    // within that loop to work the dialog.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* d = dynamic_cast<frm印刷設定*>(modal);
        // Any other modal window is closed so the test cannot hang; ASSERT leaves only this
        // lambda, so ran stays false and the check after the click fails.
        if (!d && modal) modal->close();
        ASSERT_TRUE(d);
        ran = true;
        EXPECT_EQ(d->frm設定対象->title(), "総合所見 4学年");
        d->cboFont->setFocus();
        QTest::keyClick(d->cboFont, Qt::Key_Home);
        // Home followed by this many Down presses relies on the combo box listing font families in
        // the same order as QFontDatabase::families.
        const int mincho = static_cast<int>(QFontDatabase::families().indexOf("IPAMincho"));
        for (int i = 0; i < mincho; ++i) QTest::keyClick(d->cboFont, Qt::Key_Down);
        d->cboFontSize->lineEdit()->selectAll();
        QTest::keyClicks(d->cboFontSize->lineEdit(), "14");
        d->cbo左右->setFocus();
        // Selects the entry below the current one in the horizontal-direction box before the
        // offset is typed.
        QTest::keyClick(d->cbo左右, Qt::Key_Down);
        d->txt左右->selectAll();
        QTest::keyClicks(d->txt左右, "1.5");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(w->page4->lbl総合所見, Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_EQ(w->page4->txt総合所見->font().family(), "IPAMincho");
    EXPECT_EQ(w->page4->txt総合所見->font().pointSize(), 14);
    // The settings file is keyed by item name, and values such as the horizontal shift are stored
    // as text.
    EXPECT_EQ(env->c->PrintSettingsFile.GetString("Shift_X", {}, "総合所見 4学年"), "+85.05");
    EXPECT_EQ(env->c->PrintSettingsFile.GetString("FontSize", {}, "総合所見 4学年"), "14");
    // The window keeps the last item it opened and that item's spacing flag after the dialog
    // closes.
    EXPECT_TRUE(env->c->EditedPrintItem == "総合所見 4学年" && !env->c->ItemSpacingFlag);
    // No message box is recorded along the whole path.
    EXPECT_TRUE(env->対話先.件数.empty());
}

// A size with a fraction reaches the box as chosen, and the next pupil shows
// the box in that same size from the file.
TEST_F(OutputSwitchTest, AFractionalSizeIsKeptByTheBox) {
    open();
    tab(4);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* d = dynamic_cast<frm印刷設定*>(modal);
        if (!d && modal) modal->close();
        ASSERT_TRUE(d);
        ran = true;
        d->cboFontSize->lineEdit()->selectAll();
        QTest::keyClicks(d->cboFontSize->lineEdit(), "9.75");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    // This is the 備考 switch on tab 4, whose box is txt備考.
    QLabel* caption = w->findChild<QLabel*>(QStringLiteral("lbl出力設定(30)"));
    ASSERT_TRUE(caption);
    QTest::mouseClick(caption, Qt::LeftButton);
    ASSERT_TRUE(ran);
    // pointSizeF is checked, not pointSize, to catch a size rounded to a whole number.
    EXPECT_DOUBLE_EQ(w->page4->txt備考->font().pointSizeF(), 9.75);
    // Moving to another pupil reloads the box's font from the settings file, so the same size
    // there shows the fraction was stored too.
    click(lineOf("荒井 結衣"));
    EXPECT_DOUBLE_EQ(w->page4->txt備考->font().pointSizeF(), 9.75);
    EXPECT_TRUE(env->対話先.件数.empty());
}

// Which of the window's boxes takes the font after OK.
TEST_F(OutputSwitchTest, TheFontGoesToTheBoxThatShowsTheItem) {
    open();
    grade(4);
    // Typed as QWidget* so that it can fill the box field of the Case rows.
    QWidget* const none = nullptr;
    // item and common are the arguments passed to フォント反映; box is the only widget expected to
    // change, or null where no box may change.
    struct Case {
        const char* item;
        bool common;
        QWidget* box;
    };
    const Case cases[] = {
        {"入学前の経歴", false, w->page1->txt入学前の経歴},
        {"編入学 備考", false, w->page1->txt編入学_備考},
        {"退学等 備考", false, w->page1->txt退学等_備考},
        {"備考", false, w->page4->txt備考},
        {"総合所見 4学年", false, w->page4->txt総合所見},
        {"評価 4学年", false, w->page3->txt評価},
        {"学習活動 4学年", false, w->page3->txt学習活動},
        {"学習活動 4学年", true, w->page3->txt学習活動},
        {"観点 4学年", true, w->page3->txt観点},
        {"観点 5学年", true, none},  // the window shows another grade
        {"学習活動 1学年", false, none},
        {"児童の氏名", false, none},
        {"授業日数", false, none},
    };
    // Every box that shows a print item; each case checks all of them, so a font sent to the wrong
    // box is caught.
    const QList<QWidget*> boxes{w->page1->txt入学前の経歴, w->page1->txt編入学_備考,
                                w->page1->txt退学等_備考,  w->page4->txt備考,
                                w->page4->txt総合所見,     w->page3->txt評価,
                                w->page3->txt学習活動,     w->page3->txt観点};
    QFont font("IPAMincho");
    font.setPointSize(23);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.item) + (k.common ? " common" : ""));
        // All boxes are reset to 9 pt IPAGothic before each case, so only the box that case
        // targets can show 23 pt IPAMincho.
        for (QWidget* b : boxes) b->setFont(QFont("IPAGothic", 9));
        印刷設定コマンド::フォント反映(*w, k.item, k.common, font);
        for (QWidget* b : boxes) {
            EXPECT_EQ(b->font().pointSize(), b == k.box ? 23 : 9) << b->objectName().toStdString();
            EXPECT_EQ(b->font().family(), b == k.box ? "IPAMincho" : "IPAGothic");
        }
    }
    // A font without a name leaves the box's name as it was.
    印刷設定コマンド::フォント反映(*w, "備考", false, QFont(QString()));
    EXPECT_EQ(w->page4->txt備考->font().family(), "IPAGothic");
}

}  // namespace
