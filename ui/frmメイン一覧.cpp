// The pupil list of the main window: read from the data file, in the order
// of a grade's class numbers, with the marks of pupils whose texts do not fit.
#include "frmメイン.h"

#include "AppContext.h"
#include "PupilDataFile.h"
#include "児童リスト列幅.h"
#include "収まり一覧.h"

void frmメイン::リスト幅合わせ() {
    constexpr int birth = 16;  // "平成13年12月24日"
    収まり一覧::リスト幅合わせ(
        lst児童, QFontMetrics(lst児童->font())
                     .horizontalAdvance(QString(3 + 1 + k画面の列幅上限.氏名 + 1 +
                                                    k画面の列幅上限.ふりがな + 1 + 2 + 1 + birth,
                                                u' ')));
}

int frmメイン::児童リスト表示() {
    選択中_ = true;
    lst児童->clear();
    選択中_ = false;
    読込みエラー why;
    std::vector<読込みエラー> problems;
    auto list = c_.データファイル(対話_).児童リスト読込み(&why, &problems);
    if (!list) {
        c_.リスト = {PupilListEntry{}};
        cmd児童削除->setEnabled(false);
        cmd印刷->setEnabled(false);
        // An empty list without a word would look as if every pupil were gone.
        対話_.警告(QStringLiteral("警告"), QStringLiteral("児童データ読込みに失敗しました。\r") +
                                               c_.データパス + QStringLiteral("\r") + why.文());
        return -1;
    }
    c_.リスト = std::move(*list);
    const int g = cboソート学年選択->currentIndex();
    const int n = static_cast<int>(c_.リスト.size()) - 1;
    if (n > 0) {
        整理番号順ソート(c_.リスト, g, 0, 0);
        const リスト列幅 widths = 詰めた列幅(c_.リスト, k画面の列幅上限);
        for (int i = 0; i < n; ++i) {
            const PupilListEntry& e = c_.リスト[i];
            auto* item = new QListWidgetItem(児童リスト行(e, g, widths, true), lst児童);
            収まり一覧::印(item, 収まり_.超過(c_.リスト[i]));
            // Most lines are cut nowhere: only one with the mark is made again whole.
            if (!item->text().contains(u'…')) continue;
            const QString whole = 児童リスト行(e, g, widths);
            if (whole == item->text()) continue;
            // A name cut short is still there whole for the mouse and for a
            // screen reader.
            item->setToolTip(e.児童_ふりがな.isEmpty()
                                 ? e.児童_氏名
                                 : QStringLiteral("%1（%2）").arg(e.児童_氏名, e.児童_ふりがな));
            item->setData(Qt::AccessibleTextRole, whole);
        }
    }
    リスト幅合わせ();
    cmd児童削除->setEnabled(n > 0);
    cmd印刷->setEnabled(n > 0);
    // One pupil's broken class number must not hide the whole class: the
    // pupil is listed among those without a number and the teacher is told,
    // once, what to mend where.
    QStringList numbers, lines;
    for (const 読込みエラー& p : problems) {
        if (報告済み注意_.contains(p.文())) continue;
        報告済み注意_.insert(p.文());
        (p.行不完全 ? lines : numbers) << p.文();
    }
    if (!numbers.isEmpty())
        対話_.注意(QStringLiteral("児童データの確認"),
                   QStringLiteral("児童データに読めない値があります。\r") + numbers.join(u'\r') +
                       QStringLiteral("\rその学年の整理番号順では、番号のない児童として"
                                      "一覧の上に表示します。「学籍の記録」タブの整理番号を"
                                      "消して、数字で入力し直してください。"));
    // A line that cannot be read whole is listed, so that the rest of the
    // class stays in reach; its pupil is shown, never written back.
    if (!lines.isEmpty())
        対話_.注意(QStringLiteral("児童データの確認"),
                   QStringLiteral("データファイルに、児童データを全部は読めない行があります。\r") +
                       lines.join(u'\r') +
                       QStringLiteral("\rこの行の児童は一覧に表示しますが、表示だけで、"
                                      "変更は保存しません。ほかの児童はいつもどおり使えます。\r"
                                      "1人の児童の行が途中の改行で2行に分かれていることが"
                                      "あります。テキストエディタで次の行とつなげて1行にするか、"
                                      "「データファイル」→「バックアップから復元…」で壊れる前の"
                                      "データに戻してください。"));
    return 0;
}
