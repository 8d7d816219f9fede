/*
 * Lists the data file's backups in a read-only table and restores the chosen one after a
 * confirmation. Form_Load fetches the summaries into 一覧_, whose order is the table's row order, so
 * 選択中 maps the selected row back to its summary. 選択変更 enables 復元 only for a summary that can be
 * restored. A failed restore warns and reloads the list. A successful one accepts, leaving in 復元前_
 * the name of the copy made first.
 */
#include "frmバックアップ復元.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

#include "部品.h"

frmバックアップ復元::frmバックアップ復元(const QString& dataPath, const バックアップ& backups,
                                         データ版* version, 対話& 対話先, QWidget* parent)
    : QDialog(parent), dataPath_(dataPath), backups_(backups), version_(version), 対話_(対話先) {
    setObjectName(QStringLiteral("frmバックアップ復元"));
    setWindowTitle(QStringLiteral("バックアップから復元"));

    lbl説明 = new QLabel(this);
    lbl説明->setObjectName(QStringLiteral("lbl説明"));
    lbl説明->setWordWrap(true);

    // 列数 is the last enumerator, so it counts the columns 日付 to 違い.
    tblバックアップ = new QTableWidget(0, 列数, this);
    tblバックアップ->setObjectName(QStringLiteral("tblバックアップ"));
    tblバックアップ->setAccessibleName(QStringLiteral("バックアップの一覧"));
    tblバックアップ->setAccessibleDescription(
        QStringLiteral("新しい順。「現在との違い」は、このバックアップの後に追加・削除・変更"
                       "された児童の数です。復元すると、それが元に戻ります。"));
    tblバックアップ->setHorizontalHeaderLabels(
        {QStringLiteral("日付"), QStringLiteral("時刻"), QStringLiteral("どの操作の前か"),
         QStringLiteral("児童数"), QStringLiteral("現在との違い（バックアップ→現在）")});
    tblバックアップ->horizontalHeaderItem(違い)->setToolTip(
        tblバックアップ->accessibleDescription());
    tblバックアップ->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblバックアップ->setSelectionMode(QAbstractItemView::SingleSelection);
    tblバックアップ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons instead of moving from cell to cell.
    tblバックアップ->setTabKeyNavigation(false);
    tblバックアップ->verticalHeader()->hide();
    tblバックアップ->horizontalHeader()->setStretchLastSection(true);
    lbl説明->setBuddy(tblバックアップ);

    cmd復元 = new QPushButton(QStringLiteral("復元"), this);
    cmd復元->setObjectName(QStringLiteral("cmd復元"));
    cmd復元->setAccessibleName(QStringLiteral("選んだバックアップを復元"));
    cmd復元->setDefault(true);
    cmd閉じる = 部品::ボタン(QStringLiteral("cmd閉じる"), QStringLiteral("閉じる"), this);
    cmd閉じる->setAccessibleName(QStringLiteral("閉じる"));

    auto* buttons = 部品::ボタン列({cmd復元, cmd閉じる});
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbl説明);
    v->addWidget(tblバックアップ, 1);
    v->addLayout(buttons);
    setTabOrder(tblバックアップ, cmd復元);
    setTabOrder(cmd復元, cmd閉じる);

    // Enter in the list presses the default button, 復元; a double click too.
    connect(tblバックアップ, &QTableWidget::doubleClicked, this, [this] { cmd復元_Click(); });
    connect(cmd復元, &QPushButton::clicked, this, [this] { cmd復元_Click(); });
    connect(cmd閉じる, &QPushButton::clicked, this, [this] { cmd閉じる_Click(); });
    // The restore button follows every selection change, including those Form_Load makes.
    connect(tblバックアップ->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { 選択変更(); });

    Form_Load();
    resize(720, 420);
}

void frmバックアップ復元::Form_Load() {
    QString unlisted;
    一覧_ = バックアップ::概要一覧(dataPath_, &unlisted);
    tblバックアップ->setRowCount(static_cast<int>(一覧_.size()));
    // first is the first restorable row, or -1 when there is none; it picks the row selected on
    // opening.
    int first = -1;
    for (int row = 0; row < static_cast<int>(一覧_.size()); ++row) {
        const バックアップ::概要& b = 一覧_[static_cast<size_t>(row)];
        if (first < 0 && b.復元できる) first = row;
        const auto cell = [&](int column, const QString& text, bool right = false) {
            auto* item = new QTableWidgetItem(text);
            // Every cell's tooltip shows the copy's path; for a copy that cannot be restored, the
            // reason follows on a second line.
            item->setToolTip(b.復元できる ? b.控え.パス : b.控え.パス + u'\n' + b.読めない理由);
            if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // What cannot be brought back is shown, greyed, for what it is.
            if (!b.復元できる)
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            tblバックアップ->setItem(row, column, item);
        };
        cell(日付, QLocale(QLocale::Japanese)
                       .toString(b.控え.日時.date(), QStringLiteral("yyyy年M月d日（ddd）")));
        cell(時刻, b.控え.日時.toString(QStringLiteral("H:mm")));
        // An operation number above 1 follows the name in brackets, e.g. number 3 shows as
        // name（3）.
        cell(操作, b.控え.番号 > 1 ? QStringLiteral("%1（%2）").arg(b.控え.操作).arg(b.控え.番号)
                                   : b.控え.操作);
        // An unknown pupil count shows a dash, and a copy without a difference shows why it cannot
        // be read.
        cell(児童数, b.児童数 ? QString::number(*b.児童数) : QStringLiteral("—"), true);
        cell(違い, b.違い ? b.違い->文() : b.読めない理由);
    }
    tblバックアップ->resizeColumnsToContents();
    const bool any = !一覧_.empty();
    // The reason the copies could not be listed wins over the other two texts; otherwise the text
    // depends on whether any copy is listed.
    lbl説明->setText(
        !unlisted.isEmpty()
            ? QStringLiteral("データファイル %1 のバックアップを一覧にできません。\n%2")
                  .arg(dataPath_, unlisted)
        : any
            ? QStringLiteral(
                  "データファイル %1 のバックアップです（新しい順）。復元するバックアップ"
                  "を選んでください。今のデータも、復元の前にバックアップします。")
                  .arg(dataPath_)
            : QStringLiteral("データファイル %1 のバックアップはまだありません。").arg(dataPath_));
    if (first >= 0) {
        tblバックアップ->selectRow(first);
        tblバックアップ->setFocus();
    } else if (any) {
        // When there are copies but none can be restored, the cursor goes to the first row without
        // selecting it, so 復元 stays disabled while the list keeps focus.
        tblバックアップ->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
        tblバックアップ->setFocus();
    }
    選択変更();
    // With 復元 disabled, Enter presses 閉じる instead; with an empty list, focus goes there too.
    if (!cmd復元->isEnabled()) {
        cmd閉じる->setDefault(true);
        if (!any) cmd閉じる->setFocus();
    }
}

const バックアップ::概要* frmバックアップ復元::選択中() const {
    const auto selected = tblバックアップ->selectionModel()->selectedRows();
    if (selected.isEmpty()) return nullptr;
    // With single selection only the first selected row counts; a row beyond 一覧_ yields null.
    const auto row = static_cast<size_t>(selected.first().row());
    return row < 一覧_.size() ? &一覧_[row] : nullptr;
}

void frmバックアップ復元::選択変更() {
    const バックアップ::概要* b = 選択中();
    cmd復元->setEnabled(b && b->復元できる);
}

void frmバックアップ復元::cmd復元_Click() {
    const バックアップ::概要* chosen = 選択中();
    if (!chosen) return;
    const バックアップ::概要& b = *chosen;
    if (!b.復元できる) {
        // A double click reaches here past the greyed button.
        対話_.注意(QStringLiteral("バックアップから復元"),
                   QStringLiteral("このバックアップは復元できません。\r%1\r%2")
                       .arg(b.控え.パス, b.読めない理由));
        return;
    }
    const QString when = b.控え.日時.toString(QStringLiteral("yyyy年M月d日 H:mm"));
    // A copy holds the file as it was just before its command.
    QString question =
        QStringLiteral("データファイルを %1（%2の前）の状態に戻します。").arg(when, b.控え.操作);
    // The changes that will be undone are named only when the difference is known.
    if (b.違い)
        question += QStringLiteral("\rこのバックアップの後の変更（%1）は取り消されます。")
                        .arg(b.違い->文());
    question += QStringLiteral("\r今のデータは、復元の前にバックアップします。\rよろしいですか？");
    if (!対話_.確認(QStringLiteral("バックアップから復元"), question, 対話::種類::注意)) return;
    QString why;
    // On success 復元前_ holds the name of the copy of the current file, which 復元前の控え hands out.
    if (!backups_.復元(dataPath_, b.控え.名前, version_, &why, &復元前_)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("バックアップからの復元に失敗しました。\r") + why);
        // Reloading shows the copies as they are now and runs the selection and default-button
        // choices again.
        Form_Load();
        return;
    }
    accept();
}

void frmバックアップ復元::cmd閉じる_Click() { reject(); }
