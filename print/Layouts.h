#pragma once

#include <QHash>
#include <QString>

#include "PrintSettings.h"
#include "PrintSurface.h"
#include "PupilRecord.h"

class CIniFile;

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
};

// The two primitives: one line, or a text of several lines (broken only at
// CR LF and at the token "&vbCrLf&"). A switch of "0" prints nothing.
void 項目印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
              double size, const QString& printSwitch);
void 複数行印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
                const QString& size, const QString& printSwitch);

// The three layouts; each prints one pupil on the open page.
void 様式1印刷(印刷文脈& c, PrintSurface& s);
void 様式2表印刷(印刷文脈& c, PrintSurface& s);
void 様式2裏印刷(印刷文脈& c, PrintSurface& s);
