#pragma once

#include <QFont>
#include <QString>

class QWidget;

struct アプリ文脈;
struct 対話;
class frmメイン;

// The blue captions of the main window and the per-item print settings
// dialog they open.
namespace 印刷設定コマンド {

// Every blue caption of the window opens the dialog for its item: a click,
// Enter or Space on it, or a screen reader's press sets the context's
// EditedPrintItem and ItemSpacingFlag and runs the window's 印刷設定ダイアログ.
void スイッチ接続(frmメイン& w, アプリ文脈& c);

// The captions of a page named, for a screen reader, by the item they open
// for the pupil shown (its edition, the grade shown).
void 版の名前(QWidget* page, bool reiwa, int grade);

// The dialog for the item and flag the context holds, modal over the window.
void ダイアログ実行(アプリ文脈& c, 対話& 対話先, frmメイン& w);

// After OK: the window's box that shows item takes the chosen font. Opened
// from the common input dialog, the study boxes change only when the window
// shows the same grade.
void フォント反映(frmメイン& w, const QString& item, bool fromCommonInput, const QFont& font);

}  // namespace 印刷設定コマンド
