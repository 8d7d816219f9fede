/*
 * Builds the two sides of 様式2 as layout tables. The front holds the subject records, 評定, 特別活動, 道徳,
 * 外国語活動 and 総合的な学習の時間. The back holds 行動の記録, 総合所見 and 出欠の記録. Each section draws its title bar,
 * headings, rules and print items starting at a running y, leaves y at its bottom, and a small gap
 * is added before the next section. Shared helpers build the heading block of both sides, the
 * title bars and the sections written per grade. Item names carry the side or the section, so the
 * two sides' 児童氏名 items, for one, get different names.
 */
#include "令和作図.h"

namespace 令和様式::作図部 {
namespace {

// The head of both sides of 様式2: title, name and school, classes.
void 様式2の頭(作図& d, const QString& title, const QString& side, bool school) {
    // The heading block sits 340 below the title. rows is 2 on the front, which adds the 学校名 row,
    // and 1 on the back.
    d.字(QRectF(左端, 上端, 6000, 320), title, 10, 揃え::左);
    constexpr double 見出し幅 = 1000, 行高 = 260;
    const double top = 上端 + 340, 値幅 = 4400;
    const int rows = school ? 2 : 1;
    d.枠線(QRectF(左端, top, 見出し幅 + 値幅, rows * 行高), 太線);
    d.縦(左端 + 見出し幅, top, top + rows * 行高);
    d.字(QRectF(左端, top, 見出し幅, 行高), QStringLiteral("児童氏名"));
    // side makes the name differ per side: "令和 様式2表 児童氏名" or "令和 様式2裏 児童氏名". The lookup by name
    // keeps only one item per name.
    d.一行(
        QStringLiteral("令和 ") + side + QStringLiteral("児童氏名"),
        QRectF(左端 + 見出し幅, top, 値幅, 行高),
        [](const PupilRecord& r) { return r.見出し.児童_氏名; }, 10);
    // The back stops here. Its frame, drawn one row high, has no room for a 学校名 row.
    if (!school) return;
    d.横(左端, 左端 + 見出し幅 + 値幅, top + 行高);
    d.字(QRectF(左端, top + 行高, 見出し幅, 行高), QStringLiteral("学校名"));
    d.一行(QStringLiteral("令和 ") + side + QStringLiteral("学校名"),
           QRectF(左端 + 見出し幅, top + 行高, 値幅, 行高),
           [](const PupilRecord& r) { return r.学校名; });
}

// A section's title bar across its width.
void 題(作図& d, const QRectF& r, const QString& text) {
    // The bar's frame is drawn with no thickness given, and its text is set at size 9.
    d.枠線(r);
    d.字(r, text, 9);
}

// Sections written per grade, in lines: 道徳, 外国語活動, 総合所見.
void 学年別の文(作図& d, double& y, const QString& title, const QString& name, int first, int last,
                int lines, std::function<QString(const PupilRecord&, int)> text) {
    // Each grade from first to last gets a row of lines lines at size 9 and its own item. For
    // example, first 2 and last 3 give rows labelled 3 and 4, with items "令和 外国語活動 3学年" and "令和
    // 外国語活動 4学年". The lambda copies text and g, so each item reads its own grade after the loop
    // has moved on.
    constexpr double 題高 = 260, 学年幅 = 600;
    題(d, QRectF(左端, y, 全幅, 題高), title);
    y += 題高;
    const double top = y, h = 行の箱(lines, 9);
    for (int g = first; g <= last; ++g, y += h) {
        d.字(QRectF(左端, y, 学年幅, h), QString::number(g + 1), 9);
        d.複数行(
            QStringLiteral("令和 %1 %2学年").arg(name).arg(g + 1),
            QRectF(左端 + 学年幅, y, 全幅 - 学年幅, h), lines,
            [text, g](const PupilRecord& r) { return text(r, g); }, g);
        d.横(左端, 右端, y + h);
    }
    // The divider after the grade column starts at the first row's top. The frame reaches 題高
    // higher to take in the title bar.
    d.縦(左端 + 学年幅, top, y);
    d.枠線(QRectF(左端, top - 題高, 全幅, y - top + 題高), 太線);
}

}  // namespace

// 様式2 表: 各教科の学習の記録, 道徳, 外国語活動, 総合的な学習の時間, 特別活動.
様式 様式2表() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式2表");
    d.f.表題 = QStringLiteral("令和の様式２（指導に関する記録）表面");
    様式2の頭(d, QStringLiteral("様式２（指導に関する記録）"), QStringLiteral("様式2表 "), true);
    区分表(d, QStringLiteral("令和 様式2表 "), 上端);

    double y = 1000;
    constexpr double 題高 = 250;
    題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("各教科の学習の記録"));
    y += 題高;
    // Ⅰ 観点別学習状況: the ten subjects in two halves side by side.
    {
        // Each half has 500 for the subject, 2750 for the viewpoints and 380 per grade. A subject
        // takes three rows of 190.
        constexpr double 教科幅 = 500, 観点幅 = 2750, 学年欄 = 380, 行高 = 190;
        const double 半幅 = 全幅 / 2;
        d.字(QRectF(左端, y, 全幅, 題高), QStringLiteral("Ⅰ　観点別学習状況"), 9);
        d.枠線(QRectF(左端, y, 全幅, 題高));
        y += 題高;
        const double top = y;
        // Both halves start from the same y; only after the second half does y move to its bottom,
        // ry. half 0 holds subjects 0 to 4 and half 1 subjects 5 to 9.
        for (int half = 0; half < 2; ++half) {
            const double x0 = 左端 + half * 半幅;
            const double xs = x0 + 教科幅 + 観点幅;
            d.字(QRectF(x0, y, 教科幅 + 観点幅, 題高), QStringLiteral("教科　観点　＼　学年"), 7);
            for (int g = 0; g < 学年数; ++g)
                d.字(QRectF(xs + g * 学年欄, y, 学年欄, 題高), QString::number(g + 1));
            double ry = y + 題高;
            for (int s = half * 5; s < half * 5 + 5; ++s) {
                QString name = QString::fromUtf16(令和教科名[s]);
                if (name.size() > 2) name.insert(2, u'\n');
                d.縦字(QRectF(x0, ry, 教科幅, 3 * 行高), name.remove(u'\n'), 7);
                // Each viewpoint row draws its caption and its bottom rule across the grade
                // columns. A grade where 令和教科あり is false gets a diagonal through that cell.
                for (int v = 0; v < 令和観点数; ++v) {
                    d.字(QRectF(x0 + 教科幅, ry + v * 行高, 観点幅, 行高),
                         QString::fromUtf16(令和観点名[v]), 7, 揃え::左);
                    d.横(x0 + 教科幅, xs + 学年数 * 学年欄, ry + (v + 1) * 行高);
                    for (int g = 0; g < 学年数; ++g)
                        if (!令和教科あり(g, s))
                            d.斜線(QRectF(xs + g * 学年欄, ry + v * 行高, 学年欄, 行高));
                }
                // The subject's bottom rule starts at x0 and so also crosses the subject column,
                // where the viewpoint rules start after it.
                d.横(x0, xs + 学年数 * 学年欄, ry + 3 * 行高);
                // One mark item per subject, 令和観点数 rows by 学年数 columns, and each cell's grade is
                // its column. Subject s's marks sit in each grade's array from 令和観点数 × s on: for s
                // = 2, viewpoint v is at 2 × 令和観点数 + v.
                d.印(
                    QStringLiteral("令和 観点別学習状況 ") + QString::fromUtf16(令和教科名[s]),
                    QRectF(xs, ry, 学年欄, 行高), 令和観点数, 学年数, [](int, int g) { return g; },
                    [s](const PupilRecord& r, int v, int g) {
                        return r.観点別学習状況[g][令和観点数 * s + v];
                    });
                ry += 3 * 行高;
            }
            d.横(x0, x0 + 半幅, y + 題高);
            d.縦(x0 + 教科幅, y + 題高, ry);
            // The grade dividers run from the heading row down to ry. There are 学年数 + 1 of them,
            // so the last closes the half on the right.
            for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 学年欄, y, ry);
            if (half == 1) y = ry;
        }
        // A thick rule divides the halves. The frame reaches 2 × 題高 above top to take in the
        // section's title bar and the Ⅰ caption: with the title at 1000, top is 1500 and the frame
        // starts at 1000.
        d.縦(左端 + 半幅, top, y, 太線);
        d.枠線(QRectF(左端, top - 2 * 題高, 全幅, y - top + 2 * 題高), 太線);
    }
    // Ⅱ 評定 on the left and 特別活動の記録 on the right.
    y += 50;
    {
        const double top = y;
        const double 半幅 = 全幅 / 2;
        constexpr double 学年幅 = 600, 科目高 = 380, 行高 = 230;
        constexpr int 評定科目 = 9;
        // The left table ends 100 before the middle and the right one starts 100 after it, leaving
        // a 200 gap. The nine subject columns share what remains of 半幅 − 100 after the 600 grade
        // column.
        const double 欄 = (半幅 - 100 - 学年幅) / 評定科目;
        const double xs = 左端 + 学年幅;
        題(d, QRectF(左端, y, 半幅 - 100, 題高), QStringLiteral("Ⅱ　評定"));
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 科目高), QStringLiteral("学年＼\n教科"), 6);
        const char16_t* subjects[評定科目] = {u"国語",       u"社会", u"算数", u"理科",  u"音楽",
                                              u"図画\n工作", u"家庭", u"体育", u"外国語"};
        for (int k = 0; k < 評定科目; ++k)
            d.字(QRectF(xs + k * 欄, y, 欄, 科目高), QString::fromUtf16(subjects[k]), 7);
        y += 科目高;
        // The rows are years 3 to 6: row 0 is labelled 3 and reads grade index 2. 家庭 (k 6) and 外国語
        // (k 8) are struck out in rows 0 and 1, the third and fourth years.
        for (int row = 0; row < 4; ++row) {
            d.字(QRectF(左端, y + row * 行高, 学年幅, 行高), QString::number(row + 3));
            for (int k = 0; k < 評定科目; ++k)
                if ((k == 6 || k == 8) && row < 2)
                    d.斜線(QRectF(xs + k * 欄, y + row * 行高, 欄, 行高));
        }
        // The 外国語 column reads 外国語評定, and the other eight read 評定, both at grade index row + 2.
        d.印(
            QStringLiteral("令和 評定"), QRectF(xs, y, 欄, 行高), 4, 評定科目,
            [](int row, int) { return row + 2; },
            [](const PupilRecord& r, int row, int k) {
                return k == 8 ? r.外国語評定[row + 2] : r.評定[row + 2][k];
            });
        const double bottom = y + 4 * 行高;
        // ly takes y, y + 230, y + 460 and y + 690, the tops of the four rows; the frame supplies
        // the bottom edge.
        for (double ly = y; ly < bottom; ly += 行高) d.横(左端, 左端 + 半幅 - 100, ly);
        // The column dividers start at the heading row, y − 科目高, so they also split the subject
        // captions.
        for (int k = 0; k <= 評定科目; ++k) d.縦(xs + k * 欄, y - 科目高, bottom);
        d.枠線(QRectF(左端, top, 半幅 - 100, bottom - top), 太線);

        // 特別活動の記録: the four contents by grade.
        const double x0 = 左端 + 半幅 + 100, w = 半幅 - 100;
        constexpr double 内容幅 = 1800;
        // After the 1800 content column, 学年数 equal grade columns share w = 半幅 − 100.
        const double 学年欄 = (w - 内容幅) / 学年数;
        const double xg = x0 + 内容幅;
        double sy = top;
        題(d, QRectF(x0, sy, w, 題高), QStringLiteral("特別活動の記録"));
        sy += 題高;
        d.字(QRectF(x0, sy, 内容幅, 科目高), QStringLiteral("内容　＼　学年"), 7);
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xg + g * 学年欄, sy, 学年欄, 科目高), QString::number(g + 1));
        sy += 科目高;
        const char16_t* contents[特別活動数] = {u"学級活動", u"児童会活動", u"クラブ活動",
                                                u"学校行事"};
        for (int m = 0; m < 特別活動数; ++m) {
            d.字(QRectF(x0, sy + m * 行高, 内容幅, 行高), QString::fromUtf16(contents[m]), 8);
            d.横(x0, x0 + w, sy + m * 行高);
            // クラブ活動 (m 2) is struck out for the first three grades.
            if (m == 2)
                for (int g = 0; g < 3; ++g)
                    d.斜線(QRectF(xg + g * 学年欄, sy + m * 行高, 学年欄, 行高));
        }
        d.印(
            QStringLiteral("令和 特別活動"), QRectF(xg, sy, 学年欄, 行高), 特別活動数, 学年数,
            [](int, int g) { return g; },
            [](const PupilRecord& r, int m, int g) { return r.特別活動[g][m]; });
        // The right table's dividers and frame end at bottom, which the four 評定 rows set. y moves
        // there once both tables are drawn.
        for (int g = 0; g <= 学年数; ++g) d.縦(xg + g * 学年欄, sy - 科目高, bottom);
        d.枠線(QRectF(x0, top, w, bottom - top), 太線);
        y = bottom;
    }
    y += 50;
    // 道徳 has a three-line row for each grade index from 0 to 5.
    学年別の文(d, y, QStringLiteral("特別の教科　道徳（学習状況及び道徳性に係る成長の様子）"),
               QStringLiteral("特別の教科 道徳"), 0, 5, 3,
               [](const PupilRecord& r, int g) { return r.道徳[g]; });
    y += 50;
    // 外国語活動 has rows only for grade indexes 2 and 3, the third and fourth years.
    学年別の文(d, y, QStringLiteral("外国語活動の記録"), QStringLiteral("外国語活動"), 2, 3, 3,
               [](const PupilRecord& r, int g) { return r.外国語活動[g]; });
    y += 50;
    // 総合的な学習の時間の記録: 学習活動, 観点, 評価 side by side, a row a grade.
    {
        constexpr double 学年幅 = 600, 題高 = 240;
        constexpr int 行数 = 4;
        // Three equal text columns follow the 600 grade column. Each row is a four-line box at
        // size 9.
        const double 欄 = (全幅 - 学年幅) / 3, h = 行の箱(行数, 9);
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("総合的な学習の時間の記録"));
        const double top = y;
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 題高), QStringLiteral("学年"));
        const char16_t* cols[3] = {u"学習活動", u"観点", u"評価"};
        for (int i = 0; i < 3; ++i)
            d.字(QRectF(左端 + 学年幅 + i * 欄, y, 欄, 題高), QString::fromUtf16(cols[i]));
        y += 題高;
        d.横(左端, 右端, y);
        // Rows run only from grade index 2, the third year, to the last.
        for (int g = 2; g < 学年数; ++g, y += h) {
            d.字(QRectF(左端, y, 学年幅, h), QString::number(g + 1), 9);
            // fields points at PupilRecord's three per-grade arrays in column order. Each item's
            // lambda copies its field and g, so it reads the right array and grade after the loops
            // have moved on. The names run like "令和 観点 5学年".
            const std::array<const std::array<QString, 学年数> PupilRecord::*, 3> fields = {
                &PupilRecord::学習活動, &PupilRecord::観点, &PupilRecord::評価};
            for (int i = 0; i < 3; ++i) {
                const auto field = fields[i];
                d.複数行(
                    QStringLiteral("令和 %1 %2学年").arg(QString::fromUtf16(cols[i])).arg(g + 1),
                    QRectF(左端 + 学年幅 + i * 欄, y, 欄, h), 行数,
                    [field, g](const PupilRecord& r) { return (r.*field)[g]; }, g);
            }
            d.横(左端, 右端, y + h);
        }
        // The column dividers begin under the title bar, at top + 題高. The frame supplies the right
        // edge.
        for (int i = 0; i < 3; ++i) d.縦(左端 + 学年幅 + i * 欄, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

// 様式2 裏: 行動の記録, 総合所見及び指導上参考となる諸事情, 出欠の記録.
様式 様式2裏() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式2裏");
    d.f.表題 = QStringLiteral("令和の様式２（指導に関する記録）裏面");
    様式2の頭(d, QStringLiteral("様式２（指導に関する記録）　裏面"), QStringLiteral("様式2裏 "),
              false);
    constexpr double 題高 = 260;
    // The back has no 区分表 and a one-row heading block, so its first section starts at 820 rather
    // than the front's 1000.
    double y = 820;
    // 行動の記録
    {
        constexpr double 項目幅 = 3300, 行高 = 260;
        const double 欄 = (全幅 - 項目幅) / 学年数;
        const double xs = 左端 + 項目幅;
        const double top = y;
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("行動の記録"));
        y += 題高;
        d.字(QRectF(左端, y, 項目幅, 題高), QStringLiteral("項目　＼　学年"), 8);
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xs + g * 欄, y, 欄, 題高), QString::number(g + 1));
        y += 題高;
        const char16_t* items[行動記録数] = {
            u"基本的な生活習慣", u"健康・体力の向上", u"自主・自律",         u"責任感",
            u"創意工夫",         u"思いやり・協力",   u"生命尊重・自然愛護", u"勤労・奉仕",
            u"公正・公平",       u"公共心・公徳心"};
        for (int n = 0; n < 行動記録数; ++n) {
            // A rule at the top of each item row; the first one closes the heading. The frame
            // closes the bottom of the last row.
            d.横(左端, 右端, y + n * 行高);
            d.字(QRectF(左端 + 内余白, y + n * 行高, 項目幅, 行高), QString::fromUtf16(items[n]), 9,
                 揃え::左);
        }
        // One mark grid of 行動記録数 rows by 学年数 columns, and each cell's grade is its column.
        d.印(
            QStringLiteral("令和 行動の記録"), QRectF(xs, y, 欄, 行高), 行動記録数, 学年数,
            [](int, int g) { return g; },
            [](const PupilRecord& r, int n, int g) { return r.行動記録[g][n]; });
        y += 行動記録数 * 行高;
        for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 欄, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    y += 80;
    学年別の文(d, y, QStringLiteral("総合所見及び指導上参考となる諸事情"),
               QStringLiteral("総合所見"), 0, 5, 6,
               [](const PupilRecord& r, int g) { return r.総合所見[g]; });
    y += 80;
    // 出欠の記録: the five counts and the remarks, a row a grade.
    {
        constexpr double 学年幅 = 600, 数幅 = 1250, 見出し高 = 460;
        // Each grade row is a two-line box at size 9, so the row's 備考 item can hold two lines.
        const double 行高 = 行の箱(2, 9);
        const double top = y;
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("出欠の記録"));
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 見出し高), QStringLiteral("区分\n＼\n学年"), 6);
        const char16_t* heads[5] = {u"授業日数", u"出席停止・\n忌引等の日数",
                                    u"出席しなけれ\nばならない日数", u"欠席日数", u"出席日数"};
        const char16_t* names[5] = {u"授業日数", u"出席停止・忌引等の日数",
                                    u"出席しなければならない日数", u"欠席日数", u"出席日数"};
        const double xs = 左端 + 学年幅, xr = xs + 5 * 数幅;
        for (int i = 0; i < 5; ++i)
            d.字(QRectF(xs + i * 数幅, y, 数幅, 見出し高), QString::fromUtf16(heads[i]), 7);
        d.字(QRectF(xr, y, 右端 - xr, 見出し高), QStringLiteral("備考"));
        y += 見出し高;
        // A grade not yet reached holds no days: its row stays empty, not
        // a row of zeros.
        auto days = [](const PupilRecord& r, int g, int i) -> QString {
            // Here a[0], a[1] and a[2] are used as 授業日数, 出席停止・忌引等 and 欠席. Required days are a[0] −
            // a[1], and attended days are those minus a[2]. For example, a = {200, 3, 5} gives
            // 200, 3, 197, 5 and 192 across the columns.
            const auto& a = r.出欠の記録[g];
            if (a[0] == 0 && a[1] == 0 && a[2] == 0) return {};
            const double required = a[0] - a[1];
            const double v[5] = {a[0], a[1], required, a[2], required - a[2]};
            // The computed days need the school days, and a count below zero
            // is no count: a row filled only in part prints what was typed.
            if ((i == 2 || i == 4) && (a[0] <= 0 || v[i] < 0)) return {};
            return 文字(v[i]);
        };
        for (int i = 0; i < 5; ++i) {
            // One grid item per count column: 学年数 rows 行高 apart, right-aligned, and each row is
            // read as its grade. The lambda copies days and the column i.
            項目 item;
            item.名前 = QStringLiteral("令和 ") + QString::fromUtf16(names[i]);
            item.枠 = QRectF(xs + i * 数幅, y, 数幅, 行高);
            item.フォント = 明朝;
            item.サイズ = 9;
            item.kind = 種別::格子;
            item.段 = 学年数;
            item.間隔Y = 行高;
            item.寄せ = 揃え::右;
            item.学年 = [](int row, int) { return row; };
            item.値 = [days, i](const PupilRecord& r, int g, int) { return ただの(days(r, g, i)); };
            d.追加(std::move(item));
        }
        // Each grade row gets its top rule, its label and its own 備考 item, for example "令和 出欠の記録
        // 備考 1学年".
        for (int g = 0; g < 学年数; ++g) {
            const double ry = y + g * 行高;
            d.横(左端, 右端, ry);
            d.字(QRectF(左端, ry, 学年幅, 行高), QString::number(g + 1), 9);
            d.複数行(
                QStringLiteral("令和 出欠の記録 備考 %1学年").arg(g + 1),
                QRectF(xr, ry, 右端 - xr, 行高), 2, [g](const PupilRecord& r) { return r.備考[g]; },
                g);
        }
        y += 学年数 * 行高;
        // i runs up to 5: the divider after the grade column and one after each of the five
        // counts, the last at xr before 備考.
        for (int i = 0; i <= 5; ++i) d.縦(xs + i * 数幅, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

}  // namespace 令和様式::作図部
