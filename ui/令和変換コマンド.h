#pragma once

class QMenu;
struct アプリ文脈;
struct 対話;
class frmメイン;

// Moving pupils of the 平成 forms onto the current forms from the window:
// the pupil shown, or every 平成 pupil of the class.
namespace 令和変換コマンド {

enum class 対象 { 表示中の児童, 全員 };

// The two commands, at the end of menu.
void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先);

// Writes the pupil on screen back, asks the question that says what stays
// behind, then converts in one replace of the data file after a copy. Dates
// no 平成 day has are listed and converted only when the teacher chooses to
// leave them empty. The list and the pupil are read again afterwards, the
// teacher's pupil, grade, order and tab kept.
void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先, 対象 which);

}  // namespace 令和変換コマンド
