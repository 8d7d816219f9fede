#pragma once

#include <QLabel>
#include <QString>
#include <functional>

namespace uikit {

// Makes a blue caption (出力設定ラベル) a switch that runs open: a click on
// it (press and release over it), Enter or Space while it has the focus (Tab
// reaches it), or the press action of the accessibility interface, where it
// is announced as a button.
void 出力設定スイッチ(QLabel* caption, std::function<void()> open);

// A caption whose item depends on the grade shown: its tag, a blank, the
// grade and "学年" ("総合所見 3学年").
void 学年付き項目(QLabel* caption, const QString& tag);
// The item a caption stands for while grade (1 to 6) is selected.
QString スイッチ項目(const QLabel* caption, int grade);

}  // namespace uikit
