#pragma once

#include <QString>

// How a layout of the current (令和) forms goes onto paper. The 平成 layouts
// know the second way alone.
enum class 印刷方式 {
    様式ごと,  // 白紙に様式ごと印刷: the ruled form drawn with its texts, on plain paper
    文字だけ,  // 様式の用紙に文字だけ印刷: the texts alone, for a board's printed form
};

inline QString 印刷方式名(印刷方式 way) {
    return way == 印刷方式::様式ごと ? QStringLiteral("白紙に様式ごと印刷")
                                     : QStringLiteral("様式の用紙に文字だけ印刷");
}
