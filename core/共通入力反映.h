#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <bitset>
#include <optional>

struct データ版;
class バックアップ;

// The common values, numbered: 学校名, 学校所在地, 分校名, 分校所在地 (0-3),
// 入学YMD0-2 (4-6), 卒業YMD0-2 (7-9), 学習活動 3-6学年 (10-13), 観点 3-6学年
// (14-17); then those of the current forms' pupils: 令和入学YMD0-2 (18-20),
// 令和卒業YMD0-2 (21-23), 年度 1-6学年 (24-29), 校長氏名 1-6学年 (30-35),
// 学級担任者氏名 1-6学年 (36-41).
inline constexpr int 令和項目始め = 18;
inline constexpr int 共通項目数 = 42;
// The key of value i in the common input file ("学校名", "入学YMD0",
// "学習活動 3学年", "令和入学YMD0", "校長氏名 1学年").
QString 共通項目キー(int i);
// Whether value i is written into the pupils of the current forms only (the
// dates kept as Western years and the school years), or into 平成 pupils
// only (the dates kept as 平成 years).
bool 令和のみ(int i);
bool 平成のみ(int i);
// Whether value i is an admission date (a pupil who came by 転入 or 編入 keeps
// its own) or a graduation date (one who left by 転学 or 退学等 keeps its own).
bool 入学日付か(int i);
bool 卒業日付か(int i);

// The values that are the same for every pupil of the year group, as the
// common input dialog holds them: the study texts of years 3 to 6 with CR LF
// line breaks.
struct 共通入力値 {
    QString 学校名, 学校所在地, 分校名, 分校所在地;
    std::array<QString, 3> 入学YMD, 卒業YMD;
    std::array<QString, 4> 学習活動, 観点;  // years 3, 4, 5, 6
    // For the pupils of the current forms: the dates with Western years, and
    // per school year 1-6 the Western year it began in and its staff.
    std::array<QString, 3> 令和入学YMD, 令和卒業YMD;
    std::array<QString, 6> 年度, 校長氏名, 学級担任者氏名;
    // The values written into the pupils; the others stay as each pupil has them.
    std::bitset<共通項目数> 反映 = std::bitset<共通項目数>().set();
};

// What writing one value into every pupil would change.
struct 共通項目変更 {
    int 新しい値 = 0;  // pupils whose value becomes the new, non-empty one
    int 空になる = 0;  // pupils whose value becomes empty
    // Pupils whose own date stays: the admission date of one who came by
    // 転入 or 編入, the graduation date of one who left by 転学 or 退学等.
    int 本人の日付 = 0;
};
using 共通入力変更 = std::array<共通項目変更, 共通項目数>;

// What 共通入力反映 would change in the data file at path, value by value
// (whether 反映 chooses it or not); nothing, with error, when the file cannot
// be read or a line stops before the last common field.
std::optional<共通入力変更> 共通入力変更数(const QString& path, const 共通入力値& values,
                                           QString* error);

// The data file's content with the common fields of every pupil replaced by
// values: the school, its branch and their addresses, the admission and
// graduation dates, and the theme and viewpoint of years 3 to 6, those that
// values.反映 chooses. Each line takes the values of its edition: a 平成 line
// the 平成 dates, a line of the current forms the dates with Western years
// and the school years with their staff. A pupil with a 転入 or 編入 date keeps its own
// admission date, one with a 転学 or 退学等 date its own graduation date.
// Every other byte stays as it was, line ends and blank lines included. Nothing, with the
// reason naming the line, when a line stops before the last common field or
// a value cannot be written in code page 932.
std::optional<QByteArray> 共通入力書換え(QByteArrayView content, const 共通入力値& values,
                                         QString* error);

// Rewrites the data file at path that way, through the atomic replace. With a
// version, a file that another program changed since it was last read is
// refused, and a rewrite records what it left. With backups, the file is
// copied before it changes, and a copy that fails stops the rewrite. On
// failure the file is as it was and error holds the cause.
bool 共通入力反映(const QString& path, const 共通入力値& values, データ版* version, QString* error,
                  const バックアップ* backups = nullptr);
