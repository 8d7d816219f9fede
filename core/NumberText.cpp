#include "NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace 数値 {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the longest number at the start of s: sign, digits, one decimal
// point, digits, and an exponent; 0 when there is no digit.
qsizetype numberPrefix(QStringView s) {
    qsizetype i = 0, digits = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The files write "." whatever the user's locale, and the program runs with
// the locale of the desktop (a decimal comma in some): read in the C locale.
locale_t cロケール() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

double parse(QStringView s) {
    QByteArray a = s.toLatin1();
    for (char& c : a)
        if (c == 'D' || c == 'd') c = 'E';
    return ::strtod_l(a.constData(), nullptr, cロケール());
}

}  // namespace

QString 数値文字列(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+16 -> 1E+16, 1e-05 -> 1E-05 as the files have always held them
        s[e] = u'E';
    }
    return s;
}

std::optional<double> 数値変換(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const qsizetype n = numberPrefix(t);
    if (n == 0 || n != t.size()) return std::nullopt;
    const double v = parse(t);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double 先頭数値(QStringView text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') compact += c;
    const qsizetype n = numberPrefix(compact);
    if (n == 0) return 0;
    const double v = parse(QStringView(compact).first(n));
    return std::isfinite(v) ? v : 0;
}

}  // namespace 数値
