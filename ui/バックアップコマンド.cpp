#include "バックアップコマンド.h"

#include "AppContext.h"
#include "PupilDataFile.h"
#include "バックアップ.h"
#include "frmバックアップ復元.h"
#include "frmメイン.h"

namespace バックアップコマンド {

void 復元(frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    // What is typed reaches the file first, so that the copy made before
    // the restore holds it and the restore can be taken back with it.
    const int position = w.書戻し位置();
    if (w.lst児童->count() > 0 && !w.WritePupilBack(position)) return;
    const bool shown = position >= 0 && position + 1 < static_cast<int>(c.リスト.size());
    const PupilListEntry pupil = shown ? c.リスト[position] : PupilListEntry{};

    frmバックアップ復元 dialog(c.データパス, c.履歴, &c.読込版, 対話先, &w);
    if (dialog.exec() != QDialog::Accepted) return;

    w.リセット();
    if (shown) {
        for (size_t i = 0; i + 1 < c.リスト.size(); ++i)
            if (c.リスト[i].キー生 == pupil.キー生) {
                w.再表示(static_cast<int>(i));
                break;
            }
    }
    const QString kept = dialog.復元前の控え();
    対話先.情報(QStringLiteral("バックアップから復元"),
                kept.isEmpty() ? QStringLiteral("バックアップの内容に戻しました。")
                               : QStringLiteral("バックアップの内容に戻しました。\r戻す前のデータは"
                                                "バックアップ「%1」として残しています。")
                                     .arg(kept));
}

void 外での復元を知らせる(アプリ文脈& c_, 対話& 対話_, const データ版& before) {
    const データ版& now = c_.読込版;
    if (!before.有効 || !now.有効 ||
        (now.大きさ == before.大きさ && now.ハッシュ == before.ハッシュ))
        return;
    // Another program's edit of a field is taken without a word, but a
    // whole class brought back to an earlier state is something the teacher
    // must know of before typing on.
    const auto kept = バックアップ::復元前の控え(c_.データパス, before);
    if (!kept) return;
    対話_.注意(QStringLiteral("バックアップから復元"),
               QStringLiteral("データファイル %1 は、ほかのプログラムでバックアップから復元されて"
                              "います。一覧を読み込み直しました。\r復元の前の内容は、バックアップ"
                              "「%2」に残っています。")
                   .arg(c_.データパス, *kept));
}

}  // namespace バックアップコマンド
