/*
 * Tests the 和暦 functions that turn Western dates into era text and turn typed era entries back
 * into Western dates. Each test runs a table of cases in a loop. The first test picks the
 * school-year, year-and-month or day display by which parts are zero. The second picks 年度入力, 年月入力
 * or 日付入力 by which parts are null, and checks the state, the Western parts and the reason. The
 * rest cover 保存日付 on stored parts, and the two box pairs, 欄表示/欄保存 and 年度欄表示/年度欄保存, checking what
 * is shown for stored text and what is kept for typed text.
 */
#include <gtest/gtest.h>

#include <array>

#include "和暦.h"

using 和暦::入力結果;

namespace {
// A nullptr in a case table becomes a null QString, and any other pointer becomes its UTF-16 text,
// so tables can mark a missing part with nullptr.
QString S(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }
}  // namespace

// A row with 月 = 0 is a school year, with 日 = 0 a year-and-month, else a day.
TEST(EraDates, ShowsEachDateInTheEraOfItsDay) {
    struct Case {
        int 年, 月, 日;
        const char16_t* shown;
    };
    // The rows sit on both sides of each era boundary: 1926-12-25 starts 昭和, 1989-01-08 starts 平成
    // and 2019-05-01 starts 令和. A month takes the era of its first day: 1989-01 is 昭和64年1月 and
    // 1989-02 is 平成元年2月. That is why 1926-12 has no era at all.
    const Case cases[] = {
        {1926, 12, 24, u""},  // before the first era known
        {1926, 12, 25, u"昭和元年12月25日"},
        {1989, 1, 7, u"昭和64年1月7日"},
        {1989, 1, 8, u"平成元年1月8日"},
        {2019, 4, 30, u"平成31年4月30日"},
        {2019, 5, 1, u"令和元年5月1日"},
        {2020, 1, 1, u"令和2年1月1日"},
        {2019, 2, 30, u""},  // no such day
        {1989, 1, 0, u"昭和64年1月"},
        {1989, 2, 0, u"平成元年2月"},
        {2019, 4, 0, u"平成31年4月"},
        {2019, 5, 0, u"令和元年5月"},
        {1926, 12, 0, u""},  // its first day has no era
        {2019, 13, 0, u""},
        {1989, 0, 0, u"平成元年度"},
        {2018, 0, 0, u"平成30年度"},
        {2019, 0, 0, u"令和元年度"},
        {2026, 0, 0, u"令和8年度"},
        {1926, 0, 0, u""},
    };
    for (const Case& c : cases) {
        // 月 is tested first, so a row with both 月 and 日 at zero is a school year, not a year and
        // month.
        const QString shown = c.月 == 0   ? 和暦::年度表示(c.年)
                              : c.日 == 0 ? 和暦::年月表示(c.年, c.月)
                                          : 和暦::日付表示(QDate(c.年, c.月, c.日));
        EXPECT_EQ(shown, S(c.shown)) << c.年 << "-" << c.月 << "-" << c.日;
    }
    // A null QDate gives an empty string, just as a day before 昭和 does.
    EXPECT_EQ(和暦::日付表示(QDate()), QString());
    EXPECT_EQ(和暦::日の年号(QDate(2019, 5, 1)), (和暦::和暦年{QStringLiteral("令和"), 1}));
    EXPECT_EQ(和暦::年の表記(31), QStringLiteral("31"));
}

// A row with 日 = nullptr is a year-and-month, with 月 = nullptr too a school year.
TEST(EraDates, EntryTakesADateOnlyWhereItExistsInItsEra) {
    // The expected Western parts default to 0 and the reason to nullptr, so 空 and 途中 rows give
    // only a state, and the loop then checks that those results carry no date and no reason.
    struct Case {
        const char16_t *年号, *年, *月, *日;
        decltype(入力結果::空) state;
        int 年値 = 0, 月値 = 0, 日値 = 0;
        const char16_t* reason = nullptr;
    };
    // The member of that name hides the enum's own name.
    constexpr auto 空 = 入力結果::空, 途中 = 入力結果::途中, 正しい = 入力結果::正しい,
                   誤り = 入力結果::誤り;
    // Accepted rows show that spaces and full-width digits are accepted, and that a four-digit
    // year is read as Western whatever era is chosen. 途中 marks input that is partly typed,
    // including an era year with no era chosen. Each 誤り row fixes the exact message, which names
    // the era's bound and, for a day, the same day in the neighbouring era.
    const Case cases[] = {
        {u"平成", u"31", u"4", u"30", 正しい, 2019, 4, 30},
        {u"令和", u"元", u"5", u"1", 正しい, 2019, 5, 1},
        {u" 令和 ", u"１", u"０５", u"　01 ", 正しい, 2019, 5, 1},
        {u"平成", u"元", u"1", u"8", 正しい, 1989, 1, 8},
        {u"昭和", u"64", u"1", u"7", 正しい, 1989, 1, 7},
        {u"", u"2019", u"05", u"01", 正しい, 2019, 5, 1},
        {u"平成", u"2019", u"5", u"1", 正しい, 2019, 5, 1},  // a Western year wins
        {u"", u"２０２０", u"２", u"２９", 正しい, 2020, 2, 29},
        {u"平成", u"31", u"4", nullptr, 正しい, 2019, 4},
        {u"令和", u"元", u"5", nullptr, 正しい, 2019, 5},
        {u"", u"2019", u"4", nullptr, 正しい, 2019, 4},
        {u"令和", u"元", nullptr, nullptr, 正しい, 2019},
        {u"平成", u"31", nullptr, nullptr, 正しい, 2019},  // what schools called April 2019
        {u"平成", u"30", nullptr, nullptr, 正しい, 2018},
        {u"", u"2019", nullptr, nullptr, 正しい, 2019},

        {u"令和", u"", u"", u"", 空},  // the era box always shows one
        {u"", u" ", u"", u"", 空},
        {u"令和", u"", u"", nullptr, 空},
        {u"令和", u"", nullptr, nullptr, 空},
        {u"令和", u"元", u"", u"", 途中},
        {u"令和", u"", u"5", u"1", 途中},
        {u"", u"31", u"4", u"30", 途中},  // which era is not chosen yet
        {u"令和", u"3", u"", nullptr, 途中},
        {u"", u"元", nullptr, nullptr, 途中},

        {u"平成", u"32", u"1", u"1", 誤り, 0, 0, 0,
         u"平成32年はありません（平成は31年4月30日までです）。"},
        {u"平成", u"31", u"5", u"1", 誤り, 0, 0, 0,
         u"平成31年5月1日はありません（平成は31年4月30日までで、その日は令和元年5月1日です）。"},
        {u"令和", u"元", u"4", u"30", 誤り, 0, 0, 0,
         u"令和元年4月30日はありません（令和は元年5月1日からで、その日は平成31年4月30日です）。"},
        {u"平成", u"元", u"1", u"7", 誤り, 0, 0, 0,
         u"平成元年1月7日はありません（平成は元年1月8日からで、その日は昭和64年1月7日です）。"},
        {u"令和", u"2", u"2", u"30", 誤り, 0, 0, 0, u"2月30日はありません。"},
        {u"令和", u"3", u"2", u"29", 誤り, 0, 0, 0,
         u"令和3年2月29日はありません（令和3年はうるう年ではありません）。"},
        {u"令和", u"0", u"1", u"1", 誤り, 0, 0, 0,
         u"令和0年はありません（年号の年は元年から99年までです）。"},
        {u"令和", u"100", u"1", u"1", 誤り, 0, 0, 0,
         u"令和100年はありません（年号の年は元年から99年までです）。"},
        {u"大正", u"3", u"1", u"1", 誤り, 0, 0, 0,
         u"年号「大正」は使えません（昭和・平成・令和のどれかです）。"},
        {u"令和", u"三", u"1", u"1", 誤り, 0, 0, 0, u"年「三」は数字ではありません。"},
        {u"令和", u"2", u"4", u"1a", 誤り, 0, 0, 0, u"日「1a」は数字ではありません。"},
        {u"令和", u"", u"13", u"", 誤り, 0, 0, 0, u"13月はありません。"},  // before the rest
        {u"", u"1926", u"12", u"24", 誤り, 0, 0, 0,
         u"1926年12月24日は年号で書けません（昭和は元年12月25日からです）。"},
        {u"", u"2118", u"1", u"1", 誤り, 0, 0, 0,
         u"2118年1月1日は年号で書けません（令和100年になります）。"},
        {u"令和", u"元", u"4", nullptr, 誤り, 0, 0, 0,
         u"令和元年4月はありません（令和は元年5月1日からです）。"},
        {u"平成", u"31", u"5", nullptr, 誤り, 0, 0, 0,
         u"平成31年5月はありません（平成は31年4月30日までです）。"},
        {u"平成", u"32", nullptr, nullptr, 誤り, 0, 0, 0,
         u"平成32年度はありません（平成は31年度までです）。"},
    };
    // The part pointers themselves are tested, so an empty but non-null 月 or 日 still selects the
    // longer entry function.
    for (const Case& c : cases) {
        const 入力結果 r = !c.月   ? 和暦::年度入力(S(c.年号), S(c.年))
                           : !c.日 ? 和暦::年月入力(S(c.年号), S(c.年), S(c.月))
                                   : 和暦::日付入力(S(c.年号), S(c.年), S(c.月), S(c.日));
        // The four typed parts are joined with '|' so that a failing case shows exactly what was
        // entered, empty parts included.
        const QString typed = S(c.年号) + u'|' + S(c.年) + u'|' + S(c.月) + u'|' + S(c.日);
        EXPECT_EQ(r.状態, c.state) << typed.toStdString() << " " << r.理由.toStdString();
        EXPECT_EQ(r.西暦年, c.年値) << typed.toStdString();
        EXPECT_EQ(r.月, c.月値) << typed.toStdString();
        EXPECT_EQ(r.日, c.日値) << typed.toStdString();
        EXPECT_EQ(r.理由, S(c.reason)) << typed.toStdString();
    }
}

// 保存日付 yields a QDate only from three Western digit strings that make a real day; leading zeros
// are accepted. An empty part, 2019-02-30, 2021-02-29 (not a leap year) or era text in the year
// each give std::nullopt.
TEST(EraDates, StoredDateIsADayOnlyWhenEveryPartMakesOne) {
    EXPECT_EQ(和暦::保存日付(u"2019", u"5", u"1"), QDate(2019, 5, 1));
    EXPECT_EQ(和暦::保存日付(u"2019", u"05", u"01"), QDate(2019, 5, 1));
    const std::array<const char16_t*, 3> refused[] = {
        {u"", u"5", u"1"},      {u"2019", u"", u"1"},  {u"2019", u"2", u"30"},
        {u"2021", u"2", u"29"}, {u"令和", u"5", u"1"},
    };
    for (const auto& [y, m, d] : refused)
        EXPECT_EQ(和暦::保存日付(y, m, d), std::nullopt) << QString::fromUtf16(y).toStdString();
}

// The date boxes of a pupil of the current forms: stored Western parts shown
// in their era, and what the boxes typed are kept as. 日 = nullptr for a
// year and month.
TEST(EraDates, DateBoxesShowTheEraAndKeepTheWesternYear) {
    // 年号 and 年の字 are the expected era and year text for the stored parts; the month and day must
    // come back exactly as stored.
    struct Shown {
        const char16_t *年, *月, *日;
        const char16_t *年号, *年の字;
    };
    // A year alone is named by its last day, so 2019 shows 令和元. An impossible day such as
    // 2013-02-30 is named by its month. A year that is not four digits, or no year at all, keeps
    // its text under 令和.
    const Shown shown[] = {
        {u"2019", u"4", u"30", u"平成", u"31"},
        {u"2019", u"5", u"1", u"令和", u"元"},
        {u"2019", u"4", nullptr, u"平成", u"31"},
        {u"2019", u"5", nullptr, u"令和", u"元"},
        {u"2019", u"", u"", u"令和", u"元"},     // a year alone: its last day's era
        {u"2013", u"2", u"30", u"平成", u"25"},  // no such day: its month's era
        {u"2025", u"", u"7", u"令和", u"7"},
        {u"31", u"4", u"1", u"令和", u"31"},  // not a Western year: as stored
        {u"", u"", u"", u"令和", u""},
    };
    for (const Shown& c : shown) {
        // The last argument says whether the box has a day part, taken from whether the row gives
        // a 日 pointer.
        const auto got = 和暦::欄表示(S(c.年), S(c.月), S(c.日), c.日 != nullptr);
        EXPECT_EQ(got.年号, S(c.年号)) << S(c.年).toStdString() << "-" << S(c.月).toStdString();
        EXPECT_EQ(got.年, S(c.年の字)) << S(c.年).toStdString() << "-" << S(c.月).toStdString();
        EXPECT_EQ(got.月, S(c.月));
        EXPECT_EQ(got.日, S(c.日));
    }

    // An empty kept array leaves kept[0] null, which marks a refused entry; reason defaults to
    // empty for accepted ones.
    struct Kept {
        const char16_t *年号, *年, *月, *日;
        std::array<const char16_t*, 3> kept;  // nullptr for a refused date
        const char16_t* reason = u"";
    };
    // clang-format off
    const Kept kept[] = {
        {u"令和", u"元", u"5", u"1", {u"2019", u"5", u"1"}},
        {u"令和", u"1", u"５", u"01", {u"2019", u"5", u"1"}},
        {u"平成", u"31", u"4", u"30", {u"2019", u"4", u"30"}},
        {u"令和", u"2019", u"4", u"30", {u"2019", u"4", u"30"}},  // the era follows the day
        {u"平成", u"31", u"4", nullptr, {u"2019", u"4", u""}},
        {u"令和", u"", u"", u"", {u"", u"", u""}},
        {u"令和", u"7", u"", u"", {u"2025", u"", u""}},  // in part: the parts typed
        {u"令和", u"元", u"", u"", {u"2019", u"", u""}},
        {u"平成", u"31", u"", nullptr, {u"2019", u"", u""}},
        {u"令和", u"", u"4", u"", {u"", u"4", u""}},
        {u"令和", u"元", u"4", u"1",
         {},
         u"令和元年4月1日はありません（令和は元年5月1日からで、その日は平成31年4月1日です）。"},
        {u"平成", u"31", u"5", u"1",
         {},
         u"平成31年5月1日はありません（平成は31年4月30日までで、その日は令和元年5月1日です）。"},
        {u"令和", u"2", u"2", u"30", {}, u"2月30日はありません。"},
        {u"平成", u"32", u"1", u"1", {}, u"平成32年はありません（平成は31年4月30日までです）。"},
        // Parts that cannot make a date whatever is added.
        {u"平成", u"32", u"", u"", {}, u"平成32年はありません（平成は31年4月30日までです）。"},
        {u"令和", u"元", u"4", u"", {}, u"令和元年4月はありません（令和は元年5月1日からです）。"},
        {u"令和", u"", u"13", u"", {}, u"13月はありません。"},
    };
    // clang-format on
    for (const Kept& c : kept) {
        const 和暦::欄の日付 typed{S(c.年号), S(c.年), S(c.月), S(c.日)};
        const QString what = typed.年号 + u'|' + typed.年 + u'|' + typed.月 + u'|' + typed.日;
        // 受理 must match whether the row gives kept parts. 値 is compared only for accepted rows,
        // since a refused entry is judged by its reason alone.
        const auto got = 和暦::欄保存(typed, c.日 != nullptr);
        EXPECT_EQ(got.受理, c.kept[0] != nullptr) << what.toStdString();
        EXPECT_EQ(got.理由, S(c.reason)) << what.toStdString();
        if (c.kept[0]) {
            EXPECT_EQ(got.値, (std::array<QString, 3>{S(c.kept[0]), S(c.kept[1]), S(c.kept[2])}))
                << what.toStdString();
        }
    }
}

// A school year in its boxes: named by its 1 May, kept as its Western year.
TEST(EraDates, SchoolYearBoxesShowTheEraAndKeepTheWesternYear) {
    // A stored school year is named by the era of its 1 May, so 2018 is 平成30 and 2019 is 令和元. The
    // text "30" is not four digits, so it stays as typed under 令和.
    EXPECT_EQ(和暦::年度欄表示(u"2019"),
              (和暦::欄の日付{QStringLiteral("令和"), QStringLiteral("元"), {}, {}}));
    EXPECT_EQ(和暦::年度欄表示(u"2018"),
              (和暦::欄の日付{QStringLiteral("平成"), QStringLiteral("30"), {}, {}}));
    EXPECT_EQ(和暦::年度欄表示(u"30"),
              (和暦::欄の日付{QStringLiteral("令和"), QStringLiteral("30"), {}, {}}));
    struct Case {
        const char16_t *年号, *年, *kept, *reason;
    } cases[] = {
        {u"令和", u"元", u"2019", u""},
        {u"平成", u"31", u"2019", u""},  // April 2019 began 平成31年度
        {u"令和", u"2026", u"2026", u""},
        {u"令和", u"", u"", u""},
        {u"平成", u"32", nullptr, u"平成32年度はありません（平成は31年度までです）。"},
    };
    for (const Case& c : cases) {
        // Only the era and year parts are filled. Only 値[0] is checked, and only when the entry is
        // accepted; an empty year is accepted and kept empty.
        const auto got = 和暦::年度欄保存({S(c.年号), S(c.年), {}, {}});
        EXPECT_EQ(got.受理, c.kept != nullptr) << S(c.年).toStdString();
        EXPECT_EQ(got.理由, S(c.reason)) << S(c.年).toStdString();
        if (c.kept) {
            EXPECT_EQ(got.値[0], S(c.kept));
        }
    }
}
