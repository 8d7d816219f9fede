#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One row of a CSV file and the line it starts on.
struct CSV行 {
    QStringList セル;
    int 行 = 0;  // from 1
};

// Splits CSV text as spreadsheets and school systems write it: fields
// separated by ",", a field in double quotes may hold commas, line breaks
// and doubled quotes; rows end at CR LF, LF or CR. A final empty line is no
// row.
std::vector<CSV行> CSV解析(QStringView text);
