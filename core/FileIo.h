#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Whole-file reading and atomic replacement. Every file the program rewrites
// goes through ファイル置換, so a crash at any instant leaves either the old
// or the new file, whole.
namespace fileio {

// The system's description of an error number, in Japanese where we know it.
QString エラー文(int errnum);

// Reads the whole file. On failure returns nothing and sets error.
std::optional<QByteArray> ファイル読込み(const QString& path, QString* error);

// Writes the complete content to a temp file beside the target, flushes it to
// disk and renames it over the target. The target keeps its permissions. On
// failure the target is untouched, no temp file remains, and error is set.
bool ファイル置換(const QString& path, QByteArrayView content, QString* error);

// Appends by rewriting: the result is the old content plus the addition, put
// in place as ファイル置換 does. A missing file is created.
bool ファイル追記(const QString& path, QByteArrayView addition, QString* error);

// A regular file (or a link to one) exists at exactly this path.
bool ファイル存在(const QString& path);

// Creates an empty file when none exists.
bool 空ファイル作成(const QString& path, QString* error);

}  // namespace fileio
