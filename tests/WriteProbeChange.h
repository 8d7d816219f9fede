#pragma once

#include "PupilRecord.h"

// The one change the write probe makes, shared with the test that predicts
// the file it leaves.
namespace 書込み試験 {
inline constexpr int 対象 = 5;
inline const QString 新キー = QStringLiteral("20260401080000新しい児童");
inline void 変更(PupilRecord& r) {
    r.総合所見[0] = QStringLiteral("書き換えた所見\r\n二行目");
    r.出欠の記録[0][0] = 199;
}
}  // namespace 書込み試験
