#pragma once

class QMenu;
struct アプリ文脈;
struct 対話;
class frmメイン;

// 新しい学年の学級と番号… of the file menu: a grade's classes and numbers for
// the whole class in one table.
namespace 新学年番号コマンド {

// The command, at the end of menu.
void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先);

// Writes the pupil on screen back (a write-back that fails ends the command
// before the dialog), runs the table and, once it wrote, reads the list and
// the pupil on screen again and says how many pupils changed.
void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先);

}  // namespace 新学年番号コマンド
