/*
 * Edits the stock phrase lists of one kind: the combo box has one entry per list the kind has, and
 * the text box holds the chosen list's phrases, one per line. The constructor builds the widgets
 * and runs Form_Load before any signal is connected, so filling the combo box does not reach
 * cbo定型文設定_Click. Each switch of list reloads the box through 一覧表示, which also records whether
 * that list's file was unreadable. 登録 writes only the list on show, refuses while that flag is
 * set, and calls saved and closes only after a successful save.
 */
#include "frm定型文設定.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "FontNames.h"
#include "UiKit.h"
#include "定型文ファイル.h"
#include "部品.h"

frm定型文設定::frm定型文設定(const QString& appFolder, int kind, 対話& 対話先,
                             std::function<void(int, int)> saved, QWidget* parent)
    : QDialog(parent), appFolder_(appFolder), kind_(kind), 対話_(対話先), saved_(std::move(saved)) {
    setObjectName(QStringLiteral("frm定型文設定"));
    setWindowTitle(QStringLiteral("定型文設定画面"));

    lbl画面タイトル = new QLabel(this);
    lbl画面タイトル->setObjectName(QStringLiteral("lbl画面タイトル"));
    QFont big = lbl画面タイトル->font();
    big.setBold(true);
    lbl画面タイトル->setFont(big);

    cbo定型文設定 = 部品::選択欄(QStringLiteral("cbo定型文設定"),
                                 QStringLiteral("編集する定型文の一覧"), {}, false, this);

    // About fifteen lines of the phrase font; the width is the one the
    // lines of the main window's lists were made for.
    txt定型文 = uikit::複数行欄(QStringLiteral("txt定型文"), 6375, 4200, this);
    txt定型文->setAccessibleName(QStringLiteral("定型文（1行に1つ）"));
    QFont font(実フォント名(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPointSizeF(9.75);
    txt定型文->setFont(font);
    txt定型文->setAttribute(Qt::WA_InputMethodEnabled, true);
    // Enter starts a new phrase; Tab leaves the box.
    txt定型文->setTabChangesFocus(true);

    cmd登録 = 部品::ボタン(QStringLiteral("cmd登録"), QStringLiteral("登録"), this);
    cmd登録->setAccessibleName(QStringLiteral("登録"));
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    cmdキャンセル->setAccessibleName(QStringLiteral("キャンセル"));

    auto* buttons = 部品::ボタン列({cmd登録, cmdキャンセル});
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbl画面タイトル);
    v->addWidget(cbo定型文設定);
    v->addWidget(txt定型文);
    v->addLayout(buttons);
    setTabOrder(cbo定型文設定, txt定型文);
    setTabOrder(txt定型文, cmd登録);
    setTabOrder(cmd登録, cmdキャンセル);

    // Runs before the combo box's signal is connected, so its clear() and addItem calls load
    // nothing by themselves; Form_Load loads list 0 directly.
    Form_Load();
    connect(cbo定型文設定, &QComboBox::currentIndexChanged, this,
            [this] { cbo定型文設定_Click(); });
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { cmdキャンセル_Click(); });
    // Taken after Form_Load has put the title text in the label, so the fixed size makes room for
    // the title.
    setFixedSize(sizeHint());
}

void frm定型文設定::Form_Load() {
    lbl画面タイトル->setText(定型文::名前(kind_) + QStringLiteral("の定型文入力"));
    lbl画面タイトル->setAccessibleName(lbl画面タイトル->text());
    cbo定型文設定->clear();
    for (int n = 1; n <= 定型文::一覧数(kind_); ++n)
        cbo定型文設定->addItem(QStringLiteral("上から%1番目のコンボボックス").arg(n));
    // The list is loaded directly and 表示中_ is set to 0, so a later index change to 0 counts as no
    // change and does not load the file again.
    一覧表示(0);
    cbo定型文設定->setCurrentIndex(0);
    表示中_ = 0;
}

void frm定型文設定::一覧表示(int index) {
    const QString path = 定型文::パス(appFolder_, kind_, index);
    QString why;
    const auto phrases = 定型文::読込み(path, &why);
    // A file that is there but could not be read is never written over with
    // the empty box: its phrases would be gone.
    読めない_ = !phrases && QFileInfo::exists(path);
    if (!phrases)
        対話_.警告(
            QStringLiteral("警告"),
            QStringLiteral("定型文のファイルを読み込めませんでした。\r%1\r%2").arg(path, why));
    uikit::複数行設定(txt定型文, phrases ? 定型文::本文(*phrases) : QString());
}

void frm定型文設定::cbo定型文設定_Click() {
    const int index = cbo定型文設定->currentIndex();
    // -1 comes from an empty or cleared combo box; an index equal to 表示中_ means the box already
    // holds that list.
    if (index < 0 || index == 表示中_) return;
    // Edits of the list shown so far are dropped without a question.
    一覧表示(index);
    表示中_ = index;
}

void frm定型文設定::cmd登録_Click() {
    const int index = cbo定型文設定->currentIndex();
    // Each line as the box shows it becomes a phrase, so no phrase is wider
    // than the box.
    const QString text = uikit::折返し読取り(txt定型文);
    const QString path = 定型文::パス(appFolder_, kind_, index);
    // The flag was set by the last 一覧表示, which always loads the list now selected, so it belongs
    // to this path.
    if (読めない_) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("「%1」の定型文のファイルを読み込めなかったため、上書きしません。"
                                  "\r%2\rファイルを読めるようにしてから、もう一度開いてください。")
                       .arg(cbo定型文設定->currentText(), path));
        return;
    }
    // An unsavable character is checked before general failure, so the teacher is taken to the
    // character rather than shown a bare error.
    const 定型文::保存結果 result = 定型文::保存(path, text);
    if (result.保存不可) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("「%1」の定型文に、保存できない文字 %2 があります。")
                       .arg(cbo定型文設定->currentText(), result.保存不可->説明()));
        txt定型文->setFocus();
        // The cursor goes to the first place the character appears; when the box text does not
        // contain it, the cursor stays where it was.
        const auto at = txt定型文->toPlainText().indexOf(result.保存不可->文字);
        if (at >= 0) {
            QTextCursor cursor = txt定型文->textCursor();
            cursor.setPosition(static_cast<int>(at));
            txt定型文->setTextCursor(cursor);
        }
        return;
    }
    if (!result.成功) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("「%1」の定型文を保存できませんでした。\r%2\r%3")
                       .arg(cbo定型文設定->currentText(), path, result.エラー));
        return;
    }
    // The callback runs only after the file was replaced, and before the dialog closes.
    if (saved_) saved_(kind_, index);
    accept();
}

void frm定型文設定::cmdキャンセル_Click() { reject(); }
