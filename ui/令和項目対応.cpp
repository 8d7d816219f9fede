/*
 * Maps a caption of the 平成 forms to a print item of the current forms. Every name it builds is
 * checked with 令和様式::項目検索, and a name that check rejects comes back empty. A caption ending in a
 * grade is mapped through its stem and gets the grade back. Any other caption loses a trailing
 * date part, goes through the rename table, and is tried both as it is and with each の turned into
 * a space.
 */
#include "令和項目対応.h"

#include <QHash>
#include <QRegularExpression>

#include "令和様式.h"

namespace {

// Captions whose item is named otherwise on the current forms.
const QHash<QString, QString>& 別名() {
    // Keys are looked up after the 年/月/日 part is cut off, and values are names without the "令和 "
    // prefix.
    static const QHash<QString, QString> names{
        {QStringLiteral("児童の学級"), QStringLiteral("学級")},
        {QStringLiteral("児童の整理番号"), QStringLiteral("整理番号")},
        {QStringLiteral("児童　生年月日"), QStringLiteral("児童 生年月日")},
        {QStringLiteral("入学前の経歴の開始"), QStringLiteral("入学前の経歴 開始")},
        {QStringLiteral("入学前の経歴の終了"), QStringLiteral("入学前の経歴 終了")},
        {QStringLiteral("編入学年"), QStringLiteral("編入学 学年")},
        {QStringLiteral("編入学 備考"), QStringLiteral("入学・編入学 事由等")},
        {QStringLiteral("転入学年"), QStringLiteral("転入学 学年")},
        {QStringLiteral("転入前在学校名"), QStringLiteral("転入学 学校名")},
        {QStringLiteral("転入前在学校所在地"), QStringLiteral("転入学 所在地")},
        {QStringLiteral("転学先学校名"), QStringLiteral("転学・退学等 学校名")},
        {QStringLiteral("転学先学校所在地"), QStringLiteral("転学・退学等 所在地")},
        {QStringLiteral("転学学年"), QStringLiteral("転学・退学等 学年")},
        {QStringLiteral("退学等 備考"), QStringLiteral("転学・退学等 事由等")},
        {QStringLiteral("学校の所在地"), QStringLiteral("所在地")},
        {QStringLiteral("分校の所在地"), QStringLiteral("分校所在地")},
        {QStringLiteral("入学年月日"), QStringLiteral("入学")},
        {QStringLiteral("編入年月日"), QStringLiteral("編入学")},
        {QStringLiteral("転入年月日"), QStringLiteral("転入学")},
        {QStringLiteral("転学年月日"), QStringLiteral("転学 学校を去った日")},
        {QStringLiteral("転学先年月日"), QStringLiteral("転学 受入れ日の前日")},
        {QStringLiteral("退学等年月日"), QStringLiteral("退学等")},
        {QStringLiteral("卒業年月日"), QStringLiteral("卒業")},
        {QStringLiteral("行動記録"), QStringLiteral("行動の記録")},
    };
    return names;
}

}  // namespace

QString 令和の項目(const QString& item, int grade) {
    const QString prefix = QStringLiteral("令和 ");
    // Already a current item, so it is returned without the 項目検索 check.
    if (item.startsWith(prefix)) return item;
    auto known = [](const QString& name) {
        return 令和様式::項目検索(name) ? name : QString();
    };
    // Items of one school year keep their grade.
    static const QRegularExpression graded(QStringLiteral("^(.*) ([1-6])学年$"));
    // The stem is mapped with grade 0, its prefix is cut off and the grade is appended; the whole
    // graded name must still pass 項目検索. For "総合所見 3学年", the stem "総合所見" is mapped and the result
    // is looked up as "令和 <stem item> 3学年".
    if (const auto m = graded.match(item); m.hasMatch())
        return known(prefix + 令和の項目(m.captured(1), 0).mid(prefix.size()) + u' ' +
                     m.captured(2) + QStringLiteral("学年"));
    QString base = item;
    // A date's 年, 月 and 日 are one item on the current forms.
    static const QRegularExpression part(QStringLiteral("^(.*)の(年|月|日)$"));
    // For example, "入学年月日の年" becomes "入学年月日", which the table then turns into "入学".
    if (const auto m = part.match(base); m.hasMatch()) base = m.captured(1);
    // The 入学前の経歴's 開始年 and 開始月 likewise.
    if (base.startsWith(QStringLiteral("入学前の経歴の")) &&
        (base.endsWith(u'年') || base.endsWith(u'月')))
        base.chop(1);
    if (const auto it = 別名().constFind(base); it != 別名().constEnd()) base = *it;
    // "児童の氏名" → "児童 氏名", "様式2表の学級" → "様式2表 学級".
    for (const QString& name : {base, QString(base).replace(u'の', u' ')})
        if (const QString found = known(prefix + name); !found.isEmpty()) return found;
    // The 出欠 備考 is a box per school year on the current forms.
    if (base == u"備考" && grade >= 1 && grade <= 6)
        return known(QStringLiteral("令和 出欠の記録 備考 %1学年").arg(grade));
    return {};
}
