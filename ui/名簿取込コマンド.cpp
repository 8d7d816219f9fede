#include "名簿取込コマンド.h"

#include <QMenu>

#include "AppContext.h"
#include "frmメイン.h"
#include "frm名簿取込.h"

namespace 名簿取込コマンド {

void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    QAction* a = menu->addAction(QStringLiteral("名簿から取り込み…"));
    a->setObjectName(QStringLiteral("mnu名簿取込"));
    QObject::connect(a, &QAction::triggered, &w, [&w, &c, &対話先] { 実行(w, c, 対話先); });
}

void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    // What is typed reaches the file first: the preview starts from it and
    // the copy made before the import holds it.
    if (w.lst児童->count() > 0 && !w.WritePupilBack(w.書戻し位置())) return;

    // New pupils' keys come from the clock the copies are named by, the
    // one the program keeps for the data file's history.
    frm名簿取込 dialog(c.データパス, c.CommonInputFile, c.履歴, &c.読込版, 対話先,
                       *w.ファイル選択先, c.履歴.今, &w);
    if (dialog.exec() != QDialog::Accepted) return;
    w.設定変更後の再表示();
    const 取込結果& done = dialog.結果();
    QString text = QStringLiteral(
                       "名簿から取り込みました。\r新しく加えた児童: %1人\r学級と番号を"
                       "更新した児童: %2人")
                       .arg(done.新規数)
                       .arg(done.更新数);
    if (done.見送り数 > 0)
        text += QStringLiteral("\r問題があるため取り込まなかった人: %1人").arg(done.見送り数);
    if (!done.控え.isEmpty())
        text += QStringLiteral("\r取り込む前のデータはバックアップ「%1」に残っています。")
                    .arg(done.控え);
    対話先.情報(QStringLiteral("名簿から取り込み"), text);
}

}  // namespace 名簿取込コマンド
