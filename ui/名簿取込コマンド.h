#pragma once

class QMenu;
struct アプリ文脈;
struct 対話;
class frmメイン;

// 名簿から取り込み… of the file menu: a class taken from a roster.
namespace 名簿取込コマンド {

// The command, at the end of menu.
void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先);

// Writes the pupil on screen back (a write-back that fails ends the command
// before the dialog), runs the import dialog and, once it imported, reads
// the list and the pupil on screen again and says what was done.
void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先);

}  // namespace 名簿取込コマンド
