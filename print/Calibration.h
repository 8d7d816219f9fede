#pragma once

#include <QPointF>
#include <QString>
#include <array>

#include "PrintSurface.h"

// The page for finding where a printer puts its ink: crosshairs at known
// places on the sheet, each with millimetre rulers along its arms. Laid on a
// form against the light, or measured from the paper's edges, it shows how
// far the printer's ink lies from where it should; that distance goes once
// into the overall print position.

// The crosshairs' centres in twips from the sheet's top-left corner (56.7 to
// the millimetre, as every setting counts): near the four corners of the
// area the forms print on, and the middle of the sheet.
const std::array<QPointF, 5>& 位置合わせ十字();

// What the page says besides its marks.
struct 位置合わせ情報 {
    QString プリンタ;                         // empty for a PDF without a printer
    double 全体シフトX = 0, 全体シフトY = 0;  // twips; told, not applied
};

// Draws the page on the surface, placed from the surface's origin so that
// each crosshair lands where the sheet position says; the caller ends the
// document. Throws 印刷エラー.
void 位置合わせページ印刷(PrintSurface& s, const 位置合わせ情報& info);
