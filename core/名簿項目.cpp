#include "名簿項目.h"

#include <QHash>
#include <QRegularExpression>

#include "和暦.h"

namespace 名簿項目 {

constexpr qint64 k名簿上限 = qint64(64) << 20;

// A header name or a code as compared: full-width letters and digits as
// half-width, blanks dropped, letters in lower case.
QString 比較形(const QString& s) {
    QString t = s.normalized(QString::NormalizationForm_KC);
    t.removeIf([](QChar c) { return c.isSpace(); });
    return t.toLower();
}

QString 空白整理(const QString& s) {
    // Most names have no blank to tidy: kept as they are, not copied.
    bool tidy = true;
    QChar before = u' ';
    for (QChar c : s) {
        const bool blank = c.isSpace();
        if (blank && (c != u' ' || before == u' ')) {
            tidy = false;
            break;
        }
        before = c;
    }
    if (tidy && (s.isEmpty() || !s.back().isSpace())) return s;
    // A full-width blank between family and given name is stored as one blank.
    QString t = s;
    t.replace(u'\u3000', u' ');
    t = t.simplified();
    return t;
}

QString 氏名結合(const QString& family, const QString& given) {
    const QString f = 空白整理(family), g = 空白整理(given);
    if (f.isEmpty()) return g;
    if (g.isEmpty()) return f;
    return f + u' ' + g;
}

// Digits as half-width, no leading zeros; the text as it was when it is no
// plain number.
QString 番号形(const QString& s) {
    bool plain = !s.isEmpty() && s.size() < 10 && s[0] != u'0';
    for (QChar c : s) plain = plain && c >= u'0' && c <= u'9';
    if (plain) return s;
    const QString t = s.normalized(QString::NormalizationForm_KC).trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n >= 0 && !t.startsWith(u'+')) return QString::number(n);
    return t;
}

QString 性別形(const QString& s) {
    const QString t = 比較形(s);
    static const QStringList male{u"男"_qs, u"男子"_qs, u"male"_qs, u"m"_qs, u"1"_qs};
    static const QStringList female{u"女"_qs, u"女子"_qs, u"female"_qs, u"f"_qs, u"2"_qs};
    if (male.contains(t)) return QStringLiteral("男");
    if (female.contains(t)) return QStringLiteral("女");
    return QStringLiteral(" ");
}

// A birth date in Western or era form ("2019-04-02", "2019/4/2",
// "平成31年4月2日", "令和元年5月1日", "R2.1.15", "20190402").
void 日付設定(名簿児童& p, const QString& text) {
    p.生年月日入力 = text.trimmed();
    p.生年月日 = {};
    p.生年月日誤り.clear();
    if (p.生年月日入力.isEmpty()) return;
    // The form OneRoster writes, "2019-04-30", read without the general rules.
    const QString& in = p.生年月日入力;
    const auto digit = [&](int i) { return in[i] >= u'0' && in[i] <= u'9'; };
    if (in.size() == 10 && in[4] == u'-' && in[7] == u'-' && digit(0) && digit(1) && digit(2) &&
        digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        const auto n = [&](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i) v = v * 10 + (in[i].unicode() - u'0');
            return v;
        };
        const QDate day(n(0, 4), n(5, 2), n(8, 2));
        if (day.isValid() && 和暦::日の年号(day)) {
            p.生年月日 = {QString::number(day.year()), QString::number(day.month()),
                          QString::number(day.day())};
            return;
        }
    }
    const QString t = p.生年月日入力.normalized(QString::NormalizationForm_KC).remove(u' ');
    static const QRegularExpression western(
        QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(?:T.*)?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression era(QStringLiteral(
        "^(昭和|平成|令和|[SsHhRr])(元|\\d{1,2})[年.\\-/](\\d{1,2})[月.\\-/](\\d{1,2})日?$"));
    QString 年号, y, m, d;
    if (auto w = western.match(t); w.hasMatch()) {
        y = w.captured(1), m = w.captured(2), d = w.captured(3);
    } else if (auto c = compact.match(t); c.hasMatch()) {
        y = c.captured(1), m = c.captured(2), d = c.captured(3);
    } else if (auto e = era.match(t); e.hasMatch()) {
        年号 = e.captured(1);
        static const QHash<QString, QString> letters{
            {u"s"_qs, u"昭和"_qs}, {u"h"_qs, u"平成"_qs}, {u"r"_qs, u"令和"_qs}};
        if (年号.size() == 1) 年号 = letters.value(年号.toLower());
        y = e.captured(2), m = e.captured(3), d = e.captured(4);
    } else {
        p.生年月日誤り =
            QStringLiteral("生年月日「%1」が日付として読めません。").arg(p.生年月日入力);
        return;
    }
    const auto r = 和暦::日付入力(年号, y, m, d);
    if (r.状態 != 和暦::入力結果::正しい) {
        p.生年月日誤り = r.理由.contains(p.生年月日入力)
                             ? QStringLiteral("生年月日: %1").arg(r.理由)
                             : QStringLiteral("生年月日「%1」: %2").arg(p.生年月日入力, r.理由);
        return;
    }
    p.生年月日 = {QString::number(r.西暦年), QString::number(r.月), QString::number(r.日)};
}

// "P1".."P6" among a grades cell ("P3", "P3,P4"): the grade when it names
// exactly one elementary grade.
int 学年コード(const QString& cell) {
    // The usual cell, "P3", without splitting.
    if (cell.size() == 2 && (cell[0] == u'P' || cell[0] == u'p') && cell[1] >= u'1' &&
        cell[1] <= u'6')
        return cell[1].unicode() - u'0';
    int found = 0;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString& part : cell.split(separators, Qt::SkipEmptyParts)) {
        const QString p = 比較形(part);
        if (p.size() == 2 && p[0] == u'p' && p[1] >= u'1' && p[1] <= u'6') {
            const int g = p[1].unicode() - u'0';
            if (found && found != g) return 0;
            found = g;
        }
    }
    return found;
}

// A grade cell of a plain CSV: "1", "１", "1年", "P1", "第1学年".
int 学年数字(const QString& cell) {
    const QString t = 比較形(cell);
    static const QRegularExpression re(QStringLiteral("^(?:第)?p?([1-6])(?:年生?|学年)?$"));
    const auto m = re.match(t);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The 組 of a class title: "1年2組" -> "2", "3-1" -> "1".
QString 組番号(const QString& title) {
    const QString t = 比較形(title);
    static const QRegularExpression kumi(QStringLiteral("(\\d+)組"));
    if (const auto m = kumi.match(t); m.hasMatch()) return 番号形(m.captured(1));
    return {};
}

// The cells of one table (a OneRoster file) by column name.

bool 失敗(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

}  // namespace 名簿項目
