#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

// Small makers for the controls of the main window's pages.
namespace 部品 {

QLabel* 見出し(const QString& text, QWidget* parent);
QLineEdit* 入力欄(const QString& name, const QString& accessible, QWidget* parent, int width = 0);
QComboBox* 選択欄(const QString& name, const QString& accessible, const QStringList& items,
                  bool editable, QWidget* parent);
QGroupBox* 枠(const QString& caption, QWidget* parent);
// A dialog's button that Enter does not press just because it has the focus.
QPushButton* ボタン(const QString& name, const QString& caption, QWidget* parent);
// A dialog's row of buttons, at the right.
QHBoxLayout* ボタン列(std::initializer_list<QWidget*> buttons);

// Tightens the spacing of every layout in the page, so a tab fits a laptop screen.
void 詰める(QWidget* page);

// An array name with its index: "txt学級(0)".
inline QString 配列名(const QString& name, int i) {
    return QStringLiteral("%1(%2)").arg(name).arg(i);
}

// "平成 [年] 年 [月] 月 [日] 日" from column col of row; the unit captions are
// the output switches of the print items item & "の年", "の月", "の日".
std::array<QLineEdit*, 3> 日付行(QGridLayout* grid, int row, int col, const QString& name,
                                 const QString& accessible, const QString& item, QWidget* parent);

}  // namespace 部品
