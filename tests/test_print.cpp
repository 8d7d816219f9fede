/*
 * Tests the print layer: reading each item's print settings from an ini file, the line-placing
 * primitives, coordinate rounding, the layouts of 様式1 and of both sides of 様式2, and a whole run
 * over a pupil list. Before each test the PrintTest fixture points a CIniFile at a fresh settings
 * file in a temporary folder. A test then fills a PupilRecord, builds a 印刷文脈 for a grade and lets
 * a layout place its texts on a 記録面, where find picks them out by text. The context holds the same
 * ini, so values written with set reach the next layout call without rebuilding anything.
 */
#include <gtest/gtest.h>

#include "CIniFile.h"
#include "Layouts.h"
#include "PrintRun.h"
#include "TestUtil.h"

namespace {

struct PrintTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("印刷設定.ini");
    CIniFile ini;
    PupilRecord r;
    記録面 page;
    // The file does not exist yet, so each test starts from the built-in defaults until it writes
    // a value.
    void SetUp() override { ini.setFile(path); }
    void set(const QString& section, const QString& key, const QString& value) {
        ini.SetString(key, value, section);
    }
    印刷文脈 context(int16_t grade) { return 印刷文脈{ini, 印刷既定値{}, grade, 0, 0, r}; }
    // The texts placed, as (x, y, size, text).
    std::vector<記録面::文字列> find(const QString& text) const {
        std::vector<記録面::文字列> out;
        for (const auto& t : page.記録)
            if (t.内容 == text) out.push_back(t);
        return out;
    }
};

}  // namespace

// Each row is an item section of the fixture file and the font, size, Print flag, shifts and
// pitches the reader must return for it. 保護者の現住所 has Print 0, so it is read as switched off.
TEST_F(PrintTest, SettingsOfTheFixtureFileReadAsThePrintCodeUsesThem) {
    ini.setFile(fixture("印刷設定.ini"));
    struct Case {
        const char16_t* item;
        const char16_t* font;
        double size;
        int print;
        double sx, sy, px, py;
    };
    const Case cases[] = {
        {u"児童の氏名", u"ＭＳ 明朝", 12, 1, 283.5, -56.7, 0, 0},
        {u"児童のふりがな", u"ＭＳ ゴシック", 8, 1, 0, 0, 0, 0},
        {u"児童　生年月日の年", u"ＭＳ 明朝", 10.5, 1, -283.5, 28.35, 0, 0},
        {u"児童の学級", u"ＭＳ ゴシック", 8, 1, 0, 0, 510.3, 0},
        {u"保護者の現住所", u"ＭＳ 明朝", 9, 0, 0, 0, 0, 0},
        {u"学校名", u"ＭＳ Ｐ明朝", 11, 1, 0, 113.4, 0, 0},
        {u"観点別学習状況 国語", u"ＭＳ ゴシック", 8, 1, 85.05, 0, 283.5, 283.5},
        {u"評定", u"ＭＳ ゴシック", 8, 1, -56.7, 0, 567, 283.5},
        {u"学習活動 3学年", u"ＭＳ ゴシック", 9, 1, 0, 0, 0, 0},
        {u"総合所見 4学年", u"ＭＳ 明朝", 9.5, 1, 0, -28.35, 0, 0},
        {u"備考", u"ＭＳ ゴシック", 9, 1, 56.7, 0, 0, 0},
        {u"特別活動", u"ＭＳ ゴシック", 8, 1, 0, 0, 453.6, 255.15},
        {u"行動記録", u"ＭＳ ゴシック", 8, 1, 0, 0, 453.6, 283.5},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf16(c.item);
        const PrintItemSettings s = 印刷設定取得(ini, item, 印刷既定値{});
        EXPECT_EQ(s.フォント名, QString::fromUtf16(c.font)) << item.toStdString();
        EXPECT_EQ(s.フォントサイズ, c.size) << item.toStdString();
        EXPECT_EQ(s.印刷, c.print) << item.toStdString();
        EXPECT_EQ(s.シフトX, c.sx) << item.toStdString();
        EXPECT_EQ(s.シフトY, c.sy) << item.toStdString();
        EXPECT_EQ(s.間隔X, c.px) << item.toStdString();
        EXPECT_EQ(s.間隔Y, c.py) << item.toStdString();
    }
}

// "70000" is out of range for the 16-bit Print flag, "1mm" carries a unit, and one pitch without
// the other is refused. The file is removed before each case so that no earlier bad value lingers.
TEST_F(PrintTest, ValuesThatAreNoNumberStopTheRun) {
    const char* bad[][2] = {
        {"FontSize", "abc"}, {"Print", "70000"}, {"Shift_X", "1mm"}, {"項目間隔_X", "600"}};
    for (const auto& b : bad) {
        QFile::remove(path);
        set("評定", QString::fromUtf8(b[0]), QString::fromUtf8(b[1]));
        EXPECT_THROW(印刷設定取得(ini, "評定", 印刷既定値{}), 印刷エラー) << b[0];
    }
    QFile::remove(path);
    set("評定", "項目間隔_X", "600");
    set("評定", "項目間隔_Y", "0");
    // Once both pitches are given the pair is accepted, and a pitch of 0 is a valid value.
    const auto s = 印刷設定取得(ini, "評定", 印刷既定値{});
    EXPECT_EQ(s.間隔X, 600);
    EXPECT_EQ(s.間隔Y, 0);
}

TEST_F(PrintTest, PrimitivesPlaceLinesAndSkipWhatIsSwitchedOff) {
    page.setPosition(7, 9);
    // Print "0" places nothing and leaves the current position at (7, 9).
    項目印字(page, "x", 100, 200, "ＭＳ 明朝", 10, "0");
    複数行印字(page, "x", 100, 200, "ＭＳ 明朝", "10", "0");
    EXPECT_TRUE(page.記録.empty());
    EXPECT_EQ(page.currentX(), 7);
    EXPECT_EQ(page.currentY(), 9);
    // Print "1" with empty text still moves the current Y to the given 200, though no text is
    // placed.
    複数行印字(page, "", 100, 200, "ＭＳ 明朝", "10", "1");
    EXPECT_TRUE(page.記録.empty());
    EXPECT_EQ(page.currentY(), 200);

    // Both CRLF and the literal "&vbCrLf&" split lines. The empty middle line and the empty line
    // after the trailing CRLF are kept, which gives 5 texts, each one line height below the last.
    複数行印字(page, "A\r\n\r\nB&vbCrLf&C\r\n", 100, 200, "ＭＳ 明朝", "10", "2");
    const double line = PrintSurface::行の高さ("ＭＳ 明朝", 10);
    EXPECT_GT(line, 150);  // about 10.5 points of line height
    ASSERT_EQ(page.記録.size(), 5u);
    const char* texts[] = {"A", "", "B", "C", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page.記録[i].内容, texts[i]);
        EXPECT_EQ(page.記録[i].x, 100);
        EXPECT_DOUBLE_EQ(page.記録[i].y, 200 + i * line);
    }
}

// Ties go to the even neighbour: 2783.5 becomes 2784 and 2782.5 becomes 2782. 32767.5 would round
// to 32768, one past the 16-bit maximum, so it throws like -40000 does.
TEST_F(PrintTest, PositionsRoundHalvesToEvenAndOverflowFails) {
    EXPECT_EQ(座標丸め(2783.5), 2784);
    EXPECT_EQ(座標丸め(2782.5), 2782);
    EXPECT_EQ(座標丸め(-0.5), 0);
    EXPECT_EQ(座標丸め(32767.4), 32767);
    EXPECT_THROW(座標丸め(32767.5), 印刷エラー);
    EXPECT_THROW(座標丸め(-40000), 印刷エラー);
}

TEST_F(PrintTest, Form1PlacesItemsRowsAndShifts) {
    r.見出し.児童_氏名 = "山田 花子";
    for (int g = 0; g < 6; ++g) {
        r.学級[g] = QStringLiteral("組%1").arg(g + 1);
        r.整理番号[g] = QStringLiteral("番%1").arg(g + 1);
    }
    r.入学前の経歴 = "幼稚園";
    auto run = [&](int16_t grade) {
        page.記録.clear();
        auto c = context(grade);
        様式1印刷(c, page);
    };
    // Grade 6 prints every year's row.
    run(6);
    const auto name = find("山田 花子");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].x, 2500);
    EXPECT_EQ(name[0].y, 3600);
    EXPECT_EQ(name[0].サイズ, 10);
    // The fourth year is index 3, so it lies three pitches right of the first.
    const auto klass4 = find("組4");
    ASSERT_EQ(klass4.size(), 1u);
    EXPECT_EQ(klass4[0].x, 9931);  // 8400 + 3 × 510.3
    EXPECT_EQ(klass4[0].y, 1900);
    EXPECT_EQ(klass4[0].サイズ, 8);
    EXPECT_EQ(find("番4")[0].x, 9931);

    // Grade 0 prints only the first year's class and number, while items without years, such as
    // 入学前の経歴, still appear.
    run(0);
    EXPECT_EQ(find("組1").size(), 1u);
    EXPECT_TRUE(find("組2").empty());
    EXPECT_TRUE(find("番6").empty());
    EXPECT_EQ(find("幼稚園").size(), 1u);

    set("児童の学級", "Shift_X", "+56.7");
    set("児童の学級", "項目間隔_X", "600");
    set("児童の学級", "項目間隔_Y", "0");
    set("児童の整理番号", "項目間隔_X", "9999");  // has no effect: the class row's pitch rules
    set("児童の整理番号", "項目間隔_Y", "0");
    set("入学前の経歴", "Print", "0");
    run(6);
    EXPECT_EQ(find("組2")[0].x, 9057);  // 8400 + 56.7 + 600
    EXPECT_EQ(find("番2")[0].x, 9000);  // 8400 + 600, not shifted
    EXPECT_TRUE(find("幼稚園").empty());
}

TEST_F(PrintTest, Form2FrontGridsCountTheItemShiftTwice) {
    for (int g = 0; g < 6; ++g) {
        for (int j = 0; j < 36; ++j) r.観点別[g][j] = QStringLiteral("v%1.%2").arg(g).arg(j);
        for (int k = 0; k < 8; ++k) r.評定[g][k] = QStringLiteral("m%1.%2").arg(g).arg(k);
        r.学習活動[g] = QStringLiteral("study%1").arg(g);
    }
    auto run = [&](int16_t grade) {
        page.記録.clear();
        auto c = context(grade);
        様式2表印刷(c, page);
    };
    run(6);
    auto v = find("v1.1");  // 国語 j = 1, year 2
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].x, 4884);
    EXPECT_EQ(v[0].y, 2604);
    // At grade index 1 no 評定 or 学習活動 text appears at all.
    run(1);
    for (const auto& t : page.記録) {
        EXPECT_FALSE(t.内容.startsWith("m")) << t.内容.toStdString();
        EXPECT_FALSE(t.内容.startsWith("study")) << t.内容.toStdString();
    }
    run(2);
    for (int k = 0; k < 3; ++k) {
        const auto m = find(QStringLiteral("m2.%1").arg(k));
        ASSERT_EQ(m.size(), 1u);
        // Each mark sits one 567 pitch right of the last, so k = 2 lands on 1900 + 1134 = 3034.
        EXPECT_EQ(m[0].x, 1900 + 567 * k);
        EXPECT_EQ(m[0].y, 15000);
    }
    EXPECT_EQ(find("study2").size(), 1u);

    set("観点別学習状況 算数", "Shift_Y", "56.7");
    set("観点別学習状況 算数", "Shift_X", "56.7");
    set("評定", "Shift_X", "+56.7");
    run(6);
    // j = 9 is the first 算数 cell of the first year; its Y shift is applied twice, its X shift
    // once.
    const auto sansu = find("v0.9");
    EXPECT_EQ(sansu[0].x, 4657);         // 4600 + 56.7 once
    EXPECT_EQ(sansu[0].y, 5403);         // 5290 + 2 × 56.7
    EXPECT_EQ(find("v0.0")[0].y, 2320);  // other subjects stay
    EXPECT_EQ(find("m2.0")[0].x, 2013);  // 1900 + 2 × 56.7
}

TEST_F(PrintTest, Form2BackAttendanceRowsAndRemarks) {
    // The three numbers yield five columns: 200 days, 2 excused, 198 = 200 − 2 to attend, 5 absent
    // and 193 = 198 − 5 attended.
    r.出欠の記録[3] = {200, 2, 5};
    r.備考[3] = "一行目\r\n二行目";
    r.総合所見[3] = "所見4";
    r.総合所見[0] = "所見1";
    auto c = context(3);
    様式2裏印刷(c, page);
    EXPECT_TRUE(find("所見1").empty());
    ASSERT_EQ(find("所見4").size(), 1u);
    const char* values[] = {"200", "2", "198", "5", "193"};
    const double xs[] = {900, 1900, 2900, 3750, 4750};
    for (int i = 0; i < 5; ++i) {
        const auto t = find(values[i]);
        ASSERT_EQ(t.size(), 1u) << values[i];
        EXPECT_EQ(t[0].x, xs[i]);
        EXPECT_EQ(t[0].y, 13270);
    }
    const auto remark = find("一行目");
    ASSERT_EQ(remark.size(), 1u);
    // The first 備考 line sits 100 above the attendance row, and the second line goes further down.
    EXPECT_EQ(remark[0].y, 13170);
    EXPECT_GT(find("二行目")[0].y, 13170);

    page.記録.clear();
    set("出席日数", "Print", "0");
    auto all = context(6);
    様式2裏印刷(all, page);
    EXPECT_TRUE(find("193").empty());
    EXPECT_EQ(find("0").size(), 5u * 4);  // five empty years print 0 in four columns
}

TEST_F(PrintTest, ARunPrintsOnePagePerPupilInListOrderAndAbortsOnFailure) {
    記録報告 報告;
    const QString data = copyFixture(dir, "edge/old-layout.csv");
    PupilDataFile file(data, 報告);
    const auto list = *file.児童リスト読込み();
    PupilRecord record;
    印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, record};
    // Pages follow the order of the lines passed, not list order, so pupil 2 fills page 1 and
    // pupil 0 fills page 2. On success the run sets 終了.
    印刷実行(page, c, record, file, list, {2, 0}, 印刷パターン::様式2裏);
    EXPECT_TRUE(page.終了);
    ASSERT_FALSE(page.記録.empty());
    EXPECT_EQ(page.記録.front().内容, list[2].児童_氏名);
    EXPECT_EQ(page.記録.front().ページ, 1);
    EXPECT_EQ(page.記録.back().ページ, 2);  // no empty third page

    記録面 failing;
    set("授業日数", "Shift_X", "abc");
    EXPECT_THROW(印刷実行(failing, c, record, file, list, {0}, 印刷パターン::様式2裏), 印刷エラー);
    EXPECT_TRUE(failing.中止);
    EXPECT_FALSE(failing.終了);
}
