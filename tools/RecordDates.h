#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "PupilRecord.h"

// A stored date as show, export and check read it: the era and the year
// within it, month and day, and the Western date when the date is one day
// (or month, or school year) that exists.
enum class 日付粒度 { 日, 年月, 年度 };

struct 日付の読み {
    std::optional<QString> 年号;
    std::optional<int> 年, 月, 日;  // 年 within the era, 1 = 元年
    QString 西暦;                   // "2019-05-01", "2019-04", "2019"; empty when there is none
    QString 理由;  // why the date does not exist; empty when it does or is not complete
};

// A 平成 line keeps the year within 年号 (field 5 for the birth date, 平成
// for every other date); a line of the current forms keeps the Western year
// and 年号 is not used.
日付の読み 日付を読む(記録版 版, QStringView 年号, 日付粒度 粒度, QStringView 年,
                      QStringView 月 = {}, QStringView 日 = {});

// Whether a field of 学籍項目巡回 is a date kept as year, month and day.
bool 年月日項目(QStringView name);
