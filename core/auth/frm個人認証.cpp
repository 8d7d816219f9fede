/*
 * Shows a password prompt that stays above other windows. When cmdOK_Click finds through 個人認証パス照合
 * that the typed text matches the settings, the prompt hands over to the 開く_ callback and closes
 * itself. A wrong password is reported through 報告_ and left selected so it can be retyped.
 */
#include "frm個人認証.h"

#include <QVBoxLayout>

#include "AppSettings.h"
#include "個人認証.h"

frm個人認証::frm個人認証(AppSettings& settings, 報告先& 報告, std::function<void()> 開く)
    : settings_(settings), 報告_(報告), 開く_(std::move(開く)) {
    setObjectName(QStringLiteral("frm個人認証"));
    setWindowTitle(QStringLiteral("個人認証画面"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // With this attribute the close() in cmdOK_Click also deletes the widget, so its owner must
    // not keep using a pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    Label6 = new QLabel(QStringLiteral("個人認証パスワードを入力してください。"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    txt個人認証パス = new QLineEdit(this);
    txt個人認証パス->setObjectName(QStringLiteral("txt個人認証パス"));
    txt個人認証パス->setEchoMode(QLineEdit::Password);
    txt個人認証パス->setAttribute(Qt::WA_InputMethodEnabled, false);
    txt個人認証パス->setAccessibleName(QStringLiteral("個人認証パスワード"));
    Label6->setBuddy(txt個人認証パス);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(true);  // Enter on the focused button presses it

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addWidget(txt個人認証パス);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    resize(360, 130);

    // Enter in the box moves on to OK; it does not press it.
    connect(txt個人認証パス, &QLineEdit::returnPressed, this, [this] { cmdOK->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frm個人認証::cmdOK_Click() {
    if (個人認証パス照合(txt個人認証パス->text(), settings_)) {
        // Hidden before 開く_ runs, so the stay-on-top prompt does not cover the window that the
        // callback opens.
        hide();
        開く_();
        close();
        return;
    }
    報告_.警告(QStringLiteral("警告"), QStringLiteral("個人認証パスが違います。"));
    txt個人認証パス->selectAll();
    txt個人認証パス->setFocus();
}
