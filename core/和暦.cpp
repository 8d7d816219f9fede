#include "和暦.h"

#include <iterator>
#include <utility>

namespace 和暦 {
namespace {

struct 年号定義 {
    const char16_t* 名;
    int 年, 月, 日;  // first day
};
// Oldest first; each era runs to the day before the next one's first day.
constexpr 年号定義 年号表[] = {
    {u"昭和", 1926, 12, 25},
    {u"平成", 1989, 1, 8},
    {u"令和", 2019, 5, 1},
};
constexpr int 年号数 = static_cast<int>(std::size(年号表));

// A two-digit box for the year of the era: a larger number is a typing slip.
constexpr int 年の上限 = 99;

QString 名(int i) { return QString::fromUtf16(年号表[i].名); }
QDate 初日(int i) { return QDate(年号表[i].年, 年号表[i].月, 年号表[i].日); }
std::optional<QDate> 末日(int i) {
    if (i + 1 < 年号数) return 初日(i + 1).addDays(-1);
    return std::nullopt;
}
int 年号番号(QStringView 年号) {
    for (int i = 0; i < 年号数; ++i)
        if (年号 == QStringView(年号表[i].名)) return i;
    return -1;
}
QString 年号一覧() {
    QString s;
    for (int i = 0; i < 年号数; ++i) {
        if (i) s += u'・';
        s += 名(i);
    }
    return s;
}

// "31年4月30日", the day within its own era
QString 年月日(int 年, QDate day) {
    return QStringLiteral("%1年%2月%3日").arg(年の表記(年)).arg(day.month()).arg(day.day());
}
// "平成は31年4月30日まで", "令和は元年5月1日から"
QString 始まり(int i) { return QStringLiteral("%1は%2から").arg(名(i), 年月日(1, 初日(i))); }
QString 終わり(int i, QDate end) {
    return QStringLiteral("%1は%2まで").arg(名(i), 年月日(end.year() - 初日(i).year() + 1, end));
}

// One typed part read as a number: half- and full-width digits only.
struct 数字欄 {
    bool 空 = true;
    QString 字;             // as typed, blanks around it removed
    std::optional<int> 値;  // nothing when it is not all digits
    qsizetype 桁 = 0;
    QString 表記;  // half-width, no leading zeros: what messages name

    explicit 数字欄(QStringView text) {
        const QStringView t = text.trimmed();
        空 = t.isEmpty();
        字 = t.toString();
        if (空) return;
        // Saturates, so that a long run of digits is still "too large" and
        // never overflows.
        constexpr int 飽和 = 100000000;
        int v = 0;
        for (QChar c : t) {
            int d;
            if (c >= u'0' && c <= u'9')
                d = c.unicode() - u'0';
            else if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
                d = c.unicode() - 0xFF10;
            else
                return;
            if (v < 飽和) v = v * 10 + d;
            if (!表記.isEmpty() || d != 0) 表記 += QChar(u'0' + d);
        }
        if (表記.isEmpty()) 表記 = QStringLiteral("0");
        桁 = t.size();
        値 = v;
    }
};

enum class 粒度 { 日, 月, 年度 };

入力結果 結果(enum 入力結果::状態 状態, int 年 = 0, int 月 = 0, int 日 = 0, QString 理由 = {}) {
    return {状態, 年, 月, 日, std::move(理由)};
}
入力結果 誤り(const QString& 理由) { return 結果(入力結果::誤り, 0, 0, 0, 理由); }

// A date before the first era known: typed as a Western year it is a real day
// the record cannot name; typed in that era it does not exist.
入力結果 表より前(bool 西暦, const QString& 入力) {
    return 誤り((西暦 ? QStringLiteral("%1は年号で書けません（%2です）。")
                      : QStringLiteral("%1はありません（%2です）。"))
                    .arg(入力, 始まり(0)));
}

// The three entries share one reading: the parts typed are checked on their
// own first (so a slip shows as soon as the box is left), then, once every
// part is there, the date as a whole against the calendar and its era.
入力結果 読む(粒度 g, QStringView 年号, QStringView 年, QStringView 月, QStringView 日) {
    const bool 月あり = g != 粒度::年度, 日あり = g == 粒度::日;
    const QString 名前 = 年号.trimmed().toString();
    const QStringView 年字 = 年.trimmed();
    const bool 元 = 年字 == u"元";
    const 数字欄 y(元 ? QStringView() : 年字), m(月), d(日);
    const bool 年空 = !元 && y.空, 月空 = 月あり && m.空, 日空 = 日あり && d.空;
    if (年空 && (!月あり || m.空) && (!日あり || d.空)) return {};

    if (!年空 && !元 && !y.値)
        return 誤り(QStringLiteral("年「%1」は数字ではありません。").arg(y.字));
    if (月あり && !m.空 && !m.値)
        return 誤り(QStringLiteral("月「%1」は数字ではありません。").arg(m.字));
    if (日あり && !d.空 && !d.値)
        return 誤り(QStringLiteral("日「%1」は数字ではありません。").arg(d.字));

    const bool 西暦 = !元 && y.値 && y.桁 == 4;
    const int 番号 = 西暦 || 名前.isEmpty() ? -1 : 年号番号(名前);
    if (!西暦 && !名前.isEmpty() && 番号 < 0)
        return 誤り(
            QStringLiteral("年号「%1」は使えません（%2のどれかです）。").arg(名前, 年号一覧()));
    const int 年値 = 元 ? 1 : y.値.value_or(0);
    const QString 年表記 = 元 ? QStringLiteral("元") : y.表記;
    if (!年空 && !西暦 && (年値 < 1 || 年値 > 年の上限))
        return 誤り(QStringLiteral("%1%2はありません（年号の年は元年から%3年までです）。")
                        .arg(名前, 年表記 + (g == 粒度::年度 ? QStringLiteral("年度")
                                                             : QStringLiteral("年")))
                        .arg(年の上限));
    if (月あり && !m.空 && (*m.値 < 1 || *m.値 > 12))
        return 誤り(QStringLiteral("%1月はありません。").arg(m.表記));
    if (日あり && !d.空 && (*d.値 < 1 || *d.値 > 31))
        return 誤り(QStringLiteral("%1日はありません。").arg(d.表記));
    if (年空 || 月空 || 日空 || (!西暦 && 番号 < 0)) return 結果(入力結果::途中);

    // What the teacher typed, named back in a message: "令和元年4月", "2019年度".
    const QString 年の字 = (西暦 ? y.表記 : 名前 + 年表記) + u'年';
    QString 入力 = 年の字;
    if (g == 粒度::年度) 入力 += u'度';
    if (月あり) 入力 += m.表記 + u'月';
    if (日あり) 入力 += d.表記 + u'日';

    int 西暦年;
    if (西暦) {
        西暦年 = *y.値;
        if (西暦年 < 初日(0).year()) return 表より前(true, 入力);
        const auto e = 日の年号(QDate(西暦年, 12, 31));
        if (e && e->年 > 年の上限)
            return 誤り(QStringLiteral("%1は年号で書けません（%2%3年になります）。")
                            .arg(入力, e->年号)
                            .arg(e->年));
    } else {
        西暦年 = 初日(番号).year() + 年値 - 1;
        if (const auto end = 末日(番号); end && 西暦年 > end->year()) {
            if (g == 粒度::年度)
                return 誤り(QStringLiteral("%1はありません（%2は%3年度までです）。")
                                .arg(入力, 名前, 年の表記(end->year() - 初日(番号).year() + 1)));
            return 誤り(
                QStringLiteral("%1はありません（%2です）。").arg(年の字, 終わり(番号, *end)));
        }
    }

    switch (g) {
        case 粒度::日: {
            if (!QDate::isValid(西暦年, *m.値, *d.値)) {
                // 2000 is a leap year: a day past its month's end never exists.
                if (*d.値 > QDate(2000, *m.値, 1).daysInMonth())
                    return 誤り(QStringLiteral("%1月%2日はありません。").arg(m.表記, d.表記));
                return 誤り(QStringLiteral("%1はありません（%2はうるう年ではありません）。")
                                .arg(入力, 年の字));
            }
            const QDate day(西暦年, *m.値, *d.値);
            const auto e = 日の年号(day);
            if (!e) return 表より前(西暦, 入力);
            if (西暦 || (e->年号 == 名前 && e->年 == 年値))
                return 結果(入力結果::正しい, 西暦年, *m.値, *d.値);
            // Typed in the era before or after the one the day belongs to.
            const QString 範囲 = day < 初日(番号) ? 始まり(番号) : 終わり(番号, *末日(番号));
            return 誤り(QStringLiteral("%1はありません（%2で、その日は%3です）。")
                            .arg(入力, 範囲, 日付表示(day)));
        }
        case 粒度::月: {
            const auto e = 年月の年号(西暦年, *m.値);
            if (!e) return 表より前(西暦, 入力);
            if (西暦 || (e->年号 == 名前 && e->年 == 年値))
                return 結果(入力結果::正しい, 西暦年, *m.値);
            const QDate first(西暦年, *m.値, 1);
            const QString 範囲 = first < 初日(番号) ? 始まり(番号) : 終わり(番号, *末日(番号));
            return 誤り(QStringLiteral("%1はありません（%2です）。").arg(入力, 範囲));
        }
        case 粒度::年度:
            // A school year typed in the era it began in is that year even when
            // its 1 May has the next era (平成31年度 is 2019).
            if (!年度の年号(西暦年)) return 表より前(西暦, 入力);
            return 結果(入力結果::正しい, 西暦年);
    }
    return {};
}

}  // namespace

std::optional<和暦年> 日の年号(QDate day) {
    if (!day.isValid()) return std::nullopt;
    for (int i = 年号数 - 1; i >= 0; --i)
        if (day >= 初日(i)) return 和暦年{名(i), day.year() - 初日(i).year() + 1};
    return std::nullopt;
}

std::optional<和暦年> 年月の年号(int 西暦年, int 月) {
    if (月 < 1 || 月 > 12) return std::nullopt;
    return 日の年号(QDate(西暦年, 月, 1));
}

std::optional<和暦年> 年度の年号(int 西暦年) { return 日の年号(QDate(西暦年, 5, 1)); }

QString 年の表記(int 年) { return 年 == 1 ? QStringLiteral("元") : QString::number(年); }

QString 日付表示(QDate day) {
    const auto e = 日の年号(day);
    if (!e) return {};
    return e->年号 + 年月日(e->年, day);
}

QString 年月表示(int 西暦年, int 月) {
    const auto e = 年月の年号(西暦年, 月);
    if (!e) return {};
    return QStringLiteral("%1%2年%3月").arg(e->年号, 年の表記(e->年)).arg(月);
}

QString 年度表示(int 西暦年) {
    const auto e = 年度の年号(西暦年);
    if (!e) return {};
    return QStringLiteral("%1%2年度").arg(e->年号, 年の表記(e->年));
}

入力結果 日付入力(QStringView 年号, QStringView 年, QStringView 月, QStringView 日) {
    return 読む(粒度::日, 年号, 年, 月, 日);
}

入力結果 年月入力(QStringView 年号, QStringView 年, QStringView 月) {
    return 読む(粒度::月, 年号, 年, 月, {});
}

入力結果 年度入力(QStringView 年号, QStringView 年) { return 読む(粒度::年度, 年号, 年, {}, {}); }

std::optional<QDate> 保存日付(QStringView 年, QStringView 月, QStringView 日) {
    const 数字欄 y(年), m(月), d(日);
    if (!y.値 || !m.値 || !d.値) return std::nullopt;
    const QDate day(*y.値, *m.値, *d.値);
    if (!day.isValid()) return std::nullopt;
    return day;
}

欄の日付 欄表示(QStringView 年, QStringView 月, QStringView 日, bool 日あり) {
    欄の日付 shown{QStringLiteral("令和"), 年.toString(), 月.toString(),
                   日あり ? 日.toString() : QString()};
    const 数字欄 y(年), m(月), d(日);
    if (!y.値 || y.桁 != 4 || *y.値 < 初日(0).year()) return shown;
    std::optional<和暦年> e;
    if (日あり && m.値 && d.値 && QDate::isValid(*y.値, *m.値, *d.値))
        e = 日の年号(QDate(*y.値, *m.値, *d.値));
    else if (m.値 && *m.値 >= 1 && *m.値 <= 12)
        e = 年月の年号(*y.値, *m.値);
    else
        e = 日の年号(QDate(*y.値, 12, 31));
    // Only the eras a pupil of the current forms can meet are offered.
    if (!e || 年号番号(e->年号) < 1 || e->年 > 年の上限) return shown;
    shown.年号 = e->年号;
    shown.年 = 年の表記(e->年);
    return shown;
}

欄の保存 欄保存(const 欄の日付& 欄, bool 日あり) {
    const 入力結果 whole =
        日あり ? 日付入力(欄.年号, 欄.年, 欄.月, 欄.日) : 年月入力(欄.年号, 欄.年, 欄.月);
    auto refused = [](const QString& why) { return 欄の保存{false, {}, why}; };
    switch (whole.状態) {
        case 入力結果::空:
            return {};
        case 入力結果::誤り:
            return refused(whole.理由);
        case 入力結果::正しい:
            return {true,
                    {QString::number(whole.西暦年), QString::number(whole.月),
                     日あり ? QString::number(whole.日) : QString()},
                    {}};
        case 入力結果::途中:
            break;
    }
    // Some parts are still empty: each part typed is kept, the year as a
    // Western year, once the parts there are can still make a date.
    const 数字欄 m(欄.月), d(欄.日);
    欄の保存 kept;
    kept.値[1] = m.空 ? QString() : m.表記;
    kept.値[2] = !日あり || d.空 ? QString() : d.表記;
    if (欄.年.trimmed().isEmpty()) return kept;
    入力結果 year;
    if (!m.空) {
        year = 年月入力(欄.年号, 欄.年, 欄.月);
    } else {
        // A year alone is one when any of its months is.
        year = 年月入力(欄.年号, 欄.年, u"1");
        if (year.状態 != 入力結果::正しい) {
            const 入力結果 last = 年月入力(欄.年号, 欄.年, u"12");
            if (last.状態 == 入力結果::正しい) year = last;
        }
    }
    if (year.状態 == 入力結果::誤り) return refused(year.理由);
    if (year.状態 == 入力結果::正しい) kept.値[0] = QString::number(year.西暦年);
    return kept;
}

欄の日付 年度欄表示(QStringView 年) {
    欄の日付 shown{QStringLiteral("令和"), 年.toString(), {}, {}};
    const 数字欄 y(年);
    if (!y.値 || y.桁 != 4 || *y.値 < 初日(0).year()) return shown;
    const auto e = 年度の年号(*y.値);
    if (!e || 年号番号(e->年号) < 1 || e->年 > 年の上限) return shown;
    shown.年号 = e->年号;
    shown.年 = 年の表記(e->年);
    return shown;
}

欄の保存 年度欄保存(const 欄の日付& 欄) {
    const 入力結果 r = 年度入力(欄.年号, 欄.年);
    if (r.状態 == 入力結果::誤り) return {false, {}, r.理由};
    if (r.状態 == 入力結果::正しい) return {true, {QString::number(r.西暦年), {}, {}}, {}};
    return {};
}

}  // namespace 和暦
