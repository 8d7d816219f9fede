/*
 * Turns a caption label into a switch. An event filter object, parented to the label and recorded
 * in its k動作 property, runs the open callback on a left click released over the caption. It also
 * runs it on Enter, Return or Space pressed with no modifier but the keypad one. A QAccessible
 * factory, installed on the first call, describes each QLabel carrying that property as a button
 * whose press action queues the same callback. Captions tagged by 学年付き項目 name their item by tag
 * and grade; others fall back to 印刷項目.
 */
#include "出力設定スイッチ.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "UiKit.h"

namespace uikit {
namespace {

const char* const k動作 = "mizoreaSwitch";
const char* const k学年付き = "mizoreaGradeTag";

class スイッチ動作 final : public QObject {
  public:
    スイッチ動作(QLabel* label, std::function<void()> open)
        : QObject(label), label_(label), open_(std::move(open)) {}

    void 開く() { open_(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    // 押下_ records that the press began on the caption, so a release whose press
                    // started elsewhere opens nothing.
                    押下_ = true;
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease: {
                const auto* m = static_cast<QMouseEvent*>(event);
                if (m->button() != Qt::LeftButton || !押下_) break;
                押下_ = false;
                // A press dragged off the caption is no click, as on a button.
                if (label_->rect().contains(m->position().toPoint())) 開く();
                return true;
            }
            case QEvent::KeyPress: {
                const auto* k = static_cast<QKeyEvent*>(event);
                // Keypad Enter carries KeypadModifier, so that modifier is masked off; Ctrl+Space
                // or Shift+Enter pass on to the label untouched.
                const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
                if (plain && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                              k->key() == Qt::Key_Space)) {
                    開く();
                    return true;
                }
                break;
            }
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                // A caption draws no focus frame: the underline shows where Tab went.
                QFont f = label_->font();
                f.setUnderline(event->type() == QEvent::FocusIn);
                label_->setFont(f);
                break;
            }
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLabel* label_;
    std::function<void()> open_;
    bool 押下_ = false;
};

// Reads back the filter object 出力設定スイッチ stored; a label never made a switch yields a null pointer,
// which both the factory and doAction check.
スイッチ動作* 動作(QObject* o) {
    return static_cast<スイッチ動作*>(qvariant_cast<QObject*>(o->property(k動作)));
}

class スイッチ接近 final : public QAccessibleWidget {
  public:
    explicit スイッチ接近(QLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            // An empty accessible name falls back to the caption's shown text.
            return name.isEmpty() ? static_cast<const QLabel*>(widget())->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        // The dialog is modal: the screen reader's call returns first.
        if (スイッチ動作* a = 動作(widget()))
            QMetaObject::invokeMethod(
                a, [a] { a->開く(); }, Qt::QueuedConnection);
    }
};

// Only QLabel keys are answered, and only for labels made switches; returning null leaves every
// other object to Qt's usual interfaces.
QAccessibleInterface* スイッチ工場(const QString& key, QObject* o) {
    if (key != QLatin1String("QLabel")) return nullptr;
    auto* label = qobject_cast<QLabel*>(o);
    return label && 動作(label) ? new スイッチ接近(label) : nullptr;
}

}  // namespace

void 出力設定スイッチ(QLabel* caption, std::function<void()> open) {
    // The static initialiser installs the factory once, however many captions become switches.
    static const bool installed = [] {
        QAccessible::installFactory(スイッチ工場);
        return true;
    }();
    (void)installed;
    auto* a = new スイッチ動作(caption, std::move(open));
    caption->installEventFilter(a);
    caption->setProperty(k動作, QVariant::fromValue<QObject*>(a));
    // TabFocus lets Tab reach the caption, while a click does not give it the focus.
    caption->setFocusPolicy(Qt::TabFocus);
    // While a screen reader runs, the caption was described as plain text
    // when it was made; it is described anew, as a button.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(caption);
    // An interface already built for the caption is dropped, so the next query goes through スイッチ工場
    // and yields a button.
    if (iface && !dynamic_cast<スイッチ接近*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void 学年付き項目(QLabel* caption, const QString& tag) { caption->setProperty(k学年付き, tag); }

QString スイッチ項目(const QLabel* caption, int grade) {
    const QString tag = caption->property(k学年付き).toString();
    // An empty tag, as on a caption never tagged, falls back to the caption's print item.
    if (tag.isEmpty()) return 印刷項目(caption);
    return tag + u' ' + QString::number(grade) + QStringLiteral("学年");
}

}  // namespace uikit
