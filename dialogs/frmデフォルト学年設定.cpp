/*
 * A small dialog with a grade list of 1 to 6, opened on the grade passed by reference. 登録 writes
 * the chosen grade to the settings store, then copies it into that reference and accepts. A failed
 * write shows a warning with the settings file and the reason, and leaves both the reference and
 * the dialog open as they were. キャンセル rejects without touching either.
 */
#include "frmデフォルト学年設定.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "AppSettings.h"
#include "部品.h"

frmデフォルト学年設定::frmデフォルト学年設定(AppSettings& settings, int16_t& grade, 対話& 対話先,
                                             QWidget* parent)
    : QDialog(parent), settings_(settings), grade_(grade), 対話_(対話先) {
    setObjectName(QStringLiteral("frmデフォルト学年設定"));
    setWindowTitle(QStringLiteral("デフォルト学年設定画面"));

    fraデフォルト学年設定 = new QGroupBox(QStringLiteral("デフォルト学年を選択して下さい"), this);
    fraデフォルト学年設定->setObjectName(QStringLiteral("fraデフォルト学年設定"));
    Label2 = new QLabel(QStringLiteral("学年選択"), fraデフォルト学年設定);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbo学年 = 部品::選択欄(QStringLiteral("cbo学年"), QStringLiteral("デフォルト学年"),
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                           false, fraデフォルト学年設定);
    Label1 = new QLabel(QStringLiteral("学年"), fraデフォルト学年設定);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setBuddy(cbo学年);
    auto* row = new QHBoxLayout(fraデフォルト学年設定);
    row->addWidget(Label2);
    row->addWidget(cbo学年);
    row->addWidget(Label1);
    row->addStretch();

    cmd登録 = new QPushButton(QStringLiteral("登録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd登録"));
    cmd登録->setDefault(true);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    auto* buttons = 部品::ボタン列({cmd登録, cmdキャンセル});

    auto* v = new QVBoxLayout(this);
    v->addWidget(fraデフォルト学年設定);
    v->addLayout(buttons);

    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { cmdキャンセル_Click(); });

    Form_Load();
    // The size is fixed from the laid-out hint, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void frmデフォルト学年設定::Form_Load() {
    // Start-up holds a grade of the list only; the clamp keeps a caller's
    // slip from opening on no entry at all.
    cbo学年->setCurrentIndex(std::clamp<int>(grade_, 1, 6) - 1);
}

void frmデフォルト学年設定::cmd登録_Click() {
    // The list holds 1 to 6 in order, so index 0 is grade 1; e.g. index 4 stores "5".
    const int16_t grade = static_cast<int16_t>(cbo学年->currentIndex() + 1);
    QString why;
    // Start-up reads "DefGakunen"; the store matches names without regard to
    // case, so this replaces that one entry.
    if (!settings_.保存(QStringLiteral("defGakunen"), QString::number(grade), &why)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("デフォルト学年を保存できませんでした。\r%1\r%2")
                       .arg(settings_.ファイル(), why));
        return;
    }
    // The reference changes only after the write succeeded, so memory and the file agree.
    grade_ = grade;
    accept();
}

void frmデフォルト学年設定::cmdキャンセル_Click() { reject(); }
