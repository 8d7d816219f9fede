/*
 * Builds the page controls and applies shared settings to each: fixed widths, object names used as
 * lookup keys, accessible names, and the uikit helpers. 日付行 combines the helpers into a
 * three-field date row placed in one grid cell. 詰める runs afterwards over a page whose layouts are
 * already in place.
 */
#include "部品.h"

#include <QHBoxLayout>

#include "UiKit.h"

namespace 部品 {

void 詰める(QWidget* page) {
    // findChildren searches recursively, so layouts nested at any depth get spacing 3.
    for (QLayout* l : page->findChildren<QLayout*>()) {
        l->setSpacing(3);
        // Only layouts directly owned by a group box get tighter margins; others keep theirs.
        if (qobject_cast<QGroupBox*>(l->parentWidget())) l->setContentsMargins(6, 4, 6, 4);
    }
}

QLabel* 見出し(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QLineEdit* 入力欄(const QString& name, const QString& accessible, QWidget* parent, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // A width of zero or less, the default, falls back to 230 pixels.
    if (width > 0)
        box->setFixedWidth(width);
    else
        box->setFixedWidth(230);
    uikit::一行欄(box);
    return box;
}

QComboBox* 選択欄(const QString& name, const QString& accessible, const QStringList& items,
                  bool editable, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // On this desktop a combo box is announced by its value; what it is for
    // goes in its description as well.
    box->setAccessibleDescription(accessible);
    box->setEditable(editable);
    box->addItems(items);
    if (editable) {
        // Typed text is never added to the list as a new item.
        box->setInsertPolicy(QComboBox::NoInsert);
        // lineEdit() exists only once the box is editable, so this must come after setEditable.
        uikit::一行欄(box->lineEdit());
    }
    return box;
}

QGroupBox* 枠(const QString& caption, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    // Caption "住所" gives the object name "fra住所", so two frames with the same caption share a
    // name.
    box->setObjectName(QStringLiteral("fra") + caption);
    return box;
}

QPushButton* ボタン(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* ボタン列(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

std::array<QLineEdit*, 3> 日付行(QGridLayout* grid, int row, int col, const QString& name,
                                 const QString& accessible, const QString& item, QWidget* parent) {
    // The order matches index i: 0 is year, 1 month, 2 day.
    static const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"),
                                     QStringLiteral("日")};
    auto* line = new QWidget(parent);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(new QLabel(QStringLiteral("平成"), line));
    std::array<QLineEdit*, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        // For name "txt日付" and i 1 this gives "txt日付(1)", 34 pixels wide.
        boxes[i] = 入力欄(配列名(name, i), accessible + u' ' + units[i], line, 34);
        uikit::日付欄(boxes[i]);
        h->addWidget(boxes[i]);
        // With item "生年月日" the month label's second argument is "生年月日の月".
        h->addWidget(uikit::出力設定ラベル(units[i], item + u'の' + units[i], line));
    }
    h->addStretch();
    // The whole row occupies the single cell (row, col).
    grid->addWidget(line, row, col);
    return boxes;
}

}  // namespace 部品
