/*
 * Writes the shown pupil back, then refuses to go on when the common input file cannot be read.
 * Otherwise it runs the common input dialog, whose per-item print settings dialog opens over it
 * through a lambda. Afterwards the main window shows the pupil at the same position again, as the
 * data file now holds it.
 */
#include "共通入力コマンド.h"

#include "AppContext.h"
#include "CIniFile.h"
#include "PrintSettings.h"
#include "frmメイン.h"
#include "frm共通入力設定.h"
#include "frm印刷設定.h"
#include "印刷設定コマンド.h"

namespace 共通入力コマンド {

void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    const int position = w.書戻し位置();
    // At -1 there is nothing to write back, and the dialog still opens.
    if (position != -1 && !w.WritePupilBack(position)) return;
    // Shown empty, a file that cannot be read (or is not code page 932 text)
    // would be taken for one with no values, and 登録 would empty them in
    // every pupil.
    if (QString why; !c.CommonInputFile.読込み可能(&why)) {
        対話先.警告(QStringLiteral("警告"),
                    QStringLiteral("共通入力ファイル %1 を読み込めません。\r%2\r"
                                   "共通入力設定画面は開きません。")
                        .arg(c.CommonInputFile.File(), why));
        return;
    }

    // Stays null until the common input dialog is built. The font callback checks it, and the
    // print settings dialog takes it as its parent.
    frm共通入力設定* opened = nullptr;
    auto printSettings = [&](const QString& item) {
        c.EditedPrintItem = item;
        c.ItemSpacingFlag = false;
        frm印刷設定 dialog(
            印刷設定の開き方{c.EditedPrintItem, c.ItemSpacingFlag, c.PrintSettingsFile,
                             c.既定フォント, c.既定フォントサイズ, c.既定印刷,
                             [&](const QString& stripped, bool common, const QFont& font) {
                                 // A font change to a common item also reaches the open common
                                 // input dialog; every change is sent on to the main window's
                                 // boxes.
                                 if (common && opened) opened->フォント反映(stripped, font);
                                 印刷設定コマンド::フォント反映(w, stripped, common, font);
                             }},
            対話先, opened);
        dialog.exec();
    };
    frm共通入力設定 dialog(共通入力設定の開き方{c.CommonInputFile, c.PrintSettingsFile,
                                                c.データパス, &c.読込版, c.既定学年, c.既定フォント,
                                                c.既定フォントサイズ, printSettings, &c.履歴},
                           対話先, &w);
    opened = &dialog;
    dialog.exec();

    // Redraws from the file, so values the dialog wrote into every pupil show at once.
    w.再表示(position);
}

}  // namespace 共通入力コマンド
