#include "frm印刷設定.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CIniFile.h"
#include "FontNames.h"
#include "Layouts.h"
#include "NumberText.h"
#include "PrintSettings.h"
#include "PupilRecord.h"
#include "SettingsTable.h"
#include "ミリ換算.h"
#include "令和様式.h"
#include "部品.h"

using ミリ換算::ツイップ文字;
using ミリ換算::ミリ表示;
using ミリ換算::数値文字;
using ミリ換算::欄の値;

namespace {

const QString k印字する = QStringLiteral("印字する");
const QString k印字しない = QStringLiteral("印字しない");

// Digits, "." and Backspace type; every other typed character is dropped.
// Unlike the main window's number boxes a second "." may be typed: the box
// reads as the number its text starts with.
class 数値キーだけ final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
            key->key() == Qt::Key_Delete)
            return false;
        const char16_t code = text.at(0).unicode();
        return code > 0x7FFF || 数値キー判定(static_cast<int16_t>(code)) == 0;
    }
};

class 事象通知 final : public QObject {
  public:
    事象通知(QObject* parent, std::function<bool(QEvent*)> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        return f_(event) || QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(QEvent*)> f_;
};

void 数値欄(QLineEdit* box) {
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(new 数値キーだけ(box));
}

QLabel* ラベル(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QComboBox* 一覧(const QString& name, const QString& accessible, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setAccessibleDescription(accessible);
    return c;
}

QLineEdit* 欄(const QString& name, const QString& accessible, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setFixedWidth(80);
    数値欄(box);
    return box;
}

}  // namespace

frm印刷設定::frm印刷設定(印刷設定の開き方 args, 対話& 対話先, QWidget* parent)
    : QDialog(parent), a_(std::move(args)), 対話_(対話先) {
    setObjectName(QStringLiteral("frm印刷設定"));
    setWindowTitle(QStringLiteral("印刷設定画面"));

    frm設定対象 = new QGroupBox(this);
    frm設定対象->setObjectName(QStringLiteral("frm設定対象"));
    auto* g = new QGridLayout(frm設定対象);
    lblその他[1] = ラベル(QStringLiteral("フォント"), QStringLiteral("lblその他(1)"), frm設定対象);
    cboFont = 一覧(QStringLiteral("cboFont"), QStringLiteral("フォント"), frm設定対象);
    cboFont->setEditable(false);
    cboFont->setMinimumWidth(220);
    lblその他[2] = ラベル(QStringLiteral("サイズ"), QStringLiteral("lblその他(2)"), frm設定対象);
    cboFontSize = 一覧(QStringLiteral("cboFontSize"), QStringLiteral("サイズ"), frm設定対象);
    cboFontSize->setEditable(true);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    cboFontSize->setFixedWidth(80);
    数値欄(cboFontSize->lineEdit());
    chk印字 = new QCheckBox(k印字する, frm設定対象);
    chk印字->setObjectName(QStringLiteral("chk印字"));
    chk印字->setAccessibleName(QStringLiteral("印字"));
    lblその他[1]->setBuddy(cboFont);
    lblその他[2]->setBuddy(cboFontSize);
    g->addWidget(lblその他[1], 0, 0);
    g->addWidget(cboFont, 0, 1, 1, 2);
    g->addWidget(lblその他[2], 1, 0);
    g->addWidget(cboFontSize, 1, 1);
    g->addWidget(chk印字, 2, 0, 1, 3);

    Frame1 = new QGroupBox(QStringLiteral("印字位置"), frm設定対象);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* pg = new QGridLayout(Frame1);
    lbl間隔設定[2] = ラベル(QStringLiteral("縦"), QStringLiteral("lbl間隔設定(2)"), Frame1);
    cbo上下 = 一覧(QStringLiteral("cbo上下"), QStringLiteral("縦にずらす向き"), Frame1);
    cbo上下->addItems({QString(), QStringLiteral("↑上に"), QStringLiteral("↓下に")});
    txt上下 = 欄(QStringLiteral("txt上下"), QStringLiteral("縦にずらす量 mm"), Frame1);
    lblその他[0] = ラベル(QStringLiteral("mm ずらす"), QStringLiteral("lblその他(0)"), Frame1);
    lbl間隔設定[3] = ラベル(QStringLiteral("横"), QStringLiteral("lbl間隔設定(3)"), Frame1);
    cbo左右 = 一覧(QStringLiteral("cbo左右"), QStringLiteral("横にずらす向き"), Frame1);
    cbo左右->addItems({QString(), QStringLiteral("→右に"), QStringLiteral("←左に")});
    txt左右 = 欄(QStringLiteral("txt左右"), QStringLiteral("横にずらす量 mm"), Frame1);
    lblその他[31] = ラベル(QStringLiteral("mm ずらす"), QStringLiteral("lblその他(31)"), Frame1);
    lbl間隔設定[2]->setBuddy(cbo上下);
    lbl間隔設定[3]->setBuddy(cbo左右);
    pg->addWidget(lbl間隔設定[2], 0, 0);
    pg->addWidget(cbo上下, 0, 1);
    pg->addWidget(txt上下, 0, 2);
    pg->addWidget(lblその他[0], 0, 3);
    pg->addWidget(lbl間隔設定[3], 1, 0);
    pg->addWidget(cbo左右, 1, 1);
    pg->addWidget(txt左右, 1, 2);
    pg->addWidget(lblその他[31], 1, 3);
    g->addWidget(Frame1, 3, 0, 1, 3);

    fra間隔設定 = new QGroupBox(QStringLiteral("間隔の設定"), frm設定対象);
    fra間隔設定->setObjectName(QStringLiteral("fra間隔設定"));
    auto* sg = new QGridLayout(fra間隔設定);
    lbl間隔設定[0] = ラベル(QStringLiteral("縦"), QStringLiteral("lbl間隔設定(0)"), fra間隔設定);
    txt間隔設定[0] =
        欄(QStringLiteral("txt間隔設定(0)"), QStringLiteral("縦の間隔 mm"), fra間隔設定);
    lbl間隔設定[1] = ラベル(QStringLiteral("mm"), QStringLiteral("lbl間隔設定(1)"), fra間隔設定);
    lbl間隔設定[4] = ラベル(QStringLiteral("横"), QStringLiteral("lbl間隔設定(4)"), fra間隔設定);
    txt間隔設定[1] =
        欄(QStringLiteral("txt間隔設定(1)"), QStringLiteral("横の間隔 mm"), fra間隔設定);
    lbl間隔設定[5] = ラベル(QStringLiteral("mm"), QStringLiteral("lbl間隔設定(5)"), fra間隔設定);
    lbl間隔設定[0]->setBuddy(txt間隔設定[0]);
    lbl間隔設定[4]->setBuddy(txt間隔設定[1]);
    sg->addWidget(lbl間隔設定[0], 0, 0);
    sg->addWidget(txt間隔設定[0], 0, 1);
    sg->addWidget(lbl間隔設定[1], 0, 2);
    sg->addWidget(lbl間隔設定[4], 1, 0);
    sg->addWidget(txt間隔設定[1], 1, 1);
    sg->addWidget(lbl間隔設定[5], 1, 2);
    sg->setColumnStretch(3, 1);
    g->addWidget(fra間隔設定, 4, 0, 1, 3);

    lbl読めない値 = ラベル(QString(), QStringLiteral("lbl読めない値"), this);
    lbl読めない値->setWordWrap(true);
    lbl読めない値->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    auto* buttons = 部品::ボタン列({cmdOK, cmdキャンセル});

    auto* v = new QVBoxLayout(this);
    v->addWidget(frm設定対象);
    v->addWidget(lbl読めない値);
    v->addLayout(buttons);

    connect(cbo左右, &QComboBox::currentIndexChanged, this, [this] { cbo左右_Click(); });
    connect(cbo上下, &QComboBox::currentIndexChanged, this, [this] { cbo上下_Click(); });
    cboFontSize->installEventFilter(new 事象通知(cboFontSize, [this](QEvent* e) {
        // Opening the size list takes the focus for a moment; that is no leaving.
        if (e->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            cboFontSize_LostFocus();
        return false;
    }));
    chk印字->installEventFilter(new 事象通知(chk印字, [this](QEvent* e) {
        const bool left = e->type() == QEvent::MouseButtonPress &&
                          static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        if (left) chk印字_MouseDown();
        // A press let go off the box changes nothing: the caption follows the state again.
        if (e->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, chk印字, [this] { 印字表示(); });
        return false;
    }));
    // Space toggles the box too; its caption says the state it is in.
    connect(chk印字, &QCheckBox::toggled, this, [this] { 印字表示(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { cmdキャンセル_Click(); });

    Form_Load();
    setFixedSize(sizeHint());
}

bool frm印刷設定::書込み(const QString& key, const QString& value) {
    QString why;
    if (a_.PrintSettingsFile.SetString(key, value, a_.EditedPrintItem, &why)) return true;
    対話_.警告(QStringLiteral("警告"),
               QStringLiteral("「%1」の印刷設定を保存できませんでした。\r%2\r%3")
                   .arg(a_.EditedPrintItem, a_.PrintSettingsFile.File(), why));
    return false;
}

void frm印刷設定::Form_Load() {
    cboFont->setUpdatesEnabled(false);
    cboFont->addItems(QFontDatabase::families());
    cboFont->setUpdatesEnabled(true);

    QString& item = a_.EditedPrintItem;
    共通入力から_ = item.left(4) == u"共通設定";
    if (共通入力から_) item = item.mid(5);
    frm設定対象->setTitle(item);

    CIniFile& ini = a_.PrintSettingsFile;
    ini.setSection(item);
    const QString empty;
    QString font = ini.GetString(QStringLiteral("Font"), empty);
    QString size = ini.GetString(QStringLiteral("FontSize"), empty);
    QString shiftX = ini.GetString(QStringLiteral("Shift_X"), empty);
    QString shiftY = ini.GetString(QStringLiteral("Shift_Y"), empty);
    QString print = ini.GetString(QStringLiteral("Print"), empty);
    QString pitchX = ini.GetString(QStringLiteral("項目間隔_X"), empty);
    QString pitchY = ini.GetString(QStringLiteral("項目間隔_Y"), empty);
    const auto standard = 標準間隔(item);

    if (font.isEmpty() && size.isEmpty() && shiftX.isEmpty() && shiftY.isEmpty() &&
        print.isEmpty()) {
        // The first opening writes the defaults: the print run and the
        // stored files of other users rely on the section being there, also
        // when the teacher cancels.
        // An item of the current forms starts from its layout's own font
        // and size, which the print run uses while the keys are missing.
        const bool reiwa = 令和様式::令和項目か(item);
        const PrintItemSettings own =
            既定の設定(item, 印刷既定値{a_.既定フォント, a_.既定フォントサイズ, a_.既定印刷});
        font = reiwa ? own.フォント名 : a_.既定フォント;
        size = 数値文字(reiwa ? own.フォントサイズ : a_.既定フォントサイズ);
        print = QString::number(a_.既定印刷);
        shiftX = shiftY = QStringLiteral("0");
        // Pitches already in the section (a file from elsewhere) are the
        // item's own: the defaults only fill their absence.
        if (pitchX.isEmpty() && pitchY.isEmpty()) {
            pitchX = pitchY = QStringLiteral("0");
            if (standard) {
                pitchX = 数値文字(standard->first);
                pitchY = 数値文字(standard->second);
            }
        }
        // The first failure is reported; the rest would fail alike.
        bool ok =
            書込み(QStringLiteral("Font"), font) && 書込み(QStringLiteral("FontSize"), size) &&
            書込み(QStringLiteral("Shift_X"), shiftX) &&
            書込み(QStringLiteral("Shift_Y"), shiftY) && 書込み(QStringLiteral("Print"), print);
        // The 平成 grids print in one font and size of their own; those of
        // the current forms keep their item's.
        if (ok && a_.ItemSpacingFlag && !reiwa)
            ok = 書込み(QStringLiteral("Font"), QStringLiteral("ＭＳ ゴシック")) &&
                 書込み(QStringLiteral("FontSize"), QStringLiteral("8"));
        if (ok && a_.ItemSpacingFlag)
            ok = 書込み(QStringLiteral("項目間隔_X"), pitchX) &&
                 書込み(QStringLiteral("項目間隔_Y"), pitchY);
    } else if (pitchX.isEmpty() && pitchY.isEmpty() && standard) {
        // What the print run places the cells with while both keys are empty.
        pitchX = 数値文字(standard->first);
        pitchY = 数値文字(standard->second);
    }

    cboFont->addItem(font);
    cboFont->setCurrentIndex(cboFont->count() - 1);
    for (int s = 8; s <= 15; ++s) cboFontSize->addItem(QString::number(s));
    cboFontSize->addItem(size);
    cboFontSize->setCurrentIndex(cboFontSize->count() - 1);

    // A value the print run cannot read shows as 0 and stays in the file
    // until OK writes what the boxes show.
    QStringList unread;
    auto number = [&unread](const char* key, const QString& text) {
        if (text.isEmpty()) return 0.0;
        if (const auto v = 数値::数値変換(text)) return *v;
        unread << QStringLiteral("%1「%2」").arg(QString::fromUtf8(key), text);
        return 0.0;
    };
    // The boxes tell how far the texts move on paper: a grid counts its
    // shift twice.
    const auto [timesX, timesY] = シフトの倍率(item);
    const double x = number("Shift_X", shiftX);
    cbo左右->setCurrentIndex(x == 0 ? 0 : x > 0 ? 1 : 2);
    txt左右->setText(ミリ表示(std::fabs(x) * timesX));
    cbo左右_Click();
    const double y = number("Shift_Y", shiftY);
    cbo上下->setCurrentIndex(y == 0 ? 0 : y > 0 ? 2 : 1);
    txt上下->setText(ミリ表示(std::fabs(y) * timesY));
    cbo上下_Click();

    // Checked unless the switch reads as 0, which is what the print run skips.
    const auto p = 数値::数値変換(print);
    chk印字->setChecked(!p || std::nearbyint(*p) != 0);
    印字表示();

    fra間隔設定->hide();
    if (a_.ItemSpacingFlag) {
        fra間隔設定->show();
        auto pitch = [&](const char* key, const QString& text) {
            if (text.isEmpty()) {
                unread << QStringLiteral("%1（値なし）").arg(QString::fromUtf8(key));
                return 0.0;
            }
            return number(key, text);
        };
        txt間隔設定[0]->setText(ミリ表示(pitch("項目間隔_Y", pitchY)));
        txt間隔設定[1]->setText(ミリ表示(pitch("項目間隔_X", pitchX)));
        間隔の控え_ = {{{txt間隔設定[0]->text(), pitchY}, {txt間隔設定[1]->text(), pitchX}}};
    }
    if (!unread.isEmpty()) {
        lbl読めない値->setText(
            QStringLiteral("印刷設定ファイルの %1 は数値ではないため、0 と表示しています。"
                           "OK を押すまでファイルは変わりません。")
                .arg(unread.join(QStringLiteral("、"))));
        lbl読めない値->show();
    }
}

void frm印刷設定::方向(QComboBox* direction, QLineEdit* amount) {
    // The amount stays in the box while no direction is chosen.
    const bool none = direction->currentIndex() == 0;
    amount->setEnabled(!none);
    QPalette p = amount->palette();
    p.setColor(QPalette::Base, none ? QColor(0xC0, 0xC0, 0xC0) : palette().color(QPalette::Base));
    // The kept amount stays readable on the grey.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    amount->setPalette(p);
}

void frm印刷設定::cbo左右_Click() { 方向(cbo左右, txt左右); }
void frm印刷設定::cbo上下_Click() { 方向(cbo上下, txt上下); }

void frm印刷設定::cboFontSize_LostFocus() {
    const double v = 欄の値(cboFontSize->currentText());
    const QString text = 数値文字(v == 0 ? a_.既定フォントサイズ : v);
    if (cboFontSize->currentText() != text) cboFontSize->setEditText(text);
}

void frm印刷設定::chk印字_MouseDown() {
    chk印字->setText(chk印字->isChecked() ? k印字しない : k印字する);
}

void frm印刷設定::印字表示() { chk印字->setText(chk印字->isChecked() ? k印字する : k印字しない); }

void frm印刷設定::cmdOK_Click() {
    // Enter presses OK without leaving the size box.
    cboFontSize_LostFocus();
    // The boxes are millimetres on paper; a grid's shift is stored as half.
    const auto [timesX, timesY] = シフトの倍率(a_.EditedPrintItem);
    auto shift = [](QComboBox* direction, QLineEdit* amount, const QString& first,
                    const QString& second, int times) {
        const int i = direction->currentIndex();
        if (i <= 0) return QStringLiteral("0");
        return (i == 1 ? first : second) + ツイップ文字(std::fabs(欄の値(amount->text())) / times);
    };
    // A value the print run would stop on is refused here, where it is typed.
    const double size = 欄の値(cboFontSize->currentText());
    // The 平成 grids' size is their own whatever is typed; every other
    // item prints with the size typed.
    const bool sized = !a_.ItemSpacingFlag || 令和様式::令和項目か(a_.EditedPrintItem);
    if (sized && (size < 最小フォントサイズ || size > 最大フォントサイズ)) {
        対話_.注意(QStringLiteral("入力の誤り"),
                   QStringLiteral("サイズ %1 は用紙に印刷できません。%2 から %3 ポイントまでの値に"
                                  "してください。")
                       .arg(cboFontSize->currentText(), 数値文字(最小フォントサイズ),
                            数値文字(最大フォントサイズ)));
        return;
    }
    constexpr double 最大ツイップ = 32767;
    for (auto [direction, amount, times] :
         {std::tuple{cbo左右, txt左右, timesX}, std::tuple{cbo上下, txt上下, timesY}}) {
        if (direction->currentIndex() <= 0) continue;
        if (std::fabs(欄の値(amount->text())) * 56.7 / times <= 最大ツイップ) continue;
        対話_.注意(
            QStringLiteral("入力の誤り"),
            QStringLiteral("%1 mm ずらすと、印刷できる範囲を超えます。%2 mm までの値に"
                           "してください。")
                .arg(amount->text(), 数値文字(std::floor(最大ツイップ * times / 56.7 * 10) / 10)));
        amount->setFocus();
        return;
    }
    a_.PrintSettingsFile.setSection(a_.EditedPrintItem);
    // Only the font name can hold a character the file cannot, and it is
    // written first: a refused OK leaves the section as it was.
    if (!書込み(QStringLiteral("Font"), cboFont->currentText()) ||
        !書込み(QStringLiteral("FontSize"), cboFontSize->currentText()) ||
        !書込み(QStringLiteral("Shift_X"),
                shift(cbo左右, txt左右, QStringLiteral("+"), QStringLiteral("-"), timesX)) ||
        !書込み(QStringLiteral("Shift_Y"),
                shift(cbo上下, txt上下, QStringLiteral("-"), QStringLiteral("+"), timesY)) ||
        !書込み(QStringLiteral("Print"),
                chk印字->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
        return;
    // A pitch left as shown keeps its stored text: millimetres rounded for
    // the box would move it by a fraction of a twip each time.
    const auto pitch = [&](int i) {
        const auto& [shown, stored] = 間隔の控え_[static_cast<size_t>(i)];
        const QString text = txt間隔設定[i]->text();
        return text == shown && 数値::数値変換(stored) ? stored : ツイップ文字(欄の値(text));
    };
    if (a_.ItemSpacingFlag && (!書込み(QStringLiteral("項目間隔_Y"), pitch(0)) ||
                               !書込み(QStringLiteral("項目間隔_X"), pitch(1))))
        return;
    a_.ItemSpacingFlag = false;

    if (a_.フォント反映) {
        // The size as stored, fractions included: the box shows the size the
        // next display will give it from the file, not a rounded one.
        double points = 欄の値(cboFontSize->currentText());
        if (points == 0) points = a_.既定フォントサイズ;
        QFont font;
        // An empty name keeps the box's font name.
        font.setFamily(実フォント名(cboFont->currentText()));
        if (points > 0) font.setPointSizeF(std::min(points, 1000.0));
        a_.フォント反映(a_.EditedPrintItem, 共通入力から_, font);
    }
    accept();
}

void frm印刷設定::cmdキャンセル_Click() {
    a_.ItemSpacingFlag = false;
    reject();
}
