/*
 * Draws the sheet at a chosen dpi and turns mouse, key and wheel input into calls of the
 * std::function members, which the window sets. A twip maps to a widget pixel by 縮尺 (dpi / 1440)
 * plus the kPad margin, and item positions are measured from the printable area's corner, so 画素,
 * 位置, 用紙画素 and the sheet rectangle in the paint and press handlers must change together. A form
 * scan is drawn once into 様式画_ and reused until the dpi or the image changes. A left press records
 * an item or the overall shift, moves past the drag distance report the delta from the press
 * point, and the release reports the final delta.
 */
#include "位置合わせ紙面.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "FormImage.h"
#include "PainterSurface.h"

namespace {

constexpr int kPad = 16;  // grey around the sheet, pixels

const QColor k選択(0x1e, 0x64, 0xd2);
const QColor kはみ出し(0xd0, 0x20, 0x20);
const QColor k見本(0x9a, 0x9a, 0x9a);
const QColor k下敷き(0x88, 0xa8, 0xc8);

}  // namespace

位置合わせ紙面::位置合わせ紙面(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic用紙"));
    setAccessibleName(QStringLiteral("用紙"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(false);
    // Until set用紙 is called, the sheet is A4 with no margins.
    paper_ = A4用紙();
}

void 位置合わせ紙面::set頁(const 位置合わせ頁* page) {
    page_ = page;
    update();
}

void 位置合わせ紙面::set下敷き(const 位置合わせ下敷き* form) {
    下敷き_ = form;
    update();
}

void 位置合わせ紙面::set選択(const std::optional<QString>& item) {
    選択_ = item;
    update();
}

void 位置合わせ紙面::set解像度(int dpi) {
    // Returning early on the same dpi avoids a relayout and leaves the cached form drawing in
    // place.
    if (dpi == dpi_) return;
    dpi_ = dpi;
    updateGeometry();
    // updateGeometry tells the layout about the new hint, and resize applies it at once so an
    // enclosing scroll area sees the new size.
    resize(sizeHint());
    update();
}

void 位置合わせ紙面::set用紙(QSizeF paper, QMarginsF margins) {
    paper_ = paper;
    margins_ = margins;
    updateGeometry();
    resize(sizeHint());
    update();
}

void 位置合わせ紙面::set様式画像(const QImage& image, const QTransform& toSheet) {
    様式_ = image;
    様式から用紙_ = toSheet;
    // Resetting the cached scale makes 画像準備 redraw the form at the next paint.
    様式画_ = QPixmap();
    様式画解像度_ = 0;
    update();
}

// A sheet 11907 twips wide at 96 dpi is ceil(793.8) + 32 = 826 pixels wide.
QSize 位置合わせ紙面::sizeHint() const {
    return QSize(qCeil(paper_.width() * 縮尺()) + 2 * kPad,
                 qCeil(paper_.height() * 縮尺()) + 2 * kPad);
}

// With a left margin of 0 at 96 dpi, x = 1440 twips gives 16 + 96 = 112 pixels.
QPointF 位置合わせ紙面::画素(QPointF twips) const {
    return QPointF(kPad + (margins_.left() + twips.x()) * 縮尺(),
                   kPad + (margins_.top() + twips.y()) * 縮尺());
}

QPointF 位置合わせ紙面::用紙画素(QPointF sheet) const {
    return QPointF(kPad + sheet.x() * 縮尺(), kPad + sheet.y() * 縮尺());
}

QPointF 位置合わせ紙面::位置(QPointF pixels) const {
    return QPointF((pixels.x() - kPad) / 縮尺() - margins_.left(),
                   (pixels.y() - kPad) / 縮尺() - margins_.top());
}

QRectF 位置合わせ紙面::枠画素(const QRectF& twips) const {
    return QRectF(画素(twips.topLeft()), 画素(twips.bottomRight()));
}

std::optional<QString> 位置合わせ紙面::項目位置(QPointF pixels) const {
    if (!page_) return std::nullopt;
    const 位置合わせ頁::枠* best = nullptr;
    double bestArea = 0;
    for (const auto& box : page_->枠一覧) {
        // A few pixels of slack: a box of one small digit is still easy to hit.
        const QRectF r = 枠画素(box.範囲).adjusted(-3, -3, 3, 3);
        if (!r.contains(pixels)) continue;
        const double area = r.width() * r.height();
        // The strict comparison keeps the first of several boxes with the same area; picking the
        // smallest box keeps a small box inside a larger one reachable.
        if (!best || area < bestArea) best = &box, bestArea = area;
    }
    if (!best) return std::nullopt;
    return best->項目;
}

QRectF 位置合わせ紙面::選択範囲() const {
    QRectF all;
    if (!page_ || !選択_) return all;
    // An empty item is the overall shift, and its range is the whole printable area.
    if (選択_->isEmpty())
        return QRectF(画素({0, 0}), 画素({paper_.width() - margins_.left() - margins_.right(),
                                          paper_.height() - margins_.top() - margins_.bottom()}));
    for (const auto& box : page_->枠一覧)
        if (box.項目 == *選択_) all = all.united(枠画素(box.範囲));
    return all;
}

void 位置合わせ紙面::画像準備() {
    if (様式_.isNull() || 様式画解像度_ == dpi_) return;
    // The form drawn once at this scale: a scan of several thousand pixels
    // each way would make every frame of a drag slow.
    const QSize size = sizeHint() - QSize(2 * kPad, 2 * kPad);
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Maps form pixels to sheet twips and then to pixels at the current scale.
    p.setTransform(様式から用紙_ * QTransform::fromScale(縮尺(), 縮尺()));
    p.drawImage(QPointF(0, 0), 様式_);
    p.end();
    様式画_ = QPixmap::fromImage(canvas);
    様式画解像度_ = dpi_;
}

void 位置合わせ紙面::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), palette().color(QPalette::Mid));
    const QRectF sheet(kPad, kPad, paper_.width() * 縮尺(), paper_.height() * 縮尺());
    画像準備();
    if (!様式画_.isNull())
        p.drawPixmap(sheet.topLeft(), 様式画_);
    else
        p.fillRect(sheet, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sheet);

    // Where the printer can put ink.
    const QRectF printable =
        sheet.adjusted(margins_.left() * 縮尺(), margins_.top() * 縮尺(),
                       -margins_.right() * 縮尺(), -margins_.bottom() * 縮尺());
    // The overall shift is shown by a dashed blue outline of the printable area; otherwise there
    // is a dotted grey outline, but only when the margins are not all zero.
    const bool allSelected = 選択_ && 選択_->isEmpty();
    if (allSelected) {
        p.setPen(QPen(k選択, 2, Qt::DashLine));
        p.drawRect(printable.adjusted(1, 1, -1, -1));
    } else if (!margins_.isNull()) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(printable);
    }
    if (下敷き_) {
        // The drawn form, pale: the texts are what the teacher lines up.
        p.setRenderHint(QPainter::Antialiasing);
        for (const 記録面::線分& l : 下敷き_->線) {
            // Lines keep at least 1 pixel of width even at small zooms.
            p.setPen(QPen(k下敷き, std::max(1.0, l.太さ * 縮尺())));
            p.drawLine(画素({l.x1, l.y1}), 画素({l.x2, l.y2}));
        }
        p.save();
        p.translate(画素({0, 0}));
        // The scale is dpi_ over the widget's logical DPI, so when dpi_ equals the screen's
        // logical DPI the surface's output is drawn unscaled.
        p.scale(dpi_ / static_cast<double>(logicalDpiX()),
                dpi_ / static_cast<double>(logicalDpiY()));
        p.setPen(k下敷き);
        PainterSurface surface(p);
        try {
            記録再生(下敷き_->文字列, surface);
        } catch (const 印刷エラー&) {
        }
        p.restore();
    }
    // Without a page, no boxes are drawn and no focus frame either, because the frame comes after
    // this return.
    if (!page_) return;

    // The texts, by the printer's own surface: the same fonts, sizes and
    // baselines as on paper.
    p.save();
    p.translate(画素({0, 0}));
    p.scale(dpi_ / static_cast<double>(logicalDpiX()), dpi_ / static_cast<double>(logicalDpiY()));
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing);
    {
        PainterSurface surface(p);
        try {
            記録再生(page_->文字列, surface);
            // Grey, in dashed boxes: where an empty item would go, never
            // taken for what the pupil's page holds.
            p.setPen(k見本);
            // The samples share the texts' try block, so an error in the texts also skips the
            // samples.
            記録再生(page_->見本, surface);
        } catch (const 印刷エラー&) {
            // A page the surface cannot draw shows what it drew.
        }
    }
    p.restore();

    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& box : page_->枠一覧) {
        // A sample's dashes stand clear of its small grey letters.
        const QRectF r = box.空 ? 枠画素(box.範囲).adjusted(-1, -1, 1, 1) : 枠画素(box.範囲);
        const bool selected = 選択_ && !選択_->isEmpty() && box.項目 == *選択_;
        // An overflowing box is coloured red even when it is selected; the selection then shows as
        // the extra dashed outline drawn at 483.
        if (box.はみ出し) {
            // Alpha 40 of 255 leaves the text under the fill readable.
            p.fillRect(r, QColor(kはみ出し.red(), kはみ出し.green(), kはみ出し.blue(), 40));
            p.setPen(QPen(kはみ出し, 2));
        } else if (selected) {
            p.fillRect(r, QColor(k選択.red(), k選択.green(), k選択.blue(), 50));
            p.setPen(QPen(k選択, 2, box.空 ? Qt::DashLine : Qt::SolidLine));
        } else {
            p.setPen(QPen(box.空 ? k見本 : QColor(0x90, 0x90, 0x90), 1,
                          box.空 ? Qt::DashLine : Qt::SolidLine));
        }
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        if (selected && box.はみ出し) {
            p.setPen(QPen(k選択, 1, Qt::DashLine));
            p.drawRect(r.adjusted(-3, -3, 3, 3));
        }
    }
    if (hasFocus()) {
        // The sheet's edge says where the keys go: the widget's own edges
        // are mostly scrolled out of sight.
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sheet.adjusted(-2, -2, 2, 2));
    }
}

void 位置合わせ紙面::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    // In point mode, 位置 gives printable-area twips and adding the left and top margins turns them
    // into sheet twips; the press then leaves the selection and drag state untouched.
    if (点指定) {
        const QPointF printable = 位置(at);
        return 点指定(printable + QPointF(margins_.left(), margins_.top()));
    }
    const QRectF sheet(kPad, kPad, paper_.width() * 縮尺(), paper_.height() * 縮尺());
    // 押した項目_ is empty (no value) for nothing, an empty string for the overall shift, or the item's
    // name.
    押した項目_ = 項目位置(at);
    // The sheet around the texts moves them all: the overall shift.
    if (!押した項目_ && sheet.contains(at)) 押した項目_ = QString();
    押した位置_ = event->position().toPoint();
    ドラッグ中_ = false;
    // A press on the padding does not call 選択変更, so the current selection stays.
    if (押した項目_ && 選択変更) 選択変更(押した項目_);
}

void 位置合わせ紙面::mouseMoveEvent(QMouseEvent* event) {
    if (!押した項目_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint delta = event->position().toPoint() - 押した位置_;
    // Nothing is reported until the Manhattan distance reaches the platform's drag distance; after
    // that every move is reported, and the delta is always measured from the press point.
    if (!ドラッグ中_ && delta.manhattanLength() < QApplication::startDragDistance()) return;
    ドラッグ中_ = true;
    if (ドラッグ) ドラッグ(*押した項目_, delta, false);
}

void 位置合わせ紙面::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !押した項目_) return;
    const QString item = *押した項目_;
    押した項目_.reset();
    // A press and release without movement has only selected.
    if (!ドラッグ中_) return;
    ドラッグ中_ = false;
    if (ドラッグ) ドラッグ(item, event->position().toPoint() - 押した位置_, true);
}

void 位置合わせ紙面::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Clearing the press makes the release that follows a double-click return early, so it cannot
    // start or finish a drag.
    押した項目_.reset();
    ドラッグ中_ = false;
    if (const auto item = 項目位置(event->position()); item && 開く) 開く(*item);
}

void 位置合わせ紙面::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The callback counts steps of 0.1 mm, so Shift gives steps of 1 mm.
    const int step = shift ? 10 : 1;  // 1 mm or 0.1 mm
    if (plain && キー移動) {
        switch (event->key()) {
            case Qt::Key_Left:
                return キー移動(-step, 0);
            case Qt::Key_Right:
                return キー移動(step, 0);
            case Qt::Key_Up:
                return キー移動(0, -step);
            case Qt::Key_Down:
                return キー移動(0, step);
            default:
                break;
        }
    }
    if (plain && event->key() == Qt::Key_N && 次の項目) return 次の項目(shift ? -1 : 1);
    // Enter opens only a named item, never the overall shift or an empty selection.
    if (plain && !shift && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        選択_ && !選択_->isEmpty() && 開く)
        return 開く(*選択_);
    // Keys not handled here go to the base class, which passes them on to the parent.
    QWidget::keyPressEvent(event);
}

void 位置合わせ紙面::wheelEvent(QWheelEvent* event) {
    // Without Ctrl, or without a zoom callback, the wheel event goes on to the base class, so the
    // enclosing view can scroll.
    if (!(event->modifiers() & Qt::ControlModifier) || !拡大縮小) return QWidget::wheelEvent(event);
    const int dy = event->angleDelta().y();
    // Only the sign of the vertical delta counts, so each event zooms by exactly one step; a
    // purely horizontal delta is accepted but does nothing.
    if (dy != 0) 拡大縮小(dy > 0 ? 1 : -1);
    event->accept();
}

void 位置合わせ紙面::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so that the focus frame around the sheet appears or disappears.
    update();
}

void 位置合わせ紙面::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
