// Fields named as the screen shows them, for the messages that point the
// teacher at a box.
#include "frmメイン.h"

#include "PupilDataFile.h"
#include "学籍ページ.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"

// Asks the pages in tab order and takes the first that holds the field; null when no page does.
QWidget* frmメイン::欄(const 項目情報& field) const {
    if (QWidget* w = page1->欄(field)) return w;
    if (QWidget* w = page2->欄(field)) return w;
    if (QWidget* w = page3->欄(field)) return w;
    return page4->欄(field);
}

QString frmメイン::欄の名前(const 項目情報& field) const {
    static const char16_t* const tabs[4] = {u"学籍の記録", u"指導記録 A", u"指導記録 B",
                                            u"総合所見"};
    QWidget* w = 欄(field);
    // With no box on screen, only the field's own name is given.
    if (!w) return QStringLiteral("「%1」").arg(field.表示名());
    QString where;
    for (int i = 0; i < 4; ++i)
        if (pic児童Data[i]->isAncestorOf(w))
            where = QStringLiteral("「%1」タブ").arg(QString::fromUtf16(tabs[i]));
    // Only pages other than the first are per grade. 学年 counts from 0, so 1 gives "2学年".
    if (field.学年 >= 0 && !where.isEmpty() && !pic児童Data[0]->isAncestorOf(w))
        where += QStringLiteral(" %1学年").arg(field.学年 + 1);
    QString label = w->accessibleName();
    if (label.isEmpty()) label = field.表示名();
    // For example, 「指導記録 A」タブ 2学年の「…」, using the box's accessible name.
    return where.isEmpty() ? QStringLiteral("「%1」").arg(label)
                           : QStringLiteral("%1の「%2」").arg(where, label);
}

QString frmメイン::保存不可の説明(const 保存不可文字& bad) const {
    if (bad.改行)
        return QStringLiteral(
                   "%1に改行があります。データファイルの1行に収まらないため保存できません。")
            .arg(欄の名前(bad.項目));
    return QStringLiteral("%1に、データファイルに保存できない文字 %2 があります。")
        .arg(欄の名前(bad.項目), bad.文字.説明());
}
