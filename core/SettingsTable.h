#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

class AppSettings;

// How the text of a per-user setting becomes what the program uses.
enum class 設定の読み方 {
    ファイル,  // a path; a file that is not there gives the default file of the application folder
    文字,      // the text as it stands
    実数,      // a decimal number
    整数,      // the number of the text rounded to a whole number, halves to the even one
};

// What a value outside the accepted range (or no number at all) leads to.
enum class 範囲外なら {
    既定値,  // the default serves, without a message, and the stored text stays
    失敗,    // the run that needs the value stops and says why
};

// One per-user setting. Every reader of the settings goes through this
// table, so that start-up, the print dialog and the tool take the same
// number from the same text.
struct 設定項目 {
    QStringView キー;
    QStringView 既定;  // stored by start-up when the value is empty; a file's name
    設定の読み方 読み方;
    double 下限 = 0, 上限 = 0;  // numbers only, both included
    範囲外なら 範囲外 = 範囲外なら::既定値;
    QStringView 名前 = {};  // what the user knows it by, for messages
};

// The sizes a box of the forms can hold, in points.
inline constexpr double 最小フォントサイズ = 1;
inline constexpr double 最大フォントサイズ = 72;

// Every per-user setting, in the order start-up reads them.
std::span<const 設定項目> 設定表();

// The entry of a key, compared without regard to case as the store does.
// Asking for a key the table does not hold is a programming error.
const 設定項目& 設定(QStringView key);

// The number a text of a numeric setting stands for. An empty text is the
// default, as start-up stores it. A text that is no number, or whose number
// (rounded, for a whole number) is outside the range, gives the default, or
// for a 失敗 entry nothing, with why set to a sentence that names the
// setting and the text.
std::optional<double> 設定数値(const 設定項目& item, const QString& text, QString* why = nullptr);

// The defaults start-up holds in memory, and a print run outside the program
// uses in their place.
struct 利用者既定値 {
    QString フォント = QStringLiteral("ＭＳ ゴシック");
    double フォントサイズ = 10;
    double シフトX = 0, シフトY = 0;
    int16_t 印刷 = 1;
    int16_t 学年 = 1;
};

// Reads the defaults by the table. An empty value is its default, stored
// too when 保存 is set (start-up, so that the stored settings are complete);
// a shift that is no number is held as 0 here, since the print run reads it
// again and stops on it. Nothing, with why, when the settings file cannot
// be read.
std::optional<利用者既定値> 利用者既定値読込み(AppSettings& s, bool 保存, QString* why = nullptr);

// The overall shift of a print run, in twips, read afresh for every run.
// Nothing, with the sentence for the user in why, when either value is
// refused or the settings file cannot be read.
struct 全体シフト {
    double x = 0, y = 0;
};
std::optional<全体シフト> 全体シフト読込み(AppSettings& s, QString* why);
