/*
 * Shows a pupil's page for the chosen form and grade on a zoomable paper view, and lets each
 * printed item, or the whole print, be shifted in 0.1 mm steps by keys, drags or the item list.
 * Moves go through 編集_, which keeps undo and redo and draws the page. Each change redraws page_,
 * then refreshes the status line, the overflow warning and the button states through 状態表示. A paper
 * scan is loaded and fitted through 画像_, and the printer's printable margins set where the page
 * starts.
 */
#include "frm位置合わせ.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPrinterInfo>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "Layouts.h"
#include "NumberText.h"
#include "PrinterArea.h"
#include "ミリ換算.h"
#include "部品.h"

namespace {

// The view's resolution is 96 dpi times the chosen percentage over 100, e.g. 125% gives 120.
const int kZooms[] = {50, 75, 100, 125, 150, 200, 300, 400};

// "右に 1 mm" from a stored shift text that counts times on paper: how far
// the texts move on paper.
QString 向きと量(const QString& text, const QString& plus, const QString& minus, int times) {
    // An empty text counts as 0, and text that is no number is quoted back. Otherwise the sign
    // picks the word and the size times times goes to ミリ表示; e.g. "-0.5" with times 2 takes minus
    // and passes 1.
    const auto v = text.isEmpty() ? std::optional<double>(0) : 数値::数値変換(text);
    if (!v) return QStringLiteral("「%1」（数値ではありません）").arg(text);
    if (*v == 0) return QStringLiteral("0 mm");
    return QStringLiteral("%1 %2 mm")
        .arg(*v > 0 ? plus : minus, ミリ換算::ミリ表示(std::fabs(*v) * times));
}

QLabel* 札(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

frm位置合わせ::frm位置合わせ(位置合わせの開き方 args, 対話& 対話先, QWidget* parent)
    : QDialog(parent),
      a_(std::move(args)),
      対話_(対話先),
      編集_(a_.PrintSettingsFile, a_.設定, a_.既定),
      画像_(a_.PrintSettingsFile) {
    setObjectName(QStringLiteral("frm位置合わせ"));
    setWindowTitle(QStringLiteral("位置合わせ画面"));
    setSizeGripEnabled(true);

    // A pupil of the current forms is shown on their layouts, whose items
    // and scans are their own: the list says which forms these are.
    const QString era = 版() == 記録版::令和 ? QStringLiteral("令和 ") : QString();
    cbo様式 = 部品::選択欄(QStringLiteral("cbo様式"), QStringLiteral("様式"),
                           {era + QStringLiteral("様式1(学籍に関する記録)"),
                            era + QStringLiteral("様式2(指導に関する記録)の表"),
                            era + QStringLiteral("様式2(指導に関する記録)の裏")},
                           false, this);
    cbo学年 = 部品::選択欄(
        QStringLiteral("cbo学年"), QStringLiteral("印刷学年指定"),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("全")},
        false, this);
    // The item list starts empty; 項目一覧更新 fills it from the drawn page.
    cbo項目 = 部品::選択欄(QStringLiteral("cbo項目"), QStringLiteral("項目"), {}, false, this);
    cbo項目->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QStringList zooms;
    for (int z : kZooms) zooms << QStringLiteral("%1%").arg(z);
    cbo倍率 =
        部品::選択欄(QStringLiteral("cbo倍率"), QStringLiteral("表示倍率"), zooms, false, this);

    cboプリンタ = 部品::選択欄(QStringLiteral("cboプリンタ"), QStringLiteral("プリンタ名"),
                               QPrinterInfo::availablePrinterNames(), false, this);
    // The system's default printer is chosen when it names one; otherwise the list's first entry
    // stays.
    if (const QString current = QPrinterInfo::defaultPrinterName(); !current.isEmpty())
        cboプリンタ->setCurrentText(current);
    cmd様式画像 = 部品::ボタン(QStringLiteral("cmd様式画像"), QStringLiteral("用紙画像"), this);
    auto* imageMenu = new QMenu(cmd様式画像);
    // Each menu entry calls one member function through a pointer to member, bound to this dialog.
    auto action = [&](const QString& name, const QString& caption, void (frm位置合わせ::*f)()) {
        QAction* a = imageMenu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
    };
    action(QStringLiteral("mnu画像読込み"), QStringLiteral("用紙画像を読み込む..."),
           &frm位置合わせ::画像読込み);
    action(QStringLiteral("mnu用紙全体"), QStringLiteral("画像をA4用紙全体に合わせる"),
           &frm位置合わせ::用紙全体に合わせる);
    action(QStringLiteral("mnu二点"), QStringLiteral("画像を2点で合わせる..."),
           &frm位置合わせ::二点で合わせる);
    action(QStringLiteral("mnu画像なし"), QStringLiteral("用紙画像を使わない"),
           &frm位置合わせ::画像を使わない);
    cmd様式画像->setMenu(imageMenu);
    chk様式画像 = new QCheckBox(QStringLiteral("用紙画像を表示"), this);
    chk様式画像->setObjectName(QStringLiteral("chk様式画像"));
    chk様式画像->setChecked(true);
    // The base-point panel starts hidden; its 中止 hides it again and drops the view's point
    // handler.
    fra基準点 = new 位置合わせ基準点(this);
    fra基準点->hide();

    pic用紙 = new 位置合わせ紙面(this);
    scr用紙 = new QScrollArea(this);
    scr用紙->setObjectName(QStringLiteral("scr用紙"));
    scr用紙->setWidget(pic用紙);
    // The paper keeps its own size, so zooming grows it and the scroll area scrolls.
    scr用紙->setWidgetResizable(false);
    scr用紙->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Focus goes to the paper itself rather than the scroll area, so arrow keys reach the paper's
    // key callbacks.
    scr用紙->setFocusPolicy(Qt::NoFocus);

    lbl状態 = new QLabel(this);
    lbl状態->setObjectName(QStringLiteral("lbl状態"));
    lbl状態->setWordWrap(true);
    lblはみ出し = new QLabel(this);
    lblはみ出し->setObjectName(QStringLiteral("lblはみ出し"));
    lblはみ出し->setWordWrap(true);
    lblはみ出し->setStyleSheet(QStringLiteral("color: #c01818;"));
    lbl操作 = new QLabel(
        QStringLiteral("矢印キー: 0.1 mm ずらす　Shift+矢印キー: 1 mm　N / Shift+N: 次 / 前の項目　"
                       "Enter・ダブルクリック: 印刷設定画面　用紙の余白をドラッグ: 全体をずらす"),
        this);
    lbl操作->setObjectName(QStringLiteral("lbl操作"));
    // The drawn form places every text in its own box: what is lined up
    // here is the texts alone, for a board's printed form.
    if (版() == 記録版::令和)
        lbl操作->setText(
            lbl操作->text() +
            QStringLiteral("\n令和の様式: 様式の用紙に文字だけ印刷するときの位置です"
                           "（白紙に様式ごと印刷では、項目ごとの位置は使いません）。"));
    lbl操作->setWordWrap(true);

    cmd元に戻す = 部品::ボタン(QStringLiteral("cmd元に戻す"), QStringLiteral("元に戻す"), this);
    cmdやり直し = 部品::ボタン(QStringLiteral("cmdやり直し"), QStringLiteral("やり直し"), this);
    cmd保存 = 部品::ボタン(QStringLiteral("cmd保存"), QStringLiteral("保存"), this);
    cmd閉じる = 部品::ボタン(QStringLiteral("cmd閉じる"), QStringLiteral("閉じる"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(札(QStringLiteral("様式"), cbo様式, this));
    top->addWidget(cbo様式);
    top->addWidget(札(QStringLiteral("学年"), cbo学年, this));
    top->addWidget(cbo学年);
    top->addWidget(札(QStringLiteral("項目"), cbo項目, this));
    top->addWidget(cbo項目, 1);
    top->addWidget(札(QStringLiteral("表示倍率"), cbo倍率, this));
    top->addWidget(cbo倍率);
    auto* second = new QHBoxLayout;
    second->addWidget(札(QStringLiteral("プリンタ"), cboプリンタ, this));
    second->addWidget(cboプリンタ, 1);
    second->addWidget(cmd様式画像);
    second->addWidget(chk様式画像);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmd元に戻す);
    buttons->addWidget(cmdやり直し);
    buttons->addStretch();
    buttons->addWidget(cmd保存);
    buttons->addWidget(cmd閉じる);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(second);
    v->addWidget(fra基準点);
    v->addWidget(scr用紙, 1);
    v->addWidget(lbl状態);
    v->addWidget(lblはみ出し);
    v->addWidget(lbl操作);
    v->addLayout(buttons);
    // Tab reaches the page right after the choices above it.
    setTabOrder(cbo倍率, cboプリンタ);
    setTabOrder(cboプリンタ, cmd様式画像);
    setTabOrder(cmd様式画像, chk様式画像);
    setTabOrder(chk様式画像, pic用紙);
    setTabOrder(pic用紙, cmd元に戻す);

    用紙_ = A4用紙();
    // A replaceable chooser for the scan file; it returns an empty name when the user cancels.
    様式画像選択 = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("用紙画像の読込み"), QString(),
            QStringLiteral("用紙の画像 (*.png *.jpg *.jpeg *.pdf)"));
    };

    // The paper view reports clicks, drags, keys, double clicks and zoom requests through these
    // callbacks.
    pic用紙->選択変更 = [this](const std::optional<QString>& item) { 選択(item); };
    pic用紙->ドラッグ = [this](const QString& item, QPoint d, bool f) { ドラッグ(item, d, f); };
    pic用紙->キー移動 = [this](int x, int y) { キー移動(x, y); };
    pic用紙->次の項目 = [this](int d) { 次の項目(d); };
    pic用紙->開く = [this](const QString& item) { 項目を開く(item); };
    pic用紙->拡大縮小 = [this](int d) { 倍率変更(d); };

    // These are set before the signals below are connected, so none of the handlers runs yet: the
    // form index is the 様式 value, the grade opens on 全 (index 6) and the zoom on 100% (index 2).
    cbo様式->setCurrentIndex(static_cast<int>(a_.様式));
    cbo学年->setCurrentIndex(6);
    cbo倍率->setCurrentIndex(2);
    connect(cbo様式, &QComboBox::currentIndexChanged, this, [this] {
        // A change of form cancels a point pick before the scan shown changes.
        if (fra基準点->isVisible()) fra基準点->cmd中止->click();
        画像表示();
        再描画();
        項目一覧更新();
    });
    connect(cboプリンタ, &QComboBox::currentIndexChanged, this, [this] {
        余白表示();
        再描画();
    });
    connect(chk様式画像, &QCheckBox::toggled, this, [this] { 画像表示(); });
    connect(fra基準点->cmd決定, &QPushButton::clicked, this, [this] { 基準点決定(); });
    connect(fra基準点->cmd中止, &QPushButton::clicked, this, [this] {
        fra基準点->hide();
        pic用紙->点指定 = nullptr;
        状態表示();
    });
    connect(cbo学年, &QComboBox::currentIndexChanged, this, [this] {
        再描画();
        項目一覧更新();
    });
    connect(cbo項目, &QComboBox::activated, this,
            [this](int i) { 選択(cbo項目->itemData(i).toString()); });
    connect(cbo倍率, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The paper point under the middle of the viewport is taken before the resolution changes
        // and scrolled back to the middle afterwards, e.g. from 100% to 200% the same paper point
        // stays centred.
        const QPointF centre = pic用紙->位置(
            pic用紙->mapFrom(scr用紙->viewport(), scr用紙->viewport()->rect().center()));
        pic用紙->set解像度(static_cast<int>(std::lround(96.0 * kZooms[i] / 100)));
        // The point in the middle of the view stays there.
        const QPointF at = pic用紙->画素(centre);
        // Margins of half the viewport on each side bring the point to the centre.
        scr用紙->ensureVisible(qRound(at.x()), qRound(at.y()), scr用紙->viewport()->width() / 2,
                               scr用紙->viewport()->height() / 2);
    });
    connect(cmd元に戻す, &QPushButton::clicked, this, [this] { cmd元に戻す_Click(); });
    connect(cmdやり直し, &QPushButton::clicked, this, [this] { cmdやり直し_Click(); });
    connect(cmd保存, &QPushButton::clicked, this, [this] { cmd保存_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { reject(); });
    // The shortcuts belong to the dialog, so they work whichever child has focus.
    auto shortcut = [this](QKeySequence key, std::function<void()> f) {
        auto* s = new QShortcut(key, this);
        connect(s, &QShortcut::activated, this, std::move(f));
    };
    shortcut(QKeySequence::Undo, [this] { cmd元に戻す_Click(); });
    shortcut(QKeySequence::Redo, [this] { cmdやり直し_Click(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { cmdやり直し_Click(); });
    shortcut(QKeySequence::Save, [this] { cmd保存_Click(); });
    shortcut(QKeySequence::ZoomIn, [this] { 倍率変更(1); });
    shortcut(QKeySequence::ZoomOut, [this] { 倍率変更(-1); });

    // The margins are set before drawing, since 再描画 sizes the page from 印刷範囲, and the item list is
    // built from the drawn page.
    余白表示();
    画像表示();
    再描画();
    項目一覧更新();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window is at most 1000 × 860 and no larger than the primary screen's free area.
        resize(std::min(area.width(), 1000), std::min(area.height(), 860));
    }
    pic用紙->setFocus();
}

// The paper size less the printer's margins on both sides of each axis: the area the page is drawn
// into.
QSizeF frm位置合わせ::印刷範囲() const {
    return QSizeF(用紙_.width() - 余白_.left() - 余白_.right(),
                  用紙_.height() - 余白_.top() - 余白_.bottom());
}

// Draws with any drag in progress, hands the view a pointer to the member page_, and refreshes the
// status.
void frm位置合わせ::再描画() {
    page_ = 編集_.描画(様式(), 学年(), a_.児童, 印刷範囲(), drag_);
    pic用紙->set頁(&page_);
    状態表示();
}

// The whole-print entry, with empty data, comes first, then each item once in box order. A
// selected item no longer on the page is dropped; otherwise the list shows the current selection,
// or nothing when there is none.
void frm位置合わせ::項目一覧更新() {
    cbo項目->clear();
    cbo項目->addItem(QStringLiteral("全体の印字位置"), QString());
    QStringList items;
    for (const auto& box : page_.枠一覧)
        if (!items.contains(box.項目)) items << box.項目;
    for (const QString& item : items) cbo項目->addItem(item, item);
    const auto current = pic用紙->選択();
    if (current && !current->isEmpty() && !items.contains(*current)) {
        選択(std::nullopt);
        return;
    }
    const int i = current ? cbo項目->findData(*current) : -1;
    cbo項目->setCurrentIndex(i);
}

// The whole print is the empty string and no selection is nullopt; only a real item's box is
// scrolled into view, with 40 pixels to spare around it.
void frm位置合わせ::選択(const std::optional<QString>& item) {
    pic用紙->set選択(item);
    cbo項目->setCurrentIndex(item ? cbo項目->findData(*item) : -1);
    const QRectF r = pic用紙->選択範囲();
    if (item && !item->isEmpty() && !r.isNull())
        scr用紙->ensureVisible(qRound(r.center().x()), qRound(r.center().y()),
                               qRound(r.width() / 2) + 40, qRound(r.height() / 2) + 40);
    状態表示();
}

// Any draw or scan error is appended to the text, and a point pick replaces all of it.
void frm位置合わせ::状態表示() {
    QString text;
    const auto item = pic用紙->選択();
    if (!item) {
        text = QStringLiteral("項目を選んでください。");
    } else {
        // A drag under way shows where the item would go.
        const auto s = 編集_.現在(*item, drag_);
        const auto times = 紙の倍率(*item);
        text =
            QStringLiteral("%1　横: %2　縦: %3")
                .arg(item->isEmpty() ? QStringLiteral("全体の印字位置") : *item,
                     向きと量(s.x, QStringLiteral("右に"), QStringLiteral("左に"), times.first),
                     向きと量(s.y, QStringLiteral("下に"), QStringLiteral("上に"), times.second));
    }
    if (編集_.未保存()) text += QStringLiteral("　（保存していない移動があります）");
    if (画像_.未保存()) text += QStringLiteral("　（用紙画像の変更を保存していません）");
    if (item && !item->isEmpty()) {
        bool any = false, empty = true;
        // An item counts as blank only when each of its boxes is empty; e.g. two boxes, one of
        // them filled, give no hint.
        for (const auto& box : page_.枠一覧)
            if (box.項目 == *item) any = true, empty = empty && box.空;
        if (any && empty)
            text += QStringLiteral(
                "\nこの児童では空欄です。灰色の文字は位置を示す見本で、"
                "印刷されません。");
    }
    if (page_.エラー) text += u'\n' + *page_.エラー;
    if (!画像エラー_.isEmpty()) text += u'\n' + 画像エラー_;
    if (pic用紙->点指定)
        text = QStringLiteral("用紙画像の上で、位置の分かっている点をクリックしてください。");
    lbl状態->setText(text);
    pic用紙->setAccessibleDescription(text);

    QStringList past;
    // Each overflowing item is named once, in box order; the red line hides when none overflows.
    for (const auto& box : page_.枠一覧)
        if (box.はみ出し && !past.contains(box.項目)) past << box.項目;
    lblはみ出し->setText(past.isEmpty() ? QString()
                                        : QStringLiteral("用紙の端からはみ出している項目: ") +
                                              past.join(QStringLiteral("、")));
    lblはみ出し->setVisible(!past.isEmpty());
    cmd元に戻す->setEnabled(編集_.戻せる());
    cmdやり直し->setEnabled(編集_.やり直せる());
    cmd保存->setEnabled(未保存());
}

// Zero steps only redraw, as a drag released where it began does. A move 編集_ refuses leaves a
// note. A move that brings a new draw error is undone and explained; an error present before the
// move does not undo it.
void frm位置合わせ::移動(const QString& item, int stepsX, int stepsY) {
    if (stepsX == 0 && stepsY == 0) {
        再描画();
        return;
    }
    const bool hadError = page_.エラー.has_value();
    if (!編集_.移動(item, stepsX, stepsY, 紙の倍率(item))) {
        再描画();
        lbl状態->setText(lbl状態->text() + QStringLiteral("\nこれ以上はずらせません。"));
        return;
    }
    再描画();
    if (page_.エラー && !hadError) {
        // A move the print run would refuse is not kept.
        const QString why = *page_.エラー;
        編集_.最後の移動を取消し();
        再描画();
        lbl状態->setText(lbl状態->text() + QStringLiteral("\nずらせません: ") + why);
    }
}

// The paper factors are fixed when a drag starts, so they stay the same for all of its updates.
void frm位置合わせ::ドラッグ(const QString& item, QPoint delta, bool finished) {
    if (!drag中_) {
        drag倍率_ = 紙の倍率(item);
        drag中_ = true;
    }
    // Whole steps of 0.1 mm on paper: the box follows the mouse, and a shift
    // that counts twice changes by half of it.
    const double pixelsPerStep = 位置合わせ編集::一歩 * pic用紙->解像度() / 1440.0;
    const int sx = static_cast<int>(std::lround(delta.x() / pixelsPerStep));
    const int sy = static_cast<int>(std::lround(delta.y() / pixelsPerStep));
    if (!finished) {
        drag_ = {item, sx, sy, drag倍率_.first, drag倍率_.second};
        再描画();
        return;
    }
    // Release clears the preview before the move, so the redraw in 移動 shows the committed
    // position.
    drag_ = {};
    drag中_ = false;
    移動(item, sx, sy);
}

std::pair<int, int> frm位置合わせ::紙の倍率(const QString& item) {
    // Known without the page, so that an item empty for this pupil moves
    // as the others do.
    return item.isEmpty() ? std::pair{1, 1} : シフトの倍率(item);
}

// With nothing selected the keys only leave a hint; the whole print, selected as an empty name,
// moves like any item.
void frm位置合わせ::キー移動(int stepsX, int stepsY) {
    const auto item = pic用紙->選択();
    if (!item) {
        lbl状態->setText(QStringLiteral("動かす項目を選んでください（N キーで次の項目）。"));
        return;
    }
    移動(*item, stepsX, stepsY);
}

// Steps through the list in a cycle. With no current entry, forward starts at the first item after
// the whole-print entry and backward at the last. E.g. with 5 entries, index 4 forward gives 0.
void frm位置合わせ::次の項目(int direction) {
    const int n = cbo項目->count();
    if (n == 0) return;
    const int now = cbo項目->currentIndex();
    const int next = now < 0 ? (direction > 0 ? 1 % n : n - 1) : (now + direction + n) % n;
    選択(cbo項目->itemData(next).toString());
}

// Does nothing without a handler. An unsaved move of this item must be saved first; afterwards the
// item is read back from the file and the page redrawn.
void frm位置合わせ::項目を開く(const QString& item) {
    if (!a_.項目設定 || item.isEmpty()) return;
    if (編集_.未保存(item)) {
        // The dialog shows and writes what the file holds. Only this
        // item's move is saved, as asked; the others stay unsaved here.
        if (!対話_.確認(QStringLiteral("位置合わせ画面"),
                        QStringLiteral("「%1」の移動を保存してから印刷設定画面を開きます。"
                                       "ほかの項目や全体の移動はまだ保存しません。"
                                       "よろしいですか？")
                            .arg(item)))
            return;
        if (const auto why = 編集_.保存(item)) {
            対話_.警告(QStringLiteral("警告"), *why);
            状態表示();
            return;
        }
    }
    a_.項目設定(item);
    編集_.再読込み(item);
    再描画();
    項目一覧更新();
}

void frm位置合わせ::倍率変更(int direction) {
    // Zoom by keys stays within the list: at 400% another zoom-in changes nothing.
    const int i = std::clamp(cbo倍率->currentIndex() + direction, 0, cbo倍率->count() - 1);
    cbo倍率->setCurrentIndex(i);
}

// Moves are saved before the scan; a failed move save stops there, so the scan is written only
// after the moves are.
void frm位置合わせ::cmd保存_Click() {
    if (const auto why = 編集_.保存()) {
        対話_.警告(QStringLiteral("警告"), *why);
    } else if (const auto imageWhy = 画像_.保存()) {
        対話_.警告(QStringLiteral("警告"), *imageWhy);
    }
    状態表示();
}

void frm位置合わせ::cmd元に戻す_Click() {
    if (編集_.元に戻す()) 再描画();
}

void frm位置合わせ::cmdやり直し_Click() {
    if (編集_.やり直し()) 再描画();
}

// Escape and 閉じる come here; the answer indexes the three buttons in order, so 0 saves, 1 discards
// and 2 stays.
void frm位置合わせ::reject() {
    if (未保存()) {
        const int answer = 対話_.選択(
            QStringLiteral("位置合わせ画面"), QStringLiteral("保存していない移動があります。"),
            {QStringLiteral("保存して閉じる"), QStringLiteral("保存せずに閉じる"),
             QStringLiteral("キャンセル")});
        if (answer == 2) return;
        if (answer == 0) {
            cmd保存_Click();
            // A save that failed has told why; the moves stay to be saved.
            if (未保存()) return;
        }
    }
    QDialog::reject();
}

void frm位置合わせ::余白表示() {
    // Points to twips: the printable area's corner is where the printer's
    // driver puts it.
    const QMarginsF m = 印字域余白(cboプリンタ->currentText());
    // 20 twips per point, e.g. a 12-point margin becomes 240 twips.
    余白_ = QMarginsF(m.left() * 20, m.top() * 20, m.right() * 20, m.bottom() * 20);
    pic用紙->set用紙(用紙_, 余白_);
}
