#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "PupilRecord.h"

// A pupil of the class file as a roster import sees it: the few fields it
// matches by and changes, read straight from the line's bytes.
struct 学級児童 {
    QByteArrayView 行;  // the whole line without its end, into the content
    int 行番号 = 0;
    // Where field 461 (the edition marker of a line of the current forms)
    // begins in 行; -1 when the line ends before it.
    qsizetype 版位置 = -1;
    QString キー, 氏名, 名簿ID;
    std::optional<QDate> 生年月日;
    bool 令和 = false;
    // Each grade's 学級 and 整理番号 as the line holds them (項目文字列 reads
    // one): most are never looked at.
    std::array<QByteArrayView, 学年数> 学級, 整理番号;
    // A line of the current forms: each grade's 年度, 校長氏名 and
    // 学級担任者氏名 (3 × 6, in the line's order) as the line holds them.
    std::array<QByteArrayView, 3 * 学年数> 年度等;
};

// The pupils of a class file's content, in file order. Nothing, with the
// reason, for a file in another encoding or a line that stops before its
// class numbers.
std::optional<std::vector<学級児童>> 学級児童読込み(QByteArrayView content, QString* error);

// Appends the line to out with the fields numbered (from 1) in values put in
// their place (the bytes between the quotes); every other byte as it was.
// False when the line has fewer fields than the highest one named.
// first is the number of the line's first field, for a piece of a line.
bool 項目差替え(QByteArrayView line, const std::map<int, QByteArray>& values, QByteArray& out,
                int first = 1);
// The same for a line whose field 461 begins at 版位置 (-1 when unknown):
// the fields before and after it are found without reading the many
// between them.
bool 項目差替え(QByteArrayView line, qsizetype 版位置, const std::map<int, QByteArray>& values,
                QByteArray& out);
