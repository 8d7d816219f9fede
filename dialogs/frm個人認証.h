#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "報告.h"

class AppSettings;
class MessageBox対話;

// The password prompt: the only window until the right password is typed.
class frm個人認証 : public QWidget {
  public:
    // 開く is called when the password is right, to open the next window.
    // Its messages are boxes of its own: the prompt stays on top, and a box
    // with another parent could open behind it.
    frm個人認証(AppSettings& settings, std::function<void()> 開く);
    // Reports to the given port instead, for a test to record.
    frm個人認証(AppSettings& settings, 報告先& 報告, std::function<void()> 開く);
    ~frm個人認証() override;

    QLabel* Label6;
    QLineEdit* txt個人認証パス;
    QPushButton* cmdOK;

    void cmdOK_Click();

  private:
    void 作成();

    AppSettings& settings_;
    std::unique_ptr<MessageBox対話> 自前の報告_;
    報告先* 報告_;
    std::function<void()> 開く_;
};
