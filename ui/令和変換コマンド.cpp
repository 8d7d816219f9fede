#include "令和変換コマンド.h"

#include <QListWidget>
#include <QMenu>

#include "AppContext.h"
#include "frmメイン.h"
#include "令和変換.h"

namespace 令和変換コマンド {

namespace {

const QString k題 = QStringLiteral("令和の様式に変換");

// A long list would make the message box taller than the screen; the
// teacher learns how many more there are.
constexpr size_t k一覧に出す数 = 20;

QString 日付一覧(const std::vector<変換できない日付>& dates) {
    QStringList lines;
    for (size_t i = 0; i < dates.size() && i < k一覧に出す数; ++i) lines << dates[i].文();
    if (dates.size() > k一覧に出す数)
        lines << QStringLiteral("ほか%1件").arg(dates.size() - k一覧に出す数);
    return lines.join(u'\r');
}

}  // namespace

void メニュー追加(QMenu* menu, frmメイン& w, アプリ文脈& c, 対話& 対話先) {
    const auto add = [&](const QString& name, const QString& caption, 対象 which) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &w,
                         [&w, &c, &対話先, which] { 実行(w, c, 対話先, which); });
    };
    add(QStringLiteral("mnu令和変換_児童"), QStringLiteral("表示中の児童を令和の様式に変換…"),
        対象::表示中の児童);
    add(QStringLiteral("mnu令和変換_全員"), QStringLiteral("全員を令和の様式に変換…"), 対象::全員);
}

void 実行(frmメイン& w, アプリ文脈& c, 対話& 対話先, 対象 which) {
    if (w.lst児童->count() == 0) {
        対話先.情報(k題, QStringLiteral("児童がいません。"));
        return;
    }
    // What is typed reaches the file first: the copy made before the change
    // holds it, and the conversion starts from it.
    const int position = w.書戻し位置();
    if (!w.WritePupilBack(position)) return;

    QStringList keys;  // empty: every 平成 pupil
    int count = 0;
    QString who;
    if (which == 対象::表示中の児童) {
        if (position < 0 || position + 1 >= static_cast<int>(c.リスト.size())) return;
        const PupilListEntry& shown = c.リスト[static_cast<size_t>(position)];
        if (shown.版 != 記録版::平成) {
            対話先.情報(k題, QStringLiteral("%1は令和の様式の児童です。").arg(shown.児童_氏名));
            return;
        }
        keys << shown.児童キー;
        count = 1;
        who = QStringLiteral("対象の児童: %1\r").arg(shown.児童_氏名);
    } else {
        for (size_t i = 0; i + 1 < c.リスト.size(); ++i)
            if (c.リスト[i].版 == 記録版::平成) ++count;
        if (count == 0) {
            対話先.情報(k題, QStringLiteral("平成の様式の児童はいません。"));
            return;
        }
    }
    if (!対話先.確認(k題, who + 令和変換の確認文(c.データパス, count), 対話::種類::注意)) return;

    令和変換結果 result;
    QString why;
    bool done = 令和変換(c.データパス, keys, false, &c.読込版, &c.履歴, result, &why);
    const bool badDates = !done && !result.不可.empty();
    if (badDates) {
        // A 平成 date no 平成 day has was typed because the box always said
        // 平成; which day was meant is the teacher's to say, never guessed.
        const QString text =
            QStringLiteral(
                "次の日付は平成の暦にない日付のため、西暦に直せません（%1件）。\r%2\r\r"
                "これらの日付を空欄にして変換しますか。空欄にしないときは何も変換"
                "しません。日付を直してから、もう一度変換してください。")
                .arg(result.不可.size())
                .arg(日付一覧(result.不可));
        if (対話先.選択(k題, text,
                        {QStringLiteral("空欄にして変換"), QStringLiteral("変換しない")}) != 0)
            return;
        done = 令和変換(c.データパス, keys, true, &c.読込版, &c.履歴, result, &why);
    }
    // The file as it is now, whatever came of it: converted, or changed by
    // another program, which the teacher must see before going on.
    w.設定変更後の再表示();
    if (!done) {
        対話先.警告(QStringLiteral("警告"),
                    QStringLiteral("令和の様式に変換できませんでした。\r") + why);
        return;
    }
    if (result.変換数 == 0) {
        対話先.情報(k題, QStringLiteral("平成の様式の児童はいません。"));
        return;
    }
    QString text = QStringLiteral(
                       "%1人を令和の様式に変換しました。\r変換前の内容はバックアップ「%2」に"
                       "残っています。平成の様式の観点別学習状況はそこにだけあります。")
                       .arg(result.変換数)
                       .arg(result.控え);
    if (!result.不可.empty())
        text += QStringLiteral("\r\r空欄にした日付（%1件）:\r%2")
                    .arg(result.不可.size())
                    .arg(日付一覧(result.不可));
    対話先.情報(k題, text);
}

}  // namespace 令和変換コマンド
