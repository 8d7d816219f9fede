#pragma once

#include "PupilDataFile.h"

// The widths of the name and reading columns of the list lines, in half-width
// cells: 30 and 20 at most, narrowed to the widest text of the class and one
// blank, so that a narrow list shows every column, the gender and the birth
// date too, still lined up.
struct リスト列幅 {
    int 氏名 = 30;
    int ふりがな = 20;
};
リスト列幅 詰めた列幅(const 児童リスト& list, リスト列幅 上限 = {});

// The main window's columns: names and readings of a class fit whole, and the
// gender and birth date beside them stay in sight next to the record's page
// on a window 1280 pixels wide. A longer text is cut (its line's tooltip
// tells it whole), not the list widened past this.
inline constexpr リスト列幅 k画面の列幅上限{20, 18};

// 児童リスト行 with those widths; the default widths give the same line. With
// 切る, a name or reading wider than its column ends in "…" at the column's
// edge instead of pushing the rest of its line.
QString 児童リスト行(const PupilListEntry& e, int g, リスト列幅 幅, bool 切る = false);

// The text cut to at most width cells, its end "…" when anything was cut.
QString 幅で切る(const QString& text, int width);
