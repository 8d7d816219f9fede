// The main window put together: its menus, the pupil list with its buttons,
// and the tabs with the header of the guidance pages.
#include "frmメイン.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "AppContext.h"
#include "UiKit.h"
#include "frmメイン内部.h"
#include "frm個人認証パスワード変更.h"
#include "バックアップコマンド.h"
#include "ファイルコマンド.h"
#include "令和変換コマンド.h"
#include "名簿取込コマンド.h"
#include "新学年番号コマンド.h"
#include "位置合わせコマンド.h"
#include "共通入力コマンド.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"
#include "設定メニュー.h"

using frmメイン内部::kGrades;

// Builds the menu bar in the order the menus and items appear. Each item is given an object name
// so it can be found by that name, and each command gets the window, the app context and the
// dialog service as it needs them.
void frmメイン::メニューを作る() {
    menuBar = new QMenuBar(this);
    // Adds an item to the end of menu, so items show in call order; an item given an empty command
    // stays unconnected.
    auto add = [this](QMenu* menu, const QString& name, const QString& caption,
                      std::function<void()> command = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (command) connect(a, &QAction::triggered, this, std::move(command));
        return a;
    };
    QMenu* file = menuBar->addMenu(QStringLiteral("データファイル"));
    file->setObjectName(QStringLiteral("ファイル"));
    add(file, QStringLiteral("mnu児童データ読込み"), QStringLiteral("他ファイルの児童データ読込み"),
        [this] { ファイルコマンド::児童データ読込み(*this, c_, 対話_, *ファイル選択先); });
    add(file, QStringLiteral("mnu児童データ保存"), QStringLiteral("名前をつけて児童データを保存"),
        [this] { ファイルコマンド::児童データ保存(*this, c_, 対話_, *ファイル選択先); });
    add(file, QStringLiteral("mnu児童データを追加読込み"), QStringLiteral("児童データを追加読込み"),
        [this] { ファイルコマンド::児童データ追加読込み(*this, c_, 対話_, *ファイル選択先); });
    add(file, QStringLiteral("mnuバックアップから復元"), QStringLiteral("バックアップから復元…"),
        [this] { バックアップコマンド::復元(*this, c_, 対話_); });
    add(file, QStringLiteral("mnuデフォルト学年設定"), QStringLiteral("デフォルト学年設定"),
        [this] { 設定メニュー::デフォルト学年設定(c_, 対話_, this); });
    add(file, QStringLiteral("mnu共通設定"), QStringLiteral("共通入力設定"),
        [this] { 共通入力コマンド::実行(*this, c_, 対話_); });
    // These three commands add their own items, so they sit between 共通入力設定 and 終了.
    令和変換コマンド::メニュー追加(file, *this, c_, 対話_);
    名簿取込コマンド::メニュー追加(file, *this, c_, 対話_);
    新学年番号コマンド::メニュー追加(file, *this, c_, 対話_);
    add(file, QStringLiteral("mnu終了"), QStringLiteral("終了"), [this] { close(); });
    QMenu* config = menuBar->addMenu(QStringLiteral("印刷設定"));
    config->setObjectName(QStringLiteral("config"));
    add(config, QStringLiteral("mnu印刷設定読込み"),
        QStringLiteral("他ファイルからの印刷設定読込み"),
        [this] { ファイルコマンド::印刷設定読込み(*this, c_, 対話_, *ファイル選択先); });
    add(config, QStringLiteral("mnu印刷設定保存"), QStringLiteral("名前をつけて印刷設定の保存"),
        [this] { ファイルコマンド::印刷設定保存(c_, 対話_, *ファイル選択先); });
    add(config, QStringLiteral("mnu全体の印字位置"), QStringLiteral("全体の印字位置"),
        [this] { 設定メニュー::全体の印字位置(c_, 対話_, this); });
    add(config, QStringLiteral("mnu位置合わせ"), QStringLiteral("用紙に合わせて印字位置を調整"),
        [this] { 位置合わせコマンド::実行(*this, c_, 対話_); });
    QMenu* help = menuBar->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("ヘルプ"));
    add(help, QStringLiteral("mnu個人認証パスワード変更"), QStringLiteral("個人認証パスワード変更"),
        [this] {
            // The dialog lives on the stack and runs modally, so it is gone when the item's
            // handler returns.
            frm個人認証パスワード変更 dialog(c_.設定, 対話_, this);
            dialog.exec();
        });
    add(help, QStringLiteral("mnuバージョン情報"), QStringLiteral("バージョン情報"),
        [this] { 設定メニュー::バージョン情報(this); });
    // The menus have no access keys; F10 opens the first one, as on most desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // constFirst needs at least one action; the three menus added above supply them.
    connect(f10, &QShortcut::activated, this, [this] {
        menuBar->setFocus(Qt::ShortcutFocusReason);
        menuBar->setActiveAction(menuBar->actions().constFirst());
    });
}

// Builds the left column top to bottom, with no margins: a caption, the row with the sort grade
// choice, the pupil list and four buttons.
void frmメイン::一覧を作る(QWidget* holder) {
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("児童のリスト"), holder));
    auto* sortRow = new QHBoxLayout;
    cboソート学年選択 = new QComboBox(holder);
    cboソート学年選択->setObjectName(QStringLiteral("cboソート学年選択"));
    // kGrades holds the six texts "1" to "6".
    cboソート学年選択->addItems(kGrades);
    cboソート学年選択->setAccessibleName(QStringLiteral("学年の整理番号順"));
    cboソート学年選択->setAccessibleDescription(QStringLiteral("学年の整理番号順"));
    sortRow->addWidget(cboソート学年選択);
    sortRow->addWidget(new QLabel(QStringLiteral("学年の整理番号順"), holder));
    sortRow->addStretch();
    v->addLayout(sortRow);
    lst児童 = new QListWidget(holder);
    lst児童->setObjectName(QStringLiteral("lst児童"));
    lst児童->setAccessibleName(QStringLiteral("児童のリスト"));
    // Fixed pitch with full width exactly two half widths, so the columns line up.
    QFont listFont(実フォント名(QStringLiteral("Terminal")));
    listFont.setPointSizeF(9.75);
    lst児童->setFont(listFont);
    // The width is fixed, so a line wider than 320 pixels brings up the horizontal scroll bar
    // rather than widening the column.
    lst児童->setFixedWidth(320);
    lst児童->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 gives the list all spare height; the buttons below keep their natural height.
    v->addWidget(lst児童, 1);
    // Each button goes to the end of v, so they stack in the order they are made: add, delete,
    // print, exit.
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, holder);
        b->setObjectName(name);
        v->addWidget(b);
        return b;
    };
    cmd児童追加 = button(QStringLiteral("cmd児童追加"), QStringLiteral("児 童  追 加"));
    cmd児童削除 = button(QStringLiteral("cmd児童削除"), QStringLiteral("児 童  削 除"));
    cmd印刷 = button(QStringLiteral("cmd印刷"), QStringLiteral("印  刷"));
    cmd終了 = button(QStringLiteral("cmd終了"), QStringLiteral("終了"));
    // The captions are spaced out for looks; the accessible names give the same words without the
    // spaces.
    cmd児童追加->setAccessibleName(QStringLiteral("児童追加"));
    cmd児童削除->setAccessibleName(QStringLiteral("児童削除"));
    cmd印刷->setAccessibleName(QStringLiteral("印刷"));

    // A selection made by a screen reader or by clicking changes the
    // selection; both come here.
    connect(lst児童, &QListWidget::itemSelectionChanged, this, [this] {
        // While 選択中_ is set, a selection change does not reach lst児童_Click.
        if (!選択中_) lst児童_Click();
    });
    // activated fires only on the user's choice, not when code sets the index, so setting the
    // grade in code does not re-sort.
    connect(cboソート学年選択, &QComboBox::activated, this, [this] { cboソート学年選択_Click(); });
    connect(cmd児童追加, &QPushButton::clicked, this, [this] { cmd児童追加_Click(); });
    connect(cmd児童削除, &QPushButton::clicked, this, [this] { cmd児童削除_Click(); });
    connect(cmd終了, &QPushButton::clicked, this, [this] { close(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
}

// Builds the right side: the tab bar on top, then a row with the grade choice and the guidance
// header, then the four record pages in a scrolling stack.
void frmメイン::右側を作る(QWidget* right) {
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    tab児童Data = new QTabBar(right);
    tab児童Data->setObjectName(QStringLiteral("tab児童Data"));
    // Tab order is the order of pic児童Data below, so tab i shows page i+1.
    for (const QString& caption :
         {QStringLiteral("  学籍の記録  "), QStringLiteral("  指導記録 A  "),
          QStringLiteral("  指導記録 B  "), QStringLiteral("  総合所見  ")})
        tab児童Data->addTab(caption);
    tab児童Data->setAccessibleName(QStringLiteral("記録の種類"));
    v->addWidget(tab児童Data);

    auto* panels = new QHBoxLayout;
    pic学年選択 = new QWidget(right);
    pic学年選択->setObjectName(QStringLiteral("pic学年選択"));
    auto* gs = new QHBoxLayout(pic学年選択);
    gs->addWidget(new QLabel(QStringLiteral("学年選択"), pic学年選択));
    cbo学年選択 = new QComboBox(pic学年選択);
    cbo学年選択->setObjectName(QStringLiteral("cbo学年選択"));
    cbo学年選択->addItems(kGrades);
    cbo学年選択->setAccessibleName(QStringLiteral("学年選択"));
    cbo学年選択->setAccessibleDescription(QStringLiteral("学年選択"));
    gs->addWidget(cbo学年選択);
    gs->addWidget(new QLabel(QStringLiteral("学年"), pic学年選択));
    panels->addWidget(pic学年選択, 0, Qt::AlignTop);

    pic指導記録ヘッダ = new QWidget(right);
    pic指導記録ヘッダ->setObjectName(QStringLiteral("pic指導記録ヘッダ"));
    auto* hg = new QGridLayout(pic指導記録ヘッダ);
    hg->setContentsMargins(4, 2, 4, 2);
    // Makes a sunken panel label for a shown value, at least 40 pixels wide.
    auto value = [&](const QString& name) {
        auto* l = new QLabel(pic指導記録ヘッダ);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(40);
        return l;
    };
    // The header grid keeps grade, class and number in columns 0 and 1, rows 0 to 2, and the
    // pupil's name and school name in columns 2 and 3.
    hg->addWidget(new QLabel(QStringLiteral("区分＼学年"), pic指導記録ヘッダ), 0, 0);
    lbl学年1 = value(QStringLiteral("lbl学年(1)"));
    hg->addWidget(lbl学年1, 0, 1);
    auto* lbl学級1 = uikit::出力設定ラベル(QStringLiteral("学級"), QStringLiteral("様式2表の学級"),
                                           pic指導記録ヘッダ);
    lbl学級1->setObjectName(QStringLiteral("lbl学級(1)"));
    hg->addWidget(lbl学級1, 1, 0);
    lbl学級表示 = value(QStringLiteral("lbl学級表示"));
    hg->addWidget(lbl学級表示, 1, 1);
    auto* lbl整理番号1 = uikit::出力設定ラベル(
        QStringLiteral("整理番号"), QStringLiteral("様式2表の整理番号"), pic指導記録ヘッダ);
    lbl整理番号1->setObjectName(QStringLiteral("lbl整理番号(1)"));
    hg->addWidget(lbl整理番号1, 2, 0);
    lbl整理番号表示 = value(QStringLiteral("lbl整理番号表示"));
    hg->addWidget(lbl整理番号表示, 2, 1);
    auto* lbl出力設定0 = uikit::出力設定ラベル(
        QStringLiteral("児童氏名"), QStringLiteral("様式2表の児童氏名"), pic指導記録ヘッダ);
    lbl出力設定0->setObjectName(QStringLiteral("lbl出力設定(0)"));
    hg->addWidget(lbl出力設定0, 0, 2);
    lbl児童氏名表示0 = value(QStringLiteral("lbl児童氏名表示(0)"));
    // The name panel is made wider than the other values, at 220 pixels.
    lbl児童氏名表示0->setMinimumWidth(220);
    hg->addWidget(lbl児童氏名表示0, 0, 3);
    auto* lbl出力設定1 = uikit::出力設定ラベル(
        QStringLiteral("学 校 名"), QStringLiteral("様式2表の学校名"), pic指導記録ヘッダ);
    lbl出力設定1->setObjectName(QStringLiteral("lbl出力設定(1)"));
    hg->addWidget(lbl出力設定1, 1, 2);
    lbl学校名表示 = value(QStringLiteral("lbl学校名表示"));
    hg->addWidget(lbl学校名表示, 1, 3);
    lbl学級表示->setAccessibleName(QStringLiteral("学級"));
    lbl整理番号表示->setAccessibleName(QStringLiteral("整理番号"));
    lbl児童氏名表示0->setAccessibleName(QStringLiteral("児童氏名"));
    lbl学校名表示->setAccessibleName(QStringLiteral("学校名"));
    panels->addWidget(pic指導記録ヘッダ, 0, Qt::AlignTop);
    panels->addStretch();
    v->addLayout(panels);

    // On a small screen the page scrolls rather than being cut off.
    auto* scroll = new QScrollArea(right);
    // A resizable widget follows the viewport's width, so only height beyond the viewport scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* stack = new QStackedWidget(scroll);
    scroll->setWidget(stack);
    page1 = new 学籍ページ(stack);
    // The page's date messages are shown through the window's dialog service as a notice titled
    // 日付の確認.
    page1->日付の知らせ = [this](const QString& text) {
        対話_.注意(QStringLiteral("日付の確認"), text);
    };
    page2 = new 指導Aページ(stack);
    page3 = new 指導Bページ(stack);
    page4 = new 所見ページ(stack);
    // Index i here is the tab index, the stack index and the index 欄の名前 uses.
    pic児童Data = {page1, page2, page3, page4};
    for (QWidget* p : pic児童Data) stack->addWidget(p);
    v->addWidget(scroll, 1);
    // The page shown alone decides whether the tab scrolls: a long page of
    // another tab does not.
    connect(stack, &QStackedWidget::currentChanged, this, [this](int shown) {
        // Ignored keeps a hidden page's size out of the stack's size hint; only the shown page
        // keeps Preferred.
        for (int i = 0; i < 4; ++i)
            pic児童Data[i]->setSizePolicy(
                i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    });
    // The stack chose page 0 when the first page was added, before this connection existed, so the
    // signal is sent again to set the policies for the start.
    emit stack->currentChanged(0);

    // BeforeClick must see the tab being left, so 前タブ_ is updated only after it and before the
    // click handler.
    connect(tab児童Data, &QTabBar::currentChanged, this, [this] {
        tab児童Data_BeforeClick(前タブ_);
        前タブ_ = 現在タブ();
        tab児童Data_Click();
    });
    // As with the sort choice, only the user's choice fires activated.
    connect(cbo学年選択, &QComboBox::activated, this, [this] { cbo学年選択_Click(); });
}
