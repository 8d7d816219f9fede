// The main window when the data file will not take the pupil on screen:
// another program changed it, or the pupil could be read only in part.
#include "frmメイン.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "AppContext.h"
#include "PupilDataFile.h"
#include "frmメイン内部.h"

using frmメイン内部::k読取専用の知らせ;
using frmメイン内部::見出し写し;

void frmメイン::他で変更後(int position) {
    // The edits made since the pupil was read go onto the pupil as the file
    // holds it now, so that neither the teacher's typing nor the other
    // program's change is lost; the teacher sees the result and saves again.
    const PupilListEntry entry = c_.リスト[position];
    PupilRecord edited = c_.児童;
    見出し写し(entry, edited.見出し);
    if (児童リスト表示() != 0) {
        // The file can no longer be read (its failure was shown): nothing is
        // loaded, and what is typed stays on screen to be copied out; closing
        // asks first.
        LoadedPupilIndex = -1;
        保存できない編集_ = true;
        return;
    }
    int pos = 位置(entry);
    if (pos < 0) {
        const auto bad = PupilDataFile::保存不可文字検査(entry, edited);
        if (bad)
            対話_.警告(QStringLiteral("警告"),
                       QStringLiteral("児童データ更新に失敗しました。\r") + 保存不可の説明(*bad));
        if (!bad &&
            対話_.確認(QStringLiteral("児童データの確認"),
                       QStringLiteral("この児童はほかのプログラムによってデータファイルから"
                                      "削除されています。\r入力中の内容でこの児童をデータファイル"
                                      "に戻しますか？\r（「いいえ」で入力中の内容を捨てます。）"),
                       対話::種類::注意) &&
            c_.データファイル(対話_).児童データ追記(entry, edited)) {
            児童リスト表示();
            pos = 位置(entry);
        }
        if (pos < 0 && lst児童->count() > 0) pos = 0;
        児童データクリア(c_.児童);
        画面クリア();
        if (pos >= 0) {
            児童読込み(pos);
            行を選ぶ(pos);
        }
        LoadedPupilIndex = pos;
        児童データ表示(現在タブ());
        return;
    }
    PupilRecord fresh;
    if (!c_.データファイル(対話_).児童データ検索(c_.リスト, pos, fresh, k読取専用の知らせ)) {
        // The line can no longer be read whole: what was typed stays on
        // screen to be copied out, and nothing is written.
        読取専用_ = true;
        保存できない編集_ = true;
    }
    見出し写し(c_.リスト[pos], fresh.見出し);
    PupilRecord merged = fresh;
    編集を重ねる(読込時_, edited, merged);
    読込時_ = std::move(fresh);
    c_.児童 = std::move(merged);
    見出し写し(c_.児童.見出し, c_.リスト[pos]);
    LoadedPupilIndex = pos;
    行を選ぶ(pos);
    児童データ表示(現在タブ());
}

void frmメイン::読取専用設定(bool on) {
    // Read-only turns the input method off, and back on after: a box that
    // had it off (dates, numbers) gets its own setting back.
    static const char* const ime = "mizoreaInputMethodBefore";
    auto set = [on](QWidget* box, auto* edit) {
        if (edit->isReadOnly() == on) return;
        if (on) box->setProperty(ime, box->testAttribute(Qt::WA_InputMethodEnabled));
        edit->setReadOnly(on);
        if (!on) box->setAttribute(Qt::WA_InputMethodEnabled, box->property(ime).toBool());
    };
    for (QWidget* page : pic児童Data) {
        for (auto* box : page->findChildren<QLineEdit*>()) set(box, box);
        for (auto* box : page->findChildren<QTextEdit*>()) set(box, box);
    }
    if (!on) {
        for (const QPointer<QWidget>& w : 止めた部品_)
            if (w) w->setEnabled(true);
        止めた部品_.clear();
        return;
    }
    // Lists and buttons change a box without typing: they rest, and only
    // those this stopped start again.
    for (QWidget* page : pic児童Data) {
        QList<QWidget*> all;
        for (auto* w : page->findChildren<QComboBox*>()) all << w;
        for (auto* w : page->findChildren<QPushButton*>()) all << w;
        for (QWidget* w : all) {
            if (!w->isEnabled()) continue;
            w->setEnabled(false);
            止めた部品_ << w;
        }
    }
}
