#include "PrintSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include "FontNames.h"
#include "TextWrap.h"

void PrintSurface::描く前() {
    if (!started_) {
        started_ = true;
        page_ = 1;
    } else if (newPagePending_) {
        改ページ();
        ++page_;
    } else {
        return;
    }
    newPagePending_ = false;
    if (!background_.isNull()) {
        const QPointF o = 原点();
        画像描画(background_, backgroundTransform_ * QTransform::fromTranslate(-o.x(), -o.y()));
    }
}

void PrintSurface::drawLine(double x1, double y1, double x2, double y2, double width) {
    描く前();
    線描画(x1, y1, x2, y2, width);
}

void PrintSurface::printLine(const QString& text) {
    描く前();
    描画(x_, y_, font_, size_, text);
    x_ = 0;
    y_ += 行の高さ(font_, size_);
}

namespace {

const QFontMetricsF& 寸法(const QString& font, double size) {
    static QHash<QPair<QString, double>, QFontMetricsF> cache;
    const auto key = qMakePair(font, size);
    if (auto it = cache.constFind(key); it != cache.cend()) return *it;
    QFont f(実フォント名(font));
    f.setPointSizeF(size > 0 ? size : 10);
    return *cache.insert(key, QFontMetricsF(f, &折返し::ツイップ面()));
}

}  // namespace

double PrintSurface::行の高さ(const QString& font, double size) {
    return 寸法(font, size).height();
}

double PrintSurface::文字幅(const QString& font, double size, const QString& text) {
    return 寸法(font, size).horizontalAdvance(text);
}
