/*
 * Builds a dialog that sets a new password: two masked boxes in a grid, with 登録 and キャンセル below.
 * 登録 checks that the first box is filled and that both boxes agree, then passes the text and the
 * settings to 個人認証パス登録. Only when that succeeds are the boxes emptied, a notice shown and the
 * dialog accepted. Any refusal or failure leaves the dialog open.
 */
#include "frm個人認証パスワード変更.h"

#include <QGridLayout>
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
    auto* grid = new QGridLayout(frame);
    // Both password boxes are made alike: masked echo, input methods off, and an accessible name
    // that a screen reader can speak in place of the hidden text.
    const auto box = [frame](const QString& name, const QString& accessible) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        edit->setEchoMode(QLineEdit::Password);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        edit->setAccessibleName(accessible);
        return edit;
    };
    Label11 = new QLabel(QStringLiteral("個人認証パスワード"), frame);
    Label11->setObjectName(QStringLiteral("Label11"));
    txt個人認証パス =
        box(QStringLiteral("txt個人認証パス"), QStringLiteral("新しい個人認証パスワード"));
    Label11->setBuddy(txt個人認証パス);
    Label確認 = new QLabel(QStringLiteral("確認のためもう一度"), frame);
    Label確認->setObjectName(QStringLiteral("Label確認"));
    txt個人認証パス確認 =
        box(QStringLiteral("txt個人認証パス確認"), QStringLiteral("個人認証パスワード（確認）"));
    Label確認->setBuddy(txt個人認証パス確認);
    grid->addWidget(Label11, 0, 0);
    grid->addWidget(txt個人認証パス, 0, 1);
    grid->addWidget(Label確認, 1, 0);
    grid->addWidget(txt個人認証パス確認, 1, 1);
    cmd登録 = new QPushButton(QStringLiteral("登録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd登録"));
    // As the dialog's default button, 登録 is pressed by Enter in either box.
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
    // The empty check runs before the comparison, so two empty boxes can never register an empty
    // password.
    if (txt個人認証パス->text().isEmpty()) {
        対話_.注意(QStringLiteral("記入漏れがあります"),
                   QStringLiteral("[個人認証パスワード]が入力されていません。"));
        return;
    }
    // Any difference between the two boxes refuses the entry, including a difference only in case
    // or trailing blanks.
    if (txt個人認証パス確認->text() != txt個人認証パス->text()) {
        // Both are masked, so nobody can tell which one holds the slip: both
        // are typed again.
        対話_.注意(QStringLiteral("入力の誤り"),
                   QStringLiteral("確認のために入力したパスワードが一致しません。"));
        txt個人認証パス->clear();
        txt個人認証パス確認->clear();
        txt個人認証パス->setFocus();
        return;
    }
    QString why;
    // On failure the reason from 個人認証パス登録 follows the message, and both boxes keep their text for
    // another try.
    if (!個人認証パス登録(txt個人認証パス->text(), settings_, &why)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("個人認証パスワードを変更できませんでした。\r") + why);
        return;
    }
    // The boxes are cleared before the notice, so the password no longer sits in the widgets while
    // the message is up.
    txt個人認証パス->clear();
    txt個人認証パス確認->clear();
    対話_.情報(QStringLiteral("パスワード変更"),
               QStringLiteral("個人認証パスワードが変更されました。"));
    accept();
}
