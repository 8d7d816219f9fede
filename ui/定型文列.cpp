#include "定型文列.h"

#include <QGridLayout>
#include <QStyle>
#include <algorithm>

#include "定型文コマンド.h"
#include "定型文ファイル.h"
#include "部品.h"

using 部品::配列名;

定型文列::定型文列(int kind, QTextEdit* box, QWidget* parent, int columns)
    : QGroupBox(QStringLiteral("定型文"), parent), kind_(kind), box_(box) {
    const QString area = 定型文::名前(kind);
    setObjectName(QStringLiteral("fra定型文_") + area);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(1);
    const int n = 定型文::一覧数(kind);
    columns = std::max(1, columns);
    // One column puts 登　録 under the lists; more take it into the last place.
    const int rows = columns == 1 ? n : (n + 1 + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        // A picture button: the arrow points at the box the phrase goes into.
        // Screen readers and the tooltip give it words.
        auto* button = new QPushButton(this);
        button->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
        button->setObjectName(配列名(QStringLiteral("cmd定型文挿入_") + area, i));
        button->setAccessibleName(QStringLiteral("定型文を挿入 %1 %2").arg(area).arg(i + 1));
        button->setToolTip(
            QStringLiteral("右の一覧で選んだ定型文を、%1のカーソルの位置に挿入します").arg(area));
        auto* list =
            部品::選択欄(配列名(QStringLiteral("cbo") + area, i),
                         QStringLiteral("定型文 %1 %2").arg(area).arg(i + 1), {}, false, this);
        list->setFixedWidth(200);
        g->addWidget(button, i % rows, i / rows * 2);
        g->addWidget(list, i % rows, i / rows * 2 + 1);
        connect(button, &QPushButton::clicked, this, [this, list] {
            // box_ is a QPointer, so once the box is destroyed the button does nothing.
            if (box_) 定型文コマンド::挿入(box_, list);
        });
        cmd定型文挿入.push_back(button);
        cbo定型文.push_back(list);
    }
    cmd登録 = new QPushButton(QStringLiteral("登　録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd") + area);
    cmd登録->setAccessibleName(QStringLiteral("定型文の登録 ") + area);
    if (columns == 1)
        g->addWidget(cmd登録, n, 1, Qt::AlignRight);
    else
        g->addWidget(cmd登録, n % rows, n / rows * 2 + 1, Qt::AlignRight);
}
