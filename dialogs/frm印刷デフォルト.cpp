/*
 * Edits the single shift that every print run adds to all items, stored in the settings file as
 * signed twips under the XX_Shift and YY_Shift keys and shown as a direction plus a millimetre
 * amount. The constructor builds the widgets and then runs Form_Load, which reads both keys,
 * mirrors what start-up would hold into the caller's doubles and notes any value it could not
 * show. OK turns each direction and amount back into signed twip text. It refuses any amount the
 * print run's range would reject, then saves X before Y and puts X back if Y cannot be saved.
 */
#include "frm印刷デフォルト.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "AppSettings.h"
#include "NumberText.h"
#include "SettingsTable.h"
#include "UiKit.h"
#include "ミリ換算.h"
#include "部品.h"

namespace {

QLabel* ラベル(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* 量の欄(const QString& name, const QString& accessible, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setFixedWidth(80);
    uikit::数値キー欄(box);
    return box;
}

// The largest amount in millimetres, one decimal, that the print run still
// accepts in either direction.
double 最大ミリ(const 設定項目& item) {
    // The smaller bound is used so that the stated maximum holds whichever way the teacher shifts.
    const double twips = std::min(std::fabs(item.下限), std::fabs(item.上限));
    // Flooring to one decimal, rather than rounding, keeps the advertised maximum inside the
    // range: 88.19 mm is shown as 88.1, not 88.2.
    return std::floor(twips / ミリ換算::ツイップ毎ミリ * 10) / 10;
}

}  // namespace

// Form_Load runs before setFixedSize, so a shown lbl読めない値 is counted in the size hint and the
// fixed size leaves room for it.
frm印刷デフォルト::frm印刷デフォルト(AppSettings& settings, double& shiftX, double& shiftY,
                                     対話& 対話先, QWidget* parent)
    : QDialog(parent), settings_(settings), shiftX_(shiftX), shiftY_(shiftY), 対話_(対話先) {
    setObjectName(QStringLiteral("frm印刷デフォルト"));
    setWindowTitle(QStringLiteral("全体の印字位置設定画面"));

    Frame1 = new QGroupBox(QStringLiteral("印字位置"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    lbl間隔設定[2] = ラベル(QStringLiteral("縦"), QStringLiteral("lbl間隔設定(2)"), Frame1);
    cbo上下 =
        部品::選択欄(QStringLiteral("cbo上下"), QStringLiteral("全体を縦にずらす向き"),
                     {QString(), QStringLiteral("↑上に"), QStringLiteral("↓下に")}, false, Frame1);
    txt上下 = 量の欄(QStringLiteral("txt上下"), QStringLiteral("全体を縦にずらす量 mm"), Frame1);
    lblその他[0] = ラベル(QStringLiteral("mm ずらす"), QStringLiteral("lblその他(0)"), Frame1);
    lbl間隔設定[3] = ラベル(QStringLiteral("横"), QStringLiteral("lbl間隔設定(3)"), Frame1);
    cbo左右 =
        部品::選択欄(QStringLiteral("cbo左右"), QStringLiteral("全体を横にずらす向き"),
                     {QString(), QStringLiteral("→右に"), QStringLiteral("←左に")}, false, Frame1);
    txt左右 = 量の欄(QStringLiteral("txt左右"), QStringLiteral("全体を横にずらす量 mm"), Frame1);
    lblその他[31] = ラベル(QStringLiteral("mm ずらす"), QStringLiteral("lblその他(31)"), Frame1);
    lbl間隔設定[2]->setBuddy(cbo上下);
    lbl間隔設定[3]->setBuddy(cbo左右);
    lblその他[0]->setBuddy(txt上下);
    lblその他[31]->setBuddy(txt左右);
    g->addWidget(lbl間隔設定[2], 0, 0);
    g->addWidget(cbo上下, 0, 1);
    g->addWidget(txt上下, 0, 2);
    g->addWidget(lblその他[0], 0, 3);
    g->addWidget(lbl間隔設定[3], 1, 0);
    g->addWidget(cbo左右, 1, 1);
    g->addWidget(txt左右, 1, 2);
    g->addWidget(lblその他[31], 1, 3);

    lbl読めない値 = ラベル(QString(), QStringLiteral("lbl読めない値"), this);
    lbl読めない値->setWordWrap(true);
    lbl読めない値->setMaximumWidth(360);
    lbl読めない値->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    auto* buttons = 部品::ボタン列({cmdOK, cmdキャンセル});

    auto* v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addWidget(lbl読めない値);
    v->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { cmdキャンセル_Click(); });
    Form_Load();
    setFixedSize(sizeHint());
}

// Warns with the file name and the reason, so callers only need the returned false to stop.
bool frm印刷デフォルト::保存(QStringView key, const QString& value) {
    QString why;
    if (settings_.保存(key.toString(), value, &why)) return true;
    対話_.警告(QStringLiteral("警告"),
               QStringLiteral("全体の印字位置を保存できませんでした。\r%1\r%2")
                   .arg(settings_.ファイル(), why));
    return false;
}

// What goes into inMemory and what is returned differ. inMemory gets 0 for any text the print run
// would refuse, while the return value is the parsed number even when it is out of range. The
// teacher therefore sees the stored value, with a note, while memory holds what a run would use.
double frm印刷デフォルト::読込み(QStringView key, double& inMemory, QStringList& notes) {
    const 設定項目& item = 設定(key);
    const QString name = item.キー.toString();
    QString text = settings_.値(name);
    if (text.isEmpty()) {
        // The print run and the other users of the settings file find the
        // key there from now on.
        保存(name, QStringLiteral("0"));
        text = QStringLiteral("0");
    }
    // As start-up holds it: what the print run would refuse is 0 here.
    inMemory = 設定数値(item, text).value_or(0);
    const auto value = 数値::数値変換(text);
    // Text that is not a number is shown as 0 and explained in notes.
    if (!value) {
        notes << QStringLiteral("%1（%2）の「%3」は数値ではないため、0 と表示しています。")
                     .arg(item.名前, name, text);
        return 0;
    }
    // A number outside the item's range is still returned for display; only the note says it
    // cannot be printed.
    if (!設定数値(item, text))
        notes << QStringLiteral("%1（%2）の「%3」は印刷できる範囲（%4 mm まで）を超えています。")
                     .arg(item.名前, name, text, ミリ換算::数値文字(最大ミリ(item)));
    return *value;
}

// When the settings file cannot be read, shiftX_ and shiftY_ are left as they are and both boxes
// show 0.
void frm印刷デフォルト::Form_Load() {
    QStringList notes;
    double x = 0, y = 0;
    QString why;
    if (settings_.読込み可能(&why)) {
        x = 読込み(u"XX_Shift", shiftX_, notes);
        y = 読込み(u"YY_Shift", shiftY_, notes);
    } else {
        notes << QStringLiteral("設定ファイル %1 を読み込めないため、0 と表示しています。%2")
                     .arg(settings_.ファイル(), why);
    }
    // A positive X means right (index 1), and a positive Y means down (index 2). Index 0 is the
    // blank direction used for a zero shift.
    cbo左右->setCurrentIndex(x == 0 ? 0 : x > 0 ? 1 : 2);
    txt左右->setText(ミリ換算::ミリ表示(std::fabs(x)));
    cbo上下->setCurrentIndex(y == 0 ? 0 : y > 0 ? 2 : 1);
    txt上下->setText(ミリ換算::ミリ表示(std::fabs(y)));
    if (!notes.isEmpty()) {
        lbl読めない値->setText(notes.join(u'\n') +
                               QStringLiteral("\nOK を押すまで設定は変わりません。"));
        lbl読めない値->show();
    }
}

// A blank direction stores "0" whatever amount is typed. Otherwise the sign comes only from the
// direction, because the amount is taken as its absolute value: "←左に" with "2.5" gives "-"
// followed by 2.5 mm in twips.
std::optional<QString> frm印刷デフォルト::保存値(QStringView key, const QString& sign,
                                                 const QLineEdit* amount,
                                                 const QString& direction) {
    if (sign.isEmpty()) return QStringLiteral("0");
    const double mm = std::fabs(ミリ換算::欄の値(amount->text()));
    const QString text = sign + ミリ換算::ツイップ文字(mm);
    const 設定項目& item = 設定(key);
    if (設定数値(item, text)) return text;
    // Stored, it would stop every print run until it is changed again.
    対話_.注意(
        QStringLiteral("入力の誤り"),
        QStringLiteral("%1を%2 %3 mm ずらすと、印刷できる範囲を超えます。\r"
                       "%4 mm までの値にしてください。")
            .arg(item.名前, direction, ミリ換算::数値文字(mm), ミリ換算::数値文字(最大ミリ(item))));
    return std::nullopt;
}

void frm印刷デフォルト::cmdOK_Click() {
    // An index of 0 or -1 (nothing chosen) maps to an empty sign and so to a stored "0".
    const int lr = cbo左右->currentIndex(), ud = cbo上下->currentIndex();
    const auto x = 保存値(u"XX_Shift",
                          lr <= 0   ? QString()
                          : lr == 1 ? QStringLiteral("+")
                                    : QStringLiteral("-"),
                          txt左右, cbo左右->currentText());
    if (!x) {
        txt左右->setFocus();
        return;
    }
    // Vertically, "↑上に" (index 1) is the negative sign, matching the mapping in Form_Load.
    const auto y = 保存値(u"YY_Shift",
                          ud <= 0   ? QString()
                          : ud == 1 ? QStringLiteral("-")
                                    : QStringLiteral("+"),
                          txt上下, cbo上下->currentText());
    if (!y) {
        txt上下->setFocus();
        return;
    }
    const QString keyX = 設定(u"XX_Shift").キー.toString();
    // The old X text is kept so that a failed Y save can put it back.
    const QString before = settings_.値(keyX);
    if (!保存(keyX, *x)) return;
    if (!保存(設定(u"YY_Shift").キー, *y)) {
        // A refused OK leaves the two as they were, not one of them new.
        settings_.保存(keyX, before);
        return;
    }
    accept();
}

void frm印刷デフォルト::cmdキャンセル_Click() { reject(); }
