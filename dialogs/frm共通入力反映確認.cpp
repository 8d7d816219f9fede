/*
 * Shows a scrollable table with one row for each common value that would change at least one
 * stored pupil. Each row has a check box with the value's name, the new value cut to one short
 * line, and how many pupils it would set or empty. The item numbers of the listed rows are kept in
 * 行_ in order. 選択 reads back only those rows' boxes into a bitset indexed by item number, so a
 * chk反映 entry of an unlisted item stays null and is never read.
 */
#include "frm共通入力反映確認.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "部品.h"

namespace {

// A value as one short line: the first line, cut, with a mark for the rest.
QString 短く(const QString& text) {
    // An empty value shows as a blank mark in place of empty quotes.
    if (text.isEmpty()) return QStringLiteral("（空欄）");
    // Only the text before the first CR LF is kept. The ellipsis is added when more lines follow
    // or the line is longer than 24 characters. For example, one line of 30 characters becomes its
    // first 24 plus the mark, and "a" CR LF "b" becomes 「a」….
    QString line = text.section(QStringLiteral("\r\n"), 0, 0);
    const bool more = line.size() < text.size() || line.size() > 24;
    if (line.size() > 24) line = line.left(24);
    return QStringLiteral("「%1」").arg(line) + (more ? QStringLiteral("…") : QString());
}

}  // namespace

frm共通入力反映確認::frm共通入力反映確認(const std::vector<値>& values, const 共通入力変更& changes,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frm共通入力反映確認"));
    setWindowTitle(QStringLiteral("登録済の児童データへの反映"));

    auto* v = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("登録済の児童データを次のとおり書き換えます。反映する値にチェックを付けて"
                       "ください。\n空欄の値は、チェックを付けたときだけ児童の値を空にします。"),
        this);
    v->addWidget(intro);

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* table = new QWidget(area);
    auto* g = new QGridLayout(table);
    g->addWidget(部品::見出し(QStringLiteral("値"), table), 0, 0);
    g->addWidget(部品::見出し(QStringLiteral("新しい値"), table), 0, 1);
    g->addWidget(部品::見出し(QStringLiteral("変わる児童"), table), 0, 2);
    int row = 1;
    for (const 値& value : values) {
        // changes is indexed by item number, so each value's 項目 must be below 共通項目数.
        const 共通項目変更& c = changes[static_cast<size_t>(value.項目)];
        // A value that would set no pupil and empty no pupil gets no row, no box and no entry in
        // 行_.
        if (c.新しい値 + c.空になる == 0) continue;
        auto* box = new QCheckBox(value.名前, table);
        box->setObjectName(部品::配列名(QStringLiteral("chk反映"), value.項目));
        // Only a non-empty new value starts ticked; an empty one, which would blank pupils, waits
        // for the teacher's tick.
        box->setChecked(!value.新しい.isEmpty());
        chk反映[static_cast<size_t>(value.項目)] = box;
        行_.push_back(value.項目);
        auto* shown = new QLabel(短く(value.新しい), table);
        shown->setToolTip(value.新しい);
        // When a value would empty some pupils, that count is shown in place of the count of
        // pupils set, and it is drawn in red below.
        QString count = c.空になる > 0 ? QStringLiteral("%1人の値を空にする").arg(c.空になる)
                                       : QStringLiteral("%1人を新しい値にする").arg(c.新しい値);
        // 本人の日付 counts pupils who keep their own date. The note names transfers in for an
        // admission date and leavings for any other date.
        if (c.本人の日付 > 0)
            count += QStringLiteral("（%1の%2人は本人の日付のまま）")
                         .arg(入学日付か(value.項目) ? QStringLiteral("転入・編入")
                                                     : QStringLiteral("転学・退学等"))
                         .arg(c.本人の日付);
        auto* said = new QLabel(count, table);
        said->setObjectName(部品::配列名(QStringLiteral("lbl変更"), value.項目));
        if (c.空になる > 0) said->setStyleSheet(QStringLiteral("color: red;"));
        box->setAccessibleDescription(shown->text() + u' ' + count);
        g->addWidget(box, row, 0);
        g->addWidget(shown, row, 1);
        g->addWidget(said, row, 2);
        ++row;
    }
    // The stretch under the last row keeps the rows at the top when the area is taller than the
    // table.
    g->setRowStretch(row, 1);
    area->setWidget(table);
    // A row is read whole: the area is as wide as the table, so that no count
    // (nor its note on the pupils who keep their own dates) is cut at the edge.
    area->setMinimumWidth(table->sizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
    v->addWidget(area, 1);

    cmd反映 = new QPushButton(QStringLiteral("反映する"), this);
    cmd反映->setObjectName(QStringLiteral("cmd反映"));
    // Turning off auto-default keeps 反映する from becoming the default button when it takes focus.
    cmd反映->setAutoDefault(false);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    v->addLayout(部品::ボタン列({cmd反映, cmdキャンセル}));
    connect(cmd反映, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { reject(); });
    // The dialog opens at least 640 by 420, and larger when its contents ask for more.
    resize(sizeHint().expandedTo(QSize(640, 420)));
}

std::bitset<共通項目数> frm共通入力反映確認::選択() const {
    std::bitset<共通項目数> chosen;
    // Only listed rows are read, because the other chk反映 entries are null.
    for (int i : 行_)
        if (chk反映[static_cast<size_t>(i)]->isChecked()) chosen.set(static_cast<size_t>(i));
    return chosen;
}
