/*
 * Each function builds its dialog on the stack over parent, from the shared context, runs it
 * modally and ignores the result.
 */
#include "設定メニュー.h"

#include "AppContext.h"
#include "frmデフォルト学年設定.h"
#include "frmバージョン情報.h"
#include "frm印刷デフォルト.h"

namespace 設定メニュー {

void 全体の印字位置(アプリ文脈& c, 対話& 対話先, QWidget* parent) {
    frm印刷デフォルト dialog(c.設定, c.全体シフトX, c.全体シフトY, 対話先, parent);
    dialog.exec();
}

void デフォルト学年設定(アプリ文脈& c, 対話& 対話先, QWidget* parent) {
    frmデフォルト学年設定 dialog(c.設定, c.既定学年, 対話先, parent);
    dialog.exec();
}

void バージョン情報(QWidget* parent) {
    frmバージョン情報 dialog(この版, parent);
    dialog.exec();
}

}  // namespace 設定メニュー
