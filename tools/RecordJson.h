#pragma once

#include <QByteArray>
#include <QString>

#include "PupilRecord.h"

// A record as one JSON object: the record's field names as keys in file
// order, per-grade fields as arrays of six, numbers as numbers.
QByteArray 記録JSON(const PupilRecord& r, const QString& 年号, bool indented);
