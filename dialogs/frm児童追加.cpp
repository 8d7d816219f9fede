#include "frm児童追加.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "AppContext.h"
#include "Cp932.h"
#include "UiKit.h"
#include "名簿.h"

frm児童追加::frm児童追加(アプリ文脈& c, 対話& 対話先, 時計 clock, QWidget* parent)
    : QDialog(parent), c_(c), 対話_(対話先), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("frm児童追加"));
    setWindowTitle(QStringLiteral("児童追加画面"));
    auto* frame = new QGroupBox(QStringLiteral("児童氏名を入力して下さい"), this);
    auto* row = new QHBoxLayout(frame);
    lbl項目 = new QLabel(QStringLiteral("氏名"), frame);
    lbl項目->setObjectName(QStringLiteral("lbl項目"));
    txt児童_氏名 = new QLineEdit(frame);
    txt児童_氏名->setObjectName(QStringLiteral("txt児童_氏名"));
    txt児童_氏名->setAccessibleName(QStringLiteral("児童 氏名"));
    txt児童_氏名->setMinimumWidth(220);
    uikit::一行欄(txt児童_氏名);
    lbl項目->setBuddy(txt児童_氏名);
    row->addWidget(lbl項目);
    row->addWidget(txt児童_氏名);

    // The edition: the record of the current forms or of the 平成 ones. The
    // one the class gives is marked, so that a teacher who changes it knows.
    const 記録版 given = 新規児童の版(c_.リスト);
    auto* edition = new QGroupBox(QStringLiteral("様式"), this);
    edition->setObjectName(QStringLiteral("fra様式"));
    auto* er = new QVBoxLayout(edition);
    const auto option = [&](const QString& name, 記録版 v, const QString& caption) {
        auto* b = new QRadioButton(
            caption + (v == given ? QStringLiteral("（このクラスの既定）") : QString()), edition);
        b->setObjectName(name);
        er->addWidget(b);
        return b;
    };
    opt令和 = option(QStringLiteral("opt令和"), 記録版::令和, QStringLiteral("令和の様式"));
    opt平成 = option(QStringLiteral("opt平成"), 記録版::平成, QStringLiteral("平成の様式"));
    版設定(given);
    cmd児童追加 = new QPushButton(QStringLiteral("児 童 追 加"), this);
    cmd児童追加->setObjectName(QStringLiteral("cmd児童追加"));
    cmd児童追加->setAutoDefault(true);
    cmd追加中止 = new QPushButton(QStringLiteral("追 加 中 止"), this);
    cmd追加中止->setObjectName(QStringLiteral("cmd追加中止"));
    cmd追加中止->setAutoDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd児童追加);
    buttons->addWidget(cmd追加中止);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addWidget(edition);
    v->addLayout(buttons);
    setTabOrder(txt児童_氏名, opt令和);
    setTabOrder(opt令和, opt平成);
    setTabOrder(opt平成, cmd児童追加);
    setTabOrder(cmd児童追加, cmd追加中止);

    // Enter in the name moves on to the button; it does not press it.
    uikit::Enterで移動(txt児童_氏名, cmd児童追加);
    connect(cmd児童追加, &QPushButton::clicked, this, [this] { cmd児童追加_Click(); });
    connect(cmd追加中止, &QPushButton::clicked, this, [this] { reject(); });
}

記録版 frm児童追加::版() const { return opt令和->isChecked() ? 記録版::令和 : 記録版::平成; }

void frm児童追加::版設定(記録版 v) { (v == 記録版::令和 ? opt令和 : opt平成)->setChecked(true); }

QString frm児童追加::児童キー作成(const QDateTime& now, const QString& name) {
    // The roster import makes its new pupils' keys the same way.
    return 新規児童キー(now, name);
}

void frm児童追加::cmd児童追加_Click() {
    const QString name = txt児童_氏名->text();
    if (name.isEmpty()) {
        対話_.注意(QStringLiteral("記入漏れがあります"),
                   QStringLiteral("\r[氏名]が入力されていません。"));
        return;
    }
    // A name the data file cannot hold is refused, named as the box is; the
    // name stays in the box to be corrected.
    if (const auto bad = cp932::未対応文字検査(name)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("児童データ新規登録に失敗しました。\r「氏名」にデータファイルに"
                                  "保存できない文字 %1 があります。")
                       .arg(bad->説明()));
        return;
    }
    if (!c_.データファイル(対話_).児童データ新規登録(児童キー作成(clock_(), name), name,
                                                     c_.CommonInputFile, 版()))
        return;
    accept();
}
