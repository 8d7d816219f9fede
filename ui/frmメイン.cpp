#include "frmメイン.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "AppContext.h"
#include "FileDialog選択.h"
#include "PupilDataFile.h"
#include "UiKit.h"
#include "frm個人認証パスワード変更.h"
#include "frm児童追加.h"
#include "frm印刷.h"
#include "バックアップ.h"
#include "バックアップコマンド.h"
#include "ファイルコマンド.h"
#include "令和変換コマンド.h"
#include "位置合わせコマンド.h"
#include "児童リスト列幅.h"
#include "共通入力コマンド.h"
#include "収まり一覧.h"
#include "印刷設定コマンド.h"
#include "学籍ページ.h"
#include "定型文コマンド.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"
#include "設定メニュー.h"

namespace {
const QString k読取専用の知らせ = QStringLiteral(
    "この児童は表示だけで、画面で変更しても保存しません（読めなかった項目を空にして"
    "書き込まないためです）。データファイルを直してから開き直してください。");
const QStringList kGrades{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
}  // namespace

frmメイン::frmメイン(アプリ文脈& c, 対話& 対話先)
    : c_(c), 対話_(対話先), ファイルダイアログ_(std::make_unique<FileDialog選択>(this)) {
    ファイル選択先 = ファイルダイアログ_.get();
    setObjectName(QStringLiteral("frmメイン"));
    setAttribute(Qt::WA_DeleteOnClose);
    印刷ダイアログ = [this] {
        frm印刷 dialog(c_, 対話_, this);
        dialog.位置合わせ項目設定 = [this](const QString& item) {
            位置合わせコマンド::項目設定(*this, c_, item);
        };
        dialog.exec();
    };
    児童追加ダイアログ = [this] {
        frm児童追加 dialog(c_, 対話_, &QDateTime::currentDateTime, this);
        dialog.exec();
    };
    印刷設定ダイアログ = [this] { 印刷設定コマンド::ダイアログ実行(c_, 対話_, *this); };
    定型文ダイアログ = [this](int kind) { 定型文コマンド::ダイアログ実行(*this, c_, 対話_, kind); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 0, 4, 4);
    メニューを作る();
    outer->setMenuBar(menuBar);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* left = new QWidget(this);
    body->addWidget(left);
    auto* right = new QWidget(this);
    body->addWidget(right, 1);
    一覧を作る(left);
    右側を作る(right);
    lblデータファイル = new QLabel(this);
    lblデータファイル->setObjectName(QStringLiteral("lblデータファイル"));
    lblデータファイル->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the window: the label shows what fits.
    lblデータファイル->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(lblデータファイル);
    印刷設定コマンド::スイッチ接続(*this, c_);
    定型文コマンド::接続(*this, c_, 対話_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(area.width(), 1280), std::min(area.height(), 860));
    }
    Form_Load();
}

frmメイン::~frmメイン() = default;

void frmメイン::メニューを作る() {
    menuBar = new QMenuBar(this);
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
    令和変換コマンド::メニュー追加(file, *this, c_, 対話_);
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
            frm個人認証パスワード変更 dialog(c_.設定, 対話_, this);
            dialog.exec();
        });
    add(help, QStringLiteral("mnuバージョン情報"), QStringLiteral("バージョン情報"),
        [this] { 設定メニュー::バージョン情報(this); });
    // The menus have no access keys; F10 opens the first one, as on most desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        menuBar->setFocus(Qt::ShortcutFocusReason);
        menuBar->setActiveAction(menuBar->actions().constFirst());
    });
}

void frmメイン::一覧を作る(QWidget* holder) {
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("児童のリスト"), holder));
    auto* sortRow = new QHBoxLayout;
    cboソート学年選択 = new QComboBox(holder);
    cboソート学年選択->setObjectName(QStringLiteral("cboソート学年選択"));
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
    lst児童->setFixedWidth(320);
    lst児童->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v->addWidget(lst児童, 1);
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
    cmd児童追加->setAccessibleName(QStringLiteral("児童追加"));
    cmd児童削除->setAccessibleName(QStringLiteral("児童削除"));
    cmd印刷->setAccessibleName(QStringLiteral("印刷"));

    // A selection made by a screen reader or by clicking changes the
    // selection; both come here.
    connect(lst児童, &QListWidget::itemSelectionChanged, this, [this] {
        if (!選択中_) lst児童_Click();
    });
    connect(cboソート学年選択, &QComboBox::activated, this, [this] { cboソート学年選択_Click(); });
    connect(cmd児童追加, &QPushButton::clicked, this, [this] { cmd児童追加_Click(); });
    connect(cmd児童削除, &QPushButton::clicked, this, [this] { cmd児童削除_Click(); });
    connect(cmd終了, &QPushButton::clicked, this, [this] { close(); });
    connect(cmd印刷, &QPushButton::clicked, this, [this] { cmd印刷_Click(); });
}

void frmメイン::右側を作る(QWidget* right) {
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    tab児童Data = new QTabBar(right);
    tab児童Data->setObjectName(QStringLiteral("tab児童Data"));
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
    auto value = [&](const QString& name) {
        auto* l = new QLabel(pic指導記録ヘッダ);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(40);
        return l;
    };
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
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* stack = new QStackedWidget(scroll);
    scroll->setWidget(stack);
    page1 = new 学籍ページ(stack);
    page1->日付の知らせ = [this](const QString& text) { 対話_.注意(QStringLiteral("日付の確認"), text); };
    page2 = new 指導Aページ(stack);
    page3 = new 指導Bページ(stack);
    page4 = new 所見ページ(stack);
    pic児童Data = {page1, page2, page3, page4};
    for (QWidget* p : pic児童Data) stack->addWidget(p);
    v->addWidget(scroll, 1);

    connect(tab児童Data, &QTabBar::currentChanged, this, [this] {
        tab児童Data_BeforeClick(前タブ_);
        前タブ_ = 現在タブ();
        tab児童Data_Click();
    });
    connect(cbo学年選択, &QComboBox::activated, this, [this] { cbo学年選択_Click(); });
}

int frmメイン::選択行() const {
    const auto selected = lst児童->selectedItems();
    return selected.isEmpty() ? -1 : lst児童->row(selected.first());
}

int frmメイン::書戻し位置() const {
    // The pupil on screen is the one whose edits must reach the file, whatever
    // the list's selection says (a Ctrl+click clears it).
    return LoadedPupilIndex >= 0 ? LoadedPupilIndex : 選択行();
}

void frmメイン::行を選ぶ(int row) {
    選択中_ = true;
    lst児童->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    選択中_ = false;
}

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
            収まり一覧::印(item, 収まり_.超過(e.児童キー));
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

void frmメイン::画面クリア() {
    for (QWidget* page : pic児童Data) {
        for (auto* box : page->findChildren<QLineEdit*>()) box->clear();
        for (auto* box : page->findChildren<QTextEdit*>()) box->clear();
        for (auto* box : page->findChildren<QComboBox*>())
            if (box->isEditable()) box->setCurrentText(QString());
    }
    page1->cbo児童_性別->setCurrentIndex(0);
}

namespace {
// The header fields that the file's fields 2 to 9 hold.
void 見出し写し(const PupilListEntry& from, PupilListEntry& to) {
    to.児童_性別 = from.児童_性別;
    to.児童_ふりがな = from.児童_ふりがな;
    to.児童_氏名 = from.児童_氏名;
    to.児童_生年月日_年号 = from.児童_生年月日_年号;
    to.児童_生年月日 = from.児童_生年月日;
    to.児童_現住所 = from.児童_現住所;
}
}  // namespace

void frmメイン::児童読込み(int pos) {
    読取専用_ = false;
    if (pos < 0 || pos + 1 >= static_cast<int>(c_.リスト.size())) return;
    // A pupil read only in part is shown as far as it was read and never
    // written back: the fields not read would be written empty.
    読取専用_ =
        !c_.データファイル(対話_).児童データ検索(c_.リスト, pos, c_.児童, k読取専用の知らせ);
    保存できない編集_ = false;
    読込時_ = c_.児童;
    見出し写し(c_.リスト[pos], 読込時_.見出し);
    収まり印更新(pos);
}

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

void frmメイン::データファイル表示() {
    // Two classes in two windows, or a class and its copy, look alike: the
    // name and the whole path say which file the typing goes to.
    setWindowTitle(QFileInfo(c_.データパス).fileName() + QStringLiteral(" — Mizorea"));
    const QString path = QDir::toNativeSeparators(c_.データパス);
    lblデータファイル->setText(QStringLiteral("データファイル: ") + path);
    lblデータファイル->setToolTip(path);
}

void frmメイン::画面初期化() {
    データファイル表示();
    for (QWidget* p : pic児童Data) p->setEnabled(false);
    auto* stack = static_cast<QStackedWidget*>(page1->parentWidget());
    stack->setCurrentIndex(0);
    page1->setEnabled(true);
    pic学年選択->hide();
    pic学年選択->setEnabled(false);
    pic指導記録ヘッダ->hide();
    LoadedPupilIndex = 0;
    cboソート学年選択->setCurrentIndex(c_.既定学年 - 1);
    ソート学年_ = c_.既定学年 - 1;
    児童リスト表示();
    cbo学年選択->setCurrentIndex(c_.既定学年 - 1);
    DisplayedGrade = c_.既定学年 - 1;
    const bool lines = lst児童->count() > 0;
    if (lines)
        行を選ぶ(0);
    else
        LoadedPupilIndex = -1;
    cmd児童削除->setEnabled(lines);
    cmd印刷->setEnabled(lines);
}

void frmメイン::リセット() {
    画面初期化();
    児童データクリア(c_.児童);
    画面クリア();
    保存できない編集_ = false;
    if (lst児童->count() > 0) 児童読込み(選択行());
    児童データ表示(現在タブ());
    tab児童Data_Click();
}

void frmメイン::設定変更後の再表示() {
    const int position = 書戻し位置();
    const std::optional<PupilListEntry> pupil =
        position >= 0 && position + 1 < static_cast<int>(c_.リスト.size())
            ? std::optional(c_.リスト[position])
            : std::nullopt;
    const int grade = 現在学年(), sort = ソート学年_;
    リセット();
    if (sort != ソート学年_) {
        cboソート学年選択->setCurrentIndex(sort);
        ソート学年_ = sort;
        児童リスト表示();
    }
    cbo学年選択->setCurrentIndex(grade);
    DisplayedGrade = grade;
    if (lst児童->count() == 0) return;
    const int pos = pupil ? 位置(*pupil) : -1;
    再表示(pos < 0 ? 0 : pos);
}

void frmメイン::Form_Load() {
    画面初期化();
    if (lst児童->count() > 0) {
        児童データクリア(c_.児童);
        児童読込み(選択行());
        児童データ表示(現在タブ());
    }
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

void frmメイン::児童データ表示(int tab) {
    // The pages set what they enable by grade; read-only goes over that.
    読取専用設定(false);
    画面クリア();
    const PupilRecord& r = c_.児童;
    const int g = 現在学年();
    const QString gradeText = cbo学年選択->currentText();
    if (tab == 2 || tab == 3) {
        lbl児童氏名表示0->setText(r.見出し.児童_氏名);
        lbl学校名表示->setText(r.学校名);
        lbl学年1->setText(gradeText);
        lbl学級表示->setText(r.学級[g]);
        lbl整理番号表示->setText(r.整理番号[g]);
    }
    switch (tab) {
        case 1:
            page1->フォント設定(c_.PrintSettingsFile, c_.既定フォントサイズ);
            page1->表示(r);
            break;
        case 2:
            page2->表示(r, g, gradeText);
            break;
        case 3:
            page3->表示(r, g, c_.PrintSettingsFile, c_.既定フォント, c_.既定フォントサイズ);
            break;
        case 4:
            page4->表示(r, g, gradeText, c_.PrintSettingsFile, c_.既定フォント,
                        c_.既定フォントサイズ);
            break;
    }
    if (読取専用_) 読取専用設定(true);
}

void frmメイン::児童データ取込み(int tab, int position, int grade) {
    if (position < 0 || position + 1 >= static_cast<int>(c_.リスト.size())) return;
    switch (tab) {
        case 1:
            // A date that cannot exist is not kept; the rest of the page is.
            if (const QStringList dates = page1->取込み(c_.児童, c_.リスト[position]); !dates.isEmpty())
                対話_.注意(QStringLiteral("日付の確認"), dates.join(u'\r'));
            break;
        case 2:
            page2->取込み(c_.児童, grade);
            break;
        case 3:
            page3->取込み(c_.児童, grade);
            break;
        case 4:
            page4->取込み(c_.児童, grade);
            break;
    }
}

void frmメイン::収まり印更新(int pos) {
    if (pos < 0 || pos >= lst児童->count() || pos + 1 >= static_cast<int>(c_.リスト.size())) return;
    収まり一覧::印(lst児童->item(pos), 収まり_.記録(c_.リスト[pos].児童キー, c_.児童,
                                                     c_.PrintSettingsFile, c_.既定フォント,
                                                     c_.既定フォントサイズ));
}

QWidget* frmメイン::欄(const 項目情報& field) const {
    if (QWidget* w = page1->欄(field)) return w;
    if (QWidget* w = page2->欄(field)) return w;
    if (QWidget* w = page3->欄(field)) return w;
    return page4->欄(field);
}

QString frmメイン::欄の名前(const 項目情報& field) const {
    static const char16_t* const tabs[4] = {u"学籍の記録", u"指導記録 A", u"指導記録 B",
                                            u"総合所見"};
    QWidget* w = 欄(field);
    if (!w) return QStringLiteral("「%1」").arg(field.表示名());
    QString where;
    for (int i = 0; i < 4; ++i)
        if (pic児童Data[i]->isAncestorOf(w))
            where = QStringLiteral("「%1」タブ").arg(QString::fromUtf16(tabs[i]));
    if (field.学年 >= 0 && !where.isEmpty() && !pic児童Data[0]->isAncestorOf(w))
        where += QStringLiteral(" %1学年").arg(field.学年 + 1);
    QString label = w->accessibleName();
    if (label.isEmpty()) label = field.表示名();
    return where.isEmpty() ? QStringLiteral("「%1」").arg(label)
                           : QStringLiteral("%1の「%2」").arg(where, label);
}

bool frmメイン::WritePupilBack(int position) {
    if (position < 0 || position + 1 >= static_cast<int>(c_.リスト.size())) return true;
    if (読取専用_) return true;
    児童データ取込み(現在タブ(), position, 現在学年());
    // A character the file cannot hold stays where it was typed, and the
    // teacher is shown which one, by the name the screen gives it; nothing
    // is written.
    if (const auto bad = PupilDataFile::保存不可文字検査(c_.リスト[position], c_.児童)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("児童データ更新に失敗しました。\r") + 保存不可の説明(*bad));
        if (QWidget* w = 欄(bad->項目); w && w->isVisible()) w->setFocus();
        return false;
    }
    // Nothing typed since the pupil was read or last written: there is
    // nothing to write, and a file another program changed meanwhile is no
    // reason to stop the teacher.
    {
        PupilRecord now = c_.児童;
        見出し写し(c_.リスト[position], now.見出し);
        // The era goes into the file from the window's caption along with an
        // edit; on its own it is none (a pupil added and never saved has no
        // era yet, and looking at it must not write it).
        now.見出し.児童_生年月日_年号 = 読込時_.見出し.児童_生年月日_年号;
        if (!編集あり(読込時_, now)) return true;
    }
    // A failed update (read-only file, full disk) keeps the pupil and the
    // edits on screen; the command that asked for it stops.
    書込結果 result = 書込結果::失敗;
    if (c_.データファイル(対話_).児童データ更新(c_.リスト, position, c_.児童, &result)) {
        読込時_ = c_.児童;
        見出し写し(c_.リスト[position], 読込時_.見出し);
        収まり印更新(position);
        return true;
    }
    if (result == 書込結果::他で変更) 他で変更後(position);
    return false;
}

QString frmメイン::保存不可の説明(const 保存不可文字& bad) const {
    if (bad.改行)
        return QStringLiteral(
                   "%1に改行があります。データファイルの1行に収まらないため保存できません。")
            .arg(欄の名前(bad.項目));
    return QStringLiteral("%1に、データファイルに保存できない文字 %2 があります。")
        .arg(欄の名前(bad.項目), bad.文字.説明());
}

namespace {
// Keys are compared as the file holds them: two keys that differ only in
// bytes that do not decode are two pupils.
bool 同じ児童(const PupilListEntry& a, const PupilListEntry& b) {
    if (!a.キー生.isEmpty() && !b.キー生.isEmpty()) return a.キー生 == b.キー生;
    return a.児童キー == b.児童キー;
}
}  // namespace

int frmメイン::位置(const PupilListEntry& pupil) const {
    for (size_t i = 0; i + 1 < c_.リスト.size(); ++i)
        if (同じ児童(c_.リスト[i], pupil)) return static_cast<int>(i);
    return -1;
}

void frmメイン::再表示(int position) {
    if (position < 0 || position >= lst児童->count()) return;
    行を選ぶ(position);
    児童データクリア(c_.児童);
    画面クリア();
    児童読込み(position);
    児童データ表示(現在タブ());
    LoadedPupilIndex = position;
}

void frmメイン::lst児童_Click() {
    int pos = 選択行();
    // A selection may pass through "none" on its way to another line (a
    // screen reader toggles one item off, then the next on). The pupil on
    // screen stays loaded, so that its edits are still written back.
    if (pos == -1) return;
    if (pos != LoadedPupilIndex) {
        const PupilListEntry clicked = c_.リスト[pos];
        if (!WritePupilBack(LoadedPupilIndex)) {
            行を選ぶ(LoadedPupilIndex);
            return;
        }
        const データ版 before = c_.読込版;
        児童リスト表示();
        バックアップコマンド::外での復元を知らせる(c_, 対話_, before);
        // The pupil the teacher clicked, wherever the write-back moved it.
        pos = 位置(clicked);
        if (pos < 0 && lst児童->count() > 0) pos = 0;
        児童データクリア(c_.児童);
        画面クリア();
        児童読込み(pos);
        児童データ表示(現在タブ());
    }
    LoadedPupilIndex = pos;
    行を選ぶ(pos);
}

void frmメイン::cboソート学年選択_Click() {
    if (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) {
        // The list keeps its order, so the selector keeps its grade.
        cboソート学年選択->setCurrentIndex(ソート学年_);
        return;
    }
    ソート学年_ = cboソート学年選択->currentIndex();
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    }
}

void frmメイン::cbo学年選択_Click() {
    const int g = 現在学年();
    if (LoadedPupilIndex >= 0) 児童データ取込み(現在タブ(), LoadedPupilIndex, DisplayedGrade);
    if (現在タブ() >= 2 && g != DisplayedGrade) 児童データ表示(現在タブ());
    DisplayedGrade = g;
}

void frmメイン::tab児童Data_BeforeClick(int oldTab) {
    if (lst児童->count() > 0) 児童データ取込み(oldTab, LoadedPupilIndex, 現在学年());
    pic児童Data[oldTab - 1]->setEnabled(false);
    DisplayedGrade = 現在学年();
}

void frmメイン::tab児童Data_Click() {
    const int tab = 現在タブ();
    for (QWidget* p : pic児童Data) p->setEnabled(false);
    static_cast<QStackedWidget*>(page1->parentWidget())->setCurrentIndex(tab - 1);
    pic児童Data[tab - 1]->setEnabled(true);
    if (lst児童->count() == 0) return;
    pic学年選択->setVisible(tab >= 2);
    pic学年選択->setEnabled(tab >= 2);
    pic指導記録ヘッダ->setVisible(tab == 2 || tab == 3);
    児童データ表示(tab);
}

void frmメイン::cmd児童追加_Click() {
    if (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) return;
    児童追加ダイアログ();
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    }
}

void frmメイン::cmd印刷_Click() {
    const int position = 書戻し位置();
    if (lst児童->count() > 0 && !WritePupilBack(position)) return;
    const std::optional<PupilListEntry> pupil =
        position >= 0 && position + 1 < static_cast<int>(c_.リスト.size())
            ? std::optional(c_.リスト[position])
            : std::nullopt;
    印刷ダイアログ();
    // The dialog filled the shared list and record in its own order: bring
    // back this window's list and its pupil as stored. The pupil is found by
    // its key: a class number changed just before printing moves it.
    児童リスト表示();
    if (lst児童->count() == 0) {
        LoadedPupilIndex = -1;
        画面クリア();
        return;
    }
    int pos = pupil ? 位置(*pupil) : -1;
    if (pos < 0) pos = 0;
    行を選ぶ(pos);
    児童データクリア(c_.児童);
    画面クリア();
    児童読込み(pos);
    児童データ表示(現在タブ());
    LoadedPupilIndex = pos;
}

void frmメイン::cmd児童削除_Click() {
    // The pupil whose record goes, by name: the one on screen, which the
    // delete takes whatever the list's selection says.
    const int a = 書戻し位置();
    const bool known = a >= 0 && a + 1 < static_cast<int>(c_.リスト.size());
    const QString name = !known                                        ? QString()
                         : !c_.リスト[a].児童_氏名.trimmed().isEmpty() ? c_.リスト[a].児童_氏名
                                                                       : c_.リスト[a].児童キー;
    if (!対話_.確認(QStringLiteral("児童データ削除確認"),
                    (name.isEmpty() ? QString() : QStringLiteral("「%1」の").arg(name)) +
                        QStringLiteral("児童データを削除します。\rよろしいですか？")))
        return;
    c_.データファイル(対話_).児童データ削除(c_.リスト, 書戻し位置());
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    } else {
        LoadedPupilIndex = -1;
        画面クリア();
        cmd児童削除->setEnabled(false);
        cmd印刷->setEnabled(false);
    }
}

void frmメイン::closeEvent(QCloseEvent* event) {
    // A close never loses typed text without asking, and never traps the
    // teacher: when the pupil cannot be written back, the teacher chooses.
    const bool refused =
        (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) || 保存できない編集_;
    if (refused && !対話_.確認(QStringLiteral("終了の確認"),
                               QStringLiteral("この児童の変更を保存できませんでした。\r"
                                              "保存せずに終了しますか？\r"
                                              "（「いいえ」で画面に戻り、入力を直せます。）"),
                               対話::種類::注意)) {
        event->ignore();
        return;
    }
    event->accept();
}
