#pragma once

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "PrintSettings.h"
#include "PrintSurface.h"
#include "PupilRecord.h"

class CIniFile;

// A text that will not fit where it prints: more lines than its box holds,
// or a line that runs past the printable area.
struct 収まらない文 {
    QString 児童;   // the pupil's name, given by the run
    QString 項目;   // the print item
    int 学年 = -1;  // 0..5; -1 for an item of no grade
    QString 内容;   // the text, or its first line
    QString 理由;
};

// Where an empty text of several lines would go: the box of its item, in
// twips from the printable area's corner, and the item's font.
struct 空の複数行 {
    QString 項目;
    QRectF 範囲;
    QString フォント;
    double サイズ = 0;
};

// What a layout reads besides the page: the settings file and its defaults,
// the school year to print (0..5, 6 for all), the overall shift and the pupil.
struct 印刷文脈 {
    CIniFile& 設定;
    印刷既定値 既定;
    int16_t PrintGrade = 6;
    double XX_Shift = 0, YY_Shift = 0;
    const PupilRecord& 児童;
    // The settings of each item, looked up once a run (the file does not
    // change while a run prints).
    QHash<QString, PrintItemSettings> 読んだ設定 = {};
    // When set, every text that will not fit is noted here and marked on the
    // surface; lines are measured against 印字域 (twips) when it is not empty.
    std::vector<収まらない文>* 収まらない = nullptr;
    QSizeF 印字域 = {};
    // When set, an item whose settings cannot be used is told here (once) and
    // printed with the defaults, so that one run finds every such item.
    QStringList* 設定の誤り = nullptr;
    // When set, an empty text of several lines that would print is noted
    // here (it places nothing on the surface, so nothing else tells where
    // it would go).
    std::vector<空の複数行>* 空の枠 = nullptr;
};

// An item's settings, looked up once a run: a checking run notes settings
// that cannot be used and goes on with the defaults.
const PrintItemSettings& 項目設定(印刷文脈& c, const QString& item);

// A position out of the page's range names the item; a checking run notes
// it once and goes on.
void 項目位置エラー(印刷文脈& c, const QString& item, const 位置エラー& e);
// Runs one item's placing under that rule.
template <class F>
void 項目ごと(印刷文脈& c, const QString& item, F&& place) {
    try {
        place();
    } catch (const 位置エラー& e) {
        項目位置エラー(c, item, e);
    }
}

// The two primitives: one line, or a text of several lines (broken at CR LF,
// at the token "&vbCrLf&", and where a line is wider than width by the wrap
// rule of TextWrap.h; a width of 0 breaks nothing more). A switch of "0"
// prints nothing. The multi-line one gives the lines it printed.
void 項目印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
              double size, const QString& printSwitch);
int 複数行印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
               const QString& size, const QString& printSwitch, double width = 0);

// The three layouts; each prints one pupil on the open page.
void 様式1印刷(印刷文脈& c, PrintSurface& s);
void 様式2表印刷(印刷文脈& c, PrintSurface& s);

// How many times an item's own shift counts where its texts land, across and
// down: the grids count it twice (the viewpoints only downwards), so that
// the teacher's millimetres on paper are half as many stored. The items of
// the current forms count it once.
std::pair<int, int> シフトの倍率(const QString& item);
void 様式2裏印刷(印刷文脈& c, PrintSurface& s);
