#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

#include "SettingsTable.h"

class AppSettings;
class CIniFile;

// A failure that stops a print run; its text is the description shown after
// "プリンタに問題があります。".
struct 印刷エラー : std::runtime_error {
    explicit 印刷エラー(const QString& text) : std::runtime_error(text.toStdString()), 説明(text) {}
    QString 説明;
};

// A failure of a run that is not the printer's (nothing to print, a pupil
// gone from the file, a print setting that cannot be used, a PDF file that
// cannot be written): its text is the whole message, shown without
// "プリンタに問題があります。" before it.
struct 実行エラー : 印刷エラー {
    using 印刷エラー::印刷エラー;
};

// A position that does not fit the page's coordinates (a shift far too
// large); the layout names the item.
struct 位置エラー : 実行エラー {
    using 実行エラー::実行エラー;
};

// What a user may adjust of one printable item.
struct PrintItemSettings {
    QString フォント名;
    double フォントサイズ = 10;
    int16_t 印刷 = 1;
    double シフトX = 0, シフトY = 0;  // twips
    double 間隔X = 0, 間隔Y = 0;      // twips
};

// The defaults of the settings store that a missing key falls back to.
struct 印刷既定値 {
    QString フォント = QStringLiteral("ＭＳ ゴシック");
    double フォントサイズ = 10;
    int16_t 印刷 = 1;
};

// Items whose section governs a row or grid of cells, with default pitches:
// the 平成 ones always print in 8 points; those of the current forms in
// their own size.
bool 間隔グループ(const QString& item);
// The pitches (x, y) such an item prints with while its pitch keys are empty.
std::optional<std::pair<double, double>> 標準間隔(const QString& item);

// Looks an item up in the print settings file. Throws 実行エラー, naming the
// item by its caption, for a value that is no number, a switch outside 16
// bits, a font size (of an item that prints in its own size) outside what a
// form can hold, or one pitch key without the other.
PrintItemSettings 印刷設定取得(CIniFile& file, const QString& item, const 印刷既定値& defaults);

// Why the print settings file cannot serve a run: it exists but cannot be
// read, or it was saved as UTF-8, where no section name would match and every
// item would silently print with the defaults. Nothing when it serves, and
// when there is no file (every item then takes the defaults).
std::optional<QString> 印刷設定ファイル検査(const CIniFile& file);

// What every print run reads afresh before its first page, the print
// dialog's and the tool's alike: the overall shift from the settings store,
// by the rules of the settings table. Throws 実行エラー when a shift is
// refused or the print settings file cannot serve.
全体シフト 印刷前確認(const CIniFile& file, AppSettings& settings);

// What an item prints with when its settings cannot be read: the defaults.
PrintItemSettings 既定の設定(const QString& item, const 印刷既定値& defaults);

// Rounds half to even into 16 bits; throws 位置エラー on overflow.
int16_t 座標丸め(double twips);
