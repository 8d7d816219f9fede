/*
 * Checks the dates of a current-form record against the copy taken when it was loaded, and reports
 * only the first problem. It looks only at dates whose parts changed since loading. The `check`
 * lambda holds the rules: the year must be a Western year, and the date must exist. The `date`
 * lambda feeds it a whole year-month-day. The calls below set the order in which dates are tried.
 */
#include "令和日付検査.h"

#include <QDate>

#include "和暦.h"

namespace {

// The year passes only if it is four digits and at least 1900. "2026" passes, "8" fails on length,
// and "0026" fails on value.
bool 西暦年か(const QString& year) {
    bool ok = false;
    const int y = year.toInt(&ok);
    return ok && year.size() == 4 && y >= 1900;
}

}  // namespace

std::optional<令和日付の誤り> 令和日付検査(const PupilRecord& 読込時, const PupilRecord& 今) {
    if (今.版 != 記録版::令和) return std::nullopt;
    std::optional<令和日付の誤り> found;
    // Year, month and day (an empty 日 for a year and month).
    auto check = [&](QStringView name, const QString& caption, const QString& y, const QString& m,
                     const QString& d, bool changed, bool withDay = true) {
        // After the first fault, every later call returns at once, so the earliest changed date in
        // the order below is the one reported.
        if (found || !changed) return;
        const 項目情報 field{name, -1, withDay ? 0 : -1};
        if (!y.isEmpty() && !西暦年か(y)) {
            found = 令和日付の誤り{
                field, QStringLiteral("「%1」の年「%2」は西暦の年（例: 2026）で入力してください。"
                                      "この児童は令和の様式の記録で、年を西暦で保存します。")
                           .arg(caption, y)};
            return;
        }
        // A date with its year but no month, or no day where one is needed, is not reported.
        if (y.isEmpty() || m.isEmpty() || (withDay && d.isEmpty())) return;
        // A year-month is tried as its first day, so 2026/13 fails while 2026/2 passes.
        const bool exists = withDay ? 和暦::保存日付(y, m, d).has_value()
                                    : QDate(y.toInt(), m.toInt(), 1).isValid();
        if (!exists)
            found = 令和日付の誤り{field, QStringLiteral("「%1」の %2年%3月%4 はありません。")
                                              .arg(caption, y, m, withDay ? d + u'日' : QString())};
    };
    auto date = [&](QStringView name, const QString& caption, const 年月日& was, const 年月日& is) {
        check(name, caption, is[0], is[1], is[2], was != is);
    };
    date(u"児童_生年月日", QStringLiteral("生年月日"), 読込時.見出し.児童_生年月日,
         今.見出し.児童_生年月日);
    // The pre-admission history has only a year and month, and it counts as changed when either
    // part differs.
    check(u"入学前の経歴_YY_S", QStringLiteral("入学前の経歴の開始年月"), 今.入学前の経歴_YY_S,
          今.入学前の経歴_MM_S, {},
          読込時.入学前の経歴_YY_S != 今.入学前の経歴_YY_S ||
              読込時.入学前の経歴_MM_S != 今.入学前の経歴_MM_S,
          false);
    check(u"入学前の経歴_YY_E", QStringLiteral("入学前の経歴の終了年月"), 今.入学前の経歴_YY_E,
          今.入学前の経歴_MM_E, {},
          読込時.入学前の経歴_YY_E != 今.入学前の経歴_YY_E ||
              読込時.入学前の経歴_MM_E != 今.入学前の経歴_MM_E,
          false);
    date(u"入学YMD", QStringLiteral("入学年月日"), 読込時.入学YMD, 今.入学YMD);
    date(u"編入YMD", QStringLiteral("編入年月日"), 読込時.編入YMD, 今.編入YMD);
    date(u"転入YMD", QStringLiteral("転入学年月日"), 読込時.転入YMD, 今.転入YMD);
    date(u"転学YMD", QStringLiteral("転学するため学校を去った年月日"), 読込時.転学YMD, 今.転学YMD);
    date(u"転学先YMD", QStringLiteral("転学先の学校が受け入れた年月日の前日"), 読込時.転学先YMD,
         今.転学先YMD);
    date(u"退学等YMD", QStringLiteral("退学等年月日"), 読込時.退学等YMD, 今.退学等YMD);
    date(u"卒業YMD", QStringLiteral("卒業年月日"), 読込時.卒業YMD, 今.卒業YMD);
    return found;
}
