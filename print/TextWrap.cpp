#include "TextWrap.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <cmath>
#include <optional>

#include "FontNames.h"
#include "PrintSurface.h"

namespace 折返し {

// Laid out at 1440 dots per inch, a font's metrics are twips.
QPaintDevice& ツイップ面() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(1440 / 0.0254));
        image.setDotsPerMeterY(qRound(1440 / 0.0254));
        return image;
    }();
    return device;
}

namespace {

struct 枠寸法 {
    const char16_t* 名前;
    bool 学年付き;  // the name goes on with " N学年"
    double 幅, 高さ;
};
// The outer sizes of the screen boxes of the multi-line items.
constexpr 枠寸法 k枠[] = {
    {u"入学前の経歴", false, 3975, 990}, {u"編入学 備考", false, 3735, 465},
    {u"退学等 備考", false, 2295, 465},  {u"学習活動", true, 1515, 2235},
    {u"観点", true, 1395, 2235},         {u"評価", true, 2115, 2235},
    {u"総合所見", true, 4755, 3195},     {u"備考", false, 4815, 420},
};

const QString& 改行記号() {
    static const QString token = QStringLiteral("&vbCrLf&");
    return token;
}

}  // namespace

std::optional<QSizeF> 枠(const QString& item) {
    for (const 枠寸法& b : k枠) {
        const QStringView name(b.名前);
        if (!b.学年付き) {
            if (item == name) return QSizeF(b.幅, b.高さ);
            continue;
        }
        // "学習活動 3学年": the name, a blank, one digit and 学年.
        if (item.size() == name.size() + 4 && item.startsWith(name) && item[name.size()] == u' ' &&
            item[name.size() + 1] >= u'1' && item[name.size() + 1] <= u'6' &&
            item.endsWith(u"学年"))
            return QSizeF(b.幅, b.高さ);
    }
    return std::nullopt;
}

namespace {

QStringList 折り返す(const QStringList& stored, const QString& font, double size, double width) {
    const double reach = width + 許容;
    // A character of the forms' texts is about one em wide, so the length
    // tells a line that surely breaks from one that may fit.
    const double em = (size > 0 ? size : 10) * 20;
    std::optional<QFont> f;
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    lines.reserve(stored.size());
    for (const QString& line : stored) {
        // A line stays whole when it reaches at most width + 許容 measured as
        // one line, or when its parts laid out at the width do together.
        // Measuring and laying out each cost a pass of the text shaper, so
        // the one likely to settle the line goes first.
        std::optional<double> measured;
        const auto measure = [&] {
            if (!measured) measured = PrintSurface::文字幅(font, size, line);
            return *measured;
        };
        if (line.size() * em <= reach && measure() <= reach) {
            lines << line;
            continue;
        }
        if (!f) {
            f.emplace(実フォント名(font));
            f->setPointSizeF(size > 0 ? size : 10);
        }
        QTextLayout layout(line, *f, &ツイップ面());
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList parts;
        double whole = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            parts << line.mid(l.textStart(), l.textLength());
            whole += l.horizontalAdvance();
        }
        layout.endLayout();
        // Parts that together reach well past the limit are a line that
        // measures past it too: the two measures differ by the hinting of
        // each character's advance, a pixel of the twips device, far less
        // than the fortieth of a character allowed for it here.
        const bool surelyPast = whole - line.size() * em / 40 > reach;
        if (parts.size() <= 1 || whole <= reach || (!surelyPast && measure() <= reach))
            lines << line;
        else
            lines << parts;
    }
    return lines;
}

// A text wrapped once is wrapped again as it was: the check before a run and
// the run itself, the preview and the paper, a box repainted as the teacher
// types, and the texts of the common input in every pupil's record.
struct 控え鍵 {
    QString text, font;
    double size, width;
    bool operator==(const 控え鍵&) const = default;
};
size_t qHash(const 控え鍵& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, k.size, k.width);
}
QHash<控え鍵, QStringList>& 控え() {
    static QHash<控え鍵, QStringList> memo;
    return memo;
}
// Enough for the texts of a class in every pattern; past it the memo starts
// again rather than grow with a school's worth of texts.
constexpr qsizetype 控え上限 = 4096;

}  // namespace

QStringList 行分け(const QString& text, const QString& font, double size, double width) {
    QString all = text;
    all.replace(QStringLiteral("\r\n"), 改行記号());
    QStringList stored = all.split(改行記号());
    if (width <= 0) return stored;
    控え鍵 key{text, font, size, width};
    auto& memo = 控え();
    if (const auto it = memo.constFind(key); it != memo.cend()) return *it;
    QStringList lines = 折り返す(stored, font, size, width);
    if (memo.size() >= 控え上限) memo.clear();
    memo.insert(std::move(key), lines);
    return lines;
}

void 控え消去() { 控え().clear(); }

int 行数上限(double outerHeight, const QString& font, double size) {
    const double h = PrintSurface::行の高さ(font, size);
    // The lines go from the top of the box on paper; one that reaches a
    // hair past its bottom still reads.
    return h > 0 ? static_cast<int>(std::floor(outerHeight / h + 0.1)) : 0;
}

}  // namespace 折返し
