/*
 * Base of the print surfaces: keeps the text position, the font and the page count, and opens each
 * page just before the first thing drawn on it, so that a pending break becomes a real one only
 * when more is drawn. Derived surfaces draw through 描画, 線描画, 画像描画 and 改ページ. Font metrics are
 * measured on the twips device and cached per font and size.
 */
#include "PrintSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include "FontNames.h"
#include "TextWrap.h"

// The first drawing opens page 1 with no break before it. The background is shifted by minus 原点,
// since drawing coordinates start at the printable area's corner.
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
    if (ページを開く時_) ページを開く時_();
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
    // The next line starts at x 0, one line height of the current font lower.
    y_ += 行の高さ(font_, size_);
}

namespace {

// A font's metrics on the twips device, with its line height: Qt works the
// height out again on every call, and every printed line asks for it.
struct 寸法値 {
    QFontMetricsF metrics;
    double height;
};

const 寸法値& 寸法(const QString& font, double size) {
    static QHash<QPair<QString, double>, 寸法値> cache;
    const auto key = qMakePair(font, size);
    if (auto it = cache.constFind(key); it != cache.cend()) return *it;
    QFont f(実フォント名(font));
    // A size of 0 or less is measured as 10 points.
    f.setPointSizeF(size > 0 ? size : 10);
    QFontMetricsF metrics(f, &折返し::ツイップ面());
    const double height = metrics.height();
    return *cache.insert(key, 寸法値{metrics, height});
}

}  // namespace

double PrintSurface::行の高さ(const QString& font, double size) { return 寸法(font, size).height; }

double PrintSurface::文字幅(const QString& font, double size, const QString& text) {
    return 寸法(font, size).metrics.horizontalAdvance(text);
}
