#pragma once

#include <QString>

#include "AppSettings.h"
#include "PrintRun.h"
#include "PrintWay.h"
#include "SettingsTable.h"

// The way each layout of the current forms is printed with, remembered per
// user: the print dialog stores the teacher's choice, and the tool prints
// with it when it is told no other.

// The way as the settings store keeps it: its short name.
inline QString 印刷方式の値(印刷方式 way) {
    return way == 印刷方式::様式ごと ? QStringLiteral("様式ごと") : QStringLiteral("文字だけ");
}

// A stored text read back; anything but the two names is the drawn form,
// the way that needs no printed form at hand.
inline 印刷方式 印刷方式の読み(const QString& text) {
    return text == u"文字だけ" ? 印刷方式::文字だけ : 印刷方式::様式ごと;
}

// The setting that remembers the layout's way.
inline const 設定項目& 印刷方式の設定(印刷パターン pattern) {
    switch (pattern) {
        case 印刷パターン::様式2表:
            return 設定(u"令和様式2表印刷方式");
        case 印刷パターン::様式2裏:
            return 設定(u"令和様式2裏印刷方式");
        case 印刷パターン::様式1:
            break;
    }
    return 設定(u"令和様式1印刷方式");
}

// The way the layout was last chosen; the drawn form when none is remembered
// or the store cannot be read.
inline 印刷方式 記憶した印刷方式(AppSettings& s, 印刷パターン pattern) {
    const 設定項目& item = 印刷方式の設定(pattern);
    const QString text = s.値(item.キー.toString());
    return 印刷方式の読み(text.isEmpty() ? item.既定.toString() : text);
}

// Remembers the way for the layout; false, with the reason, when the store
// cannot be written.
inline bool 印刷方式保存(AppSettings& s, 印刷パターン pattern, 印刷方式 way,
                         QString* why = nullptr) {
    return s.保存(印刷方式の設定(pattern).キー.toString(), 印刷方式の値(way), why);
}
