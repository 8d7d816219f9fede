#pragma once

#include <QString>
#include <cstdint>

#include "AppSettings.h"
#include "CBase64.h"
#include "CIniFile.h"
#include "DataFileLock.h"
#include "PupilDataFile.h"
#include "PupilRecord.h"
#include "バックアップ.h"

// The process-wide state: paths, the settings store, the two INI files, the
// defaults, the current pupil and the pupil list. main() makes one and hands
// it to the windows; a test makes its own on temporary folders.
struct アプリ文脈 {
    アプリ文脈(const QString& appFolder, const QString& settingsFolder)
        : アプリフォルダ(appFolder), 設定(settingsFolder) {}

    QString アプリフォルダ;  // the executable's folder, no trailing separator
    AppSettings 設定;

    QString データパス;
    データファイルロック データロック;  // of データパス, while the program has it open
    データ版 読込版;                    // the data file as the windows last read or wrote it
    バックアップ 履歴;                  // the copies kept of the data file before its changes
    QString 一時パス;
    QString 印刷設定パス;
    QString 共通入力パス;
    CIniFile PrintSettingsFile;
    // Its values go into every pupil: one in another encoding is refused.
    CIniFile CommonInputFile{true};

    QString 既定フォント = QStringLiteral("ＭＳ ゴシック");
    double 既定フォントサイズ = 10;
    double 全体シフトX = 0;
    double 全体シフトY = 0;
    int16_t 既定印刷 = 1;
    int16_t 既定学年 = 1;

    // What an opener hands to the per-item print settings dialog: the item
    // (the dialog strips a "共通設定 " prefix in place) and whether it has
    // pitch keys (the dialog clears it on OK and キャンセル).
    QString EditedPrintItem;
    bool ItemSpacingFlag = false;

    CBase64 Base64;

    PupilRecord 児童;
    児童リスト リスト{PupilListEntry{}};
    int16_t 印刷学年 = 0;

    PupilDataFile データファイル(報告先& 報告) {
        return PupilDataFile(データパス, 報告, &読込版, &履歴);
    }
};
