#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "PupilRecord.h"

enum class 印刷パターン;

// The layouts of the current forms as data: every print item with its box,
// font, kind and grades, and the ruled lines and captions of the form the
// program draws itself. The drawing, the fit check, the recording for the
// alignment view, the settings' defaults and the screen's boxes all walk
// these tables. Lengths are twips from the printable area's corner.
namespace 令和様式 {

enum class 種別 {
    一行,    // one line in its box
    複数行,  // lines from the top of its box, wrapped at its width
    格子,    // cells of one line, one a grade or a row, stepped by the pitches
    印,      // a grid of marks (A, ○, 3 …), each centred in its cell
};

enum class 揃え { 左, 中央, 右 };

// The text of a cell: the era of a date apart from the rest ("令和", "元年5月1日"),
// so that the texts-only way can leave out an era that the board's form
// prints. A text that is no date has no era.
struct 文 {
    QString 年号;
    QString 本体;
    QString 全体() const { return 年号 + 本体; }
};

struct 項目 {
    QString 名前;  // the print item: its section in the print settings file
    QRectF 枠;     // of the first cell
    QString フォント;
    double サイズ = 9;
    種別 kind = 種別::一行;
    int 行数 = 1;                 // 複数行: the lines its box holds at its size
    int 段 = 1, 列 = 1;           // 格子, 印: rows and columns of cells
    double 間隔X = 0, 間隔Y = 0;  // 格子, 印: from one cell to the next
    揃え 寄せ = 揃え::左;
    // The era of a date as an item of its own: printed by itself in the
    // texts-only way; in the drawn way its date prints it. 日付項目 names
    // that date.
    bool 年号 = false;
    QString 日付項目;
    // A date's text starts after the room of its era (two characters of
    // its own size), so that the era item can print there or not.
    bool 年号の後 = false;
    // The grade (0..5) of a cell, -1 for none; the text of a cell.
    std::function<int(int row, int column)> 学年;
    std::function<文(const PupilRecord&, int row, int column)> 値;

    bool 格子状() const { return kind == 種別::格子 || kind == 種別::印; }
    // The box of a cell at the table's pitches.
    QRectF セル(int row, int column) const { return 枠.translated(column * 間隔X, row * 間隔Y); }
};

struct 罫線 {
    double x1, y1, x2, y2;
    double 太さ;
};

// A caption of the drawn form: lines (split at '\n') centred in its box, or
// from its left.
struct 見出し {
    QRectF 枠;
    QString 文字;
    double サイズ;
    揃え 寄せ = 揃え::中央;
};

struct 様式 {
    QString 名前;  // "令和様式1" …
    QString 表題;  // as messages name the sheet
    std::vector<項目> 項目一覧;
    std::vector<罫線> 線;
    std::vector<見出し> 見出し一覧;
};

// The layout of a pattern.
const 様式& 様式表(印刷パターン pattern);

// An item of the three layouts by its name; nothing for a name that is none.
const 項目* 項目検索(const QString& name);

// Whether a print item belongs to the current forms.
bool 令和項目か(const QString& name);

// What a screen box of an item takes from the paper: font, size and the
// width of the box (a cell's, for a grid), in twips.
struct 画面寸法 {
    QString フォント;
    double サイズ;
    double 幅;
};
std::optional<画面寸法> 画面用寸法(const QString& name);

// Inside a box, the room a text keeps from its left and right edges, and
// the room above and below the lines of a multi-line box.
// The tables place the form as it lies on a sheet whose printable area
// begins 5 mm from the corner. A run puts it at that place on the sheet
// itself, whatever the printer's margins: a PDF and every printer get the
// form at the same place, centred on A4.
inline constexpr double 用紙余白 = 1440 * 5 / 25.4;  // twips
inline constexpr double 内余白 = 60;
inline constexpr double 縦余白 = 30;
// The width the lines of a multi-line box of that outer width wrap at: a
// line the wrap rule keeps whole may reach its tolerance past it and still
// ends inside the box.
double 折返し幅(double outerWidth);
// The smallest size a text shrinks to before it is cut with "…".
inline constexpr double 最小サイズ = 6;

}  // namespace 令和様式
