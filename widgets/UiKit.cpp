#include "UiKit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QValidator>
#include <cmath>

#include "CIniFile.h"
#include "FontNames.h"
#include "NumberText.h"
#include "PupilRecord.h"
#include "TextWrap.h"
#include "令和様式.h"
#include "収まり表示.h"

namespace uikit {
namespace {

// Keys that move or edit rather than type; they pass every filter.
bool 操作キー(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
        case Qt::Key_Return:  // presses a dialog's default button
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

class 数値キーフィルタ final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (select all, copy, paste, cut, undo) are no typing; a
        // paste still goes through the box's number check.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (操作キー(key->key()) || key->text().isEmpty()) return false;
        const char16_t code = key->text().at(0).unicode();
        // Only what a key types goes through the filter; 0 swallows it.
        return code > 0x7FFF || 数値キー判定(static_cast<int16_t>(code)) == 0;
    }
};

// What 欄設定 put into a one-line box: the text as stored, and as the box
// shows it (cut to the length a box holds).
const char* const k格納文 = "mizoreaStoredText";
const char* const k表示行 = "mizoreaShownLine";

// Whether text is the stored text 欄設定 put into the box.
bool 格納文のまま(const QObject* box, const QString& text) {
    const QVariant stored = box ? box->property(k格納文) : QVariant();
    return stored.isValid() && stored.toString() == text;
}

// Digits with at most one decimal point, and at least one digit: what the
// pupil list reads back as a number. Full-width digits and points (from a
// paste or the input method) become half-width. A lone "." may stand while
// typing and is dropped when the box is left. The text the box was given
// from the file stands as it is until the teacher changes it: looking at a
// pupil changes nothing.
class 数値検証 final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        if (格納文のまま(parent(), input)) return Acceptable;
        for (QChar& c : input) {
            if (c >= u'０' && c <= u'９')
                c = QChar(u'0' + (c.unicode() - u'０'));
            else if (c == u'．')
                c = u'.';
        }
        int points = 0, digits = 0;
        for (QChar c : input) {
            if (c == u'.')
                ++points;
            else if (c >= u'0' && c <= u'9')
                ++digits;
            else
                return Invalid;
        }
        if (points > 1) return Invalid;
        if (input.isEmpty()) return Acceptable;
        if (digits == 0) return Intermediate;
        // A run of digits too long for a number would not read back either.
        return 数値::数値変換(input) ? Acceptable : Invalid;
    }
    void fixup(QString& input) const override {
        if (input == u"." && !格納文のまま(parent(), input)) input.clear();
    }
};

class Enter移動フィルタ final : public QObject {
  public:
    Enter移動フィルタ(QObject* parent, QWidget* next) : QObject(parent), next_(next) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                next_->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* next_;
};

class Enter実行フィルタ final : public QObject {
  public:
    Enter実行フィルタ(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

// Shift+Enter in a text box makes a line separator (U+2028), which the data
// file cannot hold: it is the plain line break the teacher meant.
class 改行キーフィルタ final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ShiftModifier)) {
                QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                                QStringLiteral("\r"), key->isAutoRepeat(),
                                static_cast<ushort>(key->count()));
                QCoreApplication::sendEvent(watched, &plain);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A line as it is stored: a line or paragraph separator (pasted, or left by
// an older box) is a line break.
QString 区切りを改行に(QString line) {
    line.replace(QChar(QChar::LineSeparator), QStringLiteral("\r\n"));
    line.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
    return line;
}

}  // namespace

void Enterで移動(QLineEdit* box, QWidget* next) {
    box->installEventFilter(new Enter移動フィルタ(box, next));
}

void Enterで実行(QLineEdit* box, std::function<void()> action) {
    box->installEventFilter(new Enter実行フィルタ(box, std::move(action)));
}

void フォント置換登録() {
    for (const auto& f : フォント対応表)
        QFont::insertSubstitution(QString::fromUtf16(f.設定名), QString::fromUtf16(f.実名));
}

int ピクセル(double twips, const QWidget* w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

void 日付欄(QLineEdit* box) {
    box->setAlignment(Qt::AlignRight);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void 数値キー欄(QLineEdit* box) {
    日付欄(box);
    box->installEventFilter(new 数値キーフィルタ(box));
}

void 数値欄(QLineEdit* box) {
    日付欄(box);
    box->installEventFilter(new 数値キーフィルタ(box));
    box->setValidator(new 数値検証(box));
}

QLabel* 出力設定ラベル(const QString& caption, const QString& printItem, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    label->setProperty("printItem", printItem);
    label->setAccessibleName(QStringLiteral("印刷設定: ") + printItem);
    return label;
}

QString 印刷項目(const QLabel* label) { return label->property("printItem").toString(); }

namespace {
const char* const k行幅 = "mizoreaLineWidth";  // twips the lines wrap at
}

QTextEdit* 複数行欄(const QString& name, double widthTwips, double heightTwips, QWidget* parent) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setAcceptRichText(false);
    // The lines break as on paper: at the box's wrap width in twips, by the
    // font's design metrics, which scale with the resolution as hinted ones
    // do not.
    const double lineTwips = 折返し::行幅(widthTwips);
    const double linePixels = lineTwips * box->logicalDpiX() / 1440.0;
    const int page = static_cast<int>(std::ceil(linePixels + 4));
    box->document()->setUseDesignMetrics(true);
    box->document()->setDocumentMargin((page - linePixels) / 2);
    box->setLineWrapMode(QTextEdit::FixedPixelWidth);
    box->setLineWrapColumnOrWidth(page);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setProperty(k行幅, lineTwips);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    box->installEventFilter(new 改行キーフィルタ(box));
    box->setFixedSize(ピクセル(widthTwips, box), ピクセル(heightTwips, box));
    return box;
}

void 複数行幅設定(QTextEdit* box, double widthTwips) {
    const double lineTwips = 折返し::行幅(widthTwips);
    const double linePixels = lineTwips * box->logicalDpiX() / 1440.0;
    const int page = static_cast<int>(std::ceil(linePixels + 4));
    box->document()->setDocumentMargin((page - linePixels) / 2);
    box->setLineWrapColumnOrWidth(page);
    box->setProperty(k行幅, lineTwips);
    box->setFixedWidth(ピクセル(widthTwips, box));
}

double 複数行幅(const QTextEdit* box) { return box->property(k行幅).toDouble(); }

QString 折返し読取り(const QTextEdit* box) {
    // The box shows its lines by the same rule; reading them through the
    // rule itself keeps the stored breaks where the paper breaks.
    const double width = box->property(k行幅).toDouble();
    const QFont font = box->font();
    QStringList lines;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        lines << 折返し::行分け(区切りを改行に(b.text()), font.family(), font.pointSizeF(), width);
    return lines.join(QStringLiteral("\r\n"));
}

namespace {
// What 複数行設定 put into the box, as the box gives it back. Whether the
// teacher edited a box is decided from its text, not from the document's
// modified flag, which setPlainText and other code reset.
const char* const k表示文 = "mizoreaShownText";

bool 編集あり(const QTextEdit* box) {
    const QVariant shown = box->property(k表示文);
    return !shown.isValid() || box->toPlainText() != shown.toString();
}
}  // namespace

void 複数行設定(QTextEdit* box, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(shown);
    box->setProperty(k表示文, box->toPlainText());
}

QString 複数行取込み(const QTextEdit* box, const QString& stored) {
    return 編集あり(box) ? 折返し読取り(box) : stored;
}

void 欄設定(QLineEdit* box, const QString& text) {
    // Set first: the box's validator lets the stored text stand.
    box->setProperty(k格納文, text);
    box->setText(text);
    box->setProperty(k表示行, box->text());
}

QString 欄文字(const QLineEdit* box) {
    QString text = box->text();
    const QVariant shown = box->property(k表示行);
    if (shown.isValid() && shown.toString() == text) return box->property(k格納文).toString();
    if (const QValidator* v = box->validator()) {
        int pos = 0;
        if (v->validate(text, pos) != QValidator::Acceptable) v->fixup(text);
    }
    return text;
}

void 一行欄(QLineEdit* box) {
    // A pasted or committed line break would split the pupil's line in the
    // data file; within one line it means nothing, so it goes.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (!text.contains(u'\r') && !text.contains(u'\n')) return;
        int caret = box->cursorPosition();
        QString clean;
        clean.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                if (i < caret) --caret;
            } else {
                clean += text[i];
            }
        }
        box->setText(clean);
        box->setCursorPosition(caret);
    });
}

void 令和収まり設定(QWidget* box, CIniFile& settings, const QString& item) {
    const auto dims = 令和様式::画面用寸法(item);
    if (!dims) return;
    const QString name = settings.GetString(QStringLiteral("Font"), dims->フォント, item);
    double size = 数値::先頭数値(
        settings.GetString(QStringLiteral("FontSize"), 数値::数値文字列(dims->サイズ), item));
    収まり::対象設定(box, item, name, size > 0 ? size : dims->サイズ);
}

void 令和欄設定(QWidget* box, CIniFile& settings, const QString& item) {
    const auto dims = 令和様式::画面用寸法(item);
    if (!dims) return;
    const QString name = settings.GetString(QStringLiteral("Font"), dims->フォント, item);
    double size = 数値::先頭数値(
        settings.GetString(QStringLiteral("FontSize"), 数値::数値文字列(dims->サイズ), item));
    if (size <= 0) size = dims->サイズ;
    QFont f = box->font();
    f.setFamily(実フォント名(name));
    f.setPointSizeF(size);
    box->setFont(f);
    if (auto* t = qobject_cast<QTextEdit*>(box))
        複数行幅設定(t, dims->幅);
    else
        box->setFixedWidth(std::max(box->minimumWidth(), ピクセル(dims->幅, box)));
    収まり::対象設定(box, item, name, size);
}

void 印刷項目フォント設定(QWidget* box, CIniFile& settings, const QString& section,
                          const QString& defaultName, double defaultSize) {
    const QString name = settings.GetString(QStringLiteral("Font"), defaultName, section);
    double size = 数値::先頭数値(
        settings.GetString(QStringLiteral("FontSize"), 数値::数値文字列(defaultSize), section));
    if (size <= 0) size = defaultSize;
    QFont f = box->font();
    if (!name.isEmpty()) f.setFamily(実フォント名(name));
    if (size > 0) f.setPointSizeF(size);
    box->setFont(f);
}

}  // namespace uikit
