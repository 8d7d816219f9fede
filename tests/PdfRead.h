#pragma once

// Reading a PDF back with poppler's command-line tools, as a person would
// see it: the words with their boxes, the ink of a page, the images.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <vector>

struct 語 {
    double x, y, xMax, yMax;  // points from the sheet's top-left corner
    QString text;
};

inline std::vector<std::vector<語>> wordsByPage(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<語>> pages;
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (const QString& chunk : html.split(page).mid(1)) {
        std::vector<語> words;
        for (auto m = word.globalMatch(chunk); m.hasNext();) {
            const auto w = m.next();
            words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(),
                             w.captured(3).toDouble(), w.captured(4).toDouble(), w.captured(5)});
        }
        pages.push_back(words);
    }
    return pages;
}

// One page as grey pixels at the resolution (dots per inch).
inline QImage pageImage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    QProcess p;
    p.start("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", pdf, dir.filePath("page")});
    p.waitForFinished(60000);
    return QImage(dir.filePath("page.pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The centre of a crosshair drawn within the window (points): the row and
// the column that hold the most ink there, each weighed with its neighbours
// so that an antialiased thin line is placed within a fraction of a pixel.
inline std::optional<QPointF> crosshairAt(const QImage& page, int dpi, QRectF windowPt) {
    const double px = dpi / 72.0;
    const QRect w = QRect(qRound(windowPt.left() * px), qRound(windowPt.top() * px),
                          qRound(windowPt.width() * px), qRound(windowPt.height() * px))
                        .intersected(page.rect());
    if (w.isEmpty()) return std::nullopt;
    std::vector<double> rows(w.height()), cols(w.width());
    for (int y = 0; y < w.height(); ++y) {
        const uchar* line = page.constScanLine(w.top() + y);
        for (int x = 0; x < w.width(); ++x) {
            const double ink = 255 - line[w.left() + x];
            rows[y] += ink;
            cols[x] += ink;
        }
    }
    const auto centre = [](const std::vector<double>& v) -> std::optional<double> {
        const auto peak = std::max_element(v.begin(), v.end()) - v.begin();
        double sum = 0, weighted = 0;
        for (auto i = std::max<qsizetype>(0, peak - 2);
             i <= std::min<qsizetype>(qsizetype(v.size()) - 1, peak + 2); ++i) {
            // Only what stands out of the ticks' background counts.
            const double ink = std::max(0.0, v[i] - v[peak] / 4);
            sum += ink;
            weighted += ink * (i + 0.5);
        }
        if (v[peak] <= 0 || sum <= 0) return std::nullopt;
        return weighted / sum;
    };
    const auto cy = centre(rows), cx = centre(cols);
    if (!cx || !cy) return std::nullopt;
    return QPointF((w.left() + *cx) / px, (w.top() + *cy) / px);
}

// The images of a PDF as "pdfimages -list" names them: page and size.
struct 画像一覧 {
    int page, width, height;
};
inline std::vector<画像一覧> imagesOf(const QString& pdf) {
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    p.waitForFinished(30000);
    std::vector<画像一覧> images;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() > 4) images.push_back({f[0].toInt(), f[3].toInt(), f[4].toInt()});
    }
    return images;
}

// The box around every dark pixel of a page, in points: where the ink is,
// whatever the PDF declares of its fonts.
inline QRectF inkBox(const QImage& page, int dpi) {
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {};
    const double pt = 72.0 / dpi;
    return QRectF(QPointF(left * pt, top * pt), QPointF((right + 1) * pt, (bottom + 1) * pt));
}
