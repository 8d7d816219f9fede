#pragma once

#include <QString>

// The print item of the current forms that a blue caption stands for when
// the pupil shown is of the current forms: "児童の氏名" → "令和 児童 氏名",
// "総合所見 3学年" → "令和 総合所見 3学年", the 出欠 備考 → that of the grade
// shown. Empty for a caption the current forms have no item for; an item
// of the current forms comes back as it is.
QString 令和の項目(const QString& item, int grade);
