#pragma once

#include <memory>

class QComboBox;
class QTextEdit;
class QWidget;
struct アプリ文脈;
struct 対話;
struct 報告先;
class frmメイン;
class frm定型文設定;

// The stock phrase rows of tab 4: the lists filled from their files, the
// insert buttons and the two 登　録 buttons that open the phrase editor.
namespace 定型文コマンド {

// Fills all thirteen lists and wires the buttons: insert button i puts the
// phrase of list i at the caret of its box; a 登　録 button runs the window's
// 定型文ダイアログ with its kind.
void 接続(frmメイン& w, アプリ文脈& c, 報告先& 報告);

// Fills all thirteen lists; files that cannot be read or made are reported
// together in one message that names the folder and each file.
void 全一覧読込み(frmメイン& w, アプリ文脈& c, 報告先& 報告);

// Refills list index of kind (0 総合所見, 1 備考) from its file, one entry a
// line, the file created empty when missing. A file that cannot be read
// leaves the list empty and is reported.
void LoadStockPhraseList(frmメイン& w, アプリ文脈& c, 報告先& 報告, int kind, int index);

// The chosen phrase of the list, put into the box where the caret stands as
// the teacher sees it. Selected text stays, after the phrase; nothing chosen
// changes nothing.
void 挿入(QTextEdit* box, const QComboBox* list);

// The phrase editor for a kind, over the window; once it saves a list the
// window's list is filled again. The pupil on screen is not written back.
std::unique_ptr<frm定型文設定> ダイアログ作成(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind);
void ダイアログ実行(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind);

}  // namespace 定型文コマンド
