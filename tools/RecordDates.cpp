/*
 * Reads a date stored as separate text parts into its era, year within the era, month, day and
 * Western date, for either a 平成 line (year within an era) or a line of the current forms (Western
 * year). 数字 turns one part into a number, 入力 passes the parts to the 和暦 check that fits the
 * granularity, and 西暦表記 writes the checked result as text. 年月日項目 names the fields that are kept as
 * a year, month and day triple.
 */
#include "RecordDates.h"

#include "和暦.h"

namespace {

// A part as digits (half- or full-width, blanks around it ignored).
std::optional<int> 数字(QStringView text) {
    const QStringView t = text.trimmed();
    // At most eight digits, so the value stays within int (99999999 fits); an empty part reads as
    // no number.
    if (t.isEmpty() || t.size() > 8) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        // Full-width digits U+FF10 to U+FF19 count like half-width ones, so "２０１９" reads as 2019;
        // any other character makes the whole part unreadable.
        if (c >= u'0' && c <= u'9')
            v = v * 10 + (c.unicode() - u'0');
        else if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            v = v * 10 + (c.unicode() - 0xFF10);
        else
            return std::nullopt;
    }
    return v;
}

QString 西暦表記(日付粒度 g, int y, int m, int d) {
    // Zero-padded: year 2019, month 5, day 1 gives "2019-05-01", a year-and-month gives "2019-05"
    // and a school year gives "2019".
    QString s = QStringLiteral("%1").arg(y, 4, 10, QChar(u'0'));
    if (g != 日付粒度::年度) s += QStringLiteral("-%1").arg(m, 2, 10, QChar(u'0'));
    if (g == 日付粒度::日) s += QStringLiteral("-%1").arg(d, 2, 10, QChar(u'0'));
    return s;
}

和暦::入力結果 入力(日付粒度 g, QStringView era, QStringView y, QStringView m, QStringView d) {
    switch (g) {
        case 日付粒度::日:
            return 和暦::日付入力(era, y, m, d);
        case 日付粒度::年月:
            return 和暦::年月入力(era, y, m);
        case 日付粒度::年度:
            break;
    }
    return 和暦::年度入力(era, y);
}

}  // namespace

日付の読み 日付を読む(記録版 版, QStringView 年号, 日付粒度 g, QStringView y, QStringView m,
                      QStringView d) {
    日付の読み r;
    if (g != 日付粒度::年度) r.月 = 数字(m);
    if (g == 日付粒度::日) r.日 = 数字(d);
    if (版 == 記録版::平成) {
        const QString era = 年号.trimmed().toString();
        if (!era.isEmpty()) r.年号 = era;
        // "元" is the first year of an era and reads as 1.
        r.年 = y.trimmed() == u"元" ? std::optional<int>(1) : 数字(y);
        const auto in = 入力(g, era, y, m, d);
        if (in.状態 == 和暦::入力結果::誤り) r.理由 = in.理由;
        if (in.状態 == 和暦::入力結果::正しい) r.西暦 = 西暦表記(g, in.西暦年, in.月, in.日);
        return r;
    }
    // The Western year is kept; the era is the day's, as far as the parts
    // known name one.
    const auto western = 数字(y);
    const QStringView yt = y.trimmed();
    // A non-empty year must be four digits, so "31" on a line of the current forms is refused here
    // before any era check.
    if (!yt.isEmpty() && (!western || yt.size() != 4)) {
        r.理由 = QStringLiteral("年「%1」が西暦の4桁の年ではありません。").arg(yt);
        return r;
    }
    const auto in = 入力(g, {}, y, m, d);
    if (in.状態 == 和暦::入力結果::誤り) r.理由 = in.理由;
    if (in.状態 == 和暦::入力結果::正しい) r.西暦 = 西暦表記(g, in.西暦年, in.月, in.日);
    // An empty or unreadable year leaves the era and the year within it unknown.
    if (!western) return r;
    std::optional<和暦::和暦年> era;
    // The era comes from the most exact part known: a school year by its year, a date that exists
    // by its day, otherwise the month.
    if (g == 日付粒度::年度)
        era = 和暦::年度の年号(*western);
    else if (r.日 && QDate::isValid(*western, r.月.value_or(0), *r.日))
        era = 和暦::日の年号(QDate(*western, *r.月, *r.日));
    else if (r.月)
        era = 和暦::年月の年号(*western, *r.月);
    if (era) {
        r.年号 = era->年号;
        r.年 = era->年;
    }
    return r;
}

// The dates of 学籍項目巡回 kept as year, month and day.
bool 年月日項目(QStringView name) {
    static constexpr QStringView names[] = {u"入学YMD",   u"編入YMD",   u"転入YMD", u"転学YMD",
                                            u"転学先YMD", u"退学等YMD", u"卒業YMD"};
    for (QStringView n : names)
        if (n == name) return true;
    return false;
}
