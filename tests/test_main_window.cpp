#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include "Cp932.h"
#include "PupilDataFile.h"
#include "UiKit.h"
#include "UiTestUtil.h"
#include "frmメイン.h"
#include "frm児童追加.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"

namespace {

struct MainWindowTest : ::testing::Test {
    std::unique_ptr<試験環境> env;
    frmメイン* w = nullptr;

    void open(const QString& data = QStringLiteral("class-35.csv"),
              const QString& defGakunen = "4") {
        env = std::make_unique<試験環境>(data, defGakunen);
        w = new frmメイン(*env->c, env->対話先);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (w) {
            w->close();
            QApplication::processEvents();
        }
        // No window may outlive its test.
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    QByteArray bytes() const { return readBytes(env->データパス()); }
    // The list line of a pupil, by name.
    int lineOf(const QString& name) const {
        for (int i = 0; i < w->lst児童->count(); ++i)
            if (w->lst児童->item(i)->text().contains(u'|' + name + u' ')) return i;
        return -1;
    }
    void click(int row) {
        w->lst児童->setCurrentRow(row);
        QApplication::processEvents();
    }
    void tab(int n) {
        w->tab児童Data->setCurrentIndex(n - 1);
        QApplication::processEvents();
    }
    void grade(int n) {
        w->cbo学年選択->setCurrentIndex(n - 1);
        w->cbo学年選択_Click();
    }
    PupilRecord stored(const QString& key) const {
        記録報告 quiet;
        PupilDataFile f(env->データパス(), quiet);
        auto list = *f.児童リスト読込み();
        PupilRecord r;
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].児童キー == key) f.児童データ検索(list, static_cast<int>(i), r);
        return r;
    }
};

}  // namespace

TEST_F(MainWindowTest, StartsOnTabOneWithTheDefaultGradeAndLineZeroLoaded) {
    open();
    // The file the typing goes to, by its name and its whole path.
    EXPECT_EQ(w->windowTitle(), "児童データ.csv — Mizorea");
    EXPECT_EQ(w->lblデータファイル->text(), "データファイル: " + env->データパス());
    EXPECT_TRUE(w->lblデータファイル->isVisible());
    EXPECT_EQ(w->cboソート学年選択->currentText(), "4");
    EXPECT_EQ(w->cbo学年選択->currentText(), "4");
    EXPECT_EQ(w->現在タブ(), 1);
    EXPECT_EQ(w->lst児童->count(), 35);
    EXPECT_EQ(w->選択行(), 0);
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "小野寺環");  // no number in grade 4: first
    // The name and reading columns as wide as the class needs, and one
    // blank, up to the window's widths (20 and 18: a reading of 30 is cut).
    EXPECT_EQ(w->lst児童->item(1)->text().section(u'|', 0, 0), "1  ");
    EXPECT_EQ(w->lst児童->item(1)->text().section(u'|', 1, 1).trimmed(), "青木 悠真");
    EXPECT_EQ(w->lst児童->item(1)->text().section(u'|', 2),
              "あおき ゆうま     |男|平成13年4月2日");
    EXPECT_TRUE(w->cmd児童削除->isEnabled());
    EXPECT_FALSE(w->pic学年選択->isVisible());
    for (const char* name :
         {"mnu児童データ読込み", "mnu共通設定", "mnu全体の印字位置", "mnuバージョン情報"})
        EXPECT_TRUE(w->findChild<QAction*>(QString::fromUtf8(name))) << name;
}

TEST_F(MainWindowTest, AnEmptyFileStartsWithNothingToDeleteOrPrint) {
    open(QStringLiteral("edge/empty.csv"));
    EXPECT_EQ(w->lst児童->count(), 0);
    EXPECT_FALSE(w->cmd児童削除->isEnabled());
    EXPECT_FALSE(w->cmd印刷->isEnabled());
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "");
    tab(4);
    w->close();
    QApplication::processEvents();
    w = nullptr;
    EXPECT_EQ(bytes(), "");
    EXPECT_TRUE(env->対話先.件数.empty());
}

TEST_F(MainWindowTest, SelectingWritesThePreviousPupilBackAndLoadsTheClickedOne) {
    open();
    click(lineOf("青木 悠真"));
    EXPECT_EQ(w->page1->txt児童_ふりがな->text(), "あおき ゆうま");
    // The pupil loaded at start had never been saved: only looked at, it
    // keeps its line (no gender, no era) as it is.
    EXPECT_EQ(crlfLines(bytes()).back(),
              crlfLines(readBytes(fixture(QStringLiteral("class-35.csv")))).back());
    w->page1->txt保護者_氏名->setText(QStringLiteral("青木 一郎"));
    // Give 青木 number 30 in grade 4: the rebuilt list moves him down.
    w->page1->txt整理番号[3]->setText("30");
    const int target = lineOf("石井 蒼");
    click(target);
    EXPECT_EQ(w->page1->txt児童_氏名->text(),
              "石井 蒼");  // the pupil clicked, not whoever is there now
    EXPECT_EQ(w->lst児童->currentItem()->text().mid(4, 4), "石井 蒼");
    EXPECT_EQ(w->LoadedPupilIndex, w->選択行());
    const PupilRecord aoki = stored("20080403162927青木 悠真");
    EXPECT_EQ(aoki.保護者_氏名, "青木 一郎");
    EXPECT_EQ(aoki.整理番号[3], "30");
    // Clicking the loaded line again neither writes nor reloads.
    w->page1->txt保護者_氏名->setText(QStringLiteral("未保存"));
    click(w->選択行());
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "未保存");
}

TEST_F(MainWindowTest, TabsCollectIntoMemoryAndShowEachGrade) {
    open();
    click(lineOf("髙木　悠斗"));
    w->page1->txt児童_氏名->setText(QStringLiteral("髙木 悠斗"));
    tab(2);
    EXPECT_TRUE(w->pic学年選択->isVisible());
    EXPECT_TRUE(w->pic指導記録ヘッダ->isVisible());
    EXPECT_EQ(w->lbl児童氏名表示0->text(), "髙木 悠斗");  // collected on leaving tab 1
    EXPECT_EQ(w->lbl学級表示->text(), "1");
    w->page2->cbo観点別[0]->setCurrentText("A");
    grade(1);  // grade 1: 社会 has no viewpoints, and no marks at all
    EXPECT_FALSE(w->page2->cbo観点別[5]->isEnabled());
    EXPECT_FALSE(w->page2->cbo評定[0]->isEnabled());
    EXPECT_FALSE(w->page2->lbl学年0->isVisible());
    grade(4);
    EXPECT_EQ(w->page2->cbo観点別[0]->currentText(), "A");  // kept in memory
    EXPECT_FALSE(w->page2->cbo評定[6]->isEnabled());
    EXPECT_EQ(w->page2->lbl観点別[29]->text(), "生活を創意工夫する能力");  // 家庭's second
    EXPECT_EQ(w->page2->cbo評定[6]->currentText(), "");
    tab(3);
    grade(2);
    EXPECT_FALSE(w->page3->txt学習活動->isEnabled());
    EXPECT_EQ(w->page3->txt学習活動->toPlainText(), "");
    grade(3);
    EXPECT_EQ(w->page3->txt学習活動->toPlainText(),
              "わたしたちのまち ほたる川\n地域の商店街を調べよう");
    tab(4);
    EXPECT_FALSE(w->pic指導記録ヘッダ->isVisible());
    EXPECT_EQ(w->page4->txt出欠の記録[0]->text(), "205");
    EXPECT_EQ(w->page4->lbl出席するべき日数->text(), "200");
    EXPECT_EQ(w->page4->lbl出席日数->text(), "198");
    EXPECT_EQ(w->page4->lbl成績[0]->text(), "A B A B C  2");  // viewpoints, two blanks, the mark
    EXPECT_EQ(w->page4->lbl成績[4]->text(), "  ");  // 生活: no viewpoints in grade 4, no mark
    w->close();
    QApplication::processEvents();
    w = nullptr;
    const PupilRecord r = stored("20080403162046高木悠斗");
    EXPECT_EQ(r.見出し.児童_氏名, "髙木 悠斗");
    EXPECT_EQ(r.観点別[3][0], "A");
}

TEST_F(MainWindowTest, SortChangeWritesBackAndLoadsTheFirstLine) {
    open();
    click(lineOf("前田 楓"));
    w->page1->txt進学先->setText(QStringLiteral("鈴鳴市立第一中学校"));
    w->cboソート学年選択->setCurrentIndex(0);
    w->cboソート学年選択_Click();
    EXPECT_EQ(stored("20080403160727前田 楓").進学先, "鈴鳴市立第一中学校");
    EXPECT_EQ(w->選択行(), 0);
    EXPECT_EQ(w->lst児童->item(1)->text().left(9), "   |坂口 芽依");
}

TEST_F(MainWindowTest, MultiLineBoxesStoreEachScreenLineAsALine) {
    open();
    click(lineOf("青木 悠真"));
    tab(4);
    QTextEdit* box = w->page4->txt総合所見;
    const QByteArray before = bytes();
    click(lineOf("石井 蒼"));  // a pupil only looked at keeps his long lines as stored
    click(lineOf("青木 悠真"));
    EXPECT_EQ(bytes(), before);
    box->selectAll();
    入力(box, QString(60, u'あ') + QStringLiteral("\n二行目"));
    QApplication::processEvents();
    const QString soft = uikit::折返し読取り(box);
    const QStringList lines = soft.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);  // sixty characters do not fit on one line of the box
    EXPECT_EQ(lines.mid(0, lines.size() - 1).join(QString()), QString(60, u'あ'));
    w->close();
    QApplication::processEvents();
    w = nullptr;
    EXPECT_EQ(stored("20080403162927青木 悠真").総合所見[3], soft);
}

TEST_F(MainWindowTest, NumberBoxesTakeOnlyWhatReadsAsANumber) {
    open();
    QLineEdit* box = w->page1->txt整理番号[3];
    box->setFocus();
    box->setText("1");
    box->setCursorPosition(1);
    QTest::keyClicks(box, "2a-.5.x");
    EXPECT_EQ(box->text(), "12.5");  // letters, signs and a second point are refused
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "2.5");
    QApplication::clipboard()->setText("abc");
    box->paste();
    EXPECT_EQ(box->text(), "2.5");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(MainWindowTest, AnUnreadableListIsReportedWithItsLineAndField) {
    env = std::make_unique<試験環境>(QStringLiteral("edge/truncated-line.csv"));
    const QByteArray lines = readBytes(env->データパス());
    writeBytes(env->データパス(), lines + "\"20990101000000x,\"y\",\"z\"\r\n");
    w = new frmメイン(*env->c, env->対話先);
    EXPECT_EQ(w->lst児童->count(), 0);
    ASSERT_FALSE(env->対話先.件数.empty());
    const QString text = env->対話先.件数[0].本文;
    EXPECT_TRUE(text.startsWith("児童データ読込みに失敗しました。\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("4行目 1番目の項目")) << text.toStdString();
}

// Lines that stop early do not hide the class: every line is listed and the
// broken ones are named, once.
TEST_F(MainWindowTest, LinesCutShortAreListedAndNamed) {
    env = std::make_unique<試験環境>(QStringLiteral("edge/truncated-line.csv"));
    writeBytes(env->データパス(), readBytes(env->データパス()) + "\"x\",\"y\"\r\n");
    w = new frmメイン(*env->c, env->対話先);
    EXPECT_EQ(w->lst児童->count(), 4);
    // The line without numbers is the first of the list, shown read-only.
    ASSERT_EQ(env->対話先.件数.size(), 2u);
    const QString text = env->対話先.件数[0].本文;
    EXPECT_EQ(env->対話先.件数[0].種類, "注意");
    EXPECT_TRUE(text.contains("2行目: 「井川 さくら」の行: 251番目の項目の前で行が終わっています"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("4行目: 3番目の項目の前で")) << text.toStdString();
    EXPECT_EQ(env->対話先.件数[1].種類, "警告");
    EXPECT_TRUE(env->対話先.件数[1].本文.contains("4行目 3番目の項目"));
    EXPECT_TRUE(env->対話先.件数[1].本文.contains("保存しません"));
}

// A character the file cannot hold is pointed at; the text stays, the file too.
TEST_F(MainWindowTest, UnencodableTextIsKeptWhereItWasTyped) {
    open();
    click(lineOf("青木 悠真"));
    const QByteArray before = bytes();
    w->page1->txt児童_氏名->setText(QStringLiteral("𠮷田 悠真"));
    const int row = w->選択行();
    click(lineOf("石井 蒼"));
    EXPECT_EQ(w->選択行(), row);
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "𠮷田 悠真");
    EXPECT_TRUE(w->page1->txt児童_氏名->hasFocus());
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.contains("𠮷 (U+20BB7)"));
    EXPECT_EQ(bytes(), before);
    w->close();  // refused too, so that the name can still be mended
    EXPECT_TRUE(w->isVisible());
    w->page1->txt児童_氏名->setText(QStringLiteral("吉田 悠真"));
}

TEST_F(MainWindowTest, AddingAPupilPutsItOnLineZero) {
    open();
    const auto linesBefore = crlfLines(bytes()).size();
    // Cancel: nothing added, the list is rebuilt and line 0 reloaded.
    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 30, 15)); }, w);
        d.show();
        d.cmd児童追加_Click();  // empty name
        EXPECT_EQ(env->対話先.件数.back().本文, "\r[氏名]が入力されていません。");
        EXPECT_EQ(env->対話先.件数.back().題, "記入漏れがあります");
        d.cmd追加中止->click();
    };
    w->cmd児童追加->click();
    EXPECT_EQ(crlfLines(bytes()).size(), linesBefore);
    EXPECT_EQ(w->選択行(), 0);

    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 30, 15)); }, w);
        d.show();
        入力(d.txt児童_氏名, QStringLiteral("山田 花子"));
        QTest::keyClick(d.txt児童_氏名, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.cmd児童追加);  // Enter moves on; it adds nothing yet
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.cmd児童追加, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    w->cmd児童追加->click();
    EXPECT_EQ(crlfLines(bytes()).size(), linesBefore + 1);
    EXPECT_EQ(w->選択行(), 0);
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "山田 花子");
    EXPECT_EQ(env->c->リスト[0].児童キー, "20240405093015山田 花子");
}

TEST_F(MainWindowTest, DeletingAsksFirst) {
    open(QStringLiteral("edge/old-layout.csv"));
    const QByteArray before = bytes();
    env->対話先.答え = {false};
    w->cmd児童削除->click();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(env->対話先.件数.back().本文, "「" + w->page1->txt児童_氏名->text() +
                                                "」の児童データを削除します。\rよろしいですか？");
    EXPECT_EQ(env->対話先.件数.back().題, "児童データ削除確認");
    env->対話先.答え = {true, true, true};
    for (int i = 0; i < 3; ++i) w->cmd児童削除->click();
    EXPECT_EQ(bytes(), "");
    EXPECT_EQ(w->lst児童->count(), 0);
    EXPECT_FALSE(w->cmd児童削除->isEnabled());
    EXPECT_FALSE(w->cmd印刷->isEnabled());
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "");
}

TEST_F(MainWindowTest, PagesFitALaptopScreen) {
    open();
    // 1280 pixels less the pupil list leave about 940 for a page.
    for (QWidget* p : w->pic児童Data)
        EXPECT_LE(p->minimumSizeHint().width(), 940) << p->objectName().toStdString();
}

// One full-width character is exactly two half-width ones, so the columns
// line up; the list is wide enough to show every line whole, the gender and
// the birth date too, without scrolling sideways.
TEST_F(MainWindowTest, TheListLinesUpAndShowsEveryColumn) {
    open();
    const QFontMetricsF m(w->lst児童->font());
    const double half = m.horizontalAdvance(u'a');
    EXPECT_GT(half, 0);
    std::vector<double> bars;
    for (int i = 0; i < w->lst児童->count(); ++i) {
        const QString line = w->lst児童->item(i)->text();
        std::vector<double> at;
        for (qsizetype bar = line.indexOf(u'|'); bar >= 0; bar = line.indexOf(u'|', bar + 1))
            at.push_back(m.horizontalAdvance(line.left(bar)));
        ASSERT_EQ(at.size(), 4u) << line.toStdString();
        if (bars.empty()) bars = at;
        // A reading wider than its column (20) pushes the rest of its line.
        if (cp932::表示幅(line.section(u'|', 2, 2)) <= 20) {
            EXPECT_EQ(at, bars) << line.toStdString();
        }
        EXPECT_DOUBLE_EQ(at[1], cp932::表示幅(line.left(line.indexOf(u'|', 4))) * half);
        EXPECT_LE(m.horizontalAdvance(line), w->lst児童->viewport()->width()) << line.toStdString();
    }
    EXPECT_FALSE(w->lst児童->horizontalScrollBar()->isVisible());
}

// A name or reading too long for its column (フェルナンデス・サトウ　マリナ, 30
// cells each) is cut with "…" rather than widening the list: on a window of
// 1280 pixels no page of the record scrolls sideways, every line shows its
// gender and birth date, the names of the class show whole, and the cut one
// is whole in the line's tooltip and loads as any other.
TEST_F(MainWindowTest, AVeryLongNameIsCutAndNoPageScrollsSideways) {
    open();
    w->resize(1280, 860);
    QApplication::processEvents();
    auto* scroll = w->findChild<QStackedWidget*>()->parentWidget()->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(scroll);
    ASSERT_NE(area, nullptr);
    for (int n = 1; n <= 4; ++n) {
        tab(n);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << "page " << n;
    }
    EXPECT_LE(w->lst児童->width(), 450);
    const QFontMetricsF m(w->lst児童->font());
    int cut = -1;
    for (int i = 0; i < w->lst児童->count(); ++i) {
        const QListWidgetItem* item = w->lst児童->item(i);
        const QString line = item->text();
        EXPECT_LE(m.horizontalAdvance(line), w->lst児童->viewport()->width()) << line.toStdString();
        if (line.contains(u'…')) {
            cut = i;
            continue;
        }
        const PupilListEntry& e = env->c->リスト[i];
        EXPECT_EQ(line.section(u'|', 1, 1).trimmed(), e.児童_氏名.trimmed());
        EXPECT_EQ(line.section(u'|', 2, 2).trimmed(), e.児童_ふりがな.trimmed());
        EXPECT_TRUE(item->toolTip().isEmpty());
    }
    ASSERT_GE(cut, 0);
    const QListWidgetItem* item = w->lst児童->item(cut);
    EXPECT_EQ(item->text(), "25 |フェルナンデス・サ…|ふぇるなんです・…|女|平成13年10月16日");
    EXPECT_EQ(item->toolTip(), "フェルナンデス・サトウ　マリナ（ふぇるなんです・さとう　まりな）");
    tab(1);
    click(cut);
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "フェルナンデス・サトウ　マリナ");
}

// Every control a teacher can use says what it is, and no two say the same.
TEST_F(MainWindowTest, EveryControlHasAnAccessibleNameOfItsOwn) {
    open();
    QStringList names;
    for (QWidget* page : w->pic児童Data) {
        for (QWidget* c : page->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) ||
                               qobject_cast<QComboBox*>(c) || qobject_cast<QPushButton*>(c);
            if (!input || qobject_cast<QComboBox*>(c->parentWidget()))
                continue;  // a combo's own edit
            const QString name = c->accessibleName();
            EXPECT_FALSE(name.isEmpty()) << c->objectName().toStdString();
            names << name;
        }
    }
    names.removeDuplicates();
    QStringList all;
    for (QWidget* page : w->pic児童Data)
        for (QWidget* c : page->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c->parentWidget())) ||
                qobject_cast<QTextEdit*>(c) || qobject_cast<QComboBox*>(c))
                all << c->accessibleName();
    const qsizetype count = all.size();
    all.removeDuplicates();
    EXPECT_EQ(all.size(), count) << "a name is used twice";
    for (const char* expected :
         {"児童 ふりがな", "保護者 ふりがな", "観点別 国語 話す・聞く・能力", "学級 3学年"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!uikit::印刷項目(l).isEmpty()) {
            EXPECT_TRUE(l->accessibleName().startsWith("印刷設定: "));
        }
    }
}

// Tab walks every control of a page, so nothing needs the mouse.
TEST_F(MainWindowTest, TabReachesEveryControlOfEachPage) {
    open();
    for (int t = 1; t <= 4; ++t) {
        tab(t);
        QWidget* page = w->pic児童Data[t - 1];
        QSet<QWidget*> wanted;
        for (QWidget* c : page->findChildren<QWidget*>())
            if (c->focusPolicy() & Qt::TabFocus && c->isVisible() && c->isEnabled() &&
                !qobject_cast<QComboBox*>(c->parentWidget()))
                wanted.insert(c);
        QWidget* start = *wanted.begin();
        QWidget* x = start;
        QSet<QWidget*> seen;
        for (int i = 0; i < 2000 && seen.size() < wanted.size(); ++i) {
            x = x->nextInFocusChain();
            if (wanted.contains(x)) seen.insert(x);
        }
        EXPECT_EQ(seen.size(), wanted.size()) << "tab " << t;
    }
}

TEST_F(MainWindowTest, F10OpensTheMenus) {
    open();
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_F10);
    QApplication::processEvents();
    ASSERT_TRUE(w->menuBar->activeAction());
    EXPECT_EQ(w->menuBar->activeAction()->text(), "データファイル");
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : w,
                    Qt::Key_Escape);
}
