#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "報告.h"

class AppSettings;

// Sets a new password. Made anew at every opening and shown modally; the
// typed password is masked and gone when the dialog closes. Being masked, it
// is typed twice: a slip of the finger must not become the only way in.
class frm個人認証パスワード変更 : public QDialog {
  public:
    frm個人認証パスワード変更(AppSettings& settings, 対話& 対話先, QWidget* parent = nullptr);

    QLabel* Label11;
    QLineEdit* txt個人認証パス;
    QLabel* Label確認;
    QLineEdit* txt個人認証パス確認;
    QPushButton *cmd登録, *cmdキャンセル;

    void cmd登録_Click();

  private:
    AppSettings& settings_;
    対話& 対話_;
};
