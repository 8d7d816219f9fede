#pragma once

#include <QFileDevice>
#include <QString>

// Every error the system or Qt hands us, said in Japanese by one table, so
// that what a teacher reads never depends on which locales the machine has
// generated.

namespace fileio {
// An error number (errno) as a sentence.
QString エラー文(int errnum);
}  // namespace fileio

// A QFile or QSaveFile error as a sentence.
QString ファイル装置エラー文(QFileDevice::FileError error);

// The reasons an image cannot be read, numbered as QImageReader numbers them
// (the core has no QtGui to name them).
enum class 画像読込みエラー { 不明 = 0, ファイルなし = 1, 装置 = 2, 形式非対応 = 3, データ不正 = 4 };
QString 画像読込みエラー文(画像読込みエラー error);
