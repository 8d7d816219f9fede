/*
 * Sets the new class and 整理番号 of each pupil of one grade and writes them to the data file.
 * Form_Load reads the file once into 内容_ and opens on the grade after the last one that has any
 * new number. cbo学年_Click builds 行_ from 内容_ for the chosen grade and copies it into 元_, so that
 * edits can be told apart. 表を作る gives each row a class box and a number box, and each box writes
 * its text back into 行_ as it changes. The two fill buttons only set box texts, so their values
 * reach 行_ through the same signals. 書き込む warns about duplicate numbers, then hands 行_ to 新学年反映
 * and closes.
 */
#include "frm新学年番号.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMap>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "FileIo.h"
#include "UiKit.h"
#include "バックアップ.h"
#include "新学年番号.h"
#include "部品.h"

namespace {

const QString k題 = QStringLiteral("新しい学年の学級と番号");

// g is the 0-based grade index, so 学年名(0) gives 1年.
QString 学年名(int g) { return QStringLiteral("%1年").arg(g + 1); }

}  // namespace

frm新学年番号::frm新学年番号(const QString& dataPath, const バックアップ& backups,
                             データ版* version, 対話& 対話先, QWidget* parent)
    : QDialog(parent), dataPath_(dataPath), backups_(backups), version_(version), 対話_(対話先) {
    setObjectName(QStringLiteral("frm新学年番号"));
    setWindowTitle(k題);

    QStringList grades;
    for (int g = 0; g < 学年数; ++g) grades << 学年名(g);
    cbo学年 = 部品::選択欄(QStringLiteral("cbo学年"), QStringLiteral("学年"), grades, false, this);
    auto* lbl学年 = new QLabel(QStringLiteral("学年(&G)"), this);
    lbl学年->setBuddy(cbo学年);

    txt全員の学級 =
        部品::入力欄(QStringLiteral("txt全員の学級"), QStringLiteral("全員の学級"), this, 60);
    uikit::日付欄(txt全員の学級);
    auto* lbl全員 = new QLabel(QStringLiteral("全員の学級(&C)"), this);
    lbl全員->setBuddy(txt全員の学級);
    cmd全員の学級 =
        部品::ボタン(QStringLiteral("cmd全員の学級"), QStringLiteral("全員に入れる"), this);
    cmd全員の学級->setAccessibleName(QStringLiteral("全員の学級を全員に入れる"));
    cmd連番 = 部品::ボタン(QStringLiteral("cmd連番"),
                           QStringLiteral("表示の順に整理番号 1, 2, 3… を入れる"), this);
    cmd連番->setAccessibleName(cmd連番->text());

    tbl児童 = new QTableWidget(0, 列数, this);
    tbl児童->setObjectName(QStringLiteral("tbl児童"));
    tbl児童->setAccessibleName(QStringLiteral("児童の一覧"));
    tbl児童->setSelectionMode(QAbstractItemView::NoSelection);
    tbl児童->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The boxes in it take the focus, row by row; the table itself none.
    tbl児童->setFocusPolicy(Qt::NoFocus);
    tbl児童->setTabKeyNavigation(false);
    tbl児童->verticalHeader()->hide();
    // The name takes what the width leaves; the boxes keep a width for a
    // few digits.
    tbl児童->horizontalHeader()->setSectionResizeMode(氏名, QHeaderView::Stretch);

    lbl説明 = new QLabel(this);
    lbl説明->setObjectName(QStringLiteral("lbl説明"));
    lbl説明->setWordWrap(true);

    cmd書き込む = new QPushButton(QStringLiteral("書き込む"), this);
    cmd書き込む->setObjectName(QStringLiteral("cmd書き込む"));
    cmd書き込む->setAccessibleName(QStringLiteral("学級と整理番号を書き込む"));
    cmd書き込む->setDefault(true);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    cmdキャンセル->setAccessibleName(QStringLiteral("キャンセル"));

    auto* top = new QHBoxLayout;
    top->addWidget(lbl学年);
    top->addWidget(cbo学年);
    top->addSpacing(16);
    top->addWidget(lbl全員);
    top->addWidget(txt全員の学級);
    top->addWidget(cmd全員の学級);
    top->addSpacing(16);
    top->addWidget(cmd連番);
    top->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(tbl児童, 1);
    v->addWidget(lbl説明);
    v->addLayout(部品::ボタン列({cmd書き込む, cmdキャンセル}));

    // activated fires only on a user's choice, not on setCurrentIndex, so Form_Load and the
    // restore after a refusal do not re-enter cbo学年_Click.
    connect(cbo学年, &QComboBox::activated, this, [this] { cbo学年_Click(); });
    connect(cmd全員の学級, &QPushButton::clicked, this, [this] { cmd全員の学級_Click(); });
    // Enter in the box fills every row rather than writing the file.
    uikit::Enterで実行(txt全員の学級, [this] { cmd全員の学級_Click(); });
    connect(cmd連番, &QPushButton::clicked, this, [this] { cmd連番_Click(); });
    connect(cmd書き込む, &QPushButton::clicked, this, [this] { cmd書き込む_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { reject(); });

    // Runs after every connection is made; it calls cbo学年_Click itself to fill the table.
    Form_Load();
    resize(720, 600);
}

void frm新学年番号::Form_Load() {
    QString why;
    const auto content = fileio::ファイル読込み(dataPath_, fileio::読込上限::データ, &why);
    // When the file cannot be read, 内容_ is empty and the loop below is skipped, so last stays -1
    // and 1年 is shown.
    内容_ = content.value_or(QByteArray());
    // The table opens on the grade after the last one numbered: at the
    // start of a school year, the year that begins.
    int last = -1;
    for (int g = 0; content && g < 学年数; ++g) {
        const auto rows = 新学年表(内容_, g, &why);
        if (!rows) {
            対話_.警告(QStringLiteral("警告"),
                       QStringLiteral("データファイルを読み込めません。\r") + why);
            break;
        }
        for (const 新学年行& row : *rows)
            if (!row.新しい番号.trimmed().isEmpty()) last = g;
    }
    cbo学年->setCurrentIndex(std::min(last + 1, 学年数 - 1));
    // -1 matches no grade, so cbo学年_Click never returns early here; 行_ and 元_ are both still
    // empty, so it asks nothing.
    表示学年_ = -1;
    cbo学年_Click();
}

// 行_ and 元_ always have the same length, because 元_ is copied from 行_ after sorting and the boxes
// change fields only. The text is compared exactly, untrimmed.
bool frm新学年番号::編集あり() const {
    for (size_t i = 0; i < 行_.size(); ++i)
        if (行_[i].新しい学級 != 元_[i].新しい学級 || 行_[i].新しい番号 != 元_[i].新しい番号)
            return true;
    return false;
}

void frm新学年番号::cbo学年_Click() {
    const int g = 学年();
    if (g == 表示学年_) return;
    if (編集あり() &&
        !対話_.確認(k題,
                    QStringLiteral("%1の入力はまだ書き込まれていません。入力を捨てて%2を"
                                   "表示しますか。")
                        .arg(学年名(表示学年_), 学年名(g)),
                    対話::種類::注意)) {
        // Puts the combo box back on the grade still shown; setCurrentIndex does not emit
        // activated, so this does not loop.
        cbo学年->setCurrentIndex(表示学年_);
        return;
    }
    表示学年_ = g;
    QString why;
    auto rows = 新学年表(内容_, g, &why);
    // A grade whose rows cannot be built shows an empty table.
    行_ = rows ? std::move(*rows) : std::vector<新学年行>{};
    学年の番号順(行_);
    自分の番号順_ = std::any_of(行_.begin(), 行_.end(), [](const 新学年行& r) {
        return !r.新しい番号.trimmed().isEmpty();
    });
    // Taken after sorting, so 元_ is indexed by the same rows as 行_ and the boxes.
    元_ = 行_;
    表を作る();
}

void frm新学年番号::表を作る() {
    // before names the previous grade for the current class and number headers; grade index 0 has
    // none, so it names itself.
    const int g = 学年(), before = g > 0 ? g - 1 : g;
    // Dropping to zero rows first removes the old cell widgets, and the box vectors are cleared to
    // match before new boxes are pushed.
    tbl児童->setRowCount(0);
    txt学級.clear();
    txt整理番号.clear();
    tbl児童->setRowCount(static_cast<int>(行_.size()));
    tbl児童->setHorizontalHeaderLabels(
        {学年名(before) + QStringLiteral("の学級"), 学年名(before) + QStringLiteral("の番号"),
         QStringLiteral("氏名"), 学年名(g) + QStringLiteral("の学級"),
         学年名(g) + QStringLiteral("の整理番号")});
    const auto cell = [&](int row, int column, const QString& text, bool right) {
        auto* item = new QTableWidgetItem(text);
        if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tbl児童->setItem(row, column, item);
    };
    // One validator serves every number box: digits only, at most nine, empty allowed.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), tbl児童);
    // The tab order runs from cmd連番 through each row's class box and then its number box, and ends
    // at 書き込む.
    QWidget* previous = cmd連番;
    for (int row = 0; row < static_cast<int>(行_.size()); ++row) {
        const 新学年行& p = 行_[static_cast<size_t>(row)];
        cell(row, 今の学級, p.今の学級, true);
        cell(row, 今の番号, p.今の番号, true);
        cell(row, 氏名, p.氏名, false);
        // value is a pointer to a member, so one lambda builds both kinds of box. Each box writes
        // into 行_ by row index, which matches because 行_ is not resized while its boxes exist.
        const auto box = [&](const QString& name, const QString& what, QString 新学年行::*value) {
            auto* e = new QLineEdit(p.*value, tbl児童);
            e->setObjectName(部品::配列名(name, row));
            e->setAccessibleName(QStringLiteral("%1の%2").arg(p.氏名, what));
            uikit::日付欄(e);
            // Typing and the fill buttons both pass through here, which keeps 行_ equal to what the
            // boxes show.
            connect(e, &QLineEdit::textChanged, this, [this, row, value](const QString& t) {
                行_[static_cast<size_t>(row)].*value = t;
            });
            setTabOrder(previous, e);
            previous = e;
            return e;
        };
        txt学級.push_back(box(QStringLiteral("txt学級"), 学年名(g) + QStringLiteral("の学級"),
                              &新学年行::新しい学級));
        tbl児童->setCellWidget(row, 新しい学級, txt学級.back());
        txt整理番号.push_back(box(QStringLiteral("txt整理番号"),
                                  学年名(g) + QStringLiteral("の整理番号"), &新学年行::新しい番号));
        txt整理番号.back()->setValidator(digits);
        tbl児童->setCellWidget(row, 新しい番号, txt整理番号.back());
    }
    setTabOrder(previous, cmd書き込む);
    // Enter in a box goes on to the next one, as Tab does; only the button
    // writes.
    for (size_t row = 0; row < txt学級.size(); ++row) {
        uikit::Enterで移動(txt学級[row], txt整理番号[row]);
        // Enter in the last number box moves to 書き込む without pressing it.
        uikit::Enterで移動(txt整理番号[row], row + 1 < txt学級.size()
                                                 ? static_cast<QWidget*>(txt学級[row + 1])
                                                 : cmd書き込む);
    }
    setTabOrder(cmd書き込む, cmdキャンセル);
    tbl児童->resizeColumnsToContents();
    tbl児童->resizeRowsToContents();
    // Set after resizing to contents, so the box columns keep a fixed width whatever their text.
    for (int column : {新しい学級, 新しい番号}) tbl児童->setColumnWidth(column, 110);
    // Example: for 3年 with no new numbers yet, 自分の番号順_ is false and the note says the rows follow
    // the 2年 numbers.
    lbl説明->setText(
        QStringLiteral("%1の学級と整理番号を入力してください。%2の番号順に並んでいます（番号の"
                       "ない児童は最後）。「書き込む」で、変えた児童の分だけをデータファイルに書き"
                       "込みます。書き込む前のデータはバックアップに残します。")
            .arg(学年名(g), 学年名(自分の番号順_ ? g : before)));
}

void frm新学年番号::cmd全員の学級_Click() {
    // The trimmed text goes into every class box; an empty entry clears them all.
    const QString cls = txt全員の学級->text().trimmed();
    for (QLineEdit* e : txt学級) e->setText(cls);
}

void frm新学年番号::cmd連番_Click() {
    // The numbering works on a copy; the numbers reach 行_ only through setText and the boxes'
    // textChanged. The loop stops at the shorter of the two.
    std::vector<新学年行> numbered = 行_;
    連番(numbered);
    for (size_t row = 0; row < txt整理番号.size() && row < numbered.size(); ++row)
        txt整理番号[row]->setText(numbered[row].新しい番号);
}

void frm新学年番号::cmd書き込む_Click() {
    const int g = 学年();
    int changed = 0;
    // Keyed by class, a tab and the number. Pupils without a number are left out, and pupils
    // without a class are grouped under an empty class.
    QMap<QString, QStringList> sameNumber;
    for (size_t i = 0; i < 行_.size(); ++i) {
        const QString cls = 行_[i].新しい学級.trimmed(), number = 行_[i].新しい番号.trimmed();
        if (!number.isEmpty()) sameNumber[cls + u'\t' + number] << 行_[i].氏名;
        // Compared trimmed, so a change in spaces alone, such as " 3" for "3", is not counted.
        if (cls != 元_[i].新しい学級.trimmed() || number != 元_[i].新しい番号.trimmed()) ++changed;
    }
    QStringList twice;
    for (auto it = sameNumber.cbegin(); it != sameNumber.cend(); ++it)
        if (it.value().size() > 1)
            twice << QStringLiteral("学級 %1 の %2番: %3")
                         .arg(it.key().section(u'\t', 0, 0), it.key().section(u'\t', 1),
                              it.value().join(QStringLiteral("、")));
    // Asks only when there are duplicates; declining writes nothing and keeps the dialog open.
    if (!twice.isEmpty() &&
        !対話_.確認(k題,
                    QStringLiteral("同じ学級で同じ整理番号の児童がいます。\r%1\rこのまま書き込み"
                                   "ますか。")
                        .arg(twice.join(u'\r')),
                    対話::種類::注意))
        return;
    QString why;
    // Every row of the grade is passed along; 控え_ receives what 新学年反映 puts there, and the dialog
    // stays open on failure.
    if (!新学年反映(dataPath_, g, 行_, version_, &backups_, &控え_, &why)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("学級と整理番号を書き込めませんでした。\r") + why);
        return;
    }
    // An empty 控え_ means nothing was written, so the count reported is 0.
    変更数_ = 控え_.isEmpty() ? 0 : changed;
    accept();
}
