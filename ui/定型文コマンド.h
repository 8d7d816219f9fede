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
class 定型文列;

// The stock phrase columns of the main window: every 定型文列 a page puts
// beside its box (総合所見 and 備考 on tab 4, 道徳 and 外国語活動 on tab B).
// The lists are filled from their files, the insert buttons put a phrase at
// the caret and the 登　録 buttons open the phrase editor of their family.
namespace 定型文コマンド {

// Reads every family's files, creating the missing ones empty beside the
// program, fills the lists of every column under the window and wires the
// buttons: insert button i puts the phrase of list i at the caret of its
// box; a 登　録 button runs the window's 定型文ダイアログ with its kind.
void 接続(frmメイン& w, アプリ文脈& c, 報告先& 報告);

// For a column a page makes after the window was built: its lists filled
// from their files (a file that cannot be read is reported) and its 登　録
// button wired.
void 列接続(frmメイン& w, アプリ文脈& c, 報告先& 報告, 定型文列& column);

// Reads every family's files and fills the lists there are; files that
// cannot be read or made are reported together in one message that names
// the folder and each file.
void 全一覧読込み(frmメイン& w, アプリ文脈& c, 報告先& 報告);

// Refills list index of kind (a 定型文::種別) from its file, one entry a
// line, the file created empty when missing, in every column of the kind
// under the window. A file that cannot be read leaves the lists empty and
// is reported.
void LoadStockPhraseList(frmメイン& w, アプリ文脈& c, 報告先& 報告, int kind, int index);

// The chosen phrase of the list, put into the box where the caret stands as
// the teacher sees it. Selected text stays, after the phrase; nothing chosen
// changes nothing.
void 挿入(QTextEdit* box, const QComboBox* list);

// The phrase editor for a kind, over the window; once it saves a list the
// window's lists of it are filled again. The pupil on screen is not written
// back.
std::unique_ptr<frm定型文設定> ダイアログ作成(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind);
void ダイアログ実行(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind);

}  // namespace 定型文コマンド
