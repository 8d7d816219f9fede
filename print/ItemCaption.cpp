/*
 * Maps each print item's name to the caption the settings screen shows for it and the place (a tab
 * and its frames joined by ・) where it stands, and formats the two for messages. 作る builds the
 * table; 表() builds it once, on first use, and keeps it. 項目見出し and 項目の見出し文字 only read the table,
 * and fall back to the item's own name for an item it does not hold.
 */
#include "ItemCaption.h"

#include <QHash>

#include "PrintRun.h"
#include "令和様式.h"
#include "科目.h"

namespace {

// One table entry: 場所 is the tab and frames joined by ・, 文字 the caption itself.
struct 見出し {
    QString 場所, 文字;
};

QHash<QString, 見出し> 作る() {
    QHash<QString, 見出し> t;
    const QString 学籍 = QStringLiteral("学籍の記録");
    // Files the item under its name; QHash::insert replaces an earlier entry that has the same
    // name.
    auto add = [&](const QString& item, const QString& where, const QString& caption) {
        t.insert(item, {where, caption});
    };
    // A place inside the 学籍の記録 tab, e.g. in("児童") gives 学籍の記録・児童.
    auto in = [&](const QString& frame) { return 学籍 + u'・' + frame; };
    add(QStringLiteral("児童の学級"), 学籍, QStringLiteral("学級"));
    add(QStringLiteral("児童の整理番号"), 学籍, QStringLiteral("整理番号"));
    add(QStringLiteral("児童の性別"), in(QStringLiteral("児童")), QStringLiteral("性別"));
    add(QStringLiteral("児童のふりがな"), in(QStringLiteral("児童")), QStringLiteral("ふりがな"));
    add(QStringLiteral("児童の氏名"), in(QStringLiteral("児童")), QStringLiteral("氏名"));
    add(QStringLiteral("児童の現住所"), in(QStringLiteral("児童")), QStringLiteral("現住所"));
    const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("児童　生年月日の") + units[i], in(QStringLiteral("児童・生年月日")),
            units[i]);
    add(QStringLiteral("保護者のふりがな"), in(QStringLiteral("保護者")),
        QStringLiteral("ふりがな"));
    add(QStringLiteral("保護者の氏名"), in(QStringLiteral("保護者")), QStringLiteral("保護者名"));
    add(QStringLiteral("保護者の現住所"), in(QStringLiteral("保護者")), QStringLiteral("現住所"));
    add(QStringLiteral("入学前の経歴"), in(QStringLiteral("入学前の経歴")),
        QStringLiteral("入学前の経歴"));
    add(QStringLiteral("入学前の経歴の開始年"), in(QStringLiteral("入学前の経歴・開始")), units[0]);
    add(QStringLiteral("入学前の経歴の開始月"), in(QStringLiteral("入学前の経歴・開始")), units[1]);
    add(QStringLiteral("入学前の経歴の終了年"), in(QStringLiteral("入学前の経歴・終了")), units[0]);
    add(QStringLiteral("入学前の経歴の終了月"), in(QStringLiteral("入学前の経歴・終了")), units[1]);
    struct 日付 {
        const char16_t *item, *where;
    };
    // Each date gives three items, its name followed by の and 年, 月 or 日; e.g. 入学年月日の月 is captioned
    // 月 and placed at 学籍の記録・入学・編入学等・入学年月日.
    for (const 日付& d :
         {日付{u"入学年月日", u"入学・編入学等・入学年月日"},
          日付{u"編入年月日", u"入学・編入学等・編入年月日"},
          日付{u"転入年月日", u"転入学・転入学年月日"},
          日付{u"転学年月日", u"転学・退学等・転学するため学校を去った年月日"},
          日付{u"転学先年月日", u"転学・退学等・転学先の学校が受け入れた年月日の前日"},
          日付{u"退学等年月日", u"転学・退学等・退学等年月日"},
          日付{u"卒業年月日", u"卒業・卒業年月日"}})
        for (int i = 0; i < 3; ++i)
            add(QString::fromUtf16(d.item) + u'の' + units[i], in(QString::fromUtf16(d.where)),
                units[i]);
    add(QStringLiteral("編入学年"), in(QStringLiteral("入学・編入学等")),
        QStringLiteral("学年編入"));
    add(QStringLiteral("編入学 備考"), in(QStringLiteral("入学・編入学等")),
        QStringLiteral("備考"));
    add(QStringLiteral("転入学年"), in(QStringLiteral("転入学")), QStringLiteral("転入学年"));
    add(QStringLiteral("転入前在学校名"), in(QStringLiteral("転入学")),
        QStringLiteral("転入前在学校名"));
    add(QStringLiteral("転入前在学校所在地"), in(QStringLiteral("転入学")),
        QStringLiteral("同上所在地"));
    add(QStringLiteral("転学先学校名"), in(QStringLiteral("転学・退学等")),
        QStringLiteral("転学先学校名"));
    add(QStringLiteral("転学先学校所在地"), in(QStringLiteral("転学・退学等")),
        QStringLiteral("同上所在地"));
    add(QStringLiteral("転学学年"), in(QStringLiteral("転学・退学等")), QStringLiteral("転学学年"));
    add(QStringLiteral("退学等 備考"), in(QStringLiteral("転学・退学等")), QStringLiteral("備考"));
    add(QStringLiteral("進学先"), in(QStringLiteral("進学先")), QStringLiteral("進学先"));
    add(QStringLiteral("学校名"), in(QStringLiteral("学校名及び所在地")), QStringLiteral("学校名"));
    add(QStringLiteral("学校の所在地"), in(QStringLiteral("学校名及び所在地")),
        QStringLiteral("所在地"));
    add(QStringLiteral("分校名"), in(QStringLiteral("分校名・所在地等")), QStringLiteral("分校名"));
    add(QStringLiteral("分校の所在地"), in(QStringLiteral("分校名・所在地等")),
        QStringLiteral("所在地"));

    const QString 指導 = QStringLiteral("指導記録 A・B の上");
    add(QStringLiteral("様式2表の児童氏名"), 指導, QStringLiteral("児童氏名"));
    add(QStringLiteral("様式2表の学校名"), 指導, QStringLiteral("学 校 名"));
    add(QStringLiteral("様式2表の学級"), 指導, QStringLiteral("学級"));
    add(QStringLiteral("様式2表の整理番号"), 指導, QStringLiteral("整理番号"));
    // One item per subject of 観点科目一覧, captioned with the subject's name.
    for (const auto& k : 科目::観点科目一覧) {
        const QString name = 科目::文字(k.名前);
        add(QStringLiteral("観点別学習状況 ") + name,
            QStringLiteral("指導記録 A・Ⅰ 観点別学習状況"), name);
    }
    add(QStringLiteral("評定"), QStringLiteral("指導記録 A"), QStringLiteral("Ⅱ 評定"));
    // Grades 3 to 6 each give three items such as 学習活動 3学年; all twelve share one place and the
    // three captions.
    for (int g = 3; g <= 6; ++g) {
        const QString where = QStringLiteral("指導記録 B・総合的な学習の時間の記録");
        for (const char16_t* n : {u"学習活動", u"観点", u"評価"})
            add(QStringLiteral("%1 %2学年").arg(QString::fromUtf16(n)).arg(g), where,
                QString::fromUtf16(n));
    }
    add(QStringLiteral("特別活動"), QStringLiteral("指導記録 B"), QStringLiteral("特別活動の記録"));
    add(QStringLiteral("行動記録"), QStringLiteral("指導記録 B"), QStringLiteral("行動の記録"));

    const QString 所見 = QStringLiteral("総合所見");
    add(QStringLiteral("様式2裏の児童氏名"), 所見, QStringLiteral("児童氏名"));
    // The six grades' items share one place and one caption.
    for (int g = 1; g <= 6; ++g)
        add(QStringLiteral("総合所見 %1学年").arg(g), 所見,
            QStringLiteral("総合所見及び指導上参考となる諸事情"));
    const QString 出欠 = 所見 + QStringLiteral("・出欠の記録");
    // Each attendance column is a single item captioned with its own name; these keys carry no
    // grade, so one entry serves every grade's row.
    for (const char16_t* n : {u"授業日数", u"出席停止・忌引等の日数", u"出席しなければならない日数",
                              u"欠席日数", u"出席日数", u"備考"})
        add(QString::fromUtf16(n), 出欠, QString::fromUtf16(n));

    // The current forms: the caption is the item's name after the era (and
    // the side of the sheet), the place the sheet.
    for (印刷パターン pattern :
         {印刷パターン::様式1, 印刷パターン::様式2表, 印刷パターン::様式2裏}) {
        // A sheet's title becomes the place of each of its items.
        const 令和様式::様式& f = 令和様式::様式表(pattern);
        for (const 令和様式::項目& i : f.項目一覧) {
            // The caption drops the name's first three characters, then a leading 様式2表 or 様式2裏
            // with its space (five characters).
            QString caption = i.名前.mid(3);
            for (const char16_t* side : {u"様式2表 ", u"様式2裏 "})
                if (caption.startsWith(QStringView(side))) caption = caption.mid(5);
            add(i.名前, f.表題, caption);
        }
    }
    return t;
}

const QHash<QString, 見出し>& 表() {
    // Built on the first call only; C++ initializes a function-local static once, even with
    // concurrent callers.
    static const QHash<QString, 見出し> table = 作る();
    return table;
}

}  // namespace

QString 項目見出し(const QString& item) {
    const auto& table = 表();
    const auto it = table.constFind(item);
    // An item missing from the table shows its name in brackets and no place.
    if (it == table.cend()) return QStringLiteral("「%1」").arg(item);
    return QStringLiteral("「%1」（%2）").arg(it->文字, it->場所);
}

QString 項目の見出し文字(const QString& item) {
    const auto it = 表().constFind(item);
    // Both lookups reach the same static table.
    return it == 表().cend() ? item : it->文字;
}
