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
リスト列幅 詰めた列幅(const 児童リスト& list);

// 児童リスト行 with those widths; the default widths give the same line.
QString 児童リスト行(const PupilListEntry& e, int g, リスト列幅 幅);
