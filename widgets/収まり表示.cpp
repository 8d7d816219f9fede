/*
 * Binds a QTextEdit or QLineEdit to a print item by storing the item, font and size as properties.
 * After each text change it judges again whether the text fits the item's printed box. It shows
 * the result as a red corner label, a red frame, a right text margin on one-line boxes and an
 * accessible description. 判定 looks the item up among the 令和 forms first; otherwise it counts the
 * wrapped lines against a 平成 box.
 */
#include "収まり表示.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "TextWrap.h"
#include "令和印刷.h"
#include "令和様式.h"

namespace 収まり {

namespace {
const char* const k項目 = "mizoreaFitItem";
const char* const kフォント = "mizoreaFitFont";
const char* const kサイズ = "mizoreaFitSize";
const char* const k接続 = "mizoreaFitConnected";

QString 本文(const QWidget* box) {
    if (auto* t = qobject_cast<const QTextEdit*>(box)) {
        QString s = t->toPlainText();
        // A QTextEdit gives LF breaks; they become CR LF, so the text is judged with the breaks it
        // is stored with.
        s.replace(u'\n', QStringLiteral("\r\n"));
        return s;
    }
    if (auto* l = qobject_cast<const QLineEdit*>(box)) return l->text();
    return {};
}

std::optional<判定結果> 今の判定(const QWidget* box) {
    const QString item = box->property(k項目).toString();
    // An unbound box, or one bound to an empty item, has no fit and shows no mark.
    if (item.isEmpty()) return std::nullopt;
    return 判定(item, 本文(box), box->property(kフォント).toString(),
                box->property(kサイズ).toDouble());
}

QLabel* 印(QWidget* box) {
    // The mark is found by object name among the box's direct children, so repeated updates reuse
    // one label.
    auto* mark = box->findChild<QLabel*>(QStringLiteral("収まり印"), Qt::FindDirectChildrenOnly);
    if (mark) return mark;
    mark = new QLabel(box);
    mark->setObjectName(QStringLiteral("収まり印"));
    mark->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #c00000; padding: 0 2px; }"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->hide();
    return mark;
}

void 更新(QWidget* box) {
    const auto fit = 今の判定(box);
    QLabel* mark = 印(box);
    const bool over = fit && fit->超過;
    const QString text = 印の文字(box);
    mark->setText(text);
    mark->setVisible(over);
    if (over) {
        mark->adjustSize();
        mark->move(box->width() - mark->width() - 2, box->height() - mark->height() - 2);
        mark->raise();
    }
    // A one-line box keeps its text clear of the mark (the box scrolls).
    if (auto* l = qobject_cast<QLineEdit*>(box))
        l->setTextMargins(0, 0, over ? mark->width() + 2 : 0, 0);
    // The frame says it too, for a box whose corner is hidden.
    const bool framed = box->property("mizoreaFramed").toBool();
    // The style sheet is set only when the state changes. It names the box's class, so the border
    // does not reach child widgets such as the mark.
    if (over != framed) {
        box->setStyleSheet(over ? QStringLiteral("%1 { border: 2px solid #c00000; }")
                                      .arg(QString::fromLatin1(box->metaObject()->className()))
                                : QString());
        box->setProperty("mizoreaFramed", over);
    }
    box->setAccessibleDescription(over ? QStringLiteral("枠に収まりません: ") + text : QString());
}
}  // namespace

std::optional<判定結果> 判定(const QString& item, const QString& text, const QString& font,
                             double size) {
    判定結果 r;
    if (const 令和様式::項目* i = 令和様式::項目検索(item)) {
        r.複数行 = i->kind == 令和様式::種別::複数行;
        // Cell 0,0 stands for the item's box; horizontal padding always comes off, vertical
        // padding only for multi-line items.
        const QRectF cell = i->セル(0, 0);
        const QRectF room = cell.adjusted(令和様式::内余白, r.複数行 ? 令和様式::縦余白 : 0,
                                          -令和様式::内余白, r.複数行 ? -令和様式::縦余白 : 0);
        const 収め結果 fit = 収める(text, font, size, room.size(), r.複数行);
        // The text is over exactly when 収める had to shrink it to fit.
        r.超過 = fit.縮小;
        r.行数 = fit.行数;
        r.上限 = fit.上限;
        return r;
    }
    // A box of the 平成 forms: its lines against the lines its box holds.
    const auto box = 折返し::枠(item);
    if (!box) return std::nullopt;
    r.複数行 = true;
    r.行数 = static_cast<int>(折返し::行分け(text, font, size, 折返し::行幅(box->width())).size());
    r.上限 = 折返し::行数上限(box->height(), font, size);
    // For example, 7 wrapped lines in a box holding 6 is over, and the mark reads "7/6行".
    r.超過 = r.行数 > r.上限;
    return r;
}

void 対象設定(QWidget* box, const QString& item, const QString& font, double size) {
    box->setProperty(k項目, item);
    box->setProperty(kフォント, font);
    box->setProperty(kサイズ, size);
    // k接続 keeps a box from being connected twice when it is bound again with a new item, font or
    // size.
    if (!box->property(k接続).toBool()) {
        box->setProperty(k接続, true);
        if (auto* t = qobject_cast<QTextEdit*>(box))
            QObject::connect(t, &QTextEdit::textChanged, box, [box] { 更新(box); });
        else if (auto* l = qobject_cast<QLineEdit*>(box))
            QObject::connect(l, &QLineEdit::textChanged, box, [box] { 更新(box); });
    }
    更新(box);
}

bool 超過中(const QWidget* box) {
    const auto fit = 今の判定(box);
    return fit && fit->超過;
}

QString 印の文字(const QWidget* box) {
    const auto fit = 今の判定(box);
    if (!fit || !fit->超過) return {};
    if (!fit->複数行) return QStringLiteral("幅超過");
    return QStringLiteral("%1/%2行").arg(fit->行数).arg(fit->上限);
}

}  // namespace 収まり
