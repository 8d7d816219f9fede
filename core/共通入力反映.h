#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

struct データ版;
class バックアップ;

// The values that are the same for every pupil of the year group, as the
// common input dialog holds them: the study texts of years 3 to 6 with CR LF
// line breaks.
struct 共通入力値 {
    QString 学校名, 学校所在地, 分校名, 分校所在地;
    std::array<QString, 3> 入学YMD, 卒業YMD;
    std::array<QString, 4> 学習活動, 観点;  // years 3, 4, 5, 6
};

// The data file's content with the common fields of every pupil replaced by
// values: the school, its branch and their addresses, the admission and
// graduation dates, and the theme and viewpoint of years 3 to 6. Every other
// byte stays as it was, line ends and blank lines included. Nothing, with the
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
