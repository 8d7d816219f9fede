#include "frm名簿取込.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Cp932.h"
#include "FileIo.h"
#include "UiKit.h"
#include "部品.h"

namespace {

const QString k題 = QStringLiteral("名簿から取り込み");

// Caption for the roster summary in lbl名簿; a CSV also shows the encoding it was read with. A
// format outside the three cases gives an empty caption.
QString 形式名(const 名簿& r) {
    switch (r.形式) {
        case 名簿形式::OneRosterフォルダ:
            return QStringLiteral("OneRoster（フォルダ）");
        case 名簿形式::OneRosterZip:
            return QStringLiteral("OneRoster（zip）");
        case 名簿形式::CSV:
            return QStringLiteral("名簿 CSV（%1）").arg(r.文字コード);
    }
    return {};
}

// Every control is announced by its caption; the captions' access keys
// are not part of it.
QLabel* 見出し(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    // The buddy gets the caption as its accessible name only if it has none yet. The access key is
    // stripped: "名簿(&R)" loses "&" to become "名簿(R)", then the regex drops the trailing "(R)",
    // leaving "名簿".
    if (buddy->accessibleName().isEmpty()) {
        QString name = text;
        name.remove(QStringLiteral("&"));
        name.remove(QRegularExpression(QStringLiteral("\\([A-Z]\\)$")));
        buddy->setAccessibleName(name);
    }
    return l;
}

}  // namespace

// The clock may be empty; every use checks it first. The data file is read once here into 内容_, and
// again only after a failed import. The first 名簿表示 runs with no roster, so the preview only says
// none is read yet.
frm名簿取込::frm名簿取込(const QString& dataPath, CIniFile& common, const バックアップ& backups,
                         データ版* version, 対話& 対話先, ファイル選択& 選択, 時計 clock,
                         QWidget* parent)
    : QDialog(parent),
      dataPath_(dataPath),
      common_(common),
      backups_(backups),
      version_(version),
      対話_(対話先),
      選択_(選択),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("frm名簿取込"));
    setWindowTitle(k題);

    // Where the roster is.
    txt名簿 = new QLineEdit(this);
    txt名簿->setObjectName(QStringLiteral("txt名簿"));
    uikit::一行欄(txt名簿);
    auto* lbl場所 = 見出し(QStringLiteral("名簿(&R)"), txt名簿, this);
    // Set after 見出し, so this longer name replaces the one taken from the caption.
    txt名簿->setAccessibleName(QStringLiteral("名簿のフォルダまたはファイル"));
    cmdフォルダ =
        部品::ボタン(QStringLiteral("cmdフォルダ"), QStringLiteral("フォルダを選ぶ…"), this);
    cmdフォルダ->setAccessibleName(QStringLiteral("OneRoster のフォルダを選ぶ"));
    cmdファイル = 部品::ボタン(QStringLiteral("cmdファイル"),
                               QStringLiteral("ファイルを選ぶ（zip・CSV）…"), this);
    cmdファイル->setAccessibleName(QStringLiteral("名簿の zip または CSV ファイルを選ぶ"));
    cmd読込み = 部品::ボタン(QStringLiteral("cmd読込み"), QStringLiteral("読み込む"), this);
    cmd読込み->setAccessibleName(QStringLiteral("名簿を読み込む"));
    lbl名簿 = new QLabel(QStringLiteral("OneRoster のフォルダか zip、または名簿の CSV を選んで"
                                        "ください。"),
                         this);
    lbl名簿->setObjectName(QStringLiteral("lbl名簿"));
    lbl名簿->setWordWrap(true);

    // How a CSV's headers were matched.
    fra列対応 = 部品::枠(QStringLiteral("列の対応（CSV の見出し）"), this);
    auto* grid = new QGridLayout(fra列対応);
    // Four roster columns per grid row: column i goes in row i/4, its label in grid column (i%4)*2
    // and its combo just right of it. For example, i=5 lands in row 1, with the label in column 2
    // and the combo in column 3. activated fires only on a user's choice.
    for (int i = 0; i < 名簿列数; ++i) {
        const QString name = 名簿列名(static_cast<名簿列>(i));
        cbo列[i] = 部品::選択欄(部品::配列名(QStringLiteral("cbo列"), i),
                                name + QStringLiteral("の列"), {}, false, fra列対応);
        cbo列[i]->setMinimumContentsLength(8);
        auto* l = new QLabel(name, fra列対応);
        l->setBuddy(cbo列[i]);
        grid->addWidget(l, i / 4, (i % 4) * 2, Qt::AlignRight);
        grid->addWidget(cbo列[i], i / 4, (i % 4) * 2 + 1);
        connect(cbo列[i], &QComboBox::activated, this, [this, i] { cbo列_Click(i); });
    }
    // Shown by 名簿表示 only while the roster read is a CSV.
    fra列対応->hide();

    // Which class, which kana.
    cbo学級 =
        部品::選択欄(QStringLiteral("cbo学級"), QStringLiteral("取り込む学級"), {}, false, this);
    cbo学級->setMinimumContentsLength(16);
    auto* lbl学級 = 見出し(QStringLiteral("取り込む学級(&K)"), cbo学級, this);
    // Index 0 is the prompt and index n means grade n, so cbo学年_Click stores the index itself as
    // 指定_.学年.
    cbo学年 = 部品::選択欄(QStringLiteral("cbo学年"), QStringLiteral("名簿に学年がない児童の学年"),
                           {QStringLiteral("（選んでください）"), QStringLiteral("1年"),
                            QStringLiteral("2年"), QStringLiteral("3年"), QStringLiteral("4年"),
                            QStringLiteral("5年"), QStringLiteral("6年")},
                           false, this);
    lbl学年 = 見出し(QStringLiteral("名簿に学年がない児童の学年(&Y)"), cbo学年, this);
    optひらがな = new QRadioButton(QStringLiteral("ひらがな"), this);
    optひらがな->setObjectName(QStringLiteral("optひらがな"));
    optひらがな->setAccessibleName(QStringLiteral("ふりがなをひらがなで"));
    optカタカナ = new QRadioButton(QStringLiteral("カタカナ"), this);
    optカタカナ->setObjectName(QStringLiteral("optカタカナ"));
    optカタカナ->setAccessibleName(QStringLiteral("ふりがなをカタカナで"));
    optひらがな->setChecked(true);
    auto* kana = new QButtonGroup(this);
    kana->addButton(optひらがな);
    kana->addButton(optカタカナ);

    // The preview.
    tbl取込 = new QTableWidget(0, 列数, this);
    tbl取込->setObjectName(QStringLiteral("tbl取込"));
    tbl取込->setAccessibleName(QStringLiteral("取り込みの予定"));
    tbl取込->setHorizontalHeaderLabels({QStringLiteral("状態"), QStringLiteral("氏名"),
                                        QStringLiteral("学年"), QStringLiteral("学級"),
                                        QStringLiteral("番号"), QStringLiteral("理由"),
                                        QStringLiteral("代わりの文字")});
    tbl取込->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl取込->setSelectionMode(QAbstractItemView::SingleSelection);
    tbl取込->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl取込->setTabKeyNavigation(false);
    tbl取込->verticalHeader()->hide();
    tbl取込->horizontalHeader()->setSectionResizeMode(理由, QHeaderView::Stretch);
    lbl件数 = new QLabel(this);
    lbl件数->setObjectName(QStringLiteral("lbl件数"));
    lbl件数->setWordWrap(true);

    lst名簿外 = new QListWidget(this);
    lst名簿外->setObjectName(QStringLiteral("lst名簿外"));
    lst名簿外->setMaximumHeight(110);
    auto* lbl名簿外 = 見出し(QStringLiteral("名簿にない児童（変更しません）(&N)"), lst名簿外, this);
    lst除外 = new QListWidget(this);
    lst除外->setObjectName(QStringLiteral("lst除外"));
    lst除外->setMaximumHeight(110);
    auto* lbl除外 = 見出し(QStringLiteral("名簿のうち取り込まない人(&X)"), lst除外, this);

    lbl説明 = new QLabel(
        QStringLiteral("「問題」の行は取り込みません。使えない文字には代わりの文字を入れると、"
                       "その行を取り込めるようになります。「取り込む」を押すまで、データファイル"
                       "は変わりません（取り込む前のデータはバックアップに残します）。"),
        this);
    lbl説明->setObjectName(QStringLiteral("lbl説明"));
    lbl説明->setWordWrap(true);

    cmd取り込む = new QPushButton(QStringLiteral("取り込む"), this);
    cmd取り込む->setObjectName(QStringLiteral("cmd取り込む"));
    cmd取り込む->setAccessibleName(QStringLiteral("取り込む"));
    cmd取り込む->setEnabled(false);
    // No button of this dialog is pressed by Enter: Enter in the preview
    // never imports.
    cmd取り込む->setAutoDefault(false);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    cmdキャンセル->setAccessibleName(QStringLiteral("キャンセル"));

    auto* where = new QHBoxLayout;
    where->addWidget(lbl場所);
    where->addWidget(txt名簿, 1);
    where->addWidget(cmdフォルダ);
    where->addWidget(cmdファイル);
    where->addWidget(cmd読込み);
    auto* choice = new QHBoxLayout;
    choice->addWidget(lbl学級);
    choice->addWidget(cbo学級);
    choice->addSpacing(16);
    choice->addWidget(lbl学年);
    choice->addWidget(cbo学年);
    choice->addSpacing(16);
    choice->addWidget(new QLabel(QStringLiteral("ふりがな:"), this));
    choice->addWidget(optひらがな);
    choice->addWidget(optカタカナ);
    choice->addSpacing(16);
    choice->addWidget(lbl件数, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(lbl名簿外, 0, 0);
    lists->addWidget(lbl除外, 0, 1);
    lists->addWidget(lst名簿外, 1, 0);
    lists->addWidget(lst除外, 1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(where);
    v->addWidget(lbl名簿);
    v->addWidget(fra列対応);
    v->addLayout(choice);
    v->addWidget(tbl取込, 1);
    v->addLayout(lists);
    v->addWidget(lbl説明);
    v->addLayout(部品::ボタン列({cmd取り込む, cmdキャンセル}));

    connect(cmdフォルダ, &QPushButton::clicked, this, [this] { cmdフォルダ_Click(); });
    connect(cmdファイル, &QPushButton::clicked, this, [this] { cmdファイル_Click(); });
    connect(cmd読込み, &QPushButton::clicked, this, [this] { cmd読込み_Click(); });
    // Enter in the path box reads the roster; it never imports.
    uikit::Enterで実行(txt名簿, [this] { cmd読込み_Click(); });
    connect(cbo学級, &QComboBox::activated, this, [this] { cbo学級_Click(); });
    connect(cbo学年, &QComboBox::activated, this, [this] { cbo学年_Click(); });
    // Connected to the katakana button only; its toggled value is the new choice. The check skips
    // a rebuild when the value is unchanged.
    connect(optカタカナ, &QRadioButton::toggled, this, [this](bool on) {
        if (指定_.カタカナ == on) return;
        指定_.カタカナ = on;
        予定作成();
    });
    // Covers every push button existing at this point, including those made by 部品::ボタン, so Enter
    // in any box presses none of them.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmd取り込む, &QPushButton::clicked, this, [this] { cmd取り込む_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { reject(); });

    // A failed read leaves 内容_ empty and is reported only when a reason came back; the dialog
    // still opens.
    QString why;
    内容_ =
        fileio::ファイル読込み(dataPath_, fileio::読込上限::データ, &why).value_or(QByteArray());
    if (!why.isEmpty())
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("データファイルを読み込めません。\r") + why);
    名簿表示();
    resize(1000, 700);
}

QLineEdit* frm名簿取込::代替欄(int row, const QString& ch) const {
    for (const 代替欄情報& b : 代替欄_)
        if (b.行 == row && b.文字 == ch) return b.欄;
    return nullptr;
}

// A cancelled choice (empty path) leaves the box and the roster as they were; otherwise the chosen
// roster is read at once.
void frm名簿取込::cmdフォルダ_Click() {
    const QString path = 選択_.フォルダ(QStringLiteral("OneRoster のフォルダ"));
    if (path.isEmpty()) return;
    txt名簿->setText(path);
    cmd読込み_Click();
}

void frm名簿取込::cmdファイル_Click() {
    const QString path = 選択_.開く(QStringLiteral("名簿のファイル"),
                                    QStringLiteral("名簿 (*.zip *.csv)"), QString());
    if (path.isEmpty()) return;
    txt名簿->setText(path);
    cmd読込み_Click();
}

void frm名簿取込::cmd読込み_Click() {
    const QString path = txt名簿->text().trimmed();
    if (path.isEmpty()) {
        対話_.注意(k題, QStringLiteral("名簿のフォルダかファイルを選んでください。"));
        return;
    }
    名簿読込指定 how;
    if (clock_) how.基準日 = clock_().date();
    QString why;
    名簿_ = 名簿読込み(path, how, &why);
    読んだパス_ = path;
    const bool katakana = 指定_.カタカナ;
    指定_ = {};
    指定_.カタカナ = katakana;
    代替文字_.clear();
    if (!名簿_) 対話_.警告(k題, QStringLiteral("名簿を読み込めません。\r%1\r%2").arg(path, why));
    名簿表示();
}

void frm名簿取込::名簿表示() {
    作成中_ = true;
    // The column combos are only refilled for a CSV, where headers exist to match.
    const bool csv = 名簿_ && 名簿_->形式 == 名簿形式::CSV;
    fra列対応->setVisible(csv);
    if (csv) {
        for (int i = 0; i < 名簿列数; ++i) {
            cbo列[i]->clear();
            cbo列[i]->addItem(QStringLiteral("（なし）"));
            cbo列[i]->addItems(名簿_->対応.見出し);
            // Item 0 is "（なし）", so a stored column -1 (unmatched) selects it and column 2 selects
            // item 3.
            cbo列[i]->setCurrentIndex(名簿_->対応.列[i] + 1);
        }
    }
    cbo学級->clear();
    if (名簿_) {
        const auto& classes = 名簿_->学級一覧;
        // Class item data is the class index, or -1 for the prompt and the no-distinction row.
        // With three classes and none chosen, findData(-1) selects the prompt. With one class,
        // 指定_.学級 becomes 0 and no prompt exists. A miss gives -1, which std::max turns into the
        // first item.
        if (classes.size() > 1) cbo学級->addItem(QStringLiteral("（学級を選んでください）"), -1);
        if (classes.empty()) cbo学級->addItem(QStringLiteral("（学級の区別なし）"), -1);
        for (int i = 0; i < static_cast<int>(classes.size()); ++i) {
            const 名簿学級& k = classes[static_cast<size_t>(i)];
            cbo学級->addItem(QStringLiteral("%1（%2人）").arg(k.名前).arg(k.人数), i);
        }
        if (指定_.学級 >= static_cast<int>(classes.size())) 指定_.学級 = -1;
        if (classes.size() == 1) 指定_.学級 = 0;
        cbo学級->setCurrentIndex(std::max(0, cbo学級->findData(指定_.学級)));
        lbl名簿->setText(QStringLiteral("%1: %2学級、%3人。")
                             .arg(形式名(*名簿_))
                             .arg(classes.size())
                             .arg(名簿_->児童.size()));
    } else {
        lbl名簿->setText(
            QStringLiteral("OneRoster のフォルダか zip、または名簿の CSV を選んで"
                           "ください。"));
    }
    // A class can only be picked when there is more than one.
    cbo学級->setEnabled(名簿_ && 名簿_->学級一覧.size() > 1);
    // The grade choice appears only if at least one pupil in the roster has grade 0.
    bool gradeless = false;
    if (名簿_)
        for (const 名簿児童& p : 名簿_->児童) gradeless = gradeless || p.学年 == 0;
    lbl学年->setVisible(gradeless);
    cbo学年->setVisible(gradeless);
    cbo学年->setCurrentIndex(指定_.学年);
    作成中_ = false;
    予定作成();
}

// Works on a copy of the current matching with one column changed; the combo index minus 1 makes
// "（なし）" mean -1. 列対応適用 may rebuild the roster's classes, so the chosen class is remembered by
// name and looked up again afterwards. An empty name matches nothing, so no class stays chosen. A
// refused matching is only reported, and the controls are refilled either way.
void frm名簿取込::cbo列_Click(int column) {
    if (!名簿_ || 作成中_) return;
    列対応 match = 名簿_->対応;
    match.列[static_cast<size_t>(column)] = cbo列[column]->currentIndex() - 1;
    // The class chosen stays chosen while the roster still has it by name;
    // classes made anew from other columns are chosen anew.
    const auto& classes = 名簿_->学級一覧;
    const QString chosen = 指定_.学級 >= 0 && 指定_.学級 < static_cast<int>(classes.size())
                               ? classes[static_cast<size_t>(指定_.学級)].名前
                               : QString();
    QString why;
    if (!列対応適用(*名簿_, match, &why))
        対話_.注意(k題, QStringLiteral("この列の対応では読み込めません。\r") + why);
    指定_.学級 = -1;
    for (size_t i = 0; i < 名簿_->学級一覧.size(); ++i)
        if (!chosen.isEmpty() && 名簿_->学級一覧[i].名前 == chosen)
            指定_.学級 = static_cast<int>(i);
    名簿表示();
}

void frm名簿取込::cbo学級_Click() {
    if (作成中_) return;
    // -1 when the prompt or the no-distinction row is chosen.
    指定_.学級 = cbo学級->currentData().toInt();
    予定作成();
}

void frm名簿取込::cbo学年_Click() {
    if (作成中_) return;
    指定_.学年 = cbo学年->currentIndex();
    予定作成();
}

void frm名簿取込::予定作成() {
    // Those left out of the class chosen (of every class while none is).
    lst除外->clear();
    // Entries without a class (学級番号 < 0) are always listed. The others are listed only for the
    // chosen class, or for every class while none is chosen.
    if (名簿_)
        for (const 名簿除外& out : 名簿_->除外)
            if (指定_.学級 < 0 || out.学級番号 < 0 || out.学級番号 == 指定_.学級)
                lst除外->addItem(QStringLiteral("%1: %2").arg(out.氏名, out.理由));
    予定_.reset();
    QString why;
    // No plan is built without a roster, or while several classes exist and none is chosen. The
    // reason then takes the count label's place.
    if (!名簿_) {
        why = QStringLiteral("名簿はまだ読み込まれていません。");
    } else if (名簿_->学級一覧.size() > 1 && 指定_.学級 < 0) {
        why = QStringLiteral("名簿に%1学級あります。取り込む学級を選んでください。")
                  .arg(名簿_->学級一覧.size());
    } else {
        予定_ = 取込予定作成(内容_, *名簿_, 指定_, &why);
    }
    if (予定_) {
        for (const 取込行& row : 予定_->行) {
            QStringList& chars = 代替文字_[row.児童];
            for (const QString& ch : row.未対応文字)
                if (!chars.contains(ch)) chars << ch;
        }
        lbl件数->setText(QStringLiteral("新規 %1人　既存 %2人　問題 %3人")
                             .arg(予定_->新規数)
                             .arg(予定_->既存数)
                             .arg(予定_->問題数));
    } else {
        lbl件数->setText(why);
    }
    表を作る();
}

void frm名簿取込::表を作る() {
    // The teacher who typed a stand-in and moved on with Tab goes on from
    // the box after it, which the new table makes anew.
    QWidget* focus = QApplication::focusWidget();
    bool inTable = !focus;
    for (const 代替欄情報& b : 代替欄_) inTable = inTable || b.欄 == focus;
    const int next = inTable ? 次の欄_ : -1;
    次の欄_ = -1;
    代替欄_.clear();
    tbl取込->setRowCount(0);
    lst名簿外->clear();
    // Without a plan the table stays empty and import is disabled.
    if (!予定_) {
        cmd取り込む->setEnabled(false);
        return;
    }
    const auto& rows = 予定_->行;
    tbl取込->setRowCount(static_cast<int>(rows.size()));
    const QBrush problem(QColor(255, 235, 230));
    QWidget* previous = tbl取込;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const 取込行& row = rows[static_cast<size_t>(r)];
        const auto cell = [&](int column, const QString& text, bool right = false) {
            auto* item = new QTableWidgetItem(text);
            if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row.状態 == 取込状態::問題) item->setBackground(problem);
            tbl取込->setItem(r, column, item);
        };
        cell(状態, 状態名(row.状態));
        cell(氏名, row.氏名);
        cell(学年, row.学年 > 0 ? QString::number(row.学年) : QString(), true);
        cell(学級, row.学級, true);
        cell(番号, row.整理番号, true);
        cell(理由, row.理由.join(QStringLiteral(" ")));
        tbl取込->item(r, 理由)->setToolTip(row.理由.join(u'\n'));
        const auto chars = 代替文字_.find(row.児童);
        if (chars == 代替文字_.end() || chars->second.isEmpty()) continue;
        auto* holder = new QWidget(tbl取込);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(2, 0, 2, 0);
        for (const QString& ch : chars->second) {
            QString standIn;
            for (const auto& [from, to] : 指定_.代替)
                if (from == ch) standIn = to;
            auto* box = new QLineEdit(standIn, holder);
            box->setObjectName(QStringLiteral("txt代替"));
            box->setFixedWidth(56);
            uikit::一行欄(box);
            box->setAccessibleName(QStringLiteral("%1の「%2」の代わりの文字").arg(row.氏名, ch));
            auto* l = new QLabel(QStringLiteral("「%1」→").arg(ch), holder);
            l->setBuddy(box);
            h->addWidget(l);
            h->addWidget(box);
            // editingFinished and Enter may both arrive for one edit; the second call finds the
            // text unchanged and does nothing.
            connect(box, &QLineEdit::editingFinished, this,
                    [this, ch, box] { 代替変更(box, ch, box->text()); });
            // Enter puts the stand-in in and goes on; it never imports.
            uikit::Enterで実行(box, [this, ch, box] {
                次の欄_ = -1;
                代替変更(box, ch, box->text());
                if (次の欄_ < 0) box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            });
            setTabOrder(previous, box);
            previous = box;
            代替欄_.push_back({r, ch, box});
        }
        h->addStretch();
        tbl取込->setCellWidget(r, 代わり, holder);
    }
    setTabOrder(previous, lst名簿外);
    tbl取込->resizeColumnsToContents();
    tbl取込->resizeRowsToContents();
    tbl取込->setColumnWidth(代わり, std::max(tbl取込->columnWidth(代わり), 150));
    for (const 名簿外児童& p : 予定_->名簿外)
        lst名簿外->addItem(QStringLiteral("%1（学級 %2、番号 %3）")
                               .arg(p.氏名, p.学級.isEmpty() ? QStringLiteral("—") : p.学級,
                                    p.整理番号.isEmpty() ? QStringLiteral("—") : p.整理番号));
    // Import needs at least one new or existing pupil; problem rows alone do not enable it.
    cmd取り込む->setEnabled(予定_->新規数 + 予定_->既存数 > 0);
    // An index past the last box moves focus to import. For example, with three boxes, finishing
    // the third sets 次の欄_ to 3 and focuses cmd取り込む.
    if (next >= 0) {
        if (next < static_cast<int>(代替欄_.size()))
            代替欄_[static_cast<size_t>(next)].欄->setFocus();
        else
            cmd取り込む->setFocus();
    }
}

void frm名簿取込::代替変更(QLineEdit* box, const QString& ch, const QString& standIn) {
    const QString text = standIn.trimmed();
    // A stand-in the file cannot hold either is no stand-in.
    if (!text.isEmpty() && !cp932::encode(text)) {
        box->clear();
        QTimer::singleShot(0, this, [this, text] {
            対話_.注意(k題, QStringLiteral("「%1」もデータファイルに保存できない文字です。"
                                           "ほかの文字を入力してください。")
                                .arg(text));
        });
        return;
    }
    auto& all = 指定_.代替;
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == ch; });
    if (it != all.end() && it->second == text) return;
    if (it == all.end() && text.isEmpty()) return;
    for (size_t i = 0; i < 代替欄_.size(); ++i)
        if (代替欄_[i].欄 == box) 次の欄_ = static_cast<int>(i) + 1;
    if (it != all.end())
        it->second = text;
    else
        all.emplace_back(ch, text);
    // The box that finished editing is still in its own signal: the table is
    // made anew once it has returned.
    QTimer::singleShot(0, this, [this] { 予定作成(); });
}

void frm名簿取込::cmd取り込む_Click() {
    // A path typed over the one read names another roster: it is read and
    // shown first, never imported unseen.
    if (txt名簿->text().trimmed() != 読んだパス_) {
        cmd読込み_Click();
        対話_.注意(k題, QStringLiteral("名簿を読み直しました。内容を確かめてから、もう一度"
                                       "「取り込む」を押してください。"));
        return;
    }
    // A stand-in typed just before the click counts.
    予定作成();
    // The plan may have changed in the rebuild just done, so the counts are checked again.
    if (!予定_ || !名簿_ || 予定_->新規数 + 予定_->既存数 == 0) return;
    if (予定_->問題数 > 0 &&
        !対話_.確認(k題,
                    QStringLiteral("「問題」の%1人は取り込みません。ほかの%2人（新規 %3人、既存 "
                                   "%4人）を取り込みますか。")
                        .arg(予定_->問題数)
                        .arg(予定_->新規数 + 予定_->既存数)
                        .arg(予定_->新規数)
                        .arg(予定_->既存数),
                    対話::種類::注意))
        return;
    QString why;
    // The import time comes from the injected clock when one is given.
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    // Gets the data path, roster, choices, common settings, time, data version and backups, and
    // fills 結果_.
    if (!名簿取込み(dataPath_, *名簿_, 指定_, common_, now, version_, &backups_, 結果_, &why)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("名簿から取り込めませんでした。\r") + why);
        // After a failure the file is read again, so the rebuilt preview compares against what the
        // file holds now.
        内容_ = fileio::ファイル読込み(dataPath_, fileio::読込上限::データ, nullptr)
                    .value_or(QByteArray());
        予定作成();
        return;
    }
    accept();
}
