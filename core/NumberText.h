#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the files store them: decimal text with "." as the decimal mark,
// at most 15 significant digits, no trailing zeros.
namespace 数値 {

// The shortest text of the value: "0", "200", "3.5", "1E+16".
QString 数値文字列(double value);

// Strict conversion: the whole text (blanks around it aside) must be one
// number; "1.2.3", "abc" and "" give nothing.
std::optional<double> 数値変換(QStringView text);

// The number the text begins with, 0 when it begins with none. Blanks, tabs
// and line feeds anywhere in the text are ignored ("1 2" is 12).
double 先頭数値(QStringView text);

}  // namespace 数値
