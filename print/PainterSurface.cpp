#include "PainterSurface.h"

#include <QFont>
#include <QFontMetricsF>

#include "FontNames.h"
#include "PrintSettings.h"

PainterSurface::PainterSurface(QPagedPaintDevice* device, std::function<void()> abort)
    : device_(device), abort_(std::move(abort)) {}

PainterSurface::~PainterSurface() {
    if (painter_.isActive()) painter_.end();
}

void PainterSurface::描画(double x, double y, const QString& font, double size,
                          const QString& text) {
    if (!painter_.isActive()) {
        if (!painter_.begin(device_)) throw 印刷エラー(QStringLiteral("印刷を始められません。"));
        scale_ = device_->logicalDpiY() / 1440.0;
        scaleX_ = device_->logicalDpiX() / 1440.0;
    }
    if (font != lastFont_ || size != lastSize_) {
        QFont f(実フォント名(font));
        f.setPointSizeF(size > 0 ? size : 10);
        painter_.setFont(f);
        ascent_ = QFontMetricsF(f, device_).ascent();
        lastFont_ = font;
        lastSize_ = size;
    }
    // The position is the text's top-left corner; Qt draws from the baseline.
    painter_.drawText(QPointF(x * scaleX_, y * scale_ + ascent_), text);
}

void PainterSurface::改ページ() {
    if (!device_->newPage()) throw 印刷エラー(QStringLiteral("改ページできません。"));
}

void PainterSurface::EndDoc() {
    if (painter_.isActive() && !painter_.end())
        throw 印刷エラー(QStringLiteral("印刷を終えられません。"));
}

void PainterSurface::KillDoc() {
    if (abort_) abort_();
    if (painter_.isActive()) painter_.end();
}
