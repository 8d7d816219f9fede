#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include "Layouts.h"
#include "PrintWay.h"

enum class 印刷パターン;

// Prints one pupil of the current forms on the open page with the pattern's
// layout of 令和様式: in 様式ごと the ruled form, its captions and every text
// in its box (the overall shift moves them all; the items' shifts and
// pitches are not used); in 文字だけ the texts alone, each item moved by its
// own settings as on the 平成 layouts. A text that does not fit its box is
// printed smaller, down to 令和様式::最小サイズ, and what still does not fit
// ends with "…" inside the box.
void 令和様式印刷(印刷パターン pattern, 印刷方式 way, 印刷文脈& c, PrintSurface& s);

// How a text goes into a box (twips, the room inside its margins) at a
// size: the size it prints with and its lines. 縮小: printed smaller than
// asked; 切断: cut with "…" even at the smallest size.
struct 収め結果 {
    double サイズ;
    QStringList 行;
    bool 縮小 = false;
    bool 切断 = false;
    int 行数 = 1;  // lines at the size asked
    int 上限 = 1;  // lines the box holds at the size asked
};
// room is the box less its margins; a multi-line text wraps by the wrap
// rule at its width less the rule's tolerance, so that a line kept whole
// still ends inside.
収め結果 収める(const QString& text, const QString& font, double size, QSizeF room, bool multiLine);
