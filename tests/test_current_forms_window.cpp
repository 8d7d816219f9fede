// The tabs of a pupil of the current forms, and the marks of boxes whose
// text is more than their printed box holds.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <set>

#include "MainWindowFixture.h"
#include "令和様式.h"
#include "収まり表示.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"
#include "UiKit.h"

namespace {

const QString kReiwa = QStringLiteral("20250401090000令和 花子");
const QString kHeisei = QStringLiteral("20080403160210小松 大和");

struct CurrentForms : EditTest {
    void openMixed() {
        env = std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("1"));
        writeBytes(env->データパス(), readBytes(testData(QStringLiteral("mixed-class.csv"))));
        w = new frmメイン(*env->c, env->対話先);
        w->印刷ダイアログ = [] {};
        w->show();
        QApplication::processEvents();
    }
    QWidget* box(int t, const 項目情報& f) const {
        switch (t) {
            case 1: return w->page1->欄(f);
            case 2: return w->page2->欄(f);
            case 3: return w->page3->欄(f);
            default: return w->page4->欄(f);
        }
    }
    // Types a value as the teacher does: a list's entry chosen, a box's text
    // replaced and the focus taken out of it.
    static void type(QWidget* control, const QString& value) {
        control->setFocus(Qt::TabFocusReason);
        if (auto* c = qobject_cast<QComboBox*>(control)) c->setCurrentText(value);
        if (auto* l = qobject_cast<QLineEdit*>(control)) l->setText(value);
        if (auto* t = qobject_cast<QTextEdit*>(control)) t->setPlainText(value);
        QApplication::processEvents();
    }
};

// What a field of the current forms gets typed: each its own value.
QString valueFor(const 項目情報& f) {
    const QStringView n = f.名前;
    const int g = std::max(0, f.学年), i = std::max(0, f.添字);
    if (n == u"観点別学習状況") return QString(QChar(u"ABC"[(i + g) % 3]));
    if (n == u"評定") return QString(QChar(u"321"[(i + g) % 3]));
    if (n == u"外国語評定") return QString(QChar(u"321"[g % 3]));
    if (n == u"年度") return QString::number(2019 + g);
    if (n == u"道徳" && g == 2)  // past its box's width: the screen's breaks are stored
        return QString(60, u'道');
    return QStringLiteral("%1の%2学年").arg(n.toString()).arg(g + 1);
}

bool isCurrentField(const 項目情報& f) {
    return f.名前 != u"名簿ID";
}

TEST_F(CurrentForms, EveryFieldOfTheCurrentFormsIsTypedAndStored) {
    openMixed();
    const int reiwa = lineOf(QStringLiteral("令和 花子"));
    ASSERT_GE(reiwa, 0);
    click(reiwa);
    PupilRecord expected = stored(kReiwa);
    ASSERT_EQ(expected.版, 記録版::令和);
    std::set<QString> typed;
    auto walk = [&](int t, int g) {
        auto f = [&](const 項目情報& info, QString& v) {
            if (!isCurrentField(info)) return;
            if (t != 1 && info.学年 != g) return;
            QWidget* control = box(t, info);
            if (!control) return;
            // A subject or item the grade does not have keeps what is stored.
            if (!control->isEnabled()) return;
            v = valueFor(info);
            type(control, v);
            typed.insert(info.表示名());
        };
        令和項目巡回(expected, f);
        if (t == 2)
            for (int k = 0; k < 評定数; ++k) f(項目情報{u"評定", g, k}, expected.評定[g][k]);
    };
    tab(1);
    walk(1, -1);
    for (int g = 0; g < 学年数; ++g) {
        grade(g + 1);
        tab(2);
        walk(2, g);
        tab(3);
        walk(3, g);
    }
    click(reiwa == 0 ? 1 : 0);
    ASSERT_TRUE(env->対話先.件数.empty()) << env->対話先.件数.front().本文.toStdString();

    // Every field the layout walks, one by one, against the file.
    const PupilRecord got = stored(kReiwa);
    PupilRecord gotCopy = got;
    std::vector<std::pair<項目情報, QString>> want;
    令和項目巡回(expected, [&](const 項目情報& info, QString& v) { want.emplace_back(info, v); });
    size_t i = 0;
    令和項目巡回(gotCopy, [&](const 項目情報& info, QString& v) {
        const QString w8 = want[i++].second;
        QString plain = v;
        plain.remove(QStringLiteral("\r\n"));
        EXPECT_EQ(plain, w8) << info.表示名().toStdString();
    });
    for (int g = 0; g < 学年数; ++g)
        EXPECT_EQ(got.評定[g], expected.評定[g]) << g;
    // The long one went onto the file in the lines the screen showed.
    EXPECT_TRUE(got.道徳[2].contains(QStringLiteral("\r\n")));
    // The walk reached the boxes of every kind.
    for (const char* name : {"年度 1学年", "校長氏名 6学年", "学級担任者氏名 3学年",
                             "観点別学習状況 1学年 1", "外国語評定 5学年", "道徳 1学年",
                             "外国語活動 3学年"})
        EXPECT_TRUE(typed.count(QString::fromUtf8(name))) << name;
}

TEST_F(CurrentForms, SwitchingBetweenTheEditionsKeepsEachPupilsEdits) {
    openMixed();
    const int reiwa = lineOf(QStringLiteral("令和 花子"));
    const int heisei = lineOf(QStringLiteral("小松 大和"));
    ASSERT_GE(reiwa, 0);
    ASSERT_GE(heisei, 0);
    const QByteArray before = bytes();
    // Looked at on every tab and grade, a 平成 pupil is not written.
    click(heisei);
    for (int t = 1; t <= 4; ++t) {
        tab(t);
        grade(3);
    }
    click(reiwa);
    for (int t = 1; t <= 4; ++t) tab(t);
    click(heisei);
    EXPECT_EQ(bytes(), before);

    // Now edits on each, going both ways on tab B.
    tab(3);
    grade(3);
    EXPECT_FALSE(w->page3->pic令和->isVisibleTo(w->page3));
    type(w->page3->txt学習活動, QStringLiteral("平成の学習"));
    click(reiwa);
    EXPECT_TRUE(w->page3->pic令和->isVisibleTo(w->page3));
    type(w->page3->txt道徳, QStringLiteral("令和の道徳"));
    type(w->page3->txt学習活動, QStringLiteral("令和の学習"));
    click(heisei);
    EXPECT_EQ(w->page3->txt学習活動->toPlainText(), QStringLiteral("平成の学習"));
    tab(2);
    EXPECT_TRUE(w->page2->pic平成->isVisibleTo(w->page2));
    type(w->page2->cbo観点別[0], QStringLiteral("A"));
    click(reiwa);
    EXPECT_TRUE(w->page2->pic令和->isVisibleTo(w->page2));
    type(w->page2->cbo観点別学習状況[0], QStringLiteral("B"));
    click(heisei);
    ASSERT_TRUE(env->対話先.件数.empty()) << env->対話先.件数.front().本文.toStdString();

    const PupilRecord h = stored(kHeisei), r = stored(kReiwa);
    EXPECT_EQ(h.版, 記録版::平成);
    EXPECT_EQ(h.学習活動[2], QStringLiteral("平成の学習"));
    EXPECT_EQ(h.観点別[2][0], QStringLiteral("A"));
    EXPECT_EQ(r.版, 記録版::令和);
    EXPECT_EQ(r.道徳[2], QStringLiteral("令和の道徳"));
    EXPECT_EQ(r.学習活動[2], QStringLiteral("令和の学習"));
    EXPECT_EQ(r.観点別学習状況[2][0], QStringLiteral("B"));
    EXPECT_EQ(r.観点別[2][0], QString());
}

// A date of the current forms: its era box and its year, month and day boxes.
struct DateBoxes {
    QComboBox* era;
    std::array<QLineEdit*, 3> parts;  // day null for a year and month
};
DateBoxes dateOf(学籍ページ* page, const std::array<QLineEdit*, 3>& boxes) {
    return {page->cbo年号(boxes[0]), boxes};
}

struct CurrentFormsDates : CurrentForms {
    int reiwa = -1;
    void openOnTheRegister() {
        openMixed();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        reiwa = lineOf(QStringLiteral("令和 花子"));
        ASSERT_GE(reiwa, 0);
        click(reiwa);
        tab(1);
    }
    // Typed part by part as the teacher goes through the date's boxes; the
    // focus stays in the last box.
    static void typeDate(const DateBoxes& d, const QString& era, const QStringList& parts) {
        d.era->setFocus(Qt::TabFocusReason);
        d.era->setCurrentText(era);
        for (int i = 0; i < 3 && d.parts[i]; ++i) {
            d.parts[i]->setFocus(Qt::TabFocusReason);
            d.parts[i]->setText(parts.value(i));
        }
        QApplication::processEvents();
    }
    void leave() {
        w->page1->txt進学先->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::pair<QString, QString> shown(const DateBoxes& d) const {
        return {d.era->currentText(), d.parts[0]->text()};
    }
};

// Dates typed in either era, 元年 and Western years, against the boundary
// of 2019-04-30 and 2019-05-01: a date that exists is kept with its Western
// year and shown in its era once left; one that does not is refused as the
// teacher leaves it, with the reason, and the teacher stays in the box.
TEST_F(CurrentFormsDates, EachDateIsTypedInItsEraAndKeptAsAWesternDate) {
    openOnTheRegister();
    学籍ページ* p = w->page1;
    // As stored: 2019-06-10 and 2025-04-07, the start of the history 2022-04.
    EXPECT_EQ(shown(dateOf(p, p->txt児童_生年月日)),
              std::make_pair(QStringLiteral("令和"), QStringLiteral("元")));
    EXPECT_EQ(shown(dateOf(p, p->txt入学YMD)),
              std::make_pair(QStringLiteral("令和"), QStringLiteral("7")));
    EXPECT_FALSE(p->lbl児童_生年月日_年号->isVisibleTo(p));
    // Tab goes through each date as it reads: era, year, month.
    std::vector<QWidget*> chain;
    for (QWidget* x = p->txt学級[0]->nextInFocusChain(); x != p->txt学級[0] && chain.size() < 2000;
         x = x->nextInFocusChain())
        if ((x->focusPolicy() & Qt::TabFocus) && x->window() == p->window()) chain.push_back(x);
    auto at = [&](QWidget* x) { return std::find(chain.begin(), chain.end(), x) - chain.begin(); };
    for (const auto& boxes : {p->txt児童_生年月日, p->txt入学YMD, p->txt転入YMD, p->txt卒業YMD}) {
        EXPECT_EQ(at(p->cbo年号(boxes[0])) + 1, at(boxes[0]))
            << boxes[0]->objectName().toStdString();
        EXPECT_LT(at(boxes[0]), at(boxes[1])) << boxes[0]->objectName().toStdString();
    }
    const DateBoxes graduation = dateOf(p, p->txt卒業YMD);
    const DateBoxes history{p->cbo年号(p->txt入学前の経歴_YY_S),
                            {p->txt入学前の経歴_YY_S, p->txt入学前の経歴_MM_S, nullptr}};

    struct Case {
        const char* what;
        bool ymd;  // the graduation date, else the start of the history (a year and month)
        QString era;
        QStringList typed;
        std::array<QString, 3> kept;  // year, month, day as the file keeps them
        QString shownEra, shownYear;
        QString refused = {};  // part of the message; the date is not kept
        // clang-format off
    } cases[] = {
        {"the first day of 令和, 元年", true, "令和", {"元", "5", "1"}, {"2019", "5", "1"}, "令和", "元"},
        {"the last day of 平成", true, "平成", {"31", "4", "30"}, {"2019", "4", "30"}, "平成", "31"},
        {"1 for 元年", true, "令和", {"1", "5", "2"}, {"2019", "5", "2"}, "令和", "元"},
        {"a Western year sets the era", true, "平成", {"2032", "3", "19"}, {"2032", "3", "19"}, "令和", "14"},
        {"a Western year on the boundary", true, "令和", {"2019", "4", "30"}, {"2019", "4", "30"}, "平成", "31"},
        {"in part", true, "令和", {"8", "", ""}, {"2026", "", ""}, "令和", "8"},
        {"emptied", true, "令和", {"", "", ""}, {"", "", ""}, "令和", ""},
        {"a year and month in 平成", false, "平成", {"30", "4"}, {"2018", "4", ""}, "平成", "30"},
        {"a year and month on the boundary", false, "令和", {"元", "5"}, {"2019", "5", ""}, "令和", "元"},
        {"before 令和 began", true, "令和", {"1", "4", "30"}, {}, {}, {}, "令和1年4月30日はありません"},
        {"after 平成 ended", true, "平成", {"31", "5", "1"}, {}, {}, {}, "平成31年5月1日はありません"},
        {"no 平成32年", true, "平成", {"32", "3", "19"}, {}, {}, {}, "平成32年はありません"},
        {"no 30 February", true, "令和", {"3", "2", "30"}, {}, {}, {}, "2月30日はありません"},
        {"a month before 令和 began", false, "令和", {"元", "4"}, {}, {}, {}, "令和元年4月はありません"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DateBoxes& d = c.ymd ? graduation : history;
        env->対話先.件数.clear();
        const PupilRecord before = stored(kReiwa);
        typeDate(d, c.era, c.typed);
        leave();
        QLineEdit* last = d.parts[c.ymd ? 2 : 1];
        if (!c.refused.isEmpty()) {
            ASSERT_EQ(env->対話先.件数.size(), 1u);
            EXPECT_TRUE(env->対話先.件数[0].本文.contains(c.refused))
                << env->対話先.件数[0].本文.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), last);
            // Clicked away all the same, the date is not written and the teacher is told.
            env->対話先.件数.clear();
            click(reiwa == 0 ? 1 : 0);
            ASSERT_EQ(env->対話先.件数.size(), 1u);
            EXPECT_TRUE(env->対話先.件数[0].本文.contains(c.refused));
            const PupilRecord after = stored(kReiwa);
            EXPECT_EQ(after.卒業YMD, before.卒業YMD);
            EXPECT_EQ(after.入学前の経歴_YY_S, before.入学前の経歴_YY_S);
            EXPECT_EQ(after.入学前の経歴_MM_S, before.入学前の経歴_MM_S);
            click(lineOf(QStringLiteral("令和 花子")));
            continue;
        }
        EXPECT_TRUE(env->対話先.件数.empty()) << env->対話先.件数.front().本文.toStdString();
        EXPECT_NE(QApplication::focusWidget(), last);
        EXPECT_EQ(shown(d), std::make_pair(c.shownEra, c.shownYear));
        click(reiwa == 0 ? 1 : 0);
        EXPECT_TRUE(env->対話先.件数.empty()) << env->対話先.件数.front().本文.toStdString();
        const PupilRecord after = stored(kReiwa);
        if (c.ymd)
            EXPECT_EQ(after.卒業YMD, c.kept);
        else
            EXPECT_EQ(
                (std::array<QString, 3>{after.入学前の経歴_YY_S, after.入学前の経歴_MM_S, {}}),
                c.kept);
        click(lineOf(QStringLiteral("令和 花子")));
        EXPECT_EQ(shown(d), std::make_pair(c.shownEra, c.shownYear));
    }
    // A school year is named by its 1 May: 平成31年度 is 2019, 平成32年度 none.
    const DateBoxes schoolYear{p->cbo年号(p->txt年度[2]), {p->txt年度[2], nullptr, nullptr}};
    env->対話先.件数.clear();
    typeDate(schoolYear, QStringLiteral("平成"), {QStringLiteral("31")});
    leave();
    EXPECT_TRUE(env->対話先.件数.empty());
    click(reiwa == 0 ? 1 : 0);
    EXPECT_EQ(stored(kReiwa).年度[2], QStringLiteral("2019"));
    click(lineOf(QStringLiteral("令和 花子")));
    typeDate(schoolYear, QStringLiteral("平成"), {QStringLiteral("32")});
    leave();
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.contains(QStringLiteral("平成32年度はありません")));
    EXPECT_EQ(QApplication::focusWidget(), p->txt年度[2]);
    // A 平成 pupil keeps its 平成 captions and its years within 平成.
    click(lineOf(QStringLiteral("小松 大和")));
    EXPECT_TRUE(p->lbl児童_生年月日_年号->isVisibleTo(p));
    EXPECT_EQ(p->lbl児童_生年月日_年号->text(), QStringLiteral("平成"));
    EXPECT_FALSE(graduation.era->isVisibleTo(p));
    EXPECT_EQ(p->txt入学YMD[0]->text(), QStringLiteral("20"));
}

// The Tab key goes through a date past the 年, 月 and 日 captions without
// leaving it: a date half changed on the way (平成31年6月10日 before its
// month is typed) is checked only once the date is left.
TEST_F(CurrentFormsDates, TabbingThroughADateIsNotLeavingIt) {
    openOnTheRegister();
    学籍ページ* p = w->page1;
    const DateBoxes birth = dateOf(p, p->txt児童_生年月日);
    birth.era->setFocus(Qt::TabFocusReason);
    birth.era->setCurrentText(QStringLiteral("平成"));
    birth.parts[0]->setFocus(Qt::TabFocusReason);
    birth.parts[0]->setText(QStringLiteral("31"));
    // To the month box by Tab, through whatever stops the key makes on the way.
    for (int i = 0; i < 4 && QApplication::focusWidget() != birth.parts[1]; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(env->対話先.件数.empty()) << env->対話先.件数.front().本文.toStdString();
    }
    ASSERT_EQ(QApplication::focusWidget(), birth.parts[1]);
    birth.parts[1]->setText(QStringLiteral("5"));
    birth.parts[2]->setFocus(Qt::TabFocusReason);
    birth.parts[2]->setText(QStringLiteral("1"));
    // Out of the date by Tab from its last caption: now it is checked.
    for (int i = 0; i < 4 && env->対話先.件数.empty(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.contains(QStringLiteral("はありません")))
        << env->対話先.件数[0].本文.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), birth.parts[2]);
}

// A date that cannot exist, still in its box when the teacher clicks another
// pupil, switches tabs or closes the window: the date stored stays, the
// other edits are written, a message names the date, and the close goes on.
TEST_F(CurrentFormsDates, ADateThatCannotExistIsNotWrittenWhenThePupilIsLeft) {
    for (const char* way : {"another pupil", "another tab", "close"}) {
        SCOPED_TRACE(way);
        openOnTheRegister();
        const QString guardian = QStringLiteral("令和 次郎");
        type(w->page1->txt保護者_氏名, guardian);
        typeDate(dateOf(w->page1, w->page1->txt入学YMD), QStringLiteral("令和"),
                 {QStringLiteral("元"), QStringLiteral("4"), QStringLiteral("1")});
        const std::string w8 = way;
        if (w8 == "another pupil") {
            click(reiwa == 0 ? 1 : 0);
        } else if (w8 == "another tab") {
            tab(2);
            tab(1);
            EXPECT_EQ(w->page1->txt入学YMD[0]->text(), QStringLiteral("7"));
            click(reiwa == 0 ? 1 : 0);
        } else {
            closeWindow();
            EXPECT_EQ(w, nullptr);
        }
        ASSERT_EQ(env->対話先.件数.size(), 1u);
        const QString said = env->対話先.件数[0].本文;
        EXPECT_TRUE(said.contains(QStringLiteral("「入学年月日」"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("令和7年4月7日"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("令和元年4月1日はありません")))
            << said.toStdString();
        const PupilRecord r = stored(kReiwa);
        EXPECT_EQ(r.入学YMD, (年月日{"2025", "4", "7"}));
        EXPECT_EQ(r.保護者_氏名, guardian);
        if (w) {
            closeWindow();
            EXPECT_EQ(env->対話先.件数.size(), 1u);
        }
    }
}

// Maximised on a 1280 × 800 screen, no tab of a pupil of the current forms
// scrolls sideways, even beside the list at its widest (a class with long
// names).
TEST_F(CurrentForms, NoTabOfTheCurrentFormsScrollsSideways) {
    openMixed();
    w->resize(1280, 800);
    click(lineOf(QStringLiteral("令和 花子")));
    w->lst児童->setFixedWidth(450);
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    for (int g : {1, 3, 5}) {
        for (int t = 1; t <= 4; ++t) {
            tab(t);
            grade(g);
            QApplication::processEvents();
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
                << "tab " << t << " grade " << g << ": "
                << w->pic児童Data[t - 1]->minimumSizeHint().width() << " wide in "
                << scroll->viewport()->width();
        }
    }
}

// A pupil with a box too full is marked in the list once shown or written,
// and the mark goes with the text; the line itself stays as it was.
TEST_F(CurrentForms, AnOverfullPupilIsMarkedInTheList) {
    openMixed();
    auto marked = [&](const char* name) {
        return w->lst児童->item(lineOf(QString::fromUtf8(name)))->data(Qt::UserRole + 1).toBool();
    };
    const int reiwa = lineOf(QStringLiteral("令和 花子"));
    click(reiwa);
    const QString lineBefore = w->lst児童->item(reiwa)->text();
    EXPECT_FALSE(marked("令和 花子"));
    tab(3);
    grade(3);
    QStringList many;
    for (int i = 0; i < 12; ++i) many << QStringLiteral("道徳の記録");
    type(w->page3->txt道徳, many.join(u'\n'));
    EXPECT_TRUE(収まり::超過中(w->page3->txt道徳));
    EXPECT_FALSE(収まり::印の文字(w->page3->txt道徳).isEmpty());
    click(lineOf(QStringLiteral("小松 大和")));
    EXPECT_TRUE(marked("令和 花子"));
    EXPECT_FALSE(marked("小松 大和"));
    EXPECT_EQ(w->lst児童->item(lineOf(QStringLiteral("令和 花子")))->text(), lineBefore);
    click(lineOf(QStringLiteral("令和 花子")));
    type(w->page3->txt道徳, QStringLiteral("短い記録"));
    EXPECT_FALSE(収まり::超過中(w->page3->txt道徳));
    click(lineOf(QStringLiteral("小松 大和")));
    EXPECT_FALSE(marked("令和 花子"));
}

// A mark belongs to the line it was worked out for: once another program (a
// restore, a command over the class) rewrites the pupil's line, the list
// shows no mark for it until the pupil is shown again.
TEST_F(CurrentForms, AMarkGoesWithTheLineItWasWorkedOutFor) {
    openMixed();
    auto marked = [&](const QString& name) {
        return w->lst児童->item(lineOf(name))->data(Qt::UserRole + 1).toBool();
    };
    const QString hanako = QStringLiteral("令和 花子");
    click(lineOf(hanako));
    tab(3);
    grade(3);
    QStringList many;
    for (int i = 0; i < 12; ++i) many << QStringLiteral("道徳の記録");
    type(w->page3->txt道徳, many.join(u'\n'));
    click(lineOf(QStringLiteral("小松 大和")));
    ASSERT_TRUE(marked(hanako));
    {
        記録報告 quiet;
        PupilDataFile f(env->データパス(), quiet);
        auto list = *f.児童リスト読込み();
        PupilRecord r;
        int at = -1;
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].児童キー == kReiwa) at = static_cast<int>(i);
        ASSERT_GE(at, 0);
        ASSERT_TRUE(f.児童データ検索(list, at, r));
        r.道徳[2] = QStringLiteral("短い記録");
        ASSERT_TRUE(f.児童データ更新(list, at, r));
    }
    click(lineOf(QStringLiteral("渡部 航")));
    EXPECT_FALSE(marked(hanako));
    // Her line is worked out again once she is shown.
    click(lineOf(hanako));
    EXPECT_FALSE(marked(hanako));
    EXPECT_FALSE(収まり::超過中(w->page3->txt道徳));
}

// A size set from a 令和 caption reaches the box at once, with what the
// teacher had typed and the mark the new size gives.
TEST_F(CurrentForms, ACaptionsSizeReachesItsBoxWithTheEditsKept) {
    openMixed();
    click(lineOf(QStringLiteral("令和 花子")));
    tab(3);
    grade(3);
    QStringList lines;
    for (int i = 0; i < 3; ++i) lines << QStringLiteral("道徳の記録");
    type(w->page3->txt道徳, lines.join(u'\n'));
    EXPECT_FALSE(収まり::超過中(w->page3->txt道徳));
    env->c->PrintSettingsFile.SetString(QStringLiteral("FontSize"), QStringLiteral("20"),
                                        QStringLiteral("令和 特別の教科 道徳 3学年"));
    w->印刷設定後();
    EXPECT_EQ(w->page3->txt道徳->font().pointSizeF(), 20);
    EXPECT_EQ(w->page3->txt道徳->toPlainText(), lines.join(u'\n'));
    EXPECT_TRUE(収まり::超過中(w->page3->txt道徳));
}

// With a pupil of the current forms shown, every blue caption of the four
// tabs opens the print item the paper uses for it.
TEST_F(CurrentForms, EveryCaptionOpensTheItemOfThePupilsForms) {
    openMixed();
    QString opened;
    w->印刷設定ダイアログ = [&] { opened = env->c->EditedPrintItem; };
    click(lineOf(QStringLiteral("令和 花子")));
    grade(4);
    const struct {
        const char* caption;
        int tab;
        const char* item;
    } known[] = {
        {"lbl出力設定(4)", 1, "令和 児童 氏名"},
        {"lbl出力設定(15)", 1, "令和 児童 生年月日"},
        {"lbl出力設定(26)", 1, "令和 入学・編入学 事由等"},
        {"lbl出力設定(45)", 1, "令和 転学 受入れ日の前日"},
        {"lbl出力設定(12)", 1, "令和 所在地"},
        {"lbl出力設定(54)", 4, "令和 授業日数"},
        {"lbl出力設定(30)", 4, "令和 出欠の記録 備考 4学年"},
        {"lbl総合所見", 4, "令和 総合所見 4学年"},
        {"lbl行動記録", 3, "令和 行動の記録"},
    };
    for (const auto& k : known) {
        SCOPED_TRACE(k.caption);
        tab(k.tab);
        auto* label = w->findChild<QLabel*>(QString::fromUtf8(k.caption));
        ASSERT_TRUE(label);
        opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(opened, QString::fromUtf8(k.item));
        // A screen reader hears the item it opens.
        EXPECT_EQ(label->accessibleName(), QStringLiteral("印刷設定: ") + QString::fromUtf8(k.item));
    }
    // And none is left on an item of the 平成 forms.
    QStringList left;
    for (int t = 1; t <= 4; ++t) {
        tab(t);
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (!label->isVisible() || uikit::印刷項目(label).isEmpty()) continue;
            opened.clear();
            QTest::mouseClick(label, Qt::LeftButton);
            if (!opened.startsWith(QStringLiteral("令和 "))) left << label->objectName() + u'=' + opened;
        }
    }
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

// A box shared by both editions is judged by the item of the pupil shown:
// two long lines fit the 平成 remarks, whichever pupil came before, and
// not the narrower remarks of the current forms.
TEST_F(CurrentForms, ASharedBoxIsJudgedByThePupilsOwnForms) {
    openMixed();
    click(lineOf(QStringLiteral("令和 花子")));
    tab(4);
    grade(5);
    click(lineOf(QStringLiteral("渡部 航")));
    const QString twoLines = QString(23, u'忌') + u'\n' + QString(23, u'引');
    type(w->page4->txt備考, twoLines);
    EXPECT_FALSE(収まり::超過中(w->page4->txt備考));
    click(lineOf(QStringLiteral("令和 花子")));
    type(w->page4->txt備考, twoLines);
    EXPECT_TRUE(収まり::超過中(w->page4->txt備考));
}

// The 学籍 boxes of a pupil of the current forms tell a text too long for
// their printed box, one-line boxes and multi-line ones alike; a 平成 pupil's
// address has no box to outgrow.
TEST_F(CurrentForms, The学籍BoxesTellWhatTheirPrintedBoxesCannotHold) {
    openMixed();
    const QString address = QString(60, u'町');
    click(lineOf(QStringLiteral("令和 花子")));
    tab(1);
    type(w->page1->txt児童_現住所, address);
    EXPECT_EQ(収まり::印の文字(w->page1->txt児童_現住所), QStringLiteral("幅超過"));
    type(w->page1->txt入学前の経歴, QStringLiteral("保育園\n幼稚園\n児童館\n学童"));
    EXPECT_TRUE(収まり::超過中(w->page1->txt入学前の経歴));
    click(lineOf(QStringLiteral("渡部 航")));
    type(w->page1->txt児童_現住所, address);
    EXPECT_FALSE(収まり::超過中(w->page1->txt児童_現住所));
    type(w->page1->txt入学前の経歴, QStringLiteral("保育園\n幼稚園"));
    EXPECT_FALSE(収まり::超過中(w->page1->txt入学前の経歴));
}

// A text against the box of its print item: exactly full, a line over, a
// character over.
TEST(FitMarks, TellTheTextsThatDoNotFitTheirPrintedBox) {
    const QString multi = QStringLiteral("令和 特別の教科 道徳 1学年");
    const auto dims = 令和様式::画面用寸法(multi);
    ASSERT_TRUE(dims);
    const auto lines = [&](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << QStringLiteral("道徳");
        return l.join(QStringLiteral("\r\n"));
    };
    const auto empty = 収まり::判定(multi, QString(), dims->フォント, dims->サイズ);
    ASSERT_TRUE(empty);
    const int most = empty->上限;
    ASSERT_GT(most, 1);

    const QString single = QStringLiteral("令和 校長氏名");
    const auto one = 令和様式::画面用寸法(single);
    ASSERT_TRUE(one);
    // The most characters of one kind the single-line box takes.
    int fit = 0;
    while (!収まり::判定(single, QString(fit + 1, u'校'), one->フォント, one->サイズ)->超過) ++fit;
    ASSERT_GT(fit, 3);

    struct Case {
        const char* what;
        QString item, text;
        bool over;
        QString mark;
    } cases[] = {
        {"exactly full", multi, lines(most), false, {}},
        {"one line over", multi, lines(most + 1), true,
         QStringLiteral("%1/%2行").arg(most + 1).arg(most)},
        {"one long line wrapping one over", multi,
         lines(most - 1) + QStringLiteral("\r\n") + QString(200, u'道'), true, {}},
        {"a line exactly as wide as the box", single, QString(fit, u'校'), false, {}},
        {"one character over", single, QString(fit + 1, u'校'), true, QStringLiteral("幅超過")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dimsOf = 令和様式::画面用寸法(c.item);
        const auto got = 収まり::判定(c.item, c.text, dimsOf->フォント, dimsOf->サイズ);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->超過, c.over);
        // A box bound to the item shows the same.
        QTextEdit textBox;
        QLineEdit lineBox;
        QWidget* b = got->複数行 ? static_cast<QWidget*>(&textBox) : &lineBox;
        収まり::対象設定(b, c.item, dimsOf->フォント, dimsOf->サイズ);
        if (got->複数行)
            textBox.setPlainText(QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        else
            lineBox.setText(c.text);
        EXPECT_EQ(収まり::超過中(b), c.over);
        if (!c.mark.isEmpty()) {
            EXPECT_EQ(収まり::印の文字(b), c.mark);
        }
    }
}

}  // namespace
