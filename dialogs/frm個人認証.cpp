#include "frm個人認証.h"

#include <QVBoxLayout>

#include "AppSettings.h"
#include "MessageBox対話.h"
#include "個人認証.h"

frm個人認証::frm個人認証(AppSettings& settings, std::function<void()> 開く)
    : settings_(settings),
      自前の報告_(std::make_unique<MessageBox対話>(this)),
      報告_(自前の報告_.get()),
      開く_(std::move(開く)) {
    作成();
}

frm個人認証::frm個人認証(AppSettings& settings, 報告先& 報告, std::function<void()> 開く)
    : settings_(settings), 報告_(&報告), 開く_(std::move(開く)) {
    作成();
}

frm個人認証::~frm個人認証() = default;

void frm個人認証::作成() {
    setObjectName(QStringLiteral("frm個人認証"));
    setWindowTitle(QStringLiteral("個人認証画面"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // On the first start there is nothing to type, and a teacher who has
    // never set a password must not be left guessing one.
    const bool 未設定 = 個人認証パス未設定(settings_);
    Label6 = new QLabel(未設定 ? QStringLiteral("個人認証パスワードはまだ設定されていません。"
                                                "そのまま OK を押してください。")
                               : QStringLiteral("個人認証パスワードを入力してください。"),
                        this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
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
    // With no password, Enter alone opens the program.
    (未設定 ? static_cast<QWidget*>(cmdOK) : txt個人認証パス)->setFocus();

    // Enter in the box moves on to OK; it does not press it.
    connect(txt個人認証パス, &QLineEdit::returnPressed, this, [this] { cmdOK->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frm個人認証::cmdOK_Click() {
    QString why;
    if (個人認証パス照合(txt個人認証パス->text(), settings_, &why)) {
        hide();
        開く_();
        close();
        return;
    }
    報告_->警告(QStringLiteral("警告"), why.isEmpty()
                                            ? QStringLiteral("個人認証パスが違います。")
                                            : QStringLiteral("個人認証パスを確かめられません。\r") +
                                                  settings_.ファイル() + u'\r' + why);
    txt個人認証パス->selectAll();
    txt個人認証パス->setFocus();
}
