#include "日付欄組.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <array>

#include "UiKit.h"
#include "部品.h"

namespace {
// What the Tab key stops at before w (w itself when nothing else takes the focus).
QWidget* 前の止まり(QWidget* w) {
    QWidget* before = w->previousInFocusChain();
    while (before && before != w && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    return before ? before : w;
}
}  // namespace

namespace {

// A stored date as the teacher reads it: in its era where it makes one.
QString 保存の表記(const QString& y, const QString* m, const QString& d, bool dayful) {
    if (!m) {
        if (y.isEmpty()) return QStringLiteral("空欄");
        const QString s = y.size() == 4 ? 和暦::年度表示(y.toInt()) : QString();
        return s.isEmpty() ? y + QStringLiteral("年度") : s;
    }
    if (y.isEmpty() && m->isEmpty() && d.isEmpty()) return QStringLiteral("空欄");
    if (dayful) {
        if (const auto day = 和暦::保存日付(y, *m, d))
            if (QString s = 和暦::日付表示(*day); !s.isEmpty()) return s;
    } else if (QString s = 和暦::年月表示(y.toInt(), m->toInt()); !s.isEmpty() && y.size() == 4) {
        return s;
    }
    QString s;
    if (!y.isEmpty()) s += y + u'年';
    if (!m->isEmpty()) s += *m + u'月';
    if (dayful && !d.isEmpty()) s += d + u'日';
    return s;
}

}  // namespace

日付欄組::日付欄組(const QString& caption, QLabel* era, QLineEdit* year, QLineEdit* month,
                   QLineEdit* day, QObject* parent)
    : QObject(parent), 名前_(caption), 平成_(era), 欄_{year, month, day} {
    QWidget* row = era->parentWidget();
    cbo年号 = 部品::選択欄(QString(), caption + QStringLiteral(" 年号"),
                           {QStringLiteral("平成"), QStringLiteral("令和")}, false, row);
    // "txt入学YMD(0)" has "cbo入学YMD年号", "txt年度(2)" has "cbo年度年号(2)".
    const QString name = year->objectName().mid(3);
    cbo年号->setObjectName(QStringLiteral("cbo") + name.section(u'(', 0, 0) +
                           QStringLiteral("年号") +
                           (month ? QString() : name.mid(name.indexOf(u'(') + 1).prepend(u'(')));
    cbo年号->hide();
    if (auto* line = qobject_cast<QBoxLayout*>(row->layout()))
        line->insertWidget(line->indexOf(era) + 1, cbo年号);
    // Tab goes through the era before the year, as the row reads: the era
    // comes after what Tab reached before the year.
    QWidget::setTabOrder(前の止まり(year), cbo年号);
    QWidget::setTabOrder(cbo年号, year);
    cbo年号->installEventFilter(this);
    for (QLineEdit* box : 欄_)
        if (box) box->installEventFilter(this);
}

void 日付欄組::表示(記録版 v, const QString& year, const QString& month, const QString& day) {
    ++世代_;
    版_ = v;
    const bool current = v == 記録版::令和;
    平成_->setVisible(!current);
    cbo年号->setVisible(current);
    if (!current) {
        for (int i = 0; i < 3; ++i)
            if (欄_[i]) uikit::欄設定(欄_[i], std::array{year, month, day}[i]);
        return;
    }
    表示中_ = 表示形(year, month, day);
    cbo年号->setCurrentText(表示中_.年号);
    uikit::欄設定(欄_[0], 表示中_.年);
    if (欄_[1]) uikit::欄設定(欄_[1], 表示中_.月);
    if (欄_[2]) uikit::欄設定(欄_[2], 表示中_.日);
}

和暦::欄の日付 日付欄組::表示形(const QString& year, const QString& month,
                                const QString& day) const {
    if (!欄_[1]) return 和暦::年度欄表示(year);
    return 和暦::欄表示(year, month, day, 欄_[2] != nullptr);
}

和暦::欄の保存 日付欄組::保存形(const 和暦::欄の日付& typed) const {
    if (!欄_[1]) return 和暦::年度欄保存(typed);
    return 和暦::欄保存(typed, 欄_[2] != nullptr);
}

和暦::欄の日付 日付欄組::入力() const {
    auto text = [](const QLineEdit* box) { return box ? uikit::欄文字(box) : QString(); };
    return {cbo年号->currentText(), text(欄_[0]), text(欄_[1]), text(欄_[2])};
}

std::optional<QString> 日付欄組::取込み(QString& year, QString* month, QString* day) {
    ++世代_;
    if (版_ != 記録版::令和) {
        year = uikit::欄文字(欄_[0]);
        if (month && 欄_[1]) *month = uikit::欄文字(欄_[1]);
        if (day && 欄_[2]) *day = uikit::欄文字(欄_[2]);
        return std::nullopt;
    }
    const 和暦::欄の日付 typed = 入力();
    // Looked at only: the stored text stays as it is, byte for byte.
    if (typed == 表示中_) return std::nullopt;
    const bool dayful = day && 欄_[2];
    const 和暦::欄の保存 kept = 保存形(typed);
    if (!kept.受理) {
        // The screen shows what the file keeps, as the message says.
        cbo年号->setCurrentText(表示中_.年号);
        欄_[0]->setText(表示中_.年);
        if (欄_[1]) 欄_[1]->setText(表示中_.月);
        if (欄_[2]) 欄_[2]->setText(表示中_.日);
        return QStringLiteral("「%1」は保存せず、前の日付（%2）のままにしました。%3")
            .arg(名前_, 保存の表記(year, month, dayful ? *day : QString(), dayful), kept.理由);
    }
    year = kept.値[0];
    if (month) *month = kept.値[1];
    if (dayful) *day = kept.値[2];
    return std::nullopt;
}

bool 日付欄組::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && 版_ == 記録版::令和) {
        // A menu or list opening, or another window coming up (this check's
        // own message among them), is not leaving the date.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Checked once the event that moved the focus is done: a click on
            // another pupil or a tab collects the date first, and that
            // collection tells the teacher instead.
            QPointer<QWidget> left = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [this, left, generation = 世代_] {
                if (generation == 世代_ && left) 離れた後(left);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

bool 日付欄組::内側(QWidget* w) const {
    if (!w) return false;
    if (w == cbo年号) return true;
    for (QLineEdit* box : 欄_)
        if (box && w == box) return true;
    // The 年, 月 and 日 captions after the boxes are switches the Tab key
    // stops at on its way through the date.
    if (qobject_cast<QLabel*>(w)) {
        QWidget* before = 前の止まり(w);
        for (QLineEdit* box : 欄_)
            if (box && before == box) return true;
    }
    return false;
}

void 日付欄組::離れた後(QWidget* left) {
    if (!left->isVisible()) return;
    QWidget* now = QApplication::focusWidget();
    if (内側(now)) {
        // Leaving the date from a caption is leaving it too.
        if (now != cbo年号 && qobject_cast<QLabel*>(now)) now->installEventFilter(this);
        return;
    }
    const 和暦::欄の日付 typed = 入力();
    if (typed == 表示中_) return;
    const bool dayful = 欄_[2] != nullptr;
    const 和暦::欄の保存 kept = 保存形(typed);
    if (!kept.受理) {
        ++世代_;
        if (誤りの知らせ) 誤りの知らせ(QStringLiteral("「%1」: %2").arg(名前_, kept.理由));
        // Back into the box the teacher left (the one before a caption).
        if (qobject_cast<QLabel*>(left)) {
            QWidget* box = 前の止まり(left);
            left = 内側(box) ? box : 欄_[0];
        }
        left->setFocus(Qt::OtherFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(left)) box->selectAll();
        return;
    }
    // A whole date is shown in its era, whichever way its year was typed.
    if (kept.値[0].isEmpty() || (欄_[1] && kept.値[1].isEmpty()) ||
        (dayful && kept.値[2].isEmpty()))
        return;
    const 和暦::欄の日付 shown = 表示形(kept.値[0], kept.値[1], kept.値[2]);
    if (shown == typed) return;
    cbo年号->setCurrentText(shown.年号);
    欄_[0]->setText(shown.年);
    if (欄_[1]) 欄_[1]->setText(shown.月);
    if (dayful) 欄_[2]->setText(shown.日);
}
