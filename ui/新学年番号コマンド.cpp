/*
 * Adds the menu command and runs it. An empty pupil list stops it with a message. Otherwise the
 * pupil on screen is written back, the frm新学年番号 dialog runs, and the window is shown again. The
 * teacher then hears how many pupils changed and which backup keeps the earlier data.
 */
#include "新学年番号コマンド.h"

#include <QMenu>

#include "AppContext.h"
#include "frmメイン.h"
#include "frm新学年番号.h"

namespace 新学年番号コマンド {

void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    QAction* a = menu->addAction(QStringLiteral("新しい学年の学級と番号…"));
    a->setObjectName(QStringLiteral("mnu新学年番号"));
    // Captures by reference, so w, c and 対話先 must outlive the action.
    QObject::connect(a, &QAction::triggered, &w, [&w, &c, &対話先] { 実行(w, c, 対話先); });
}

void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    const QString title = QStringLiteral("新しい学年の学級と番号");
    if (w.lst児童->count() == 0) {
        対話先.情報(title, QStringLiteral("児童がいません。"));
        return;
    }
    // What is typed reaches the file first: the table starts from it and the
    // copy made before the change holds it.
    if (!w.WritePupilBack(w.書戻し位置())) return;

    frm新学年番号 dialog(c.データパス, c.履歴, &c.読込版, 対話先, &w);
    // A cancelled dialog leaves the window as it was and shows no message.
    if (dialog.exec() != QDialog::Accepted) return;
    w.設定変更後の再表示();
    // The dialog's grade is zero-based: 0 is reported as "1年".
    const int grade = dialog.学年() + 1;
    if (dialog.変更数() == 0) {
        対話先.情報(title, QStringLiteral("%1年の学級と整理番号は変わりませんでした。").arg(grade));
        return;
    }
    対話先.情報(title, QStringLiteral("%1人の%2年の学級と整理番号を書き込みました。\r書き込む前の"
                                      "データはバックアップ「%3」に残っています。")
                           .arg(dialog.変更数())
                           .arg(grade)
                           .arg(dialog.控え()));
}

}  // namespace 新学年番号コマンド
