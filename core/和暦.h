#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// Dates as the teacher reads and types them: an era name and a year within the
// era. The files keep the Western year, so that every date is one day without
// doubt, and the era is always derived from the day here.
//
// Only the eras a school record can meet are known (昭和, 平成, 令和); a day
// before 昭和's first day has no era: the functions give nothing for it and
// entry refuses it.
namespace 和暦 {

struct 和暦年 {
    QString 年号;
    int 年 = 0;  // within the era, 1 = 元年
    friend bool operator==(const 和暦年&, const 和暦年&) = default;
};

// The era in force on the day.
std::optional<和暦年> 日の年号(QDate day);
// A year-and-month is named by its first day: 2019年4月 is 平成31年4月.
std::optional<和暦年> 年月の年号(int 西暦年, int 月);
// A school year (April to March) is named by its 1 May: 2019年度 is 令和元年度.
std::optional<和暦年> 年度の年号(int 西暦年);

QString 年の表記(int 年);  // 1 -> "元", 31 -> "31"

// Empty where the functions above give nothing.
QString 日付表示(QDate day);           // "令和元年5月1日"
QString 年月表示(int 西暦年, int 月);  // "平成31年4月"
QString 年度表示(int 西暦年);          // "令和元年度"

// What the teacher typed for a date: era name, year, month and day texts.
// The year is "元", a year of the era (1..99), or a Western year of four
// digits, in which case the era name is ignored. Digits may be half- or
// full-width, with leading zeros; blanks around a part are ignored.
//
// The era name alone does not make a date typed: its box always shows one, so
// a date whose year, month and day are empty is 空 whatever era it shows.
struct 入力結果 {
    enum 状態 { 空, 途中, 正しい, 誤り } 状態 = 空;  // 途中: some parts still empty
    int 西暦年 = 0, 月 = 0, 日 = 0;                  // for 正しい
    QString 理由;  // for 誤り: one sentence saying why, naming what was typed
};
入力結果 日付入力(QStringView 年号, QStringView 年, QStringView 月, QStringView 日);
入力結果 年月入力(QStringView 年号, QStringView 年, QStringView 月);  // 日 stays 0
入力結果 年度入力(QStringView 年号, QStringView 年);                  // 月, 日 stay 0

// The stored Western year, month and day texts of a record as a day; nothing
// when any part is empty or the day does not exist.
std::optional<QDate> 保存日付(QStringView 年, QStringView 月, QStringView 日);

// The date boxes of a record of the current forms: an era to choose, the
// year within it (or a Western year), the month and, for a day, the day.
struct 欄の日付 {
    QString 年号, 年, 月, 日;
    friend bool operator==(const 欄の日付&, const 欄の日付&) = default;
};
// Stored parts (Western year, month, day; 日 empty for a year and month) as
// the boxes show them: the era of the day, of the month's first day, or of
// the year's last day, whichever the parts give, and the year within it. A
// year that is not a Western year the era can name is shown as stored, under
// 令和.
欄の日付 欄表示(QStringView 年, QStringView 月, QStringView 日, bool 日あり);
// What the boxes hold, as a record of the current forms keeps it: the
// Western year and plain numbers; all empty for an empty date. A date typed
// in part keeps the parts typed. 受理 is false, with the reason, for a date
// that does not exist, or parts that cannot be one whatever is added (令和元年
// 4月, 平成32年, 13月).
struct 欄の保存 {
    bool 受理 = true;
    std::array<QString, 3> 値;  // year, month, day ("" for a year and month)
    QString 理由;
};
欄の保存 欄保存(const 欄の日付& 欄, bool 日あり);
// The same for a school year (年度), named by its 1 May: only 年号 and 年
// are used, and only 値[0] is kept.
欄の日付 年度欄表示(QStringView 年);
欄の保存 年度欄保存(const 欄の日付& 欄);

}  // namespace 和暦
