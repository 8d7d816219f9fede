#include "定型文コマンド.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "AppContext.h"
#include "frmメイン.h"
#include "frm定型文設定.h"
#include "定型文ファイル.h"
#include "定型文列.h"

namespace 定型文コマンド {

namespace {

std::vector<定型文列*> 列一覧(frmメイン& w) {
    std::vector<定型文列*> columns;
    for (QGroupBox* box : w.findChildren<QGroupBox*>())
        if (auto* column = dynamic_cast<定型文列*>(box)) columns.push_back(column);
    return columns;
}

// The lists of a kind's list index on the window: those of the columns of
// the kind.
std::vector<QComboBox*> 一覧群(frmメイン& w, int kind, int index) {
    std::vector<QComboBox*> lists;
    const auto at = static_cast<size_t>(index);
    for (定型文列* column : 列一覧(w))
        if (column->種別() == kind && at < column->cbo定型文.size())
            lists.push_back(column->cbo定型文[at]);
    return lists;
}

// Fills the lists from the file of kind's list index, which is read (and
// made when missing) even when no list shows it; the reason when the file
// cannot be read or made, and the lists stay empty.
std::optional<QString> 一覧読込み(アプリ文脈& c, int kind, int index,
                                  const std::vector<QComboBox*>& lists) {
    for (QComboBox* list : lists) list->clear();
    QString why;
    const auto phrases = 定型文::読込み(定型文::パス(c.アプリフォルダ, kind, index), &why);
    if (!phrases) return why;
    for (QComboBox* list : lists) {
        list->addItems(*phrases);
        // A phrase is inserted only once the teacher has chosen one.
        list->setCurrentIndex(-1);
    }
    return std::nullopt;
}

const QString k読めない = QStringLiteral("定型文のファイルを読み込めませんでした。");

// Reads the lists of the kinds given, each filling what lists gives for it.
// A folder the program may not write into fails every missing file the same
// way: one message names the folder and the files, each reason once.
void 読込み(アプリ文脈& c, 報告先& 報告, std::initializer_list<int> kinds,
            const std::function<std::vector<QComboBox*>(int kind, int index)>& lists) {
    std::vector<std::pair<QString, QStringList>> failed;  // reason, file names
    for (int kind : kinds)
        for (int i = 0; i < 定型文::一覧数(kind); ++i) {
            const auto why = 一覧読込み(c, kind, i, lists(kind, i));
            if (!why) continue;
            auto group = std::find_if(failed.begin(), failed.end(),
                                      [&](const auto& g) { return g.first == *why; });
            if (group == failed.end()) group = failed.insert(failed.end(), {*why, {}});
            group->second << 定型文::ファイル名(kind, i);
        }
    if (failed.empty()) return;
    QString text = k読めない + QStringLiteral("\rフォルダ: ") + c.アプリフォルダ;
    for (const auto& [why, names] : failed)
        text += u'\r' + why + u'\r' + names.join(QStringLiteral("、"));
    報告.警告(QStringLiteral("警告"), text);
}

void 登録ボタン接続(frmメイン& w, 定型文列& column) {
    QObject::connect(column.cmd登録, &QPushButton::clicked, &w,
                     [&w, kind = column.種別()] { w.定型文ダイアログ(kind); });
}

}  // namespace

void LoadStockPhraseList(frmメイン& w, アプリ文脈& c, 報告先& 報告, int kind, int index) {
    if (const auto why = 一覧読込み(c, kind, index, 一覧群(w, kind, index)))
        報告.警告(
            QStringLiteral("警告"),
            k読めない +
                QStringLiteral("\r%1\r%2").arg(定型文::パス(c.アプリフォルダ, kind, index), *why));
}

void 全一覧読込み(frmメイン& w, アプリ文脈& c, 報告先& 報告) {
    読込み(c, 報告, {定型文::総合所見, 定型文::備考, 定型文::道徳, 定型文::外国語活動},
           [&w](int kind, int index) { return 一覧群(w, kind, index); });
}

void 列接続(frmメイン& w, アプリ文脈& c, 報告先& 報告, 定型文列& column) {
    読込み(c, 報告, {column.種別()}, [&column](int, int index) {
        const auto at = static_cast<size_t>(index);
        return at < column.cbo定型文.size() ? std::vector<QComboBox*>{column.cbo定型文[at]}
                                            : std::vector<QComboBox*>{};
    });
    登録ボタン接続(w, column);
}

void 挿入(QTextEdit* box, const QComboBox* list) {
    if (list->currentIndex() < 0) return;
    const QString phrase = list->currentText();
    // Positions in the document count the characters the teacher sees; the
    // wraps of a line are not characters, so the caret lands where it shows.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(phrase);
    box->setTextCursor(cursor);
    box->setFocus();
}

void 接続(frmメイン& w, アプリ文脈& c, 報告先& 報告) {
    全一覧読込み(w, c, 報告);
    // The columns' insert buttons are their own; 登　録 is the window's.
    for (定型文列* column : 列一覧(w)) 登録ボタン接続(w, *column);
}

std::unique_ptr<frm定型文設定> ダイアログ作成(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind) {
    return std::make_unique<frm定型文設定>(
        c.アプリフォルダ, kind, 対話先,
        [&w, &c, &対話先](int k, int index) { LoadStockPhraseList(w, c, 対話先, k, index); }, &w);
}

void ダイアログ実行(frmメイン& w, アプリ文脈& c, 対話& 対話先, int kind) {
    ダイアログ作成(w, c, 対話先, kind)->exec();
}

}  // namespace 定型文コマンド
