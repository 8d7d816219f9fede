#pragma once

struct アプリ文脈;
struct 対話;
struct ファイル選択;
class frmメイン;

// The menu commands that switch, copy or extend the data file and the print
// settings file. A cancelled file dialog ends a command with nothing more
// done; every other refusal says why, and leaves the files as they were.
namespace ファイルコマンド {

// 他ファイルの児童データ読込み: the chosen file becomes the data file, now and
// at the next start, once it reads as a list and its lock is ours. A copy in
// a backup folder never does: the teacher may bring it back over the file it
// was kept for, or save it under a new name and open that.
void 児童データ読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択);

// 名前をつけて児童データを保存: a copy of the data file; the window stays on
// the file it has. Only a new name, an empty file or another class file
// (kept first as a copy of its own) outside a backup folder, and not one
// another running copy has open.
void 児童データ保存(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択);

// 児童データを追加読込み: the chosen file's lines after the data file's, in
// one replace of the whole file. Pupils already there (the same key) are
// named, and left out when the teacher agrees; else nothing is appended.
void 児童データ追加読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択);

// 他ファイルからの印刷設定読込み: print runs, the window's fonts and the next
// start use the chosen file: an empty file or one that reads as print
// settings, nothing else. The window stays on the teacher's pupil, grade and
// tab.
void 印刷設定読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択);

// 名前をつけて印刷設定の保存: a copy of the print settings file, over a new
// name, an empty file or other print settings (kept first as a copy of
// their own, "…_上書き.ini").
void 印刷設定保存(アプリ文脈& c, 対話& 対話先, ファイル選択& 選択);

}  // namespace ファイルコマンド
