#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFontDatabase>
#include <csignal>

#include "CIniFile.h"
#include "PrintRun.h"
#include "PrintSettings.h"
#include "UiTestUtil.h"
#include "frm印刷設定.h"
#include "ミリ換算.h"
#include "令和様式.h"

namespace {

TEST(MillimetreText, TwipsAndMillimetresAsTheFilesAndBoxesHoldThem) {
    using namespace ミリ換算;
    const std::pair<double, const char*> stored[] = {
        {5, "283.5"},
        {1.5, "85.05"},
        {12, "680.4"},
        {1.2, "68.04"},
        {9, "510.3"},
        {10, "567"},
        {0.1, "5.67"},
        {0, "0"},
        {1e-6, "0.0000567"},  // no exponent however small
        {1e20, "5670000000000000000000"},
    };
    for (const auto& [mm, text] : stored) EXPECT_EQ(ツイップ文字(mm), text) << mm;
    const std::pair<double, const char*> shown[] = {
        {283.5, "5"},   {680.4, "12"},   {85.05, "1.5"}, {510.3, "9"},
        {28.35, "0.5"}, {255.15, "4.5"}, {0, "0"},
    };
    for (const auto& [twips, text] : shown) EXPECT_EQ(ミリ表示(twips), text) << twips;
    EXPECT_EQ(ミリ表示(1), "0.017636684303351");  // 15 significant digits, no trailing zero
    const std::pair<double, const char*> numbers[] = {
        {1e16, "10000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {-2.5e-7, "-0.00000025"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& [v, text] : numbers) EXPECT_EQ(数値文字(v), text) << v;
    const std::pair<const char*, double> boxes[] = {
        {"1.2.3", 1.2}, {"", 0},   {".", 0},  {"abc", 0}, {"12abc", 12},
        {".5", 0.5},    {"1.", 1}, {"-5", 0}, {"007", 7},
    };
    for (const auto& [text, v] : boxes) EXPECT_EQ(欄の値(text), v) << text;
}

// The dialog on a copy of the shared print settings file, with settings
// store defaults that differ from the spacing group's fixed ones.
struct PrintSettingsDialogTest : ::testing::Test {
    試験環境 env;
    struct 反映 {
        QString item;
        bool common;
        QFont font;
    };
    std::vector<反映> 反映先;
    std::unique_ptr<frm印刷設定> d;

    frm印刷設定& open(const QString& item, bool spacing) {
        if (d) d->close();
        env.c->EditedPrintItem = item;
        env.c->ItemSpacingFlag = spacing;
        d = std::make_unique<frm印刷設定>(
            印刷設定の開き方{env.c->EditedPrintItem, env.c->ItemSpacingFlag,
                             env.c->PrintSettingsFile, QStringLiteral("ＭＳ 明朝"), 10.5, 0,
                             [this](const QString& i, bool common, const QFont& f) {
                                 反映先.push_back({i, common, f});
                             }},
            env.対話先);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return *d;
    }
    void TearDown() override {
        if (d) d->close();
        d.reset();
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    QString path() const { return env.c->印刷設定パス; }
    // The section as a fresh reader sees it on disk, in file order.
    std::vector<std::pair<QString, QString>> section(const QString& name) const {
        CIniFile f;
        f.setFile(path());
        std::vector<std::pair<QString, QString>> out;
        for (const QString& k : f.Keys(name)) out.emplace_back(k, f.GetString(k, {}, name));
        return out;
    }
    QString value(const QString& name, const QString& key) const {
        CIniFile f;
        f.setFile(path());
        return f.GetString(key, {}, name);
    }
    void store(const QString& name, std::initializer_list<std::pair<const char*, const char*>> kv) {
        for (const auto& [k, v] : kv) ASSERT_TRUE(env.c->PrintSettingsFile.SetString(k, v, name));
    }
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static void choose(QComboBox* box, int index) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    }
    void ok() { QTest::mouseClick(d->cmdOK, Qt::LeftButton); }
};

using Keys = std::vector<std::pair<QString, QString>>;

// The first opening writes the defaults, also when cancelled; the boxes show
// the settings store's font and size even where the spacing group's fixed
// ones were written.
TEST_F(PrintSettingsDialogTest, FirstOpeningWritesTheDefaultsEvenWhenCancelled) {
    const Keys five{{"Font", "ＭＳ 明朝"},
                    {"FontSize", "10.5"},
                    {"Shift_X", "0"},
                    {"Shift_Y", "0"},
                    {"Print", "0"}};
    auto spacing = [](const char* x, const char* y) {
        return Keys{{"Font", "ＭＳ ゴシック"}, {"FontSize", "8"}, {"Shift_X", "0"},
                    {"Shift_Y", "0"},          {"Print", "0"},    {"項目間隔_X", x},
                    {"項目間隔_Y", y}};
    };
    struct Case {
        const char* opened;
        bool spacing;
        const char* edited;
        Keys file;
        const char *vertical, *horizontal;  // the spacing frame's boxes
    };
    const Case cases[] = {
        {"児童の性別", false, "児童の性別", five, nullptr, nullptr},
        {"行動記録", true, "行動記録", spacing("453.6", "283.5"), "5", "8"},
        {"様式2表の学級", true, "様式2表の学級", spacing("680.4", "0"), "0", "12"},
        {"共通設定 学習活動 4学年", false, "学習活動 4学年", five, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.opened);
        ASSERT_TRUE(section(k.edited).empty());
        frm印刷設定& w = open(k.opened, k.spacing);
        EXPECT_EQ(env.c->EditedPrintItem, k.edited);
        EXPECT_EQ(w.frm設定対象->title(), k.edited);
        EXPECT_EQ(w.共通入力から(), QString(k.opened).startsWith("共通設定"));
        EXPECT_EQ(w.cboFont->currentIndex(), w.cboFont->count() - 1);
        EXPECT_EQ(w.cboFont->currentText(), "ＭＳ 明朝");
        EXPECT_EQ(w.cboFontSize->currentIndex(), 8);
        EXPECT_EQ(w.cboFontSize->currentText(), "10.5");
        EXPECT_FALSE(w.chk印字->isChecked());
        EXPECT_EQ(w.chk印字->text(), "印字しない");
        EXPECT_EQ(w.cbo左右->currentIndex(), 0);
        EXPECT_EQ(w.txt左右->text(), "0");
        EXPECT_FALSE(w.txt左右->isEnabled());
        EXPECT_EQ(w.fra間隔設定->isVisible(), k.spacing);
        if (k.vertical) {
            EXPECT_EQ(w.txt間隔設定[0]->text(), k.vertical);
            EXPECT_EQ(w.txt間隔設定[1]->text(), k.horizontal);
        }
        EXPECT_FALSE(w.lbl読めない値->isVisible());
        QTest::mouseClick(w.cmdキャンセル, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(env.c->ItemSpacingFlag);
        EXPECT_EQ(section(k.edited), k.file);
        EXPECT_TRUE(section(k.opened).empty() || QString(k.opened) == k.edited);
    }
    EXPECT_TRUE(env.対話先.件数.empty());
    EXPECT_TRUE(反映先.empty());  // cancelled: no box changes
}

// An item of the current forms opened the first time starts from its own
// font and size, the ones its layout prints it with, grids included; their
// pitches are the layout's, and a grid's size typed is checked and kept.
TEST_F(PrintSettingsDialogTest, AnItemOfTheCurrentFormsStartsFromItsLayoutsFontAndSize) {
    for (const 印刷パターン pattern :
         {印刷パターン::様式1, 印刷パターン::様式2表, 印刷パターン::様式2裏}) {
        for (const 令和様式::項目& item : 令和様式::様式表(pattern).項目一覧) {
            if (!section(item.名前).empty()) continue;
            SCOPED_TRACE(item.名前.toStdString());
            const bool grid = 間隔グループ(item.名前);
            EXPECT_EQ(grid, item.格子状());
            frm印刷設定& w = open(item.名前, grid);
            EXPECT_EQ(w.cboFont->currentText(), item.フォント);
            EXPECT_EQ(w.cboFontSize->currentText(), ミリ換算::数値文字(item.サイズ));
            EXPECT_EQ(w.fra間隔設定->isVisible(), grid);
            QTest::mouseClick(w.cmdキャンセル, Qt::LeftButton);
            EXPECT_EQ(value(item.名前, "Font"), item.フォント);
            EXPECT_EQ(value(item.名前, "FontSize"), ミリ換算::数値文字(item.サイズ));
            if (grid) {
                EXPECT_EQ(value(item.名前, "項目間隔_X"), ミリ換算::数値文字(item.間隔X));
                EXPECT_EQ(value(item.名前, "項目間隔_Y"), ミリ換算::数値文字(item.間隔Y));
            }
            // What the print run then takes is what it took before.
            const PrintItemSettings now =
                印刷設定取得(env.c->PrintSettingsFile, item.名前, 印刷既定値{"ＭＳ 明朝", 10.5, 0});
            EXPECT_EQ(now.フォント名, item.フォント);
            EXPECT_EQ(now.フォントサイズ, item.サイズ);
        }
    }
    // A grid's size is its own: typed, it is checked and stored.
    const QString grid = QStringLiteral("令和 評定");
    ASSERT_TRUE(間隔グループ(grid));
    frm印刷設定& w = open(grid, true);
    w.cboFontSize->setEditText("80");
    ok();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    w.cboFontSize->setEditText("11");
    ok();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(value(grid, "FontSize"), "11");
    EXPECT_EQ(value(grid, "Font"), 令和様式::項目検索(grid)->フォント);
}

// Stored shifts load as a direction and an amount in mm; the amount box is
// grey and disabled on the empty entry, and what does not read as a number
// shows as 0 with a note, the file untouched.
TEST_F(PrintSettingsDialogTest, StoredShiftsLoadAsDirectionAndAmount) {
    struct Case {
        const char *x, *y;
        int lr;
        const char* lrAmount;
        int ud;
        const char* udAmount;
        const char* note;
    };
    const Case cases[] = {
        {"-283.5", "+283.5", 2, "5", 2, "5", nullptr},
        {"+85.05", "-56.7", 1, "1.5", 1, "1", nullptr},
        {"+0", "-0", 0, "0", 0, "0", nullptr},
        {"1cm", "", 0, "0", 0, "0", "Shift_X「1cm」"},
        {"0", "+ 5", 0, "0", 0, "0", "Shift_Y「+ 5」"},
    };
    const QColor grey(0xC0, 0xC0, 0xC0);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.x) + " " + k.y);
        store("児童の氏名", {{"Shift_X", k.x}, {"Shift_Y", k.y}});
        const QByteArray before = readBytes(path());
        frm印刷設定& w = open("児童の氏名", false);
        EXPECT_EQ(w.cbo左右->currentIndex(), k.lr);
        EXPECT_EQ(w.txt左右->text(), k.lrAmount);
        EXPECT_EQ(w.cbo上下->currentIndex(), k.ud);
        EXPECT_EQ(w.txt上下->text(), k.udAmount);
        for (auto [box, index] : {std::pair{w.txt左右, k.lr}, std::pair{w.txt上下, k.ud}}) {
            EXPECT_EQ(box->isEnabled(), index != 0);
            EXPECT_EQ(box->palette().color(QPalette::Base) == grey, index == 0);
        }
        EXPECT_EQ(w.lbl読めない値->isVisible(), k.note != nullptr);
        if (k.note) {
            EXPECT_TRUE(w.lbl読めない値->text().contains(k.note));
        }
        QTest::mouseClick(w.cmdキャンセル, Qt::LeftButton);
        EXPECT_EQ(readBytes(path()), before);
    }
    // The amount stays in a box that the empty entry disables.
    frm印刷設定& w = open("児童の氏名", false);
    choose(w.cbo左右, 1);
    type(w.txt左右, "7");
    choose(w.cbo左右, 0);
    EXPECT_FALSE(w.txt左右->isEnabled());
    EXPECT_EQ(w.txt左右->text(), "7");
}

// OK writes the sign from the direction list and the amount in twips.
TEST_F(PrintSettingsDialogTest, OkWritesEachDirectionWithItsSign) {
    struct Case {
        int lr;
        const char* lrAmount;
        const char* x;
        int ud;
        const char* udAmount;
        const char* y;
    };
    const Case cases[] = {
        {1, "1.5", "+85.05", 1, "1", "-56.7"},
        {2, "5", "-283.5", 2, "12", "+680.4"},
        {0, "7", "0", 2, "", "+0"},  // the empty entry writes 0 whatever the box holds
        {1, "0", "+0", 0, "3", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        frm印刷設定& w = open("児童の氏名", false);
        for (auto [list, box, index, amount] :
             {std::tuple{w.cbo左右, w.txt左右, k.lr, k.lrAmount},
              std::tuple{w.cbo上下, w.txt上下, k.ud, k.udAmount}}) {
            choose(list, 1);
            type(box, amount);
            choose(list, index);
        }
        ok();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(value("児童の氏名", "Shift_X"), k.x);
        EXPECT_EQ(value("児童の氏名", "Shift_Y"), k.y);
        EXPECT_EQ(value("児童の氏名", "Font"), "ＭＳ 明朝");  // as it was
        EXPECT_EQ(value("児童の氏名", "FontSize"), "12");
        EXPECT_EQ(value("児童の氏名", "Print"), "1");
    }
    EXPECT_TRUE(env.対話先.件数.empty());
}

// The grids count their shift twice on paper: the boxes show and take the
// millimetres the texts move, and a shift left as shown keeps its value.
TEST_F(PrintSettingsDialogTest, AGridsShiftIsShownAndTypedAsMillimetresOnPaper) {
    struct Case {
        const char *item, *x, *y;     // stored
        const char *shownX, *shownY;  // on paper
        const char *typedX, *typedY;  // 3 mm right, 0.5 mm down
    };
    const Case cases[] = {
        {"評定", "-56.7", "+28.35", "2", "1", "+85.05", "+14.175"},
        {"特別活動", "+28.35", "0", "1", "0", "+85.05", "+14.175"},
        // The viewpoints count twice downwards only.
        {"観点別学習状況 国語", "+85.05", "-28.35", "1.5", "1", "+170.1", "+14.175"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        store(k.item, {{"Shift_X", k.x},
                       {"Shift_Y", k.y},
                       {"Font", "ＭＳ ゴシック"},
                       {"FontSize", "8"},
                       {"Print", "1"},
                       {"項目間隔_X", "300"},
                       {"項目間隔_Y", "200"}});
        frm印刷設定& w = open(k.item, true);
        EXPECT_EQ(w.txt左右->text(), k.shownX);
        EXPECT_EQ(w.txt上下->text(), k.shownY);
        ok();
        EXPECT_EQ(value(k.item, "Shift_X"), k.x);
        EXPECT_EQ(value(k.item, "Shift_Y"), k.y);
        frm印刷設定& again = open(k.item, true);
        choose(again.cbo左右, 1);
        type(again.txt左右, "3");
        choose(again.cbo上下, 2);
        type(again.txt上下, "0.5");
        ok();
        EXPECT_EQ(value(k.item, "Shift_X"), k.typedX);
        EXPECT_EQ(value(k.item, "Shift_Y"), k.typedY);
    }
    EXPECT_TRUE(env.対話先.件数.empty());
}

// Spacings are typed in mm through the number key filter; OK writes them in
// twips and clears the spacing flag.
TEST_F(PrintSettingsDialogTest, SpacingTypedInMillimetresIsStoredInTwips) {
    frm印刷設定& w = open("評定", true);
    EXPECT_EQ(w.txt間隔設定[0]->text(), "5");
    EXPECT_EQ(w.txt間隔設定[1]->text(), "10");
    type(w.txt間隔設定[0], "1a.2-.3 ");  // letters, signs and blanks are not typed
    EXPECT_EQ(w.txt間隔設定[0]->text(), "1.2.3");
    type(w.txt間隔設定[1], "12");
    ok();
    EXPECT_FALSE(env.c->ItemSpacingFlag);
    EXPECT_EQ(value("評定", "項目間隔_Y"), "68.04");
    EXPECT_EQ(value("評定", "項目間隔_X"), "680.4");
    EXPECT_EQ(value("評定", "FontSize"), "12");  // shown and stored, though 評定 prints at 8
    ASSERT_EQ(反映先.size(), 1u);
    EXPECT_EQ(反映先[0].item, "評定");
}

// A spacing item keeps the pitch stored in its section: shown from it, and
// written back as stored when the teacher leaves the box alone, also where
// the section holds nothing else yet.
TEST_F(PrintSettingsDialogTest, AStoredPitchIsShownAndKeptAsStored) {
    struct Case {
        const char* what;
        QString item;
        std::initializer_list<std::pair<const char*, const char*>> stored;
    } cases[] = {
        {"a section of pitches only",
         "児童の整理番号",
         {{"項目間隔_X", "600"}, {"項目間隔_Y", "0"}}},
        {"a whole section",
         "様式2表の整理番号",
         {{"Font", "ＭＳ ゴシック"},
          {"FontSize", "8"},
          {"Shift_X", "0"},
          {"Shift_Y", "0"},
          {"Print", "1"},
          {"項目間隔_X", "600"},
          {"項目間隔_Y", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.item, c.stored);
        frm印刷設定& w = open(c.item, true);
        EXPECT_TRUE(w.txt間隔設定[1]->text().startsWith("10.58"))
            << w.txt間隔設定[1]->text().toStdString();
        ok();
        EXPECT_EQ(value(c.item, "項目間隔_X"), "600");
        EXPECT_EQ(value(c.item, "項目間隔_Y"), "0");
    }
    // A pitch typed anew is stored from the millimetres typed.
    frm印刷設定& w = open("児童の整理番号", true);
    type(w.txt間隔設定[1], "9");
    ok();
    EXPECT_EQ(value("児童の整理番号", "項目間隔_X"), "510.3");
}

// A size or a shift the print run would stop on is refused at OK, with the
// dialog open and the file as it was.
TEST_F(PrintSettingsDialogTest, ValuesThePrintRunCannotUseAreRefused) {
    struct Case {
        const char* size;
        const char* right;
        const char* says;
    } cases[] = {
        {"99", "1", "サイズ 99 は用紙に印刷できません。"},
        {"10", "600", "600 mm ずらすと、印刷できる範囲を超えます。577.9 mm まで"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        frm印刷設定& w = open("児童の氏名", false);
        const QString before = value("児童の氏名", "FontSize");
        w.cboFontSize->setEditText(QString::fromUtf8(c.size));
        w.cbo左右->setCurrentIndex(1);
        emit w.cbo左右->activated(1);
        w.txt左右->setText(QString::fromUtf8(c.right));
        env.対話先.件数.clear();
        ok();
        ASSERT_EQ(env.対話先.件数.size(), 1u);
        EXPECT_TRUE(env.対話先.件数[0].本文.contains(QString::fromUtf8(c.says)))
            << env.対話先.件数[0].本文.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(value("児童の氏名", "FontSize"), before);
        w.reject();
    }
}

// A spacing item whose pitch keys are both empty shows the pitches it prints
// with; one of them missing or not a number shows as 0 with a note.
TEST_F(PrintSettingsDialogTest, MissingOrBrokenPitchesOpenAnyway) {
    store("行動記録", {{"Font", "ＭＳ ゴシック"}, {"FontSize", "8"}});
    frm印刷設定& w = open("行動記録", true);
    EXPECT_EQ(w.txt間隔設定[0]->text(), "5");
    EXPECT_EQ(w.txt間隔設定[1]->text(), "8");
    EXPECT_FALSE(w.lbl読めない値->isVisible());
    QTest::mouseClick(w.cmdキャンセル, Qt::LeftButton);
    EXPECT_EQ(value("行動記録", "項目間隔_X"), "");

    store("行動記録", {{"項目間隔_X", "9mm"}});
    open("行動記録", true);
    EXPECT_EQ(d->txt間隔設定[0]->text(), "0");
    EXPECT_EQ(d->txt間隔設定[1]->text(), "0");
    EXPECT_TRUE(d->lbl読めない値->text().contains("項目間隔_X「9mm」"));
    EXPECT_TRUE(d->lbl読めない値->text().contains("項目間隔_Y（値なし）"));
    ok();
    EXPECT_EQ(value("行動記録", "項目間隔_X"), "0");
    EXPECT_EQ(value("行動記録", "項目間隔_Y"), "0");
}

// Leaving the size box puts its number back as a number, the default size
// for 0 or nothing; OK hands the box that size, fractions kept.
TEST_F(PrintSettingsDialogTest, TheSizeBoxOnLeavingAndTheFontHandedToTheBox) {
    struct Case {
        const char* typed;
        const char* left;
        double points;
    };
    const Case cases[] = {
        {"", "10.5", 10.5},    {"0", "10.5", 10.5}, {"10.50", "10.5", 10.5}, {"11.5", "11.5", 11.5},
        {"1.2.3", "1.2", 1.2}, {"007", "7", 7},     {"9", "9", 9},           {"9.75", "9.75", 9.75},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        frm印刷設定& w = open("総合所見 2学年", false);
        QLineEdit* box = w.cboFontSize->lineEdit();
        type(box, k.typed);
        EXPECT_EQ(box->text(), k.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(w.cboFontSize->hasFocus());
        EXPECT_EQ(w.cboFontSize->currentText(), k.left);
        ok();
        EXPECT_EQ(value("総合所見 2学年", "FontSize"), k.left);
        ASSERT_FALSE(反映先.empty());
        EXPECT_EQ(反映先.back().item, "総合所見 2学年");
        EXPECT_FALSE(反映先.back().common);
        EXPECT_DOUBLE_EQ(反映先.back().font.pointSizeF(), k.points);
    }
    // Enter presses OK straight from the size box: the rule still holds.
    frm印刷設定& w = open("総合所見 2学年", false);
    type(w.cboFontSize->lineEdit(), "0");
    QTest::keyClick(w.cboFontSize->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(value("総合所見 2学年", "FontSize"), "10.5");
}

// The caption says the state the box is about to take as soon as the mouse
// button goes down; Space toggles it as well.
TEST_F(PrintSettingsDialogTest, ThePrintSwitchCaptionChangesBeforeItsState) {
    frm印刷設定& w = open("児童の氏名", false);
    ASSERT_TRUE(w.chk印字->isChecked());
    EXPECT_EQ(w.chk印字->text(), "印字する");
    const QPoint onBox(8, w.chk印字->height() / 2);
    QTest::mousePress(w.chk印字, Qt::LeftButton, {}, onBox);
    EXPECT_EQ(w.chk印字->text(), "印字しない");
    EXPECT_TRUE(w.chk印字->isChecked());
    QTest::mouseRelease(w.chk印字, Qt::LeftButton, {}, onBox);
    EXPECT_FALSE(w.chk印字->isChecked());
    EXPECT_EQ(w.chk印字->text(), "印字しない");
    w.chk印字->setFocus();
    QTest::keyClick(w.chk印字, Qt::Key_Space);
    EXPECT_TRUE(w.chk印字->isChecked());
    EXPECT_EQ(w.chk印字->text(), "印字する");
    QTest::mouseClick(w.chk印字, Qt::LeftButton, {}, onBox);
    EXPECT_FALSE(w.chk印字->isChecked());
    ok();
    EXPECT_EQ(value("児童の氏名", "Print"), "0");

    // A stored switch that is no whole number shows checked; 0 does not.
    const std::pair<const char*, bool> stored[] = {
        {"abc", true}, {"", true}, {"0", false}, {"2", true}, {"-1", true}};
    for (const auto& [text, checked] : stored) {
        store("児童の氏名", {{"Print", text}});
        open("児童の氏名", false);
        EXPECT_EQ(d->chk印字->isChecked(), checked) << text;
        EXPECT_EQ(d->chk印字->text(), checked ? "印字する" : "印字しない") << text;
        QTest::mouseClick(d->cmdキャンセル, Qt::LeftButton);
    }
}

// The font list is the platform's, then the item's font once more, even a
// font that is not installed; without a "Font" key the last entry is empty
// and OK writes it so.
TEST_F(PrintSettingsDialogTest, TheFontListEndsWithTheItemsFont) {
    const qsizetype families = QFontDatabase::families().size();
    store("児童の氏名", {{"Font", "Nowhere Gothic"}});
    frm印刷設定& w = open("児童の氏名", false);
    EXPECT_EQ(w.cboFont->count(), families + 1);
    EXPECT_EQ(w.cboFont->currentIndex(), families);
    EXPECT_EQ(w.cboFont->currentText(), "Nowhere Gothic");
    EXPECT_FALSE(w.cboFont->isEditable());
    choose(w.cboFont, static_cast<int>(QFontDatabase::families().indexOf("IPAMincho")));
    ok();
    EXPECT_EQ(value("児童の氏名", "Font"), "IPAMincho");
    ASSERT_EQ(反映先.size(), 1u);
    EXPECT_EQ(反映先[0].font.family(), "IPAMincho");
    EXPECT_EQ(反映先[0].font.pointSize(), 12);

    store("特別な項目", {{"FontSize", "9"}});
    open("特別な項目", false);
    EXPECT_EQ(d->cboFont->currentIndex(), families);
    EXPECT_EQ(d->cboFont->currentText(), "");
    ok();
    EXPECT_EQ(section("特別な項目").front(), (std::pair<QString, QString>{"FontSize", "9"}));
    EXPECT_EQ(value("特別な項目", "Font"), "");
    EXPECT_TRUE(反映先.back().font.family().isEmpty());  // the box keeps its font name
}

// A write that fails is reported with the item and the file; the dialog
// stays open with the spacing flag set, the file keeps its bytes, and OK
// works once the cause is gone.
TEST_F(PrintSettingsDialogTest, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    enum class 原因 { 読めない, 満杯, 保存できない文字 };
    struct Case {
        原因 cause;
        const char* says;
    };
    const Case cases[] = {
        {原因::読めない, ""},
        {原因::満杯, ""},
        {原因::保存できない文字, "保存できない文字"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.cause));
        env.対話先.件数.clear();
        frm印刷設定& w = open("評定", true);
        choose(w.cbo左右, 1);
        type(w.txt左右, "1.5");
        const QByteArray before = readBytes(path());
        const QString aside = path() + ".aside";
        if (k.cause == 原因::読めない) {
            ASSERT_TRUE(QFile::rename(path(), aside));
            ASSERT_TRUE(QDir().mkdir(path()));
        } else if (k.cause == 原因::保存できない文字) {
            w.cboFont->addItem(QStringLiteral("나눔고딕"));
            choose(w.cboFont, w.cboFont->count() - 1);
        }
        {
            std::optional<ファイル上限> full;
            if (k.cause == 原因::満杯) full.emplace(64);
            ok();
        }
        ASSERT_EQ(env.対話先.件数.size(), 1u);
        const auto& m = env.対話先.件数[0];
        EXPECT_EQ(m.種類, "警告");
        EXPECT_EQ(m.題, "警告");
        EXPECT_TRUE(m.本文.contains("「評定」")) << m.本文.toStdString();
        EXPECT_TRUE(m.本文.contains(path())) << m.本文.toStdString();
        EXPECT_TRUE(m.本文.contains(k.says)) << m.本文.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(env.c->ItemSpacingFlag);
        EXPECT_TRUE(反映先.empty());
        if (k.cause == 原因::読めない) {
            ASSERT_TRUE(QDir().rmdir(path()));
            ASSERT_TRUE(QFile::rename(aside, path()));
        } else if (k.cause == 原因::保存できない文字) {
            choose(w.cboFont, w.cboFont->count() - 2);
        }
        EXPECT_EQ(readBytes(path()), before);
        ok();
        EXPECT_FALSE(w.isVisible());
        // 1.5 mm on paper: the marks grid counts its shift twice.
        EXPECT_EQ(value("評定", "Shift_X"), "+42.525");
        反映先.clear();
    }
}

// The defaults of a first opening that cannot be written are reported; the
// dialog opens all the same.
TEST_F(PrintSettingsDialogTest, AFirstOpeningThatCannotWriteIsReported) {
    const QString aside = path() + ".aside";
    ASSERT_TRUE(QFile::rename(path(), aside));
    ASSERT_TRUE(QDir().mkdir(path()));
    frm印刷設定& w = open("児童の性別", false);
    ASSERT_EQ(env.対話先.件数.size(), 1u);
    EXPECT_TRUE(env.対話先.件数[0].本文.contains("「児童の性別」"));
    EXPECT_EQ(w.cboFont->currentText(), "ＭＳ 明朝");
    QTest::mouseClick(w.cmdキャンセル, Qt::LeftButton);
    ASSERT_TRUE(QDir().rmdir(path()));
    ASSERT_TRUE(QFile::rename(aside, path()));
    EXPECT_TRUE(section("児童の性別").empty());
}

// Every control has a name for a screen reader and Tab reaches each one.
TEST_F(PrintSettingsDialogTest, EveryControlIsNamedAndReachedByTab) {
    frm印刷設定& w = open("評定", true);
    QList<QWidget*> controls{w.cboFont,        w.cboFontSize, w.chk印字,      w.cbo上下,
                             w.txt上下,        w.cbo左右,     w.txt左右,      w.txt間隔設定[0],
                             w.txt間隔設定[1], w.cmdOK,       w.cmdキャンセル};
    choose(w.cbo上下, 1);
    choose(w.cbo左右, 1);
    QSet<QWidget*> seen;
    w.cboFont->setFocus();
    for (int i = 0; i < 40; ++i) {
        seen.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* c : controls) {
        EXPECT_FALSE(c->accessibleName().isEmpty() && c != w.cmdOK && c != w.cmdキャンセル)
            << c->objectName().toStdString();
        EXPECT_TRUE(seen.contains(c) || seen.contains(c->focusProxy()))
            << c->objectName().toStdString();
    }
}

}  // namespace
