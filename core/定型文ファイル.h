#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "Cp932.h"

// The stock phrase lists: one small file per list beside the program, one
// phrase a line in code page 932, an empty line an empty phrase.
namespace 定型文 {

// A family of lists serves one text of the record; its files are named after
// that text.
enum 種別 { 総合所見 = 0, 備考 = 1, 道徳 = 2, 外国語活動 = 3 };
inline constexpr int 種別数 = 4;

// The text a family serves, as its files and the editor's title name it.
QString 名前(int kind);
// The family of a text by its name ("道徳"); nothing for a text no family
// serves.
std::optional<種別> 名前から(QStringView name);

// How many lists a kind has: 5 for 備考, 8 for every other family.
int 一覧数(int kind);

// "総合所見3.cfg" for kind 0 and index 2: the index counts from 0, the file
// name from 1.
QString ファイル名(int kind, int index);
// Whether a file name is one a list of some family has ("道徳3.cfg"); the
// ending is taken in any case.
bool ファイル名か(QStringView name);
QString パス(const QString& appFolder, int kind, int index);

// The phrases of a file, in file order. A missing file is created empty. CR
// LF, CR alone and LF alone end a line; a last line without an end counts,
// a final line end adds no phrase. Nothing when the file cannot be created
// or read, or is not code page 932 (saved as UTF-8, say); error says why.
std::optional<QStringList> 読込み(const QString& path, QString* error);

// The phrases as the editor shows them: every phrase followed by CR LF.
QString 本文(const QStringList& phrases);

// What a save came to.
struct 保存結果 {
    bool 成功 = false;
    std::optional<cp932::未対応文字> 保存不可;  // set when the text cannot be held
    QString エラー;                             // why the write failed
};

// Writes text as it stands (CR LF line ends) in code page 932, replacing the
// file atomically: a text the code page cannot hold, or a failed write,
// leaves the old file as it was.
保存結果 保存(const QString& path, const QString& text);

}  // namespace 定型文
