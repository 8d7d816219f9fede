#pragma once

#include <QString>
#include <optional>

// What is at a path, told from its place, its name and its first bytes, so
// that an output never replaces a file of another kind and can say what that
// file is when it refuses.
enum class ファイル種別 {
    なし,          // nothing there yet
    空,            // an empty regular file
    PDF,           // begins with "%PDF-"
    印刷設定,      // an INI whose sections are print items or [様式画像]
    児童データ,    // lines of quoted pupil fields
    バックアップ,  // a file in the backup folder of a data file
    共通入力,
    定型文,
    設定,        // the per-user settings
    ロック,      // a lock file, of a data file or of the program
    画像,        // a scan of a form, or any picture
    通常でない,  // a folder, a device, a pipe …
    読めない,
    その他,
};

struct ファイル判定 {
    ファイル種別 種別 = ファイル種別::なし;
    QString 名前;  // how a teacher knows such a file: "児童データのファイル"
    QString 理由;  // 読めない: why
};

// Looks at what is at path; a link is followed. At most the first 16 MiB are
// read, and a pipe or a device is never opened.
ファイル判定 ファイル種別判定(const QString& path);

// "「X」は児童データのファイルです。"; a file of no kind the program knows is said
// not to be 求める ("PDFのファイル").
QString ファイル種別文(const QString& path, const ファイル判定& kind, const QString& 求める);

// Whether the folder path lies in is the backup folder of a data file: its
// name ends with ".backup". A copy there is never a working file.
bool バックアップフォルダ内(const QString& path);

// Whether a file name is one the program gives a phrase list ("総合所見3.cfg",
// "道徳3.cfg").
bool 定型文ファイル名か(const QString& name);

// The file whose backup folder holds the copy at copyPath ("…/児童データ.csv"
// for "…/児童データ.backup/2026-12-13_0930_削除.csv"), when it is there: the
// file of that name the copies are kept for, beside the folder.
std::optional<QString> バックアップの持ち主(const QString& copyPath);
