#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTextStream>

// mizorea-tool check on a data file's content (read and found to be no
// UTF-8 file): every problem of every line, each with its line and, where
// one is meant, its field by number and name; a key that stands on more than
// one line; notes that are no problem. Returns the exit status: 1 when a
// problem was found.
int データ検査(const QString& path, QByteArrayView content, QTextStream& out);
