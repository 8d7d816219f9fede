/*
 * A dialog that registers a new personal authentication password. 登録 rejects an empty field, then
 * stores the text through 個人認証パス登録 with the settings and reports its reason if that fails. On
 * success the field is cleared, an information message is shown and the dialog is accepted, while
 * キャンセル rejects it unchanged.
 */
#include "frm個人認証パスワード変更.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "個人認証.h"

frm個人認証パスワード変更::frm個人認証パスワード変更(AppSettings& settings, 対話& 対話先,
                                                     QWidget* parent)
    : QDialog(parent), settings_(settings), 対話_(対話先) {
    setObjectName(QStringLiteral("frm個人認証パスワード変更"));
    setWindowTitle(QStringLiteral("個人認証パスワード変更画面"));
    auto* frame = new QGroupBox(QStringLiteral("新しい個人認証パスワードを入力してください"), this);
    auto* row = new QHBoxLayout(frame);
    Label11 = new QLabel(QStringLiteral("個人認証パスワード"), frame);
    Label11->setObjectName(QStringLiteral("Label11"));
    txt個人認証パス = new QLineEdit(frame);
    txt個人認証パス->setObjectName(QStringLiteral("txt個人認証パス"));
    txt個人認証パス->setEchoMode(QLineEdit::Password);
    txt個人認証パス->setAttribute(Qt::WA_InputMethodEnabled, false);
    txt個人認証パス->setAccessibleName(QStringLiteral("新しい個人認証パスワード"));
    Label11->setBuddy(txt個人認証パス);
    row->addWidget(Label11);
    row->addWidget(txt個人認証パス);
    cmd登録 = new QPushButton(QStringLiteral("登録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd登録"));
    // As the dialog's default button, it is pressed when Enter is typed in the password field.
    cmd登録->setDefault(true);
    cmdキャンセル = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdキャンセル->setObjectName(QStringLiteral("cmdキャンセル"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd登録);
    buttons->addWidget(cmdキャンセル);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addLayout(buttons);
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { reject(); });
}

void frm個人認証パスワード変更::cmd登録_Click() {
    if (txt個人認証パス->text().isEmpty()) {
        対話_.注意(QStringLiteral("記入漏れがあります"),
                   QStringLiteral("[個人認証パスワード]が入力されていません。"));
        return;
    }
    // Filled by 個人認証パス登録 when it refuses, then shown on its own line after the fixed warning
    // sentence.
    QString why;
    if (!個人認証パス登録(txt個人認証パス->text(), settings_, &why)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("個人認証パスワードを変更できませんでした。\r") + why);
        return;
    }
    // Cleared before the message box, so the typed password does not stay in the widget while the
    // dialog is still open.
    txt個人認証パス->clear();
    対話_.情報(QStringLiteral("パスワード変更"),
               QStringLiteral("個人認証パスワードが変更されました。"));
    accept();
}
