#pragma once

#include <QString>

// The installed family that stands for a font name of the settings: the forms
// were laid out with other fonts, and these have the same metrics.
QString 実フォント名(const QString& name);

// Every name of the settings with its installed family.
struct フォント対応 {
    const char16_t* 設定名;
    const char16_t* 実名;
};
extern const フォント対応 フォント対応表[5];
