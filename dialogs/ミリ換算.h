#pragma once

#include <QString>

// The settings dialogs show lengths in millimetres; the files hold twips.
namespace ミリ換算 {

inline constexpr double ツイップ毎ミリ = 56.7;

// Decimal text as the files hold numbers: at most 15 significant digits, "."
// as the decimal point, no trailing zeros and never an exponent (a length of
// 0.000001 mm is "0.0000567" twips, not "5.67E-05").
QString 数値文字(double value);

// 283.5 twips show as "5", 680.4 as "12".
QString ミリ表示(double twips);
// 1.5 mm are stored as "85.05", 5 as "283.5".
QString ツイップ文字(double mm);

// What a number box reads as: the digits at its start with at most one
// decimal point ("1.2.3" is 1.2); 0 when it starts with none.
double 欄の値(const QString& text);

}  // namespace ミリ換算
