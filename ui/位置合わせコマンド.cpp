/*
 * Opens the alignment view for the tab in front. The view's per-item callback goes through 項目設定,
 * so a double-click there opens the same print settings dialog the blue captions open.
 */
#include "位置合わせコマンド.h"

#include "AppContext.h"
#include "PrintSettings.h"
#include "frmメイン.h"
#include "frm位置合わせ.h"

namespace 位置合わせコマンド {

void 項目設定(frmメイン& w, アプリ文脈& c, const QString& item) {
    c.EditedPrintItem = item;
    c.ItemSpacingFlag = 間隔グループ(item);
    w.印刷設定ダイアログ();
}

void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    const int position = w.書戻し位置();
    // With no pupils listed, nothing is written back and the view still opens.
    if (w.lst児童->count() > 0 && !w.WritePupilBack(position)) return;
    const int tab = w.現在タブ();
    // Only tabs 1 and 4 pick their own form; every other tab shows 様式2表.
    const 印刷パターン pattern = tab == 1   ? 印刷パターン::様式1
                                 : tab == 4 ? 印刷パターン::様式2裏
                                            : 印刷パターン::様式2表;
    frm位置合わせ dialog(
        位置合わせの開き方{c.PrintSettingsFile, c.設定,
                           印刷既定値{c.既定フォント, c.既定フォントサイズ, c.既定印刷}, c.児童,
                           pattern, [&w, &c](const QString& item) { 項目設定(w, c, item); }},
        対話先, &w);
    dialog.exec();
}

}  // namespace 位置合わせコマンド
