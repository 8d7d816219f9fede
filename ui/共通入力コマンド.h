#pragma once

struct アプリ文脈;
struct 対話;
class frmメイン;

// 共通入力設定: the common input dialog over the main window.
namespace 共通入力コマンド {

// Writes the displayed pupil back, runs the dialog and shows that pupil again
// as the data file now holds it, so values the dialog wrote into every pupil
// appear at once. A write-back that fails ends the command before the dialog.
void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先);

}  // namespace 共通入力コマンド
