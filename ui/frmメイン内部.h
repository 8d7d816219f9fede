#pragma once

// What the main window's source files share and nothing else needs.

#include <QString>
#include <QStringList>

#include "PupilRecord.h"

namespace frmメイン内部 {

inline const QString k読取専用の知らせ = QStringLiteral(
    "この児童は表示だけで、画面で変更しても保存しません（読めなかった項目を空にして"
    "書き込まないためです）。データファイルを直してから開き直してください。");

inline const QStringList kGrades{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};

// The header fields that the file's fields 2 to 9 hold.
inline void 見出し写し(const PupilListEntry& from, PupilListEntry& to) {
    to.児童_性別 = from.児童_性別;
    to.児童_ふりがな = from.児童_ふりがな;
    to.児童_氏名 = from.児童_氏名;
    to.児童_生年月日_年号 = from.児童_生年月日_年号;
    to.児童_生年月日 = from.児童_生年月日;
    to.児童_現住所 = from.児童_現住所;
}

}  // namespace frmメイン内部
