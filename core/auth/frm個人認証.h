#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "報告.h"

class AppSettings;

// The password prompt: the only window until the right password is typed.
class frm個人認証 : public QWidget {
  public:
    // 開く is called when the password is right, to open the next window.
    frm個人認証(AppSettings& settings, 報告先& 報告, std::function<void()> 開く);

    QLabel* Label6;
    QLineEdit* txt個人認証パス;
    QPushButton* cmdOK;

    void cmdOK_Click();

  private:
    AppSettings& settings_;
    報告先& 報告_;
    std::function<void()> 開く_;
};
