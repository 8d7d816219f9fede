#include "PainterSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>

#include "FontNames.h"
#include "PrintRun.h"

PainterSurface::PainterSurface(QPaintDevice* device, std::function<void()> abort,
                               出力状態 出力エラー)
    : device_(device), abort_(std::move(abort)), 出力エラー_(std::move(出力エラー)) {}

PainterSurface::PainterSurface(QPainter& painter, QPointF origin)
    : device_(painter.device()), painter_(&painter), borrowed_(true), origin_(origin) {
    scale_ = device_->logicalDpiY() / 1440.0;
    scaleX_ = device_->logicalDpiX() / 1440.0;
}

PainterSurface::~PainterSurface() {
    if (own_.isActive()) own_.end();
}

void PainterSurface::開始() {
    if (borrowed_ || own_.isActive()) return;
    if (!own_.begin(device_)) {
        出力確認();
        throw 印刷エラー(QStringLiteral("印刷を始められません。"));
    }
    出力確認();
    scale_ = device_->logicalDpiY() / 1440.0;
    scaleX_ = device_->logicalDpiX() / 1440.0;
}

QPointF PainterSurface::原点() const {
    // The device's origin is the corner of its paint rectangle (the printable
    // area, or the whole sheet for a full-page device).
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(device_); paged && !borrowed_)
        return paged->pageLayout().paintRect(QPageLayout::Point).topLeft() * 20;
    return origin_;
}

void PainterSurface::線描画(double x1, double y1, double x2, double y2, double width) {
    開始();
    const QPointF from(x1 * scaleX_, y1 * scale_), to(x2 * scaleX_, y2 * scale_);
    QPen pen(Qt::black, width * scale_);
    pen.setCapStyle(Qt::FlatCap);
    if (borrowed_) {
        // The owner's painter keeps its own pen.
        painter_->save();
        painter_->setPen(pen);
        painter_->drawLine(from, to);
        painter_->restore();
        return;
    }
    // A drawn form has hundreds of lines in a few widths: the pen changes
    // only with the width (texts take only its colour, black as well).
    if (width != linePen_) {
        painter_->setPen(pen);
        linePen_ = width;
    }
    painter_->drawLine(from, to);
}

void PainterSurface::印描画(const QRectF& box) {
    開始();
    painter_->save();
    QPen pen(QColor(220, 0, 0), 20 * scale_);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(
        QRectF(box.x() * scaleX_, box.y() * scale_, box.width() * scaleX_, box.height() * scale_));
    painter_->restore();
}

void PainterSurface::画像描画(const QImage& image, const QTransform& 変換) {
    開始();
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    painter_->setWorldTransform(変換 * QTransform::fromScale(scaleX_, scale_), borrowed_);
    painter_->drawImage(QPointF(0, 0), image);
    painter_->restore();
}

void PainterSurface::描画(double x, double y, const QString& font, double size,
                          const QString& text) {
    開始();
    if (font != lastFont_ || size != lastSize_) {
        QFont f(実フォント名(font));
        f.setPointSizeF(size > 0 ? size : 10);
        painter_->setFont(f);
        ascent_ = QFontMetricsF(f, device_).ascent();
        lastFont_ = font;
        lastSize_ = size;
    }
    // The position is the text's top-left corner; Qt draws from the baseline.
    painter_->drawText(QPointF(x * scaleX_, y * scale_ + ascent_), text);
}

void PainterSurface::出力確認() const {
    if (!出力エラー_) return;
    if (auto why = 出力エラー_()) throw 実行エラー(*why);
}

void PainterSurface::改ページ() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device_);
    if (borrowed_ || !paged)
        throw 印刷エラー(QStringLiteral("この出力先には1ページしか描けません。"));
    const bool ok = paged->newPage();
    linePen_ = -1;
    出力確認();  // the page just finished went out here
    if (!ok) throw 印刷エラー(QStringLiteral("改ページできません。"));
}

void PainterSurface::EndDoc() {
    if (borrowed_ || !own_.isActive()) return;
    const bool ok = own_.end();
    出力確認();
    if (!ok) throw 印刷エラー(QStringLiteral("印刷を終えられません。"));
}

void PainterSurface::KillDoc() {
    if (abort_) abort_();
    if (own_.isActive()) own_.end();
}
