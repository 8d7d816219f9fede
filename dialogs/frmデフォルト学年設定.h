#pragma once

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "報告.h"

class AppSettings;

// The school year the program selects on its own: at the next start, in the
// next print dialog, in the next common input dialog.
class frmデフォルト学年設定 : public QDialog {
  public:
    // grade is the default held in memory since start-up (1 to 6); 登録 sets
    // it, and nothing else changes until it is read again.
    frmデフォルト学年設定(AppSettings& settings, int16_t& grade, 対話& 対話先,
                          QWidget* parent = nullptr);

    QGroupBox* fraデフォルト学年設定;
    QLabel *Label2, *Label1;
    QComboBox* cbo学年;
    QPushButton *cmd登録, *cmdキャンセル;

    void Form_Load();
    void cmd登録_Click();
    void cmdキャンセル_Click();

  private:
    AppSettings& settings_;
    int16_t& grade_;
    対話& 対話_;
};
