#pragma once

struct アプリ文脈;
struct 対話;
class frmメイン;
struct データ版;

// バックアップから復元 of the file menu.
namespace バックアップコマンド {

// Writes the displayed pupil back (a write-back that fails ends the command
// before the dialog), runs the restore dialog and, once a copy is back,
// reads the list again and shows the same pupil when the file still holds it.
void 復元(frmメイン& w, アプリ文脈& c, 対話& 対話先);

// Tells the teacher when the file the list was just read from was brought
// back from a copy by another program since before was taken.
void 外での復元を知らせる(アプリ文脈& c, 対話& 対話先, const データ版& before);

}  // namespace バックアップコマンド
