#pragma once

class QWidget;
struct アプリ文脈;
struct 対話;

// The main window's menu entries that open a settings dialog and do nothing
// else: each runs its dialog modally over parent.
namespace 設定メニュー {

// 全体の印字位置: the overall shift of the print runs.
void 全体の印字位置(アプリ文脈& c, 対話& 対話先, QWidget* parent);

// デフォルト学年設定: the window's own selections keep their grade until
// they are reset.
void デフォルト学年設定(アプリ文脈& c, 対話& 対話先, QWidget* parent);

// バージョン情報.
void バージョン情報(QWidget* parent);

}  // namespace 設定メニュー
