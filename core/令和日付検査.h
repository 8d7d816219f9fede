#pragma once

#include <QString>
#include <optional>

#include "PupilRecord.h"
#include "PupilRecordLayout.h"

// A date of a record of the current forms that its line cannot keep: a year
// that is not a Western year, or a day that does not exist. Only dates the
// teacher changed since 読込時 count, so a date another program wrote never
// blocks saving the rest.
struct 令和日付の誤り {
    項目情報 項目;  // the year field of the date, for the box to go back to
    QString 文;     // what is wrong, in the teacher's words
};
std::optional<令和日付の誤り> 令和日付検査(const PupilRecord& 読込時, const PupilRecord& 今);
