/*
 * Builds the page of a pupil's enrollment details: a per-grade table across the top and framed
 * groups of boxes in two columns, whose blue captions carry indexed lbl出力設定 names. 日付を組む ties each
 * date's boxes into a 日付欄組 in a fixed order, and 日付対応 walks the record's date fields in that same
 * order, so 表示 and 取込み pair each group with its fields by position alone. 対応 pairs each one-line
 * box with its record field and its 項目情報; 表示, 取込み and 欄 all use it, skipping the boxes owned by a
 * date group. フォント設定 gives the boxes the edition's fonts, widths and fit targets, and 表示 shows or
 * hides the rows only the current forms have.
 */
#include "学籍ページ.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CIniFile.h"
#include "UiKit.h"
#include "収まり表示.h"
#include "日付欄組.h"
#include "部品.h"

using namespace 部品;
using uikit::出力設定ラベル;

namespace {
// The widths in twips of the multi-line boxes on the 平成 forms.
constexpr double k経歴幅 = 3975, k編入学備考幅 = 3735, k退学等備考幅 = 2295;
// A switch of the control array lbl出力設定.
QLabel* 青(const QString& caption, const QString& item, QWidget* p, int index) {
    // The caption keeps its print item from 出力設定ラベル and is renamed into the lbl出力設定 array at
    // index.
    QLabel* label = 出力設定ラベル(caption, item, p);
    label->setObjectName(配列名(QStringLiteral("lbl出力設定"), index));
    return label;
}
// The 年, 月 and 日 switches of a date row, in that order.
void 日付名(const std::array<QLineEdit*, 3>& row, std::array<int, 3> indexes) {
    // Only direct QLabel children of the row's parent that carry a print item are renamed, and
    // only the first three of them; plain headings in the same row are passed over.
    int i = 0;
    for (QLabel* l : row[0]->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!uikit::印刷項目(l).isEmpty() && i < 3)
            l->setObjectName(配列名(QStringLiteral("lbl出力設定"), indexes[i++]));
}
// Item names with a full-width space are written as UTF-16 literals and turned into QString here.
QString 児(const char16_t* s) { return QString::fromUtf16(s); }

// "第 [grade] 学年": the box goes into target.
QWidget* 学年欄(QLineEdit*& target, const QString& name, const QString& accessible,
                QWidget* parent) {
    // The row has no margins, so it lines up with the plain boxes in the same grid column.
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(見出し(QStringLiteral("第"), row));
    target = 入力欄(name, accessible, row, 28);
    uikit::日付欄(target);
    h->addWidget(target);
    h->addWidget(見出し(QStringLiteral("学年"), row));
    h->addStretch();
    return row;
}
}  // namespace

学籍ページ::学籍ページ(QWidget* parent) : QWidget(parent) {
    // Named like element 0 of a control array, as the other captions are.
    setObjectName(QStringLiteral("pic児童Data(0)"));
    // The grades' table across the top, as wide as its six columns need
    // (the current forms' names are as wide as on paper); the frames in two
    // columns under it, or in one for a pupil of the current forms, whose
    // histories and reasons are as wide as their boxes on paper.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 2, 4, 2);
    auto* columns = new QHBoxLayout;
    // Kept so 表示 can stack the two frame columns into one for a pupil of the current forms.
    列_ = columns;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->setSpacing(8);
    columns->addLayout(left);
    columns->addLayout(right);
    // Trailing stretch so the two columns keep their natural width and do not spread across the
    // page.
    columns->addStretch();

    // Class and number per grade.
    {
        auto* grid = new QGridLayout;
        // Row 0 heads the grades: label column 0, grade g in column g + 1.
        grid->addWidget(見出し(QStringLiteral("区分＼学年"), this), 0, 0);
        for (int g = 0; g < 学年数; ++g)
            grid->addWidget(見出し(QString::number(g + 1), this), 0, g + 1, Qt::AlignCenter);
        auto* lbl学級 = 出力設定ラベル(QStringLiteral("学級"), QStringLiteral("児童の学級"), this);
        lbl学級->setObjectName(QStringLiteral("lbl学級(0)"));
        auto* lbl整理番号 =
            出力設定ラベル(QStringLiteral("整理番号"), QStringLiteral("児童の整理番号"), this);
        lbl整理番号->setObjectName(QStringLiteral("lbl整理番号(0)"));
        grid->addWidget(lbl学級, 1, 0);
        grid->addWidget(lbl整理番号, 2, 0);
        // Row 1 holds the class and row 2 the number of each grade; the class box takes the
        // date-box style and the number box the number style.
        for (int g = 0; g < 学年数; ++g) {
            txt学級[g] = 入力欄(配列名(QStringLiteral("txt学級"), g),
                                QStringLiteral("学級 %1学年").arg(g + 1), this, 40);
            uikit::日付欄(txt学級[g]);
            txt整理番号[g] = 入力欄(配列名(QStringLiteral("txt整理番号"), g),
                                    QStringLiteral("整理番号 %1学年").arg(g + 1), this, 40);
            uikit::数値欄(txt整理番号[g]);
            grid->addWidget(txt学級[g], 1, g + 1);
            grid->addWidget(txt整理番号[g], 2, g + 1);
        }
        // The current forms: a school year, its principal and class teacher per grade.
        const std::array<std::pair<QString, std::array<QLineEdit*, 6>*>, 3> rows{
            {{QStringLiteral("年度"), &txt年度},
             {QStringLiteral("校長氏名"), &txt校長氏名},
             {QStringLiteral("学級担任者氏名"), &txt学級担任者氏名}}};
        // Rows 3 to 5 belong to the current forms only. Every caption and cell goes into 令和専用_ so
        // 表示 can hide them for a 平成 pupil.
        for (int i = 0; i < 3; ++i) {
            const auto& [name, boxes] = rows[i];
            QLabel* caption = 出力設定ラベル(name, QStringLiteral("令和 ") + name, this);
            caption->setObjectName(QStringLiteral("lbl令和") + name);
            grid->addWidget(caption, 3 + i, 0);
            令和専用_.push_back(caption);
            for (int g = 0; g < 学年数; ++g) {
                // A school year is a date: its era goes before it.
                QWidget* cell = i == 0 ? new QWidget(this) : nullptr;
                QLineEdit* box = 入力欄(配列名(QStringLiteral("txt") + name, g),
                                        QStringLiteral("%1 %2学年").arg(name).arg(g + 1),
                                        cell ? cell : this, 40);
                (*boxes)[g] = box;
                if (cell) {
                    uikit::日付欄(box);
                    auto* h = new QHBoxLayout(cell);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->setSpacing(2);
                    h->addWidget(見出し(QStringLiteral("平成"), cell));
                    h->addWidget(box);
                    h->addStretch();
                }
                grid->addWidget(cell ? cell : box, 3 + i, g + 1);
                令和専用_.push_back(cell ? cell : box);
            }
        }
        // Column 7 lies past the label and grade columns and takes the spare width, so the grade
        // cells keep their size.
        grid->setColumnStretch(7, 1);
        page->addLayout(grid);
        // The frame columns are added after the table so they sit under it.
        page->addLayout(columns);
    }
    // 児童
    {
        auto* box = 枠(QStringLiteral("児童"), this);
        auto* grid = new QGridLayout(box);
        // The last argument is the switch's index in lbl出力設定; each blue caption on the page gets
        // its own index.
        grid->addWidget(青(QStringLiteral("性別"), QStringLiteral("児童の性別"), box, 2), 0, 0);
        // The first, blank item stands for any stored gender that is neither of the other two; see
        // 取込み.
        cbo児童_性別 =
            選択欄(QStringLiteral("cbo児童_性別"), QStringLiteral("児童 性別"),
                   {QStringLiteral(" "), QStringLiteral("男"), QStringLiteral("女")}, false, box);
        grid->addWidget(cbo児童_性別, 0, 1, Qt::AlignLeft);
        grid->addWidget(青(QStringLiteral("ふりがな"), QStringLiteral("児童のふりがな"), box, 3), 1,
                        0);
        txt児童_ふりがな =
            入力欄(QStringLiteral("txt児童_ふりがな"), QStringLiteral("児童 ふりがな"), box);
        grid->addWidget(txt児童_ふりがな, 1, 1);
        grid->addWidget(青(QStringLiteral("氏名"), QStringLiteral("児童の氏名"), box, 4), 2, 0);
        txt児童_氏名 = 入力欄(QStringLiteral("txt児童_氏名"), QStringLiteral("児童 氏名"), box);
        grid->addWidget(txt児童_氏名, 2, 1);
        grid->addWidget(見出し(QStringLiteral("生年月日"), box), 3, 0);
        auto* birth = new QWidget(box);
        auto* h = new QHBoxLayout(birth);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        // Named so it can be found, and its text is written to the record in 取込み for a 平成 record;
        // its "平成" text is also what eraOf searches for.
        lbl児童_生年月日_年号 = new QLabel(QStringLiteral("平成"), birth);
        lbl児童_生年月日_年号->setObjectName(QStringLiteral("lbl児童_生年月日_年号"));
        h->addWidget(lbl児童_生年月日_年号);
        const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
        const QString items[3] = {児(u"児童　生年月日の年"), 児(u"児童　生年月日の月"),
                                  児(u"児童　生年月日の日")};
        for (int i = 0; i < 3; ++i) {
            txt児童_生年月日[i] = 入力欄(配列名(QStringLiteral("txt児童_生年月日"), i),
                                         QStringLiteral("児童 生年月日 ") + units[i], birth, 34);
            uikit::日付欄(txt児童_生年月日[i]);
            h->addWidget(txt児童_生年月日[i]);
            // The year, month and day switches take indexes 5, 15 and 16.
            h->addWidget(青(units[i], items[i], birth, std::array{5, 15, 16}[i]));
        }
        h->addWidget(見出し(QStringLiteral("生"), birth));
        h->addStretch();
        grid->addWidget(birth, 3, 1);
        grid->addWidget(青(QStringLiteral("現住所"), QStringLiteral("児童の現住所"), box, 6), 4, 0);
        txt児童_現住所 =
            入力欄(QStringLiteral("txt児童_現住所"), QStringLiteral("児童 現住所"), box);
        grid->addWidget(txt児童_現住所, 4, 1);
        left->addWidget(box);
    }
    // 保護者
    {
        auto* box = 枠(QStringLiteral("保護者"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(青(QStringLiteral("ふりがな"), QStringLiteral("保護者のふりがな"), box, 7),
                        0, 0);
        txt保護者_ふりがな =
            入力欄(QStringLiteral("txt保護者_ふりがな"), QStringLiteral("保護者 ふりがな"), box);
        grid->addWidget(txt保護者_ふりがな, 0, 1);
        grid->addWidget(青(QStringLiteral("保護者名"), QStringLiteral("保護者の氏名"), box, 8), 1,
                        0);
        txt保護者_氏名 =
            入力欄(QStringLiteral("txt保護者_氏名"), QStringLiteral("保護者 氏名"), box);
        grid->addWidget(txt保護者_氏名, 1, 1);
        grid->addWidget(青(QStringLiteral("現住所"), QStringLiteral("保護者の現住所"), box, 9), 2,
                        0);
        txt保護者_現住所 =
            入力欄(QStringLiteral("txt保護者_現住所"), QStringLiteral("保護者 現住所"), box);
        grid->addWidget(txt保護者_現住所, 2, 1);
        left->addWidget(box);
    }
    // 入学前の経歴
    {
        auto* box = 枠(QStringLiteral("入学前の経歴"), this);
        auto* v = new QVBoxLayout(box);
        auto* line = new QWidget(box);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(青(QStringLiteral("入学前の経歴"), QStringLiteral("入学前の経歴"), line, 10));
        // Adds a date box with the date-box style and its blue unit switch after it, in the same
        // row.
        auto part = [&](QLineEdit*& target, const QString& name, const QString& acc,
                        const QString& unit, const QString& item, int index) {
            target = 入力欄(name, acc, line, 34);
            uikit::日付欄(target);
            h->addWidget(target);
            h->addWidget(青(unit, item, line, index));
        };
        // The start and end years each have their own "平成" heading in front, which eraOf takes as
        // that date's era.
        h->addWidget(見出し(QStringLiteral("平成"), line));
        part(txt入学前の経歴_YY_S, QStringLiteral("txt入学前の経歴_YY_S"),
             QStringLiteral("入学前の経歴 開始年"), QStringLiteral("年"),
             QStringLiteral("入学前の経歴の開始年"), 17);
        part(txt入学前の経歴_MM_S, QStringLiteral("txt入学前の経歴_MM_S"),
             QStringLiteral("入学前の経歴 開始月"), QStringLiteral("月"),
             QStringLiteral("入学前の経歴の開始月"), 21);
        h->addWidget(見出し(QStringLiteral("～"), line));
        h->addWidget(見出し(QStringLiteral("平成"), line));
        part(txt入学前の経歴_YY_E, QStringLiteral("txt入学前の経歴_YY_E"),
             QStringLiteral("入学前の経歴 終了年"), QStringLiteral("年"),
             QStringLiteral("入学前の経歴の終了年"), 22);
        part(txt入学前の経歴_MM_E, QStringLiteral("txt入学前の経歴_MM_E"),
             QStringLiteral("入学前の経歴 終了月"), QStringLiteral("月"),
             QStringLiteral("入学前の経歴の終了月"), 27);
        h->addStretch();
        v->addWidget(line);
        // The width argument is the 平成 box width in twips.
        txt入学前の経歴 = uikit::複数行欄(QStringLiteral("txt入学前の経歴"), k経歴幅, 990, box);
        txt入学前の経歴->setAccessibleName(QStringLiteral("入学前の経歴"));
        v->addWidget(txt入学前の経歴);
        left->addWidget(box);
    }
    // 入学・編入学等
    {
        auto* box = 枠(QStringLiteral("入学・編入学等"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(見出し(QStringLiteral("入学年月日"), box), 0, 0);
        txt入学YMD = 日付行(grid, 0, 1, QStringLiteral("txt入学YMD"), QStringLiteral("入学年月日"),
                            QStringLiteral("入学年月日"), box);
        // Names the 年, 月 and 日 switches that 日付行 put into the grid, using indexes 29, 32 and 33.
        日付名(txt入学YMD, {29, 32, 33});
        grid->addWidget(見出し(QStringLiteral("第1学年入学"), box), 0, 2);
        grid->addWidget(見出し(QStringLiteral("編入年月日"), box), 1, 0);
        txt編入YMD = 日付行(grid, 1, 1, QStringLiteral("txt編入YMD"), QStringLiteral("編入年月日"),
                            QStringLiteral("編入年月日"), box);
        日付名(txt編入YMD, {34, 35, 36});
        auto* grade = new QWidget(box);
        auto* h = new QHBoxLayout(grade);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        // Both switches around the grade box open the same 編入学年 item and differ only in index (37
        // and 38).
        h->addWidget(青(QStringLiteral("第"), QStringLiteral("編入学年"), grade, 37));
        txt編入_学年 =
            入力欄(QStringLiteral("txt編入_学年"), QStringLiteral("編入 学年"), grade, 28);
        uikit::日付欄(txt編入_学年);
        h->addWidget(txt編入_学年);
        h->addWidget(青(QStringLiteral("学年編入"), QStringLiteral("編入学年"), grade, 38));
        grid->addWidget(grade, 1, 2);
        grid->addWidget(青(QStringLiteral("備考"), QStringLiteral("編入学 備考"), box, 26), 2, 0);
        txt編入学_備考 = uikit::複数行欄(QStringLiteral("txt編入学_備考"), k編入学備考幅, 465, box);
        txt編入学_備考->setAccessibleName(QStringLiteral("入学・編入学等 備考"));
        grid->addWidget(txt編入学_備考, 2, 1, 1, 2);
        left->addWidget(box);
    }
    // The closing stretch of the left column; pair inserts in front of it.
    left->addStretch();

    // 転入学
    {
        auto* box = 枠(QStringLiteral("転入学"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(見出し(QStringLiteral("転入学年月日"), box), 0, 0);
        txt転入YMD = 日付行(grid, 0, 1, QStringLiteral("txt転入YMD"),
                            QStringLiteral("転入学年月日"), QStringLiteral("転入年月日"), box);
        日付名(txt転入YMD, {39, 40, 41});
        grid->addWidget(青(QStringLiteral("転入学年"), QStringLiteral("転入学年"), box, 18), 1, 0);
        grid->addWidget(
            学年欄(txt転入_学年, QStringLiteral("txt転入_学年"), QStringLiteral("転入学年"), box),
            1, 1);
        grid->addWidget(
            青(QStringLiteral("転入前在学校名"), QStringLiteral("転入前在学校名"), box, 19), 2, 0);
        txt転入前在学校名 =
            入力欄(QStringLiteral("txt転入前在学校名"), QStringLiteral("転入前在学校名"), box);
        grid->addWidget(txt転入前在学校名, 2, 1);
        grid->addWidget(
            青(QStringLiteral("同上所在地"), QStringLiteral("転入前在学校所在地"), box, 20), 3, 0);
        txt転入前在学校所在地 = 入力欄(QStringLiteral("txt転入前在学校所在地"),
                                       QStringLiteral("転入前在学校 所在地"), box);
        grid->addWidget(txt転入前在学校所在地, 3, 1);
        right->addWidget(box);
    }
    // 転学・退学等
    {
        auto* box = 枠(QStringLiteral("転学・退学等"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(見出し(QStringLiteral("転学するため学校を\n去った年月日"), box), 0, 0);
        txt転学YMD = 日付行(grid, 0, 1, QStringLiteral("txt転学YMD"),
                            QStringLiteral("転学するため学校を去った年月日"),
                            QStringLiteral("転学年月日"), box);
        日付名(txt転学YMD, {42, 43, 44});
        grid->addWidget(見出し(QStringLiteral("転学先の学校が受け\n入れた年月日の前日"), box), 1,
                        0);
        txt転学先YMD = 日付行(grid, 1, 1, QStringLiteral("txt転学先YMD"),
                              QStringLiteral("転学先の学校が受け入れた年月日の前日"),
                              QStringLiteral("転学先年月日"), box);
        日付名(txt転学先YMD, {45, 46, 47});
        grid->addWidget(青(QStringLiteral("転学先学校名"), QStringLiteral("転学先学校名"), box, 23),
                        2, 0);
        txt転学先学校名 =
            入力欄(QStringLiteral("txt転学先学校名"), QStringLiteral("転学先学校名"), box);
        grid->addWidget(txt転学先学校名, 2, 1);
        grid->addWidget(
            青(QStringLiteral("同上所在地"), QStringLiteral("転学先学校所在地"), box, 24), 3, 0);
        txt転学先学校所在地 =
            入力欄(QStringLiteral("txt転学先学校所在地"), QStringLiteral("転学先学校 所在地"), box);
        grid->addWidget(txt転学先学校所在地, 3, 1);
        grid->addWidget(青(QStringLiteral("転学学年"), QStringLiteral("転学学年"), box, 25), 4, 0);
        grid->addWidget(
            学年欄(txt転学_学年, QStringLiteral("txt転学_学年"), QStringLiteral("転学学年"), box),
            4, 1);
        grid->addWidget(見出し(QStringLiteral("退学等年月日"), box), 5, 0);
        txt退学等YMD = 日付行(grid, 5, 1, QStringLiteral("txt退学等YMD"),
                              QStringLiteral("退学等年月日"), QStringLiteral("退学等年月日"), box);
        日付名(txt退学等YMD, {48, 49, 50});
        grid->addWidget(青(QStringLiteral("備考"), QStringLiteral("退学等 備考"), box, 61), 6, 0);
        txt退学等_備考 = uikit::複数行欄(QStringLiteral("txt退学等_備考"), k退学等備考幅, 465, box);
        txt退学等_備考->setAccessibleName(QStringLiteral("転学・退学等 備考"));
        grid->addWidget(txt退学等_備考, 6, 1);
        right->addWidget(box);
    }
    // 卒業, 進学先, school and branch school
    {
        auto* box = 枠(QStringLiteral("卒業"), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(見出し(QStringLiteral("卒業年月日"), box), 0, 0);
        txt卒業YMD = 日付行(grid, 0, 1, QStringLiteral("txt卒業YMD"), QStringLiteral("卒業年月日"),
                            QStringLiteral("卒業年月日"), box);
        日付名(txt卒業YMD, {51, 52, 53});
        right->addWidget(box);
    }
    // Builds a frame of caption-and-box rows and stores each box through its pointer. In the left
    // column the frame goes before the stretch added at the end of that column; the right column
    // gets its stretch only after the last pair, so there the frame is appended.
    auto pair =
        [&](QVBoxLayout* column, const QString& frame,
            std::initializer_list<std::tuple<QLineEdit**, QString, QString, QString, int>> rows) {
            auto* box = 枠(frame, this);
            auto* grid = new QGridLayout(box);
            int row = 0;
            for (const auto& [target, caption, item, name, index] : rows) {
                grid->addWidget(青(caption, item, box, index), row, 0);
                *target = 入力欄(name, caption, box);
                grid->addWidget(*target, row++, 1);
            }
            // Before the column's closing stretch, if it has one.
            column->insertWidget(column == left ? column->count() - 1 : column->count(), box);
        };
    // 進学先 goes under the left column, which is the shorter: the page fits
    // the screen's height too.
    pair(left, QStringLiteral("進学先"),
         {{&txt進学先, QStringLiteral("進学先"), QStringLiteral("進学先"),
           QStringLiteral("txt進学先"), 28}});
    pair(right, QStringLiteral("学校名及び所在地"),
         {{&txt学校名, QStringLiteral("学校名"), QStringLiteral("学校名"),
           QStringLiteral("txt学校名"), 11},
          {&txt学校所在地, QStringLiteral("所在地"), QStringLiteral("学校の所在地"),
           QStringLiteral("txt学校所在地"), 12}});
    pair(right, QStringLiteral("分校名・所在地等"),
         {{&txt分校名, QStringLiteral("分校名"), QStringLiteral("分校名"),
           QStringLiteral("txt分校名"), 13},
          {&txt分校所在地, QStringLiteral("所在地"), QStringLiteral("分校の所在地"),
           QStringLiteral("txt分校所在地"), 14}});
    // Both boxes are captioned "所在地", so the screen-reader names tell school and branch apart.
    txt学校所在地->setAccessibleName(QStringLiteral("学校 所在地"));
    txt分校所在地->setAccessibleName(QStringLiteral("分校 所在地"));
    right->addStretch();
    // Runs only once every date box exists, because eraOf and the date groups need the boxes
    // already in their rows.
    日付を組む();
    詰める(this);
    // A frame wider than its rows (one column for the current forms) keeps
    // its boxes beside their captions: the room goes to an empty last column.
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        if (auto* grid = qobject_cast<QGridLayout*>(frame->layout()))
            grid->setColumnStretch(grid->columnCount(), 1);
}

// The order of groups here must match 日付対応 exactly, since 表示 and 取込み index 日付_ by position: birth
// date, history start and end, the seven year-month-day dates, then one school year per grade.
void 学籍ページ::日付を組む() {
    // The era goes where the row's "平成" stands, before its year box.
    auto eraOf = [](QLineEdit* year) -> QLabel* {
        // Searches backwards from the year box within its own row's layout and returns the nearest
        // QLabel that reads "平成", or null when the row has none.
        QLayout* line = year->parentWidget()->layout();
        for (int i = line->indexOf(year) - 1; i >= 0; --i)
            if (auto* l = qobject_cast<QLabel*>(line->itemAt(i)->widget());
                l && l->text() == QStringLiteral("平成"))
                return l;
        return nullptr;
    };
    auto add = [&](const QString& caption, QLineEdit* y, QLineEdit* m, QLineEdit* d) {
        auto* date = new 日付欄組(caption, eraOf(y), y, m, d, this);
        // 日付の知らせ is read on each message, so it may be set after the page is built; while unset,
        // messages are dropped.
        date->誤りの知らせ = [this](const QString& text) {
            if (日付の知らせ) 日付の知らせ(text);
        };
        日付_.push_back(date);
        // Registers the group's boxes so 対応's per-box copying in 表示 and 取込み leaves them to the
        // group; a missing month or day (null) is not registered.
        for (const QLineEdit* box : {y, m, d})
            if (box) 日付の欄_.insert(box);
    };
    auto ymd = [&](const QString& caption, const std::array<QLineEdit*, 3>& boxes) {
        add(caption, boxes[0], boxes[1], boxes[2]);
    };
    ymd(QStringLiteral("生年月日"), txt児童_生年月日);
    add(QStringLiteral("入学前の経歴の開始年月"), txt入学前の経歴_YY_S, txt入学前の経歴_MM_S,
        nullptr);
    add(QStringLiteral("入学前の経歴の終了年月"), txt入学前の経歴_YY_E, txt入学前の経歴_MM_E,
        nullptr);
    ymd(QStringLiteral("入学年月日"), txt入学YMD);
    ymd(QStringLiteral("編入年月日"), txt編入YMD);
    ymd(QStringLiteral("転入学年月日"), txt転入YMD);
    ymd(QStringLiteral("転学するため学校を去った年月日"), txt転学YMD);
    ymd(QStringLiteral("転学先の学校が受け入れた年月日の前日"), txt転学先YMD);
    ymd(QStringLiteral("退学等年月日"), txt退学等YMD);
    ymd(QStringLiteral("卒業年月日"), txt卒業YMD);
    // A school year is a group with a year box only.
    for (int g = 0; g < 学年数; ++g)
        add(QStringLiteral("%1学年の年度").arg(g + 1), txt年度[g], nullptr, nullptr);
}

// One walk serves both a const record (表示 reads) and a mutable one (取込み writes). A date with no
// month or day passes null for them, mirroring the null boxes given in 日付を組む.
template <class R, class F>
void 学籍ページ::日付対応(R& r, F&& f) {
    auto ymd = [&](auto& d) { f(d[0], &d[1], &d[2]); };
    ymd(r.見出し.児童_生年月日);
    f(r.入学前の経歴_YY_S, &r.入学前の経歴_MM_S, nullptr);
    f(r.入学前の経歴_YY_E, &r.入学前の経歴_MM_E, nullptr);
    ymd(r.入学YMD);
    ymd(r.編入YMD);
    ymd(r.転入YMD);
    ymd(r.転学YMD);
    ymd(r.転学先YMD);
    ymd(r.退学等YMD);
    ymd(r.卒業YMD);
    for (int g = 0; g < 学年数; ++g) f(r.年度[g], nullptr, nullptr);
}

// Returns the era box of the date group whose year box this is, or null for any other box.
QComboBox* 学籍ページ::cbo年号(const QLineEdit* year) const {
    for (日付欄組* date : 日付_)
        if (date->年の欄() == year) return date->cbo年号;
    return nullptr;
}

// Each call hands f the field's 項目情報, its box and the record field, as const or mutable as R.
// Grade fields carry the grade, and date parts carry -1 as grade and 0 to 2 as index. 欄 relies on
// these triples being unique.
template <class R, class F>
void 学籍ページ::対応(R& r, F&& f) const {
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"学級", g}, txt学級[g], r.学級[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"整理番号", g}, txt整理番号[g], r.整理番号[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"年度", g}, txt年度[g], r.年度[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"校長氏名", g}, txt校長氏名[g], r.校長氏名[g]);
    for (int g = 0; g < 学年数; ++g)
        f(項目情報{u"学級担任者氏名", g}, txt学級担任者氏名[g], r.学級担任者氏名[g]);
    f(項目情報{u"保護者_ふりがな"}, txt保護者_ふりがな, r.保護者_ふりがな);
    f(項目情報{u"保護者_氏名"}, txt保護者_氏名, r.保護者_氏名);
    f(項目情報{u"保護者_現住所"}, txt保護者_現住所, r.保護者_現住所);
    f(項目情報{u"入学前の経歴_YY_S"}, txt入学前の経歴_YY_S, r.入学前の経歴_YY_S);
    f(項目情報{u"入学前の経歴_MM_S"}, txt入学前の経歴_MM_S, r.入学前の経歴_MM_S);
    f(項目情報{u"入学前の経歴_YY_E"}, txt入学前の経歴_YY_E, r.入学前の経歴_YY_E);
    f(項目情報{u"入学前の経歴_MM_E"}, txt入学前の経歴_MM_E, r.入学前の経歴_MM_E);
    f(項目情報{u"学校名"}, txt学校名, r.学校名);
    f(項目情報{u"学校所在地"}, txt学校所在地, r.学校所在地);
    f(項目情報{u"分校名"}, txt分校名, r.分校名);
    f(項目情報{u"分校所在地"}, txt分校所在地, r.分校所在地);
    // The three parts of a year-month-day date, each under the date's name with index 0 to 2.
    auto date = [&](const char16_t* name, const std::array<QLineEdit*, 3>& boxes, auto& d) {
        for (int i = 0; i < 3; ++i) f(項目情報{name, -1, i}, boxes[i], d[i]);
    };
    date(u"入学YMD", txt入学YMD, r.入学YMD);
    date(u"編入YMD", txt編入YMD, r.編入YMD);
    f(項目情報{u"編入_学年"}, txt編入_学年, r.編入_学年);
    date(u"転入YMD", txt転入YMD, r.転入YMD);
    f(項目情報{u"転入_学年"}, txt転入_学年, r.転入_学年);
    f(項目情報{u"転入前在学校名"}, txt転入前在学校名, r.転入前在学校名);
    f(項目情報{u"転入前在学校所在地"}, txt転入前在学校所在地, r.転入前在学校所在地);
    date(u"転学YMD", txt転学YMD, r.転学YMD);
    date(u"転学先YMD", txt転学先YMD, r.転学先YMD);
    f(項目情報{u"転学先学校名"}, txt転学先学校名, r.転学先学校名);
    f(項目情報{u"転学先学校所在地"}, txt転学先学校所在地, r.転学先学校所在地);
    f(項目情報{u"転学_学年"}, txt転学_学年, r.転学_学年);
    date(u"退学等YMD", txt退学等YMD, r.退学等YMD);
    date(u"卒業YMD", txt卒業YMD, r.卒業YMD);
    f(項目情報{u"進学先"}, txt進学先, r.進学先);
}

void 学籍ページ::フォント設定(CIniFile& print, const QString& defaultFont, double defaultSize,
                              記録版 edition) {
    // The names of the current forms' school years, as wide as their cells on paper.
    for (int g = 0; g < 学年数; ++g) {
        // The name boxes of the current forms are set from the 令和 items whatever the pupil's
        // edition.
        uikit::令和欄設定(txt校長氏名[g], print, QStringLiteral("令和 校長氏名"));
        uikit::令和欄設定(txt学級担任者氏名[g], print, QStringLiteral("令和 学級担任者氏名"));
    }
    // The one-line boxes shared by both editions: told against the current
    // forms' boxes for such a pupil; the 平成 forms give them no box.
    const std::pair<QLineEdit*, const char16_t*> lines[] = {
        {txt児童_ふりがな, u"児童 ふりがな"},     {txt児童_氏名, u"児童 氏名"},
        {txt児童_現住所, u"児童 現住所"},         {txt保護者_ふりがな, u"保護者 ふりがな"},
        {txt保護者_氏名, u"保護者 氏名"},         {txt保護者_現住所, u"保護者 現住所"},
        {txt転入前在学校名, u"転入学 学校名"},    {txt転入前在学校所在地, u"転入学 所在地"},
        {txt転学先学校名, u"転学・退学等 学校名"}, {txt転学先学校所在地, u"転学・退学等 所在地"},
        {txt進学先, u"進学先"},                   {txt学校名, u"学校名"},
        {txt学校所在地, u"所在地"},               {txt分校名, u"分校名"},
        {txt分校所在地, u"分校所在地"},
    };
    // For the current forms each shared one-line box gets the fit target of its 令和 item, e.g. "令和
    // 児童 氏名". For a 平成 pupil the target is cleared with an empty item, an empty font and size 0.
    const bool reiwa = edition == 記録版::令和;
    for (const auto& [box, item] : lines) {
        if (reiwa)
            uikit::令和収まり設定(box, print, QStringLiteral("令和 ") + QString::fromUtf16(item));
        else
            収まり::対象設定(box, QString(), QString(), 0);
    }
    // The multi-line boxes as wide as, and in the font of, the edition's box.
    const struct {
        QTextEdit* box;
        const char16_t *heisei, *reiwa;
        double width;
    } texts[] = {
        {txt入学前の経歴, u"入学前の経歴", u"令和 入学前の経歴", k経歴幅},
        {txt編入学_備考, u"編入学 備考", u"令和 入学・編入学 事由等", k編入学備考幅},
        {txt退学等_備考, u"退学等 備考", u"令和 転学・退学等 事由等", k退学等備考幅},
    };
    // Current forms: the 令和 item alone sets the box. 平成 forms: width in twips, then the item's
    // print font, then the fit target with the item's font name and the box's size just set. The
    // font must come first so pointSizeF reads the item's size.
    for (const auto& t : texts) {
        if (reiwa) {
            uikit::令和欄設定(t.box, print, QString::fromUtf16(t.reiwa));
            continue;
        }
        const QString item = QString::fromUtf16(t.heisei);
        uikit::複数行幅設定(t.box, t.width);
        uikit::印刷項目フォント設定(t.box, print, item, QString(), defaultSize);
        収まり::対象設定(t.box, item, print.GetString(QStringLiteral("Font"), defaultFont, item),
                         t.box->font().pointSizeF());
    }
}

void 学籍ページ::表示(const PupilRecord& r) {
    const PupilListEntry& h = r.見出し;
    // The rows of the current forms are visible only for a 令和 record.
    for (QWidget* w : 令和専用_) w->setVisible(r.版 == 記録版::令和);
    // TopToBottom stacks the left and right frame columns into one for the current forms;
    // LeftToRight puts them side by side.
    列_->setDirection(r.版 == 記録版::令和 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stored gender text is shown by the index 性別コード gives for it.
    cbo児童_性別->setCurrentIndex(性別コード(h.児童_性別));
    txt児童_ふりがな->setText(h.児童_ふりがな);
    txt児童_氏名->setText(h.児童_氏名);
    txt児童_現住所->setText(h.児童_現住所);
    // Only boxes outside the date groups are set here; the date groups are filled below.
    対応(r, [this](const 項目情報&, QLineEdit* box, const QString& v) {
        if (!日付の欄_.contains(box)) uikit::欄設定(box, v);
    });
    size_t i = 0;
    // i steps through 日付_ in the order 日付を組む built it, and a null month or day is shown as an
    // empty string.
    日付対応(r, [&](const QString& y, const QString* m, const QString* d) {
        日付_[i++]->表示(r.版, y, m ? *m : QString(), d ? *d : QString());
    });
    uikit::複数行設定(txt入学前の経歴, r.入学前の経歴);
    uikit::複数行設定(txt編入学_備考, r.編入学_備考);
    uikit::複数行設定(txt退学等_備考, r.退学等_備考);
}

QStringList 学籍ページ::取込み(PupilRecord& r, PupilListEntry& e) {
    // The blank item shows "", " " and any other stored text alike: the
    // stored text stays until the teacher chooses another item.
    const QString gender = cbo児童_性別->currentIndex() == 性別コード(r.見出し.児童_性別)
                               ? r.見出し.児童_性別
                               : cbo児童_性別->currentText();
    // The list entry and the record's own header get the same header values.
    for (PupilListEntry* h : {&e, &r.見出し}) {
        h->児童_性別 = gender;
        h->児童_ふりがな = txt児童_ふりがな->text();
        h->児童_氏名 = txt児童_氏名->text();
        // A record of the current forms names the era its birth date falls
        // in when it is written.
        if (r.版 == 記録版::平成) h->児童_生年月日_年号 = lbl児童_生年月日_年号->text();
        h->児童_現住所 = txt児童_現住所->text();
    }
    // Date boxes are skipped again; their fields are written by the groups below.
    対応(r, [this](const 項目情報&, QLineEdit* box, QString& v) {
        if (!日付の欄_.contains(box)) v = uikit::欄文字(box);
    });
    QStringList notKept;
    size_t i = 0;
    日付対応(r, [&](QString& y, QString* m, QString* d) {
        // A group that cannot take its text gives a reason; every reason is collected and
        // returned, and the loop goes on to the remaining dates.
        if (auto why = 日付_[i++]->取込み(y, m, d)) notKept << *why;
    });
    // Copied after the dates are read, so the list entry gets the birth date just taken in.
    e.児童_生年月日 = r.見出し.児童_生年月日;
    // The stored text is passed in along with the box.
    r.入学前の経歴 = uikit::複数行取込み(txt入学前の経歴, r.入学前の経歴);
    r.編入学_備考 = uikit::複数行取込み(txt編入学_備考, r.編入学_備考);
    r.退学等_備考 = uikit::複数行取込み(txt退学等_備考, r.退学等_備考);
    return notKept;
}

QWidget* 学籍ページ::欄(const 項目情報& field) const {
    // An empty record only gives 対応 something to walk; its values are never read.
    static const PupilRecord none;
    QWidget* found = nullptr;
    対応(none, [&](const 項目情報& info, QLineEdit* box, const QString&) {
        // A box matches only when name, grade and part index all agree, so the last match is the
        // only match.
        if (info.名前 == field.名前 && info.学年 == field.学年 && info.添字 == field.添字)
            found = box;
    });
    // Header fields and multi-line boxes are outside 対応 and are matched by name below; an unknown
    // name gives null.
    if (found) return found;
    const QStringView n = field.名前;
    if (n == u"児童_性別") return cbo児童_性別;
    if (n == u"児童_ふりがな") return txt児童_ふりがな;
    if (n == u"児童_氏名") return txt児童_氏名;
    // The birth date resolves to one of its three boxes by the field's index; a negative index
    // falls through.
    if (n == u"児童_生年月日" && field.添字 >= 0) return txt児童_生年月日[field.添字];
    if (n == u"児童_現住所") return txt児童_現住所;
    if (n == u"入学前の経歴") return txt入学前の経歴;
    if (n == u"編入学_備考") return txt編入学_備考;
    if (n == u"退学等_備考") return txt退学等_備考;
    return nullptr;
}
