/*
 * Converts between twips and millimetres with ツイップ毎ミリ and writes doubles as plain decimal text
 * without an exponent. 欄の値 reads the leading number of a box's text back.
 */
#include "ミリ換算.h"

#include <cmath>

namespace ミリ換算 {

QString 数値文字(double value) {
    // Zero, including -0, and NaN or infinity all give "0".
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    const QString g = QString::number(value, 'g', 15);
    const qsizetype e = g.indexOf(u'e');
    if (e < 0) return g;
    // The 15 digits that 'g' rounded to, written out in full.
    QString mantissa = g.left(e);
    const int exponent = g.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    if (negative) mantissa.remove(0, 1);
    QString digits = mantissa;
    digits.remove(u'.');
    // Example: 1.5e-05 has digits "15" and point -4, so it gives "0.000015"; 1.2e+20 has point 21,
    // so it gives "12" followed by 19 zeros.
    const int point = exponent + 1;  // digits before the decimal point
    QString text;
    if (point <= 0)
        text = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        text = digits + QString(point - digits.size(), u'0');
    else
        text = digits.left(point) + u'.' + digits.mid(point);
    return negative ? u'-' + text : text;
}

QString ミリ表示(double twips) { return 数値文字(twips / ツイップ毎ミリ); }

QString ツイップ文字(double mm) { return 数値文字(mm * ツイップ毎ミリ); }

// Reads digits and the first point from the start and stops at anything else, so "12.5mm" gives
// 12.5. A sign is not read, so "-3" gives 0, and "" or an unreadable prefix also gives 0.
double 欄の値(const QString& text) {
    qsizetype n = 0;
    bool point = false;
    for (; n < text.size(); ++n) {
        const QChar c = text[n];
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            break;
    }
    bool ok = false;
    const double v = text.left(n).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

}  // namespace ミリ換算
