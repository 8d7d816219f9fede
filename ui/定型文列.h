#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <vector>

// A column of stock phrase lists beside the box they go into: list i holds
// the lines of its family's file i + 1, the picture button beside it puts
// the chosen phrase at the box's caret, and 登　録 opens the phrase editor.
// The page places the column; 定型文コマンド fills the lists and wires
// 登　録 for every column under the main window.
class 定型文列 : public QGroupBox {
  public:
    // kind is a 定型文::種別 (定型文::名前から gives it by the box's name).
    // The controls are named after the family:
    // "fra定型文_道徳", "cmd定型文挿入_道徳(i)", "cbo道徳(i)" and "cmd道徳".
    // columns > 1 lays the lists out in that many columns, filled top to
    // bottom, with 登　録 in the last place: a column that goes under its
    // box rather than beside it.
    定型文列(int kind, QTextEdit* box, QWidget* parent, int columns = 1);

    int 種別() const { return kind_; }
    QTextEdit* 対象() const { return box_; }

    std::vector<QPushButton*> cmd定型文挿入;
    std::vector<QComboBox*> cbo定型文;
    QPushButton* cmd登録;

  private:
    int kind_;
    QPointer<QTextEdit> box_;
};
