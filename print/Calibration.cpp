/*
 * Draws the page for checking where a printer puts its ink. It places five crosshairs at fixed
 * spots on the sheet, each with millimetre ticks and a label giving its distance from the sheet's
 * edges. It then prints a title and instructions that state the current overall shift without
 * applying it. Positions are kept in sheet twips and converted to surface coordinates by
 * subtracting the surface's origin.
 */
#include "Calibration.h"

#include "NumberText.h"

namespace {

// 1440 twips per inch over 25.4 mm per inch is about 56.69, rounded to 56.7.
constexpr double mm = 56.7;
constexpr double 線幅 = 0.1 * mm;
constexpr double 腕 = 12 * mm;  // each arm, from the centre

// How a shift reads in the overall print position dialog.
QString シフトの文字(double twips, const QString& plus, const QString& minus) {
    if (twips == 0) return QStringLiteral("0 mm");
    return (twips > 0 ? plus : minus) +
           QStringLiteral(" %1 mm").arg(数値::数値文字列(std::abs(twips) / mm));
}

}  // namespace

const std::array<QPointF, 5>& 位置合わせ十字() {
    static const std::array<QPointF, 5> points{
        QPointF(15 * mm, 15 * mm), QPointF(195 * mm, 15 * mm), QPointF(105 * mm, 148.5 * mm),
        QPointF(15 * mm, 282 * mm), QPointF(195 * mm, 282 * mm)};
    return points;
}

void 位置合わせページ印刷(PrintSurface& s, const 位置合わせ情報& info) {
    const QPointF o = s.原点();
    const QString font = QStringLiteral("ＭＳ ゴシック");
    const QPointF middle = 位置合わせ十字()[2];
    for (const QPointF& sheet : 位置合わせ十字()) {
        // A crosshair at 15 mm on the sheet, with the surface's origin 5 mm in, is drawn at 10 mm,
        // so it lands where its label says whatever the margin.
        const double x = sheet.x() - o.x(), y = sheet.y() - o.y();
        s.drawLine(x - 腕, y, x + 腕, y, 線幅);
        s.drawLine(x, y - 腕, x, y + 腕, 線幅);
        // Ticks every millimetre, longer every 5 and 10, on the side of each
        // arm that faces away from the label.
        const double toward = sheet.y() <= middle.y() ? 1 : -1;  // label below or above
        const double side = sheet.x() <= middle.x() ? 1 : -1;    // label right or left
        for (int i = -12; i <= 12; ++i) {
            if (i == 0) continue;
            // i = ±10 gives a 3 mm tick and ±5 gives 2 mm, because the remainder of a negative
            // multiple is 0 too; every other millimetre gets 1 mm.
            const double len = (i % 10 == 0 ? 3 : i % 5 == 0 ? 2 : 1) * mm;
            s.drawLine(x + i * mm, y, x + i * mm, y - toward * len, 線幅);
            s.drawLine(x, y + i * mm, x - side * len, y + i * mm, 線幅);
        }
        const QString label =
            QStringLiteral("左端から %1 mm・上端から %2 mm")
                .arg(数値::数値文字列(sheet.x() / mm), 数値::数値文字列(sheet.y() / mm));
        s.setFont(font, 8);
        // A label on the left is moved a further 52 mm left, the width allowed for its text. A
        // label above is raised by one 8-point line.
        const double lx = side > 0 ? x + 1.5 * mm : x - 1.5 * mm - 52 * mm;
        const double ly =
            toward > 0 ? y + 1.5 * mm : y - 1.5 * mm - PrintSurface::行の高さ(font, 8);
        s.setPosition(lx, ly);
        s.printLine(label);
    }
    const QPointF top(40 * mm - o.x(), 35 * mm - o.y());
    s.setPosition(top.x(), top.y());
    s.setFont(font, 14);
    s.printLine(QStringLiteral("印字位置の確認用紙"));
    s.setFont(font, 10);
    const QStringList lines{
        QStringLiteral("プリンタ：%1")
            .arg(info.プリンタ.isEmpty() ? QStringLiteral("（PDF）") : info.プリンタ),
        QString(),
        QStringLiteral("十字の中心は、用紙の左端と上端から書いてある距離にあります。"),
        QStringLiteral("目盛りは 1 mm ごと（5 mm、10 mm ごとに長く）です。"),
        QStringLiteral("様式に重ねて光に透かすか定規で測り、十字の中心のずれを読んでください。"),
        QStringLiteral("十字が右にずれていれば「←左に」、下にずれていれば「↑上に」、"),
        QStringLiteral("そのずれを「全体の印字位置」に入力します。"),
        QStringLiteral("この用紙には全体の印字位置（いまは 横 %1、縦 %2）を加えていません。")
            .arg(シフトの文字(info.全体シフトX, QStringLiteral("右に"), QStringLiteral("左に")),
                 シフトの文字(info.全体シフトY, QStringLiteral("下に"), QStringLiteral("上に"))),
    };
    for (const QString& line : lines) {
        s.setX(top.x());
        s.printLine(line);
    }
}
