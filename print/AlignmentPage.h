#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "PrintRun.h"

// One pupil's page as the alignment view shows it: the texts the printer
// would get, each with the box it covers and the item it belongs to.
struct 位置合わせ頁 {
    struct 枠 {
        QString 項目;
        QRectF 範囲;            // twips from the origin of the printable area
        bool はみ出し = false;  // reaches past the printable area
        // Empty for this pupil: the box is where the item would go, the
        // size of its sample text (or of its box, for several lines).
        bool 空 = false;
    };
    std::vector<記録面::文字列> 文字列;
    // One per text, in the same order, then one per empty text of several
    // lines.
    std::vector<枠> 枠一覧;
    // The sample texts of the empty boxes, for the view alone: the printer
    // never gets them.
    std::vector<記録面::文字列> 見本;
    // Why the layout stopped (a value the print run refuses); the texts
    // placed before it stay.
    std::optional<QString> エラー;
};

// The pattern's layout for the pupil of the context, recorded. area is the
// size of the printable area in twips. A pupil of the current forms is laid
// out on their layout the way its texts print alone on a board's form: that
// is the way whose items the view lines up.
位置合わせ頁 位置合わせ記録(印刷パターン pattern, 印刷文脈& c, QSizeF area);

// What an empty text of the item shows in the alignment view: its caption,
// or, in a cell of a grid or of a row of grades, the caption's first
// character, which is about the size of what a cell holds.
QString 見本文字(const QString& item, bool cell);

// The blank form the program draws for a layout of the current forms: its
// ruled lines and captions where that way prints them with no overall
// shift. The alignment view shows it under the texts while the layout has
// no scan of a board's form. Empty when the layout cannot be drawn.
struct 位置合わせ下敷き {
    std::vector<記録面::線分> 線;
    std::vector<記録面::文字列> 文字列;
};
位置合わせ下敷き 令和様式の下敷き(印刷パターン pattern, CIniFile& settings,
                                  const 印刷既定値& defaults);

// Draws recorded texts again on a surface, in the order they came.
void 記録再生(const std::vector<記録面::文字列>& texts, PrintSurface& surface);
