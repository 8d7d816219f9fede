#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

#include "報告.h"

// The phrases of one stock phrase list, edited as one line each; the lists
// of one kind (総合所見, 備考, 道徳 or 外国語活動) are chosen in turn.
class frm定型文設定 : public QDialog {
  public:
    // kind is a 定型文::種別. saved runs with the kind and the list index
    // once a list's file has been replaced.
    frm定型文設定(const QString& appFolder, int kind, 対話& 対話先,
                  std::function<void(int kind, int index)> saved, QWidget* parent = nullptr);

    QLabel* lbl画面タイトル;
    QComboBox* cbo定型文設定;
    QTextEdit* txt定型文;
    QPushButton *cmd登録, *cmdキャンセル;

    void Form_Load();
    void cbo定型文設定_Click();
    void cmd登録_Click();
    void cmdキャンセル_Click();

  private:
    // The list's phrases into the box; a file that cannot be read is said so
    // and leaves the box empty.
    void 一覧表示(int index);

    QString appFolder_;
    int kind_;
    対話& 対話_;
    std::function<void(int, int)> saved_;
    int 表示中_ = 0;         // the list whose phrases the box holds
    bool 読めない_ = false;  // its file is there but could not be read
};
