/*
 * Builds the layout table of 様式1 (学籍に関する記録): its ruled lines, captions and print items, each item
 * with its box, size and a function that reads its text from a PupilRecord. A running y walks down
 * the sheet one block at a time. Each block draws its rows at y and adds their heights, so the
 * order of the blocks in the code is their order on paper. 区分表, which 様式2表 also calls, puts the
 * grid of classes and numbers at the top right. Prefixes on the item names keep the same caption
 * on different sheets apart.
 */
#include "令和作図.h"

namespace 令和様式::作図部 {

// The table of classes and numbers by grade, at the top right of every
// sheet of the forms.
void 区分表(作図& d, const QString& prefix, double top) {
    // The grid is anchored to 右端. x0 is its left edge: a 900 heading column plus 800 per grade to
    // the left of 右端. xs is where the first grade column starts. Its height is one 260 heading row
    // and two 300 value rows, 860 in all.
    constexpr double 見出し幅 = 900, 欄幅 = 800, 見出し高 = 260, 欄高 = 300;
    const double x0 = 右端 - 見出し幅 - 学年数 * 欄幅;
    const double xs = x0 + 見出し幅;
    d.枠線(QRectF(x0, top, 右端 - x0, 見出し高 + 2 * 欄高), 太線);
    d.横(x0, 右端, top + 見出し高);
    d.横(x0, 右端, top + 見出し高 + 欄高);
    // g runs up to 学年数 inclusive: a divider before each grade column plus the right edge, 学年数 + 1
    // lines. The last one lies at xs + 学年数 × 800, which is 右端.
    for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 欄幅, top, top + 見出し高 + 2 * 欄高);
    // A thin diagonal across the heading cell, from its top left to xs at the heading row's
    // bottom, pushed straight into the line table. 区分 is set to its upper left and 学年 to its lower
    // right.
    d.f.線.push_back({x0, top, xs, top + 見出し高, 細線});
    d.字(QRectF(x0, top, 見出し幅 / 2 + 100, 見出し高), QStringLiteral("区分"), 6, 揃え::左);
    // 学年 gets the right half of the heading cell, raised 30 and made 30 taller. Its top is top +
    // 130 − 30 = top + 100, its height 130 + 30 = 160, so its bottom stays at top + 260.
    d.字(QRectF(xs - 見出し幅 / 2, top + 見出し高 / 2 - 30, 見出し幅 / 2, 見出し高 / 2 + 30),
         QStringLiteral("学年"), 6);
    for (int g = 0; g < 学年数; ++g)
        d.字(QRectF(xs + g * 欄幅, top, 欄幅, 見出し高), QString::number(g + 1));
    d.字(QRectF(x0, top + 見出し高, 見出し幅, 欄高), QStringLiteral("学級"));
    d.字(QRectF(x0, top + 見出し高 + 欄高, 見出し幅, 欄高), QStringLiteral("整理番号"));
    // Each of the two rows is one item across the grades, with its first cell at xs. prefix keeps
    // the names apart, for example "令和 学級" here and "令和 様式2表 学級" on 様式2表. 項目検索 keeps only one item
    // per name, because a later insert under the same name replaces the earlier one.
    d.学年行(prefix + QStringLiteral("学級"), QRectF(xs, top + 見出し高, 欄幅, 欄高),
             [](const PupilRecord& r, int g) { return ただの(r.学級[g]); });
    d.学年行(prefix + QStringLiteral("整理番号"), QRectF(xs, top + 見出し高 + 欄高, 欄幅, 欄高),
             [](const PupilRecord& r, int g) { return ただの(r.整理番号[g]); });
}

// 様式1: 学籍に関する記録.
様式 様式1() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式1");
    d.f.表題 = QStringLiteral("令和の様式１（学籍に関する記録）");
    d.字(QRectF(左端, 上端, 5000, 320), QStringLiteral("様式１（学籍に関する記録）"), 10, 揃え::左);
    区分表(d, QStringLiteral("令和 "), 上端);
    d.字(QRectF(左端, 1000, 全幅, 340), QStringLiteral("学　籍　の　記　録"), 12);

    // Three columns: the block's caption, the row's caption, the value.
    constexpr double 大見出し = 700, 小見出し = 1100;
    // xa, xb and xv are the left edges of the block caption, row caption and value columns. 値幅 is
    // what is left for values up to 右端.
    const double xa = 左端, xb = 左端 + 大見出し, xv = xb + 小見出し;
    const double 値幅 = 右端 - xv;
    constexpr double 行 = 360, 名前行 = 560, 住所行 = 480;
    // y is the top of the next row, and every block below starts drawing there. 表上 keeps the
    // table's top for the outer frame drawn at the end.
    double y = 1380;
    const double 表上 = y;
    // A block: its caption downwards in the first column, its rows after.
    auto ブロック = [&](const QString& caption, double height, bool downwards = true) {
        const QRectF r(xa, y, 大見出し, height);
        if (downwards)
            d.縦字(r, caption);
        else
            d.字(r, caption);
        d.縦(xb, y, y + height);
        d.横(xa, 右端, y + height);
    };
    // 小 draws one row's caption, the divider before the value column and the row's bottom rule
    // from xb to right. Pass a smaller right where a cell spanning several rows stands at the end
    // of the row.
    auto 小 = [&](const QString& caption, double top, double height, double right = 右端) {
        d.字(QRectF(xb, top, 小見出し, height), caption);
        d.縦(xv, top, top + height);
        d.横(xb, right, top + height);
    };
    const QString p = QStringLiteral("令和 ");

    // 児童
    {
        // h is the sum of the block's four rows: 360 + 560 + 360 + 480 = 1760.
        const double top = y, h = 行 + 名前行 + 行 + 住所行;
        ブロック(QStringLiteral("児童"), h);
        // The ふりがな rule and both value boxes stop at 右端 − 1500, where the 性別 cell (700 of caption
        // plus 800 of value) spans both rows. The name row's rule may reach 右端 because it is that
        // cell's bottom too.
        小(QStringLiteral("ふりがな"), y, 行, 右端 - 1500);
        d.一行(
            p + QStringLiteral("児童 ふりがな"), QRectF(xv, y, 値幅 - 1500, 行),
            [](const PupilRecord& r) { return r.見出し.児童_ふりがな; }, 8);
        y += 行;
        小(QStringLiteral("氏名"), y, 名前行);
        d.一行(
            p + QStringLiteral("児童 氏名"), QRectF(xv, y, 値幅 - 1500, 名前行),
            [](const PupilRecord& r) { return r.見出し.児童_氏名; }, 14);
        // 性別 beside the name, over both rows.
        const double xs = 右端 - 1500;
        // Both dividers run from the block's top to y + 名前行, the name row's bottom; y has already
        // moved past the ふりがな row.
        d.縦(xs, top, y + 名前行);
        d.縦(xs + 700, top, y + 名前行);
        d.字(QRectF(xs, top, 700, 行 + 名前行), QStringLiteral("性別"));
        d.一行(
            p + QStringLiteral("児童 性別"), QRectF(xs + 700, top, 800, 行 + 名前行),
            [](const PupilRecord& r) { return r.見出し.児童_性別; }, 11, 揃え::中央);
        y += 名前行;
        小(QStringLiteral("生年月日"), y, 行);
        // The date box is 4200 wide, and the fixed caption 生 follows at xv + 4200.
        d.日付(p + QStringLiteral("児童 生年月日"), QRectF(xv, y, 4200, 行),
               [](const PupilRecord& r) { return 日付文(r.見出し.児童_生年月日); });
        d.字(QRectF(xv + 4200, y, 400, 行), QStringLiteral("生"), 9, 揃え::左);
        y += 行;
        小(QStringLiteral("現住所"), y, 住所行);
        d.一行(p + QStringLiteral("児童 現住所"), QRectF(xv, y, 値幅, 住所行),
               [](const PupilRecord& r) { return r.見出し.児童_現住所; });
        y += 住所行;
    }
    // 保護者
    {
        ブロック(QStringLiteral("保護者"), 行 + 名前行 + 住所行);
        小(QStringLiteral("ふりがな"), y, 行);
        d.一行(
            p + QStringLiteral("保護者 ふりがな"), QRectF(xv, y, 値幅, 行),
            [](const PupilRecord& r) { return r.保護者_ふりがな; }, 8);
        y += 行;
        小(QStringLiteral("氏名"), y, 名前行);
        d.一行(
            p + QStringLiteral("保護者 氏名"), QRectF(xv, y, 値幅, 名前行),
            [](const PupilRecord& r) { return r.保護者_氏名; }, 12);
        y += 名前行;
        小(QStringLiteral("現住所"), y, 住所行);
        d.一行(p + QStringLiteral("保護者 現住所"), QRectF(xv, y, 値幅, 住所行),
               [](const PupilRecord& r) { return r.保護者_現住所; });
        y += 住所行;
    }
    // 入学前の経歴: the period, then the text.
    {
        // The heading spans both caption columns, so this block skips ブロック and draws its own
        // divider and bottom rule. Its height is the period row plus a three-line box at size 9.
        const double h = 行 + 行の箱(3, 9);
        d.字(QRectF(xa, y, 大見出し + 小見出し, h), QStringLiteral("入学前の経歴"));
        d.縦(xv, y, y + h);
        d.横(xa, 右端, y + h);
        // The start and end dates are 2800 each, with から and まで at 500 each, so the period row
        // takes 2 × 2800 + 2 × 500 = 6600 from xv.
        constexpr double 期間 = 2800;
        d.日付(
            p + QStringLiteral("入学前の経歴 開始"), QRectF(xv, y, 期間, 行),
            [](const PupilRecord& r) { return 年月文(r.入学前の経歴_YY_S, r.入学前の経歴_MM_S); });
        d.字(QRectF(xv + 期間, y, 500, 行), QStringLiteral("から"), 9);
        d.日付(
            p + QStringLiteral("入学前の経歴 終了"), QRectF(xv + 期間 + 500, y, 期間, 行),
            [](const PupilRecord& r) { return 年月文(r.入学前の経歴_YY_E, r.入学前の経歴_MM_E); });
        d.字(QRectF(xv + 2 * 期間 + 500, y, 500, 行), QStringLiteral("まで"), 9);
        d.横(xv, 右端, y + 行);
        d.複数行(p + QStringLiteral("入学前の経歴"), QRectF(xv, y + 行, 値幅, 行の箱(3, 9)), 3,
                 [](const PupilRecord& r) { return r.入学前の経歴; });
        y += h;
    }
    constexpr double 日付幅 = 3200, 学年見出し = 1400;
    // A row of a date and the grade it came in at: 編入学 and 転入学 alike.
    const auto 日付と学年 = [&](const QString& what, std::function<文(const PupilRecord&)> date,
                                std::function<QString(const PupilRecord&)> grade) {
        // 日付と学年 takes y by reference, so it draws on whatever row y holds when it is called. It
        // records two items, for example "令和 編入学" and "令和 編入学 学年". It closes the grade cell at xv
        // + 3200 + 1400 + 1200 = xv + 5800.
        d.日付(p + what, QRectF(xv, y, 日付幅, 行), std::move(date));
        d.縦(xv + 日付幅, y, y + 行);
        d.字(QRectF(xv + 日付幅, y, 学年見出し, 行), what + QStringLiteral("の学年"));
        d.縦(xv + 日付幅 + 学年見出し, y, y + 行);
        d.一行(p + what + QStringLiteral(" 学年"), QRectF(xv + 日付幅 + 学年見出し, y, 1200, 行),
               std::move(grade), 9, 揃え::中央);
        d.縦(xv + 日付幅 + 学年見出し + 1200, y, y + 行);
    };
    // 入学・編入学
    {
        const double 事由 = 行の箱(2, 9);
        ブロック(QStringLiteral("入学・\n編入学"), 2 * 行 + 事由, false);
        小(QStringLiteral("入学"), y, 行);
        d.日付(p + QStringLiteral("入学"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.入学YMD); });
        d.字(QRectF(xv + 日付幅, y, 2400, 行), QStringLiteral("第１学年　入学"), 9, 揃え::左);
        y += 行;
        小(QStringLiteral("編入学"), y, 行);
        日付と学年(QStringLiteral("編入学"), [](const PupilRecord& r) { return 日付文(r.編入YMD); },
                   [](const PupilRecord& r) { return r.編入_学年; });
        y += 行;
        小(QStringLiteral("事由等"), y, 事由);
        d.複数行(p + QStringLiteral("入学・編入学 事由等"), QRectF(xv, y, 値幅, 事由), 2,
                 [](const PupilRecord& r) { return r.編入学_備考; });
        y += 事由;
    }
    // 転入学
    {
        ブロック(QStringLiteral("転入学"), 3 * 行, false);
        小(QStringLiteral("転入学"), y, 行);
        日付と学年(QStringLiteral("転入学"), [](const PupilRecord& r) { return 日付文(r.転入YMD); },
                   [](const PupilRecord& r) { return r.転入_学年; });
        y += 行;
        小(QStringLiteral("前の学校名"), y, 行);
        d.一行(p + QStringLiteral("転入学 学校名"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転入前在学校名; });
        y += 行;
        小(QStringLiteral("所在地"), y, 行);
        d.一行(p + QStringLiteral("転入学 所在地"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転入前在学校所在地; });
        y += 行;
    }
    // 転学・退学等
    {
        const double 事由 = 行の箱(2, 9);
        ブロック(QStringLiteral("転学・\n退学等"), 4 * 行 + 事由, false);
        // 副 is the width of the small captions. x2 = xv + 1700 + 3200 = xv + 4900 starts the
        // second half of the 転学 row. The 退学等 row's grade uses the same x2, so the two rows line
        // up.
        constexpr double 副 = 1700;
        const double x2 = xv + 副 + 日付幅;
        小(QStringLiteral("転学"), y, 行);
        d.字(QRectF(xv, y, 副, 行), QStringLiteral("学校を去った日"), 7);
        d.縦(xv + 副, y, y + 行);
        d.日付(p + QStringLiteral("転学 学校を去った日"), QRectF(xv + 副, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.転学YMD); });
        d.縦(x2, y, y + 行);
        d.字(QRectF(x2, y, 副, 行), QStringLiteral("受入れ日の前日"), 7);
        d.縦(x2 + 副, y, y + 行);
        // 受入れ日の前日 takes what is left of the row: 右端 − x2 − 副.
        d.日付(p + QStringLiteral("転学 受入れ日の前日"), QRectF(x2 + 副, y, 右端 - x2 - 副, 行),
               [](const PupilRecord& r) { return 日付文(r.転学先YMD); });
        y += 行;
        小(QStringLiteral("退学等"), y, 行);
        // This row has no caption before its date, so the date box covers both widths, 1700 +
        // 3200, up to x2.
        d.日付(p + QStringLiteral("退学等"), QRectF(xv, y, 副 + 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.退学等YMD); });
        d.縦(x2, y, y + 行);
        d.字(QRectF(x2, y, 副, 行), QStringLiteral("学年"));
        d.縦(x2 + 副, y, y + 行);
        d.一行(
            p + QStringLiteral("転学・退学等 学年"), QRectF(x2 + 副, y, 1200, 行),
            [](const PupilRecord& r) { return r.転学_学年; }, 9, 揃え::中央);
        d.縦(x2 + 副 + 1200, y, y + 行);
        y += 行;
        小(QStringLiteral("転学先学校名"), y, 行);
        d.一行(p + QStringLiteral("転学・退学等 学校名"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転学先学校名; });
        y += 行;
        小(QStringLiteral("所在地"), y, 行);
        d.一行(p + QStringLiteral("転学・退学等 所在地"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転学先学校所在地; });
        y += 行;
        小(QStringLiteral("事由等"), y, 事由);
        d.複数行(p + QStringLiteral("転学・退学等 事由等"), QRectF(xv, y, 値幅, 事由), 2,
                 [](const PupilRecord& r) { return r.退学等_備考; });
        y += 事由;
    }
    // 卒業, 進学先
    {
        d.字(QRectF(xa, y, 大見出し + 小見出し, 行), QStringLiteral("卒業"));
        d.縦(xv, y, y + 行);
        d.日付(p + QStringLiteral("卒業"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.卒業YMD); });
        d.横(xa, 右端, y + 行);
        y += 行;
        d.字(QRectF(xa, y, 大見出し + 小見出し, 行), QStringLiteral("進学先"));
        d.縦(xv, y, y + 行);
        d.一行(p + QStringLiteral("進学先"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.進学先; });
        d.横(xa, 右端, y + 行);
        y += 行;
    }
    // 学校名及び所在地
    {
        d.字(QRectF(xa, y, 大見出し + 小見出し, 4 * 行),
             QStringLiteral("学校名\n及び\n所在地\n（分校名・\n所在地等）"));
        d.縦(xv, y, y + 4 * 行);
        const char16_t* names[4] = {u"学校名", u"所在地", u"分校名", u"分校所在地"};
        const std::function<QString(const PupilRecord&)> texts[4] = {
            [](const PupilRecord& r) { return r.学校名; },
            [](const PupilRecord& r) { return r.学校所在地; },
            [](const PupilRecord& r) { return r.分校名; },
            [](const PupilRecord& r) { return r.分校所在地; }};
        // y advances in the loop header, after each row is drawn. Each item is named after its
        // row's caption, for example "令和 分校名".
        for (int i = 0; i < 4; ++i, y += 行) {
            d.字(QRectF(xv, y, 1000, 行), QString::fromUtf16(names[i]), 7);
            d.縦(xv + 1000, y, y + 行);
            d.一行(p + QString::fromUtf16(names[i]), QRectF(xv + 1000, y, 値幅 - 1000, 行),
                   texts[i]);
            // The first three rows get a thin rule across the value columns only. The fourth
            // closes the whole table from xa with a thick rule.
            d.横(i < 3 ? xv : xa, 右端, y + 行, i < 3 ? 細線 : 太線);
        }
    }
    // The outer frame comes last, when y has reached the table's bottom; it runs from 表上 down.
    d.枠線(QRectF(xa, 表上, 全幅, y - 表上), 太線);

    // The six school years: 年度, 校長氏名印, 学級担任者氏名印.
    {
        // A 200 gap separates the years table from the record table above it.
        y += 200;
        const double top = y;
        constexpr double 見出し幅 = 1800, 年度行 = 行, 学年行 = 300, 氏名行 = 900;
        // The width left after the 1800 heading column is shared evenly among the grades.
        const double 欄幅 = (全幅 - 見出し幅) / 学年数;
        const double xs = 左端 + 見出し幅;
        d.字(QRectF(左端, y, 見出し幅, 年度行), QStringLiteral("年度"));
        d.学年行(
            p + QStringLiteral("年度"), QRectF(xs, y, 欄幅, 年度行),
            [](const PupilRecord& r, int g) { return 年度文(r.年度[g]); }, 揃え::左);
        {
            // The era of each school year, for a form that prints it.
            項目 era;
            era.名前 = p + QStringLiteral("年度 年号");
            // Two characters at size 9, 9 × 20 twips each, plus the box's two 内余白 of 60: 360 + 120
            // = 480 wide. This is the room that 年号の後 leaves before the date's text.
            era.枠 = QRectF(xs, y, 2 * 内余白 + 2 * 9 * 20, 年度行);
            era.フォント = 明朝;
            era.サイズ = 9;
            era.kind = 種別::格子;
            era.列 = 学年数;
            era.間隔X = 欄幅;
            era.年号 = true;
            era.日付項目 = p + QStringLiteral("年度");
            // The era cells form one row of 学年数 columns, 欄幅 apart, and each cell's grade is its
            // column. The value is only the era part of that year's text.
            era.学年 = [](int, int column) { return column; };
            era.値 = [](const PupilRecord& r, int, int g) {
                return ただの(年度文(r.年度[g]).年号);
            };
            // back() must be read before 追加. Once 追加 has run, back() would be the era item itself
            // instead of the last item recorded before it.
            d.f.項目一覧.back().年号の後 = true;
            d.追加(std::move(era));
        }
        y += 年度行;
        d.字(QRectF(左端, y, 見出し幅, 学年行), QStringLiteral("区分　＼　学年"));
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xs + g * 欄幅, y, 欄幅, 学年行), QString::number(g + 1));
        y += 学年行;
        d.字(QRectF(左端, y, 見出し幅, 氏名行), QStringLiteral("校長氏名印"));
        // Only the top half of each 900 row, 450, is the name's box.
        d.学年行(
            p + QStringLiteral("校長氏名"), QRectF(xs, y, 欄幅, 氏名行 / 2),
            [](const PupilRecord& r, int g) { return ただの(r.校長氏名[g]); }, 揃え::左);
        y += 氏名行;
        d.字(QRectF(左端, y, 見出し幅, 氏名行), QStringLiteral("学級担任者\n氏名印"));
        d.学年行(
            p + QStringLiteral("学級担任者氏名"), QRectF(xs, y, 欄幅, 氏名行 / 2),
            [](const PupilRecord& r, int g) { return ただの(r.学級担任者氏名[g]); }, 揃え::左);
        y += 氏名行;
        // Rules under the year, grade and principal rows; the frame supplies the bottom edge.
        for (const double ly :
             {top + 年度行, top + 年度行 + 学年行, top + 年度行 + 学年行 + 氏名行})
            d.横(左端, 右端, ly);
        // g stops below 学年数 because the frame supplies the last column's right edge.
        for (int g = 0; g < 学年数; ++g) d.縦(xs + g * 欄幅, top, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

}  // namespace 令和様式::作図部
