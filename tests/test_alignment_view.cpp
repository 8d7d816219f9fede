// The alignment view, opened from the print settings menu of the main window
// for the pupil on screen, driven with the mouse and the keyboard.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAccessible>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

#include "CIniFile.h"
#include "FormImage.h"
#include "PdfRead.h"
#include "UiTestUtil.h"
#include "frmメイン.h"
#include "frm位置合わせ.h"
#include "frm印刷.h"

namespace {

const QString kAoki = QStringLiteral("青木 悠真");

// A main window on a copy of the class file with 青木 悠真 chosen.
struct AlignmentViewTest : ::testing::Test {
    std::unique_ptr<試験環境> env =
        std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frmメイン* w = nullptr;
    QString opened;  // what a double-click handed to the per-item dialog
    bool openedSpacing = false;

    void SetUp() override {
        w = new frmメイン(*env->c, env->対話先);
        w->印刷設定ダイアログ = [this] {
            opened = env->c->EditedPrintItem;
            openedSpacing = env->c->ItemSpacingFlag;
        };
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (int i = 0; i < w->lst児童->count(); ++i)
            if (w->lst児童->item(i)->text().contains(u'|' + kAoki + u' ')) {
                w->lst児童->setFocus(Qt::MouseFocusReason);
                w->lst児童->setCurrentRow(i);
            }
        QApplication::processEvents();
    }
    void TearDown() override {
        env->対話先.答え = {true};
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }

    // A new window on a new copy of the files, for the next case of a table.
    void fresh() {
        TearDown();
        env = std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("4"));
        SetUp();
    }

    // The tab in front, then 印刷設定 → 用紙に合わせて印字位置を調整; body runs
    // on the view and leaves it open or closed.
    void view(int tab, const std::function<void(frm位置合わせ&)>& body) {
        w->tab児童Data->setCurrentIndex(tab - 1);
        QApplication::processEvents();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<frm位置合わせ*>(QApplication::activeModalWidget());
            if (!d) {
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            ran = true;
            QApplication::setActiveWindow(d);
            body(*d);
            if (d->isVisible()) {
                env->対話先.答え = {true};
                d->cmd閉じる->click();
            }
        });
        w->findChild<QAction*>(QStringLiteral("mnu位置合わせ"))->trigger();
        EXPECT_TRUE(ran) << "no alignment view opened";
    }

    QString stored(const QString& item, const char* key) {
        CIniFile ini;
        ini.setFile(env->c->印刷設定パス);
        return ini.GetString(QString::fromUtf8(key), QString(), item);
    }
    QByteArray settingsBytes() const { return readBytes(env->c->印刷設定パス); }
};

int lineOfList(frmメイン* w, const QString& name) {
    for (int i = 0; i < w->lst児童->count(); ++i)
        if (w->lst児童->item(i)->text().contains(u'|' + name + u' ')) return i;
    return -1;
}

// A point of an item's box in the view's pixels that no smaller box of
// another item covers: where a click picks that item.
QPoint boxCentre(frm位置合わせ& d, const QString& item) {
    for (const auto& box : d.頁().枠一覧) {
        if (box.項目 != item) continue;
        for (double f : {0.5, 0.25, 0.75, 0.1, 0.9}) {
            const QPoint at =
                d.pic用紙->画素({box.範囲.left() + box.範囲.width() * f, box.範囲.center().y()})
                    .toPoint();
            if (d.pic用紙->項目位置(at) == item) return at;
        }
    }
    ADD_FAILURE() << "no box of " << item.toStdString();
    return {};
}

// A press, a few moves with the button held and the release; beforeRelease
// runs with the button still held at the end.
void drag(QWidget* on, QPoint from, QPoint by, const std::function<void()>& beforeRelease = {}) {
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        const QPointF at = from + by * i / 4;
        QMouseEvent move(QEvent::MouseMove, at, on->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(on, &move);
    }
    if (beforeRelease) beforeRelease();
    QTest::mouseRelease(on, Qt::LeftButton, {}, from + by);
}

// The item chosen in the item list with the keyboard, then Tab on to the
// page, where the arrows and Enter act on it.
void chooseItem(frm位置合わせ& d, const QString& item) {
    ASSERT_GE(d.cbo項目->findText(item), 0) << item.toStdString();
    d.cbo項目->setFocus();
    QTest::keyClick(d.cbo項目, Qt::Key_Home);
    for (int i = 0; i < d.cbo項目->count() && d.cbo項目->currentText() != item; ++i)
        QTest::keyClick(d.cbo項目, Qt::Key_Down);
    ASSERT_EQ(d.cbo項目->currentText(), item);
    for (int tabs = 0; !d.pic用紙->hasFocus() && tabs < 20; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(d.pic用紙->hasFocus());
    ASSERT_TRUE(d.pic用紙->accessibleDescription().startsWith(item));
}

void chooseZoom(frm位置合わせ& d, int percent) {
    d.cbo倍率->setCurrentIndex(d.cbo倍率->findText(QStringLiteral("%1%").arg(percent)));
}

// The texts of the recording, with the item each came from.
std::vector<記録面::文字列> printed(アプリ文脈& c, 対話& 対話先, int pattern,
                                    const QString& pupil = kAoki) {
    frm印刷 d(c, 対話先);
    for (int i = 0; i < d.lst児童->count(); ++i)
        if (d.lst児童->item(i)->text().contains(u'|' + pupil + u' '))
            d.lst児童->item(i)->setSelected(true);
    d.cbo印刷オプション->setCurrentIndex(pattern);
    d.cbo印刷学年->setCurrentIndex(6);
    記録面 record;
    EXPECT_TRUE(d.実行(record));
    return record.記録;
}

bool sameTexts(const std::vector<記録面::文字列>& a, const std::vector<記録面::文字列>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].フォント != b[i].フォント ||
            a[i].サイズ != b[i].サイズ || a[i].内容 != b[i].内容 || a[i].項目 != b[i].項目)
            return false;
    return true;
}

TEST_F(AlignmentViewTest, ShowsThePupilsPageAsThePrintRunPlacesIt) {
    // An overall shift too: the view must take it as the run takes it.
    env->c->設定.保存(QStringLiteral("XX_Shift"), QStringLiteral("+56.7"));
    env->c->設定.保存(QStringLiteral("YY_Shift"), QStringLiteral("-28.35"));
    const std::vector<記録面::文字列> runs[3] = {printed(*env->c, env->対話先, 0),
                                                 printed(*env->c, env->対話先, 1),
                                                 printed(*env->c, env->対話先, 2)};
    view(4, [&](frm位置合わせ& d) {
        EXPECT_EQ(d.cbo様式->currentIndex(), 2) << "the 総合所見 tab shows the back of 様式2";
        for (int pattern : {2, 0, 1}) {
            d.cbo様式->setCurrentIndex(pattern);
            EXPECT_FALSE(d.頁().エラー.has_value());
            EXPECT_GT(runs[pattern].size(), 10u);
            EXPECT_TRUE(sameTexts(d.頁().文字列, runs[pattern])) << "pattern " << pattern;
            // One box a text, at the text's corner; then the boxes of the
            // empty texts of several lines, which place nothing.
            ASSERT_GE(d.頁().枠一覧.size(), runs[pattern].size());
            for (size_t i = 0; i < runs[pattern].size(); ++i) {
                EXPECT_EQ(d.頁().枠一覧[i].範囲.topLeft(),
                          QPointF(runs[pattern][i].x, runs[pattern][i].y));
                EXPECT_EQ(d.頁().枠一覧[i].項目, runs[pattern][i].項目);
                EXPECT_EQ(d.頁().枠一覧[i].空, runs[pattern][i].内容.trimmed().isEmpty());
            }
            for (size_t i = runs[pattern].size(); i < d.頁().枠一覧.size(); ++i)
                EXPECT_TRUE(d.頁().枠一覧[i].空);
        }
    });
    // Opening the view changed nothing a run prints.
    for (int pattern = 0; pattern < 3; ++pattern)
        EXPECT_TRUE(sameTexts(printed(*env->c, env->対話先, pattern), runs[pattern]));
}

// A pupil added and never filled in (小野寺環: no reading, no findings) still
// has a box for every item, where the print run puts a filled one, with the
// caption as a sample text in the item's font that never reaches paper; it
// moves as a filled box moves.
TEST_F(AlignmentViewTest, AnItemEmptyForThePupilHasASampleBoxToAlign) {
    const QString ono = QStringLiteral("小野寺環");
    const auto aoki2 = printed(*env->c, env->対話先, 2);
    const auto ono1 = printed(*env->c, env->対話先, 0, ono);
    const auto ono2 = printed(*env->c, env->対話先, 2, ono);
    const auto text = [](const std::vector<記録面::文字列>& run, const QString& item) {
        const auto it = std::find_if(run.begin(), run.end(),
                                     [&](const 記録面::文字列& t) { return t.項目 == item; });
        return it == run.end() ? nullptr : &*it;
    };
    const auto boxes = [](frm位置合わせ& d, const QString& item) {
        std::vector<位置合わせ頁::枠> found;
        for (const auto& b : d.頁().枠一覧)
            if (b.項目 == item) found.push_back(b);
        return found;
    };
    const auto sample = [](frm位置合わせ& d, const QString& item) {
        for (const auto& t : d.頁().見本)
            if (t.項目 == item) return t;
        return 記録面::文字列{};
    };
    const QString reading = QStringLiteral("児童のふりがな");
    struct Case {
        int tab;
        QString item;
        // Where a filled text of the item lies in a print run.
        const 記録面::文字列* filled;
        QSizeF size;  // the box; empty: the sample text's extent
        QString caption;
        std::function<void(frm位置合わせ&)> move;
        const char *x, *y;  // stored after the move and 保存
    };
    const Case cases[] = {
        // As the same drag of 青木 悠真's filled box stores it.
        {4, QStringLiteral("総合所見 4学年"), text(aoki2, QStringLiteral("総合所見 4学年")),
         QSizeF(4755, 3195), QStringLiteral("総合所見及び指導上参考となる諸事情"),
         [](frm位置合わせ& d) {
             chooseZoom(d, 200);
             drag(d.pic用紙, boxCentre(d, QStringLiteral("総合所見 4学年")), {0, -40});
         },
         "0", "-328.86"},
        {1, reading, text(ono1, reading), QSizeF(), QStringLiteral("ふりがな"),
         [&](frm位置合わせ& d) {
             chooseItem(d, reading);
             QTest::keyClick(d.pic用紙, Qt::Key_Right, Qt::ShiftModifier);
         },
         "+56.7", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        fresh();
        ASSERT_GE(lineOfList(w, ono), 0);
        w->lst児童->setCurrentRow(lineOfList(w, ono));
        QApplication::processEvents();
        ASSERT_NE(c.filled, nullptr);
        view(c.tab, [&](frm位置合わせ& d) {
            // Never printed: the page's texts are the print run's.
            EXPECT_TRUE(sameTexts(d.頁().文字列, c.tab == 4 ? ono2 : ono1));
            auto found = boxes(d, c.item);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(found[0].空);
            EXPECT_EQ(found[0].範囲.topLeft(), QPointF(c.filled->x, c.filled->y));
            const 記録面::文字列 s = sample(d, c.item);
            EXPECT_EQ(s.内容, c.caption);
            EXPECT_EQ(QPointF(s.x, s.y), found[0].範囲.topLeft());
            EXPECT_EQ(s.フォント, c.filled->フォント);
            EXPECT_EQ(s.サイズ, c.filled->サイズ);
            EXPECT_EQ(found[0].範囲.size(),
                      c.size.isEmpty()
                          ? QSizeF(PrintSurface::文字幅(s.フォント, s.サイズ, c.caption),
                                   PrintSurface::行の高さ(s.フォント, s.サイズ))
                          : c.size);
            chooseItem(d, c.item);
            EXPECT_TRUE(d.lbl状態->text().contains(QStringLiteral("見本")));
            const QRectF before = found[0].範囲;
            c.move(d);
            found = boxes(d, c.item);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_NE(found[0].範囲.topLeft(), before.topLeft());
            d.cmd保存->click();
        });
        EXPECT_EQ(stored(c.item, "Shift_X"), c.x);
        EXPECT_EQ(stored(c.item, "Shift_Y"), c.y);
        EXPECT_TRUE(env->対話先.件数.empty());
    }
    // A grid empty for the pupil: a sample in every cell the grade prints,
    // where the run puts the cell.
    fresh();
    w->lst児童->setCurrentRow(lineOfList(w, ono));
    QApplication::processEvents();
    const QString activities = QStringLiteral("特別活動");
    std::vector<QPointF> run;
    for (const auto& t : printed(*env->c, env->対話先, 1, ono))
        if (t.項目 == activities) run.push_back({t.x, t.y});
    view(3, [&](frm位置合わせ& d) {
        d.cbo学年->setCurrentIndex(3);
        const auto found = boxes(d, activities);
        std::vector<QPointF> cells;
        for (const auto& t : d.頁().見本)
            if (t.項目 == activities) {
                EXPECT_EQ(t.内容, "特");
                cells.push_back({t.x, t.y});
            }
        ASSERT_EQ(found.size(), size_t{特別活動数});
        ASSERT_EQ(cells.size(), found.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(found[i].空);
            EXPECT_EQ(found[i].範囲.topLeft(), cells[i]);
            EXPECT_NE(std::find(run.begin(), run.end(), cells[i]), run.end());
        }
    });
    // A row of grades shows one cell when one grade is chosen: the cell
    // keeps the sample and box it has among all six.
    const QString klass = QStringLiteral("児童の学級");
    view(1, [&](frm位置合わせ& d) {
        QStringList texts;
        std::vector<QSizeF> sizes;
        for (int grade : {6, 0, 3}) {
            d.cbo学年->setCurrentIndex(grade);
            for (const auto& t : d.頁().見本)
                if (t.項目 == klass) texts << t.内容;
            const auto found = boxes(d, klass);
            ASSERT_EQ(found.size(), grade == 6 ? size_t{学年数} : 1u);
            for (const auto& b : found) sizes.push_back(b.範囲.size());
        }
        EXPECT_EQ(texts, QStringList(学年数 + 2, QStringLiteral("学")));
        for (const QSizeF& size : sizes) EXPECT_EQ(size, sizes.front());
    });
}

TEST_F(AlignmentViewTest, ThePrintDialogOpensTheViewOnItsChosenPupilPatternAndGrade) {
    frm印刷 d(*env->c, env->対話先);
    d.位置合わせ項目設定 = [this](const QString& item) { opened = item; };
    for (int i = 0; i < d.lst児童->count(); ++i)
        if (d.lst児童->item(i)->text().contains(u'|' + kAoki + u' '))
            d.lst児童->item(i)->setSelected(true);
    d.cbo印刷オプション->setCurrentIndex(1);
    d.cbo印刷学年->setCurrentIndex(3);
    記録面 record;
    ASSERT_TRUE(d.実行(record));
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* v = dynamic_cast<frm位置合わせ*>(QApplication::activeModalWidget());
        if (!v) return;
        ran = true;
        EXPECT_EQ(v->cbo様式->currentIndex(), 1);
        EXPECT_EQ(v->cbo学年->currentIndex(), 3);
        EXPECT_TRUE(sameTexts(v->頁().文字列, record.記録));
        QTest::mouseDClick(v->pic用紙, Qt::LeftButton, {},
                           boxCentre(*v, QStringLiteral("様式2表の児童氏名")));
        v->cmd閉じる->click();
    });
    ASSERT_TRUE(d.cmd位置合わせ->isEnabled());
    d.cmd位置合わせ->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(opened, QStringLiteral("様式2表の児童氏名"));
}

struct Drag {
    int tab, zoom;
    const char* item;  // "" for the sheet around the texts: the overall shift
    QPoint by;
    const char *x, *y;  // the stored texts after 保存
};

TEST_F(AlignmentViewTest, ADragOfSomePixelsAtAZoomStoresWholeTenthsOfAMillimetre) {
    const Drag cases[] = {
        // 100%: 15 twips a pixel; 100 px are 26.46 mm, stored as 26.5 mm.
        {4, 100, "様式2裏の児童氏名", {100, 0}, "+1502.55", "0"},
        // 200%: 7.5 twips a pixel; the section's -28.35 (0.5 mm up) moves on.
        {4, 200, "総合所見 4学年", {0, -40}, "0", "-328.86"},
        // The viewpoint grid counts its vertical shift twice: the box follows
        // the mouse in whole tenths of a millimetre on paper (79), and the
        // shift takes half of that.
        {2, 100, "観点別学習状況 国語", {30, 30}, "+532.98", "+223.965"},
        // The marks grid counts both twice (from its stored -56.7).
        {2, 50, "評定", {-10, 8}, "-206.955", "+119.07"},
        {4, 100, "", {15, -30}, "+226.8", "-447.93"},
    };
    for (const Drag& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2%").arg(c.item).arg(c.zoom).toStdString());
        fresh();
        const QString item = QString::fromUtf8(c.item);
        view(c.tab, [&](frm位置合わせ& d) {
            chooseZoom(d, c.zoom);
            // An item's box, or a spot of the sheet far from every text.
            const QPoint from =
                item.isEmpty() ? d.pic用紙->画素({8000, 15500}).toPoint() : boxCentre(d, item);
            ASSERT_EQ(d.pic用紙->項目位置(from).value_or(QString()), item);
            // The status line follows the drag, and says at the release
            // what it said while the button was held.
            QString held;
            drag(d.pic用紙, from, c.by, [&] { held = d.lbl状態->text(); });
            EXPECT_TRUE(d.lbl状態->text().startsWith(held)) << held.toStdString();
            d.cmd保存->click();
        });
        if (item.isEmpty()) {
            EXPECT_EQ(env->c->設定.値(QStringLiteral("XX_Shift")), c.x);
            EXPECT_EQ(env->c->設定.値(QStringLiteral("YY_Shift")), c.y);
        } else {
            EXPECT_EQ(stored(item, "Shift_X"), c.x);
            EXPECT_EQ(stored(item, "Shift_Y"), c.y);
        }
        EXPECT_TRUE(env->対話先.件数.empty());
    }
}

struct Keys {
    const char* item;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    const char *x, *y;
};

TEST_F(AlignmentViewTest, ArrowKeysMoveTheChosenItemByTenthsOfAMillimetre) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const Keys cases[] = {
        {"総合所見 1学年", {{Qt::Key_Right, none}}, "+5.67", "0"},
        {"総合所見 1学年", {{Qt::Key_Left, none}}, "-5.67", "0"},
        {"総合所見 1学年", {{Qt::Key_Down, shift}}, "0", "+56.7"},
        {"総合所見 1学年",
         {{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Up, none}},
         "+17.01",
         "-5.67"},
        // From a stored shift, and back onto zero.
        {"備考", {{Qt::Key_Right, shift}, {Qt::Key_Left, none}}, "+107.73", "0"},
        {"総合所見 4学年",
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}},
         "0",
         "-11.34"},
        {"総合所見 4学年",
         {{Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_Down, none}},
         "0",
         "0"},
    };
    for (const Keys& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        SCOPED_TRACE(item.toStdString());
        fresh();
        view(4, [&](frm位置合わせ& d) {
            chooseItem(d, item);
            for (const auto& [key, mods] : c.keys) QTest::keyClick(d.pic用紙, key, mods);
            d.cmd保存->click();
        });
        EXPECT_EQ(stored(item, "Shift_X"), c.x);
        EXPECT_EQ(stored(item, "Shift_Y"), c.y);
    }
}

// On the grids whose shift counts twice, a key's step is the step on paper
// too: the stored shift takes half of it, and the status line tells the
// paper's amount.
TEST_F(AlignmentViewTest, KeysAndTheStatusLineMeanMillimetresOnPaperOnTheGrids) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    struct Case {
        int tab;
        const char* item;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *x, *y;  // stored
        const char* says;   // in the status line
    };
    const Case cases[] = {
        // The stored -56.7 puts the marks 2 mm left on paper; 1 mm right
        // leaves them 1 mm left.
        {2, "評定", Qt::Key_Right, shift, "-28.35", "0", "横: 左に 1 mm　縦: 0 mm"},
        {2, "評定", Qt::Key_Down, none, "-56.7", "+2.835", "横: 左に 2 mm　縦: 下に 0.1 mm"},
        {2, "行動記録", Qt::Key_Up, shift, "0", "-28.35", "横: 0 mm　縦: 上に 1 mm"},
        // The viewpoints count twice downwards only.
        {2, "観点別学習状況 国語", Qt::Key_Down, shift, "+85.05", "+28.35", "縦: 下に 1 mm"},
        {2, "観点別学習状況 国語", Qt::Key_Left, shift, "+28.35", "0", "横: 右に 0.5 mm"},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        SCOPED_TRACE(item.toStdString());
        fresh();
        view(c.tab, [&](frm位置合わせ& d) {
            chooseItem(d, item);
            const QRectF before = d.pic用紙->選択範囲();
            QTest::keyClick(d.pic用紙, c.key, c.mods);
            // The box moved by as much as the paper's text: one step's pixels.
            const QRectF after = d.pic用紙->選択範囲();
            const double px =
                (c.mods == shift ? 10 : 1) * 位置合わせ編集::一歩 * d.pic用紙->解像度() / 1440.0;
            EXPECT_NEAR(std::hypot(after.x() - before.x(), after.y() - before.y()), px, 0.6);
            EXPECT_TRUE(d.lbl状態->text().contains(QString::fromUtf8(c.says)))
                << d.lbl状態->text().toStdString();
            d.cmd保存->click();
        });
        EXPECT_EQ(stored(item, "Shift_X"), c.x);
        EXPECT_EQ(stored(item, "Shift_Y"), c.y);
    }
}

// Every item's box follows a key by one step on paper, each way: the view
// knows which shifts count twice as the layouts place them.
TEST_F(AlignmentViewTest, EveryItemMovesOneStepOnPaperAKey) {
    for (int tab : {1, 2, 4}) {
        view(tab, [&](frm位置合わせ& d) {
            const double px = 位置合わせ編集::一歩 * d.pic用紙->解像度() / 1440.0;
            for (int i = 1; i < d.cbo項目->count(); ++i) {
                const QString item = d.cbo項目->itemText(i);
                SCOPED_TRACE(item.toStdString());
                chooseItem(d, item);
                const QRectF start = d.pic用紙->選択範囲();
                QTest::keyClick(d.pic用紙, Qt::Key_Right);
                const QRectF right = d.pic用紙->選択範囲();
                QTest::keyClick(d.pic用紙, Qt::Key_Down);
                const QRectF down = d.pic用紙->選択範囲();
                EXPECT_NEAR(right.x() - start.x(), px, 0.6);
                EXPECT_NEAR(down.y() - right.y(), px, 0.6);
            }
            while (d.cmd元に戻す->isEnabled()) d.cmd元に戻す->click();
            d.cmd閉じる->click();
        });
    }
}

TEST_F(AlignmentViewTest, AnItemFirstMovedHereGetsTheKeysThePrintRunUsesNow) {
    view(4, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("総合所見 2学年"));
        QTest::keyClick(d.pic用紙, Qt::Key_Right);
        d.cmd保存->click();
    });
    CIniFile ini;
    ini.setFile(env->c->印刷設定パス);
    EXPECT_EQ(ini.Keys(QStringLiteral("総合所見 2学年")),
              (QStringList{"Font", "FontSize", "Print", "Shift_X", "Shift_Y"}));
    EXPECT_EQ(stored(QStringLiteral("総合所見 2学年"), "Font"), env->c->既定フォント);
    EXPECT_EQ(stored(QStringLiteral("総合所見 2学年"), "Print"), QStringLiteral("1"));
}

TEST_F(AlignmentViewTest, NothingIsWrittenBeforeSaveAndClosingAsksFirst) {
    const QByteArray before = settingsBytes();
    const QByteArray settingsBefore = readBytes(env->c->設定.ファイル());
    view(4, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("備考"));
        QTest::keyClick(d.pic用紙, Qt::Key_Up);
        drag(d.pic用紙, d.pic用紙->画素({8000, 15500}).toPoint(), {20, 20});
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_EQ(readBytes(env->c->設定.ファイル()), settingsBefore);
        QTest::keyClick(d.pic用紙, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "キャンセル keeps the window open";
        ASSERT_EQ(env->対話先.件数.size(), 1u);
        EXPECT_EQ(env->対話先.件数[0].種類, "選択");
        EXPECT_EQ(env->対話先.ボタン,
                  (QStringList{"保存して閉じる", "保存せずに閉じる", "キャンセル"}));
        env->対話先.選ぶ = {1};
        d.cmd閉じる->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(readBytes(env->c->設定.ファイル()), settingsBefore);

    // 保存して閉じる writes the moves and closes.
    env->対話先.件数.clear();
    view(4, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("備考"));
        QTest::keyClick(d.pic用紙, Qt::Key_Right);
        env->対話先.選ぶ = {0};
        d.cmd閉じる->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("備考"), "Shift_X"), QStringLiteral("+62.37"));
}

TEST_F(AlignmentViewTest, ASaveThatFailsIsReportedAndKeepsTheFileAndTheMoves) {
    const QByteArray before = settingsBytes();
    view(4, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("備考"));
        QTest::keyClick(d.pic用紙, Qt::Key_Right);
        {
            // As on a full disk: the new file cannot grow to its size.
            ファイル上限 full(static_cast<rlim_t>(before.size()));
            d.cmd保存->click();
        }
        ASSERT_EQ(env->対話先.件数.size(), 1u);
        EXPECT_EQ(env->対話先.件数[0].種類, "警告");
        EXPECT_TRUE(env->対話先.件数[0].本文.startsWith(
            QStringLiteral("印刷設定を保存できませんでした。\r") + env->c->印刷設定パス));
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_TRUE(d.cmd保存->isEnabled()) << "the move is still to be saved";
        d.cmd保存->click();
        EXPECT_FALSE(d.cmd保存->isEnabled());
    });
    EXPECT_EQ(stored(QStringLiteral("備考"), "Shift_X"), QStringLiteral("+62.37"));
}

TEST_F(AlignmentViewTest, UndoTakesEveryMoveBackToTheFilesBytes) {
    const QByteArray before = settingsBytes();
    const QByteArray settingsBefore = readBytes(env->c->設定.ファイル());
    view(2, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("評定"));
        QTest::keyClick(d.pic用紙, Qt::Key_Right, Qt::ShiftModifier);
        drag(d.pic用紙, boxCentre(d, QStringLiteral("様式2表の学校名")), {-25, 12});
        drag(d.pic用紙, d.pic用紙->画素({2000, 16000}).toPoint(), {7, 7});
        for (int i = 0; i < 3; ++i) QTest::keyClick(d.pic用紙, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(d.cmd保存->isEnabled()) << "nothing left to save";
        d.cmd閉じる->click();
        EXPECT_FALSE(d.isVisible()) << "closed without asking";
    });
    EXPECT_TRUE(env->対話先.件数.empty());
    EXPECT_EQ(settingsBytes(), before);

    // Saved, then taken back and saved again.
    view(2, [&](frm位置合わせ& d) {
        chooseItem(d, QStringLiteral("評定"));
        QTest::keyClick(d.pic用紙, Qt::Key_Left);
        drag(d.pic用紙, d.pic用紙->画素({2000, 16000}).toPoint(), {-7, 3});
        d.cmd保存->click();
        EXPECT_NE(settingsBytes(), before);
        d.cmd元に戻す->click();
        d.cmd元に戻す->click();
        d.cmd保存->click();
        // Redo and undo again leave it as it is.
        QTest::keyClick(d.pic用紙, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(d.pic用紙, Qt::Key_Z, Qt::ControlModifier);
        d.cmd閉じる->click();
    });
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(readBytes(env->c->設定.ファイル()), settingsBefore);
    EXPECT_TRUE(env->対話先.件数.empty());
}

TEST_F(AlignmentViewTest, TextRunningPastThePrintableAreaIsMarked) {
    view(4, [&](frm位置合わせ& d) {
        // The fixture's grade-4 findings, one long line as stored, wrap
        // inside their box as on paper.
        EXPECT_FALSE(d.lblはみ出し->text().contains(QStringLiteral("総合所見 4学年")))
            << d.lblはみ出し->text().toStdString();
        const QString name = QStringLiteral("様式2裏の児童氏名");
        drag(d.pic用紙, boxCentre(d, name), {-200, 0});
        bool past = false;
        for (const auto& box : d.頁().枠一覧)
            if (box.項目 == name) past = box.はみ出し;
        EXPECT_TRUE(past);
        EXPECT_TRUE(d.lblはみ出し->text().contains(name));
        d.cmd元に戻す->click();
        EXPECT_FALSE(d.lblはみ出し->text().contains(name));
    });
}

TEST_F(AlignmentViewTest, ADoubleClickOrEnterOpensTheItemsOwnSettings) {
    view(2, [&](frm位置合わせ& d) {
        QTest::mouseDClick(d.pic用紙, Qt::LeftButton, {},
                           boxCentre(d, QStringLiteral("様式2表の学校名")));
        EXPECT_EQ(opened, QStringLiteral("様式2表の学校名"));
        EXPECT_FALSE(openedSpacing);
        chooseItem(d, QStringLiteral("行動記録"));
        QTest::keyClick(d.pic用紙, Qt::Key_Return);
        EXPECT_EQ(opened, QStringLiteral("行動記録"));
        EXPECT_TRUE(openedSpacing);

        // A moved item is saved first, when the teacher agrees: the dialog
        // shows what the file holds. The other moves are not saved with it,
        // and the question says so.
        chooseItem(d, QStringLiteral("全体の印字位置"));
        QTest::keyClick(d.pic用紙, Qt::Key_Left);
        chooseItem(d, QStringLiteral("様式2表の学校名"));
        QTest::keyClick(d.pic用紙, Qt::Key_Right);
        chooseItem(d, QStringLiteral("行動記録"));
        QTest::keyClick(d.pic用紙, Qt::Key_Down);
        const QString overall = env->c->設定.値(QStringLiteral("XX_Shift"));
        opened.clear();
        env->対話先.件数.clear();
        env->対話先.答え = {false};
        QTest::keyClick(d.pic用紙, Qt::Key_Return);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(env->対話先.件数.size(), 1u);
        EXPECT_TRUE(
            env->対話先.件数[0].本文.contains(QStringLiteral("「行動記録」の移動を保存してから")));
        EXPECT_TRUE(env->対話先.件数[0].本文.contains(
            QStringLiteral("ほかの項目や全体の移動はまだ保存しません")));
        EXPECT_EQ(stored(QStringLiteral("行動記録"), "Shift_Y"), QString());
        env->対話先.答え = {true};
        QTest::keyClick(d.pic用紙, Qt::Key_Return);
        EXPECT_EQ(opened, QStringLiteral("行動記録"));
        // 0.1 mm on paper: the grid counts its shift twice.
        EXPECT_EQ(stored(QStringLiteral("行動記録"), "Shift_Y"), QStringLiteral("+2.835"));
        EXPECT_EQ(stored(QStringLiteral("様式2表の学校名"), "Shift_X"), QString());
        EXPECT_EQ(env->c->設定.値(QStringLiteral("XX_Shift")), overall);
        // The others are still there to save.
        ASSERT_TRUE(d.cmd保存->isEnabled());
        d.cmd保存->click();
        EXPECT_EQ(stored(QStringLiteral("様式2表の学校名"), "Shift_X"), QStringLiteral("+5.67"));
        EXPECT_EQ(env->c->設定.値(QStringLiteral("XX_Shift")), QStringLiteral("-5.67"));
        EXPECT_FALSE(d.cmd保存->isEnabled());
    });
}

TEST_F(AlignmentViewTest, EveryControlIsNamedAndTheKeyboardReachesThePage) {
    view(4, [&](frm位置合わせ& d) {
        for (QWidget* c : d.findChildren<QWidget*>()) {
            if (c->focusPolicy() == Qt::NoFocus || !c->isVisibleTo(&d)) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << c->objectName().toStdString();
        }
        d.cbo様式->setFocus();
        int tabs = 0;
        while (!d.pic用紙->hasFocus() && tabs < 20) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ++tabs;
        }
        ASSERT_TRUE(d.pic用紙->hasFocus());
        // N walks the items in page order, and says which is chosen.
        QTest::keyClick(d.pic用紙, Qt::Key_N);
        EXPECT_EQ(d.cbo項目->currentText(), QStringLiteral("様式2裏の児童氏名"));
        EXPECT_TRUE(
            d.pic用紙->accessibleDescription().startsWith(QStringLiteral("様式2裏の児童氏名")));
        QTest::keyClick(d.pic用紙, Qt::Key_N, Qt::ShiftModifier);
        EXPECT_EQ(d.cbo項目->currentText(), QStringLiteral("全体の印字位置"));
        // With the sheet chosen the arrows move everything.
        QTest::keyClick(d.pic用紙, Qt::Key_Left);
        d.cmd保存->click();
    });
    EXPECT_EQ(env->c->設定.値(QStringLiteral("XX_Shift")), QStringLiteral("-5.67"));
}

TEST_F(AlignmentViewTest, AFormImageFittedByTwoPointsIsStoredOnSave) {
    // A blank "form" of 400 x 600 pixels.
    const QString scan = env->app.filePath(QStringLiteral("様式.png"));
    QImage blank(400, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(scan));
    view(4, [&](frm位置合わせ& d) {
        d.様式画像選択 = [&] { return scan; };
        d.cmd様式画像->menu()->findChild<QAction*>(QStringLiteral("mnu画像読込み"))->trigger();
        EXPECT_TRUE(d.cmd保存->isEnabled());
        // As a whole sheet a pixel of the image is 210 mm / 400 across.
        d.cmd様式画像->menu()->findChild<QAction*>(QStringLiteral("mnu二点"))->trigger();
        ASSERT_TRUE(d.fra基準点->isVisible());
        auto click = [&](QPointF pixel) {
            const QPointF sheet(pixel.x() * A4用紙().width() / 400,
                                pixel.y() * A4用紙().height() / 600);
            QTest::mouseClick(d.pic用紙, Qt::LeftButton, {}, d.pic用紙->用紙画素(sheet).toPoint());
        };
        click({100, 100});
        click({300, 500});
        EXPECT_FALSE(d.頁().枠一覧.empty());
        auto type = [](QLineEdit* box, const char* text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(text));
        };
        type(d.fra基準点->txt横[0], "50");
        type(d.fra基準点->txt縦[0], "50");
        type(d.fra基準点->txt横[1], "150");
        type(d.fra基準点->txt縦[1], "250");
        d.fra基準点->cmd決定->click();
        EXPECT_FALSE(d.fra基準点->isVisible());
        EXPECT_TRUE(stored(様式画像セクション, "様式2裏_File").isEmpty()) << "written before 保存";
        d.cmd保存->click();
    });
    EXPECT_TRUE(env->対話先.件数.empty());
    QString why;
    const auto image = 様式画像読込み(env->c->PrintSettingsFile, 印刷パターン::様式2裏, &why);
    ASSERT_TRUE(image) << why.toStdString();
    EXPECT_EQ(image->パス, scan);
    EXPECT_EQ(image->方法, 様式画像::合わせ方::二点);
    // The clicks land within a pixel of the points meant.
    EXPECT_NEAR(image->点1.画素.x(), 100, 1);
    EXPECT_NEAR(image->点2.画素.y(), 500, 1);
    EXPECT_NEAR(image->点1.用紙.x(), 50 * 56.7, 1e-6);
    EXPECT_NEAR(image->点2.用紙.y(), 250 * 56.7, 1e-6);
}

}  // namespace

namespace {

// The class of both editions, with the print dialog's list and a 令和 pupil.
struct ReiwaAlignment : ::testing::Test {
    試験環境 env;
    PupilRecord hanako;
    int row = -1;  // 令和 花子's line in the print dialog's list

    void SetUp() override {
        writeBytes(env.データパス(), readBytes(testData(QStringLiteral("mixed-class.csv"))));
        frm印刷 d(*env.c, env.対話先);
        for (int i = 0; i < d.lst児童->count(); ++i)
            if (d.lst児童->item(i)->text().contains(QStringLiteral("|令和 花子 "))) row = i;
        ASSERT_GE(row, 0);
        PupilDataFile data(env.データパス(), env.対話先);
        ASSERT_TRUE(data.児童データ検索(d.リスト(), row, hanako));
        ASSERT_EQ(hanako.版, 記録版::令和);
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    位置合わせの開き方 how(印刷パターン pattern) {
        return {env.c->PrintSettingsFile,
                env.c->設定,
                印刷既定値{env.c->既定フォント, env.c->既定フォントサイズ, env.c->既定印刷},
                hanako,
                pattern,
                {}};
    }
    // 令和 花子 printed on the print dialog's recording, the texts alone.
    std::vector<記録面::文字列> printed(int pattern) {
        frm印刷 d(*env.c, env.対話先);
        d.lst児童->item(row)->setSelected(true);
        d.cbo印刷オプション->setCurrentIndex(pattern);
        d.cbo印刷学年->setCurrentIndex(6);
        d.opt文字だけ->click();
        記録面 record;
        EXPECT_TRUE(d.実行(record));
        return record.記録;
    }
    QString savePdf(const QString& path) {
        frm印刷 d(*env.c, env.対話先);
        d.lst児童->item(row)->setSelected(true);
        d.cbo印刷学年->setCurrentIndex(6);
        d.opt文字だけ->click();
        d.PDF保存先 = [&] { return path; };
        d.cmdPDF保存_Click();
        return path;
    }
};

}  // namespace

// A pupil of the current forms is shown on their layouts, with their own
// items; without a scan of a board's form the form the program draws lies
// underneath, and a scan set for the 平成 forms does not stand in for one.
TEST_F(ReiwaAlignment, APupilOfTheCurrentFormsIsShownOnTheirOwnLayouts) {
    const QString scan = env.app.filePath("様式1.png");
    QImage(40, 60, QImage::Format_RGB32).save(scan);
    様式画像 heisei;
    heisei.パス = scan;
    QString why;
    ASSERT_TRUE(様式画像保存(env.c->PrintSettingsFile, 印刷パターン::様式1, heisei, &why));
    frm位置合わせ d(how(印刷パターン::様式1), env.対話先);
    EXPECT_TRUE(
        d.lbl操作->text().contains(QStringLiteral("様式の用紙に文字だけ印刷するときの位置")));
    for (int pattern : {0, 1, 2}) {
        SCOPED_TRACE(pattern);
        d.cbo様式->setCurrentIndex(pattern);
        EXPECT_TRUE(d.cbo様式->currentText().startsWith(QStringLiteral("令和 ")));
        ASSERT_FALSE(d.頁().枠一覧.empty());
        for (const auto& box : d.頁().枠一覧)
            EXPECT_TRUE(box.項目.startsWith(QStringLiteral("令和 "))) << box.項目.toStdString();
        EXPECT_FALSE(d.下敷き().線.empty());
        EXPECT_FALSE(d.下敷き().文字列.empty());
    }
    // A scan of the board's form takes the drawn form's place; turned off,
    // neither shows.
    d.cbo様式->setCurrentIndex(0);
    d.様式画像選択 = [&] { return scan; };
    d.画像読込み();
    EXPECT_TRUE(d.下敷き().線.empty());
    d.cmd保存->click();
    EXPECT_EQ(
        様式画像読込み(env.c->PrintSettingsFile, 印刷パターン::様式1, &why, 記録版::令和)->パス,
        scan);
    d.画像を使わない();
    EXPECT_FALSE(d.下敷き().線.empty());
    d.chk様式画像->setChecked(false);
    EXPECT_TRUE(d.下敷き().線.empty());
    d.cmd保存->click();
    EXPECT_EQ(様式画像読込み(env.c->PrintSettingsFile, 印刷パターン::様式1, &why)->パス, scan);
    EXPECT_TRUE(env.対話先.件数.empty());
}

// The items of the current forms count their shift once, the grids too: a
// key moves the stored shift, the box and the printed text by exactly the
// millimetres the status line tells.
TEST_F(ReiwaAlignment, AKeyMovesTheItemOnPaperByExactlyWhatItSays) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    struct Case {
        int pattern;
        bool grid;  // a viewpoint's grid, else the pupil's name
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char *x, *y;  // stored
        const char* says;
        double dx, dy;  // twips on paper
    };
    const Case cases[] = {
        {0,
         false,
         {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Down, none}},
         "+113.4",
         "+5.67",
         "横: 右に 2 mm　縦: 下に 0.1 mm",
         113.4,
         5.67},
        {1,
         true,
         {{Qt::Key_Left, shift}, {Qt::Key_Up, none}, {Qt::Key_Up, none}},
         "-56.7",
         "-11.34",
         "横: 左に 1 mm　縦: 上に 0.2 mm",
         -56.7,
         -11.34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<記録面::文字列> before = printed(c.pattern);
        QTemporaryDir dir;
        if (!c.grid) savePdf(dir.filePath("before.pdf"));
        QString item;
        {
            frm位置合わせ d(how(static_cast<印刷パターン>(c.pattern)), env.対話先);
            std::map<QString, int> placed;
            for (const auto& t : d.頁().文字列) ++placed[t.項目];
            for (const auto& t : d.頁().文字列)
                if (item.isEmpty() && !t.内容.trimmed().isEmpty() &&
                    (c.grid ? placed[t.項目] > 1 && t.項目.contains(u"観点別学習状況")
                            : t.内容 == u"令和 花子"))
                    item = t.項目;
            ASSERT_FALSE(item.isEmpty());
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            QApplication::setActiveWindow(&d);
            chooseItem(d, item);
            const QRectF start = d.pic用紙->選択範囲();
            for (const auto& [key, mods] : c.keys) QTest::keyClick(d.pic用紙, key, mods);
            const QRectF end = d.pic用紙->選択範囲();
            const double px = d.pic用紙->解像度() / 1440.0;
            EXPECT_NEAR(end.x() - start.x(), c.dx * px, 0.6);
            EXPECT_NEAR(end.y() - start.y(), c.dy * px, 0.6);
            EXPECT_TRUE(d.lbl状態->text().contains(QString::fromUtf8(c.says)))
                << d.lbl状態->text().toStdString();
            d.cmd保存->click();
            d.close();
        }
        CIniFile ini;
        ini.setFile(env.c->印刷設定パス);
        EXPECT_EQ(ini.GetString("Shift_X", QString(), item), c.x) << item.toStdString();
        EXPECT_EQ(ini.GetString("Shift_Y", QString(), item), c.y);
        // Every text of the item, and only those, lands that far off: texts
        // land on whole twips, so within one.
        const std::vector<記録面::文字列> after = printed(c.pattern);
        ASSERT_EQ(after.size(), before.size());
        int moved = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            const bool mine = after[i].項目 == item;
            moved += mine;
            EXPECT_NEAR(after[i].x - before[i].x, mine ? c.dx : 0, 1) << i;
            EXPECT_NEAR(after[i].y - before[i].y, mine ? c.dy : 0, 1) << i;
        }
        EXPECT_GT(moved, c.grid ? 1 : 0);
        if (c.grid) continue;
        // In the PDF, the name's words by exactly as many points.
        const auto find = [](const QString& pdf) -> std::optional<語> {
            const auto pages = wordsByPage(pdf);
            if (pages.empty()) return std::nullopt;
            for (const 語& w : pages[0])
                if (w.text == u"花子") return w;
            return std::nullopt;
        };
        const auto was = find(dir.filePath("before.pdf"));
        const auto now = find(savePdf(dir.filePath("after.pdf")));
        ASSERT_TRUE(was && now);
        EXPECT_NEAR(now->x - was->x, c.dx / 20, 0.05);
        EXPECT_NEAR(now->y - was->y, c.dy / 20, 0.05);
    }
    EXPECT_TRUE(env.対話先.保存の知らせ以外().empty());
}
