#pragma once

#include <QString>

struct アプリ文脈;
struct 対話;
class frmメイン;

// 印刷設定 → 位置合わせ: the current pupil's page in the alignment view.
namespace 位置合わせコマンド {

// Writes the pupil on screen back first, as printing does, and shows the
// layout of the tab in front (学籍 → 様式1, 指導 → 様式2 表, 所見 → 様式2 裏).
// A double-click in the view opens the per-item dialog the window's blue
// captions open.
void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先);

// The per-item print settings dialog of an item, as its blue caption opens it.
void 項目設定(frmメイン& w, アプリ文脈& c, const QString& item);

}  // namespace 位置合わせコマンド
