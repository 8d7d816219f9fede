/*
 * Places one pupil's record on a print surface in the three layouts. Each text goes at a fixed
 * base position in twips, plus its item's shifts and the run's overall shift. Every text follows
 * one of a few rules: a single line, a wrapped text in a box, a row of six grades, or a grid. Each
 * rule reads the item's settings through 設定, which caches them in the 印刷文脈 for the run, and rounds
 * and places inside 項目ごと, so that a position out of range is reported against its item. A checking
 * run sets the context's lists and collects unusable settings, overflowing texts and empty boxes
 * instead of stopping at the first.
 */
#include "Layouts.h"

#include "CIniFile.h"
#include "ItemCaption.h"
#include "NumberText.h"
#include "TextWrap.h"
#include "科目.h"

namespace {

QString 文字(double v) { return 数値::数値文字列(v); }

// A PrintGrade of 6 selects every grade; any other value selects only that grade (0..5).
bool 対象学年(const 印刷文脈& c, int g) { return c.PrintGrade == 6 || c.PrintGrade == g; }

// The reference points into the QHash, which a later insert may move, so callers that look up
// another item before they are done with it copy the settings first.
const PrintItemSettings& 設定(印刷文脈& c, const QString& item) {
    auto it = c.読んだ設定.find(item);
    if (it != c.読んだ設定.end()) return *it;
    try {
        return *c.読んだ設定.insert(item, 印刷設定取得(c.設定, item, c.既定));
    } catch (const 実行エラー& e) {
        // Outside a checking run the error stops the run; inside one it is noted and the defaults
        // are cached, so the item is reported once and later calls reuse the defaults.
        if (!c.設定の誤り) throw;
        c.設定の誤り->append(e.説明);
        return *c.読んだ設定.insert(item, 既定の設定(item, c.既定));
    }
}

// A line past the printable area, noted and marked when the run checks.
void 行の検査(印刷文脈& c, PrintSurface& s, const QString& item, int grade, const QString& text,
              int16_t x, int16_t y, const PrintItemSettings& p) {
    // Nothing to check outside a checking run, without a known printable area, for a switched-off
    // item or for blank text.
    if (!c.収まらない || c.印字域.isEmpty() || p.印刷 == 0 || text.trimmed().isEmpty()) return;
    const QRectF box(x, y, PrintSurface::文字幅(p.フォント名, p.フォントサイズ, text),
                     PrintSurface::行の高さ(p.フォント名, p.フォントサイズ));
    // Positions are relative to the printable area's corner, so the box must lie wholly within
    // (0,0)–印字域.
    if (QRectF(QPointF(0, 0), c.印字域).contains(box)) return;
    // The pupil's name is left empty here for the run to fill in.
    c.収まらない->push_back(
        {QString(), item, grade, text, QStringLiteral("印刷できる範囲の外にはみ出します。")});
    s.収まらない印(box);
}

void 一行(印刷文脈& c, PrintSurface& s, const QString& item, const PrintItemSettings& p,
          const QString& text, double x, double y, int grade) {
    // The check measures at the same rounded coordinates the text prints at.
    const int16_t px = 座標丸め(x), py = 座標丸め(y);
    行の検査(c, s, item, grade, text, px, py, p);
    項目印字(s, text, px, py, p.フォント名, p.フォントサイズ, 文字(p.印刷));
}

// Rule 1: one item at its base position, shifted by its own and the overall shift.
void 単一(印刷文脈& c, PrintSurface& s, const QString& item, const QString& text, double bx,
          double by, int grade = -1) {
    const PrintItemSettings& p = 設定(c, item);
    s.set項目(item);
    項目ごと(c, item, [&] {
        // E.g. 児童の性別 at base 5800, with シフトX 100 and XX_Shift −50, prints at x 5850.
        一行(c, s, item, p, text, bx + p.シフトX + c.XX_Shift, by + p.シフトY + c.YY_Shift, grade);
    });
}

// A text of several lines in the item's box, wrapped by the box's rule.
void 複数行(印刷文脈& c, PrintSurface& s, const QString& item, const QString& text, double bx,
            double by, int grade = -1) {
    const PrintItemSettings& p = 設定(c, item);
    s.set項目(item);
    // No box means a width of 0 below, so the text breaks only at its line breaks.
    const auto box = 折返し::枠(item);
    int16_t x = 0, y = 0;
    bool placed = false;
    // Rounding runs inside 項目ごと so a position out of range is reported against the item; placed
    // stays false then and nothing prints.
    項目ごと(c, item, [&] {
        x = 座標丸め(bx + p.シフトX + c.XX_Shift);
        y = 座標丸め(by + p.シフトY + c.YY_Shift);
        placed = true;
    });
    if (!placed) return;
    const int lines = 複数行印字(s, text, x, y, p.フォント名, 文字(p.フォントサイズ), 文字(p.印刷),
                                 box ? 折返し::行幅(box->width()) : 0);
    // An empty box is noted only when it would print, so that something can show where it lies.
    if (c.空の枠 && box && text.isEmpty() && p.印刷 != 0)
        c.空の枠->push_back({item, QRectF(QPointF(x, y), *box), p.フォント名, p.フォントサイズ});
    if (!c.収まらない || !box || lines == 0) return;
    const int most = 折返し::行数上限(box->height(), p.フォント名, p.フォントサイズ);
    if (lines <= most) return;
    // A grade item with no grade given takes it from its name: in 総合所見 3学年 the third character
    // from the end is 3, so the grade is 2.
    if (grade < 0 && item.endsWith(u"学年")) grade = item.at(item.size() - 3).digitValue() - 1;
    QString first = text;
    // Only the text before its first break is reported; turning CR LF into the token lets one
    // split handle both kinds of break.
    first.replace(QStringLiteral("\r\n"), QStringLiteral("&vbCrLf&"));
    first = first.section(QStringLiteral("&vbCrLf&"), 0, 0);
    c.収まらない->push_back(
        {QString(), item, grade, first,
         QStringLiteral("%1行になり、枠（%2行まで）に収まりません。").arg(lines).arg(most)});
    // The whole box is marked, not only the lines past its end.
    s.収まらない印(QRectF(x, y, box->width(), box->height()));
}

// Rule 2: six cells of a grade row; only the selected grade's are printed,
// the x advances past the others.
void 学年行(印刷文脈& c, PrintSurface& s, const QString& item, const PrintItemSettings& p,
            double pitch, const std::array<QString, 学年数>& texts, double bx, double by) {
    s.set項目(item);
    double x = bx + p.シフトX;
    const double y = by + p.シフトY;
    // x advances by the pitch for every grade, printed or not, so grade g always sits at bx + シフトX
    // + g·pitch; e.g. base 8400, pitch 400, grade 2 gives 9200 before the overall shift.
    for (int g = 0; g < 学年数; ++g, x += pitch)
        if (対象学年(c, g))
            項目ごと(c, item,
                     [&] { 一行(c, s, item, p, texts[g], x + c.XX_Shift, y + c.YY_Shift, g); });
}

// Rule 3: a grid visited row by row. cell(row, column) gives the text and the
// grade of a cell. The item's shift counts twice: vertically always,
// horizontally too unless it is a viewpoint grid.
template <class Cell>
void 格子(印刷文脈& c, PrintSurface& s, const QString& item, double bx, double by, int rows,
          int columns, bool viewpoints, Cell cell) {
    // A copy, since cell() and the item's placing may outlive the cached entry.
    const PrintItemSettings p = 設定(c, item);
    s.set項目(item);
    double y = by + p.シフトY;
    for (int r = 0; r < rows; ++r, y += p.間隔Y) {
        double x = bx + p.シフトX;
        for (int col = 0; col < columns; ++col, x += p.間隔X) {
            const auto [text, grade] = cell(r, col);
            if (!対象学年(c, grade)) continue;
            // Vertically the shift is added at the row start and again at the print (double);
            // horizontally only once for viewpoint grids, as シフトの倍率 states. E.g. by 15000, シフトY
            // 50, 間隔Y 300, row 1 prints at 15400.
            const double px = viewpoints ? x : x + p.シフトX;
            項目ごと(c, item, [&] {
                一行(c, s, item, p, text, px + c.XX_Shift, y + p.シフトY + c.YY_Shift, grade);
            });
        }
    }
}

}  // namespace

const PrintItemSettings& 項目設定(印刷文脈& c, const QString& item) { return 設定(c, item); }

void 項目位置エラー(印刷文脈& c, const QString& item, const 位置エラー& e) {
    const QString text = 項目見出し(item) + QStringLiteral("の") + e.説明;
    if (!c.設定の誤り) throw 実行エラー(text);
    // A grid reports its item's error from many cells; the message is kept once.
    if (!c.設定の誤り->contains(text)) c.設定の誤り->append(text);
}

void 項目印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
              double size, const QString& printSwitch) {
    // Only the exact text 0 switches printing off.
    if (printSwitch == u"0") return;
    s.setPosition(x, y);
    s.setFont(font, static_cast<float>(size));
    s.printLine(text);
}

int 複数行印字(PrintSurface& s, const QString& text, int16_t x, int16_t y, const QString& font,
               const QString& size, const QString& printSwitch, double width) {
    const auto sw = 数値::数値変換(printSwitch);
    if (!sw)
        throw 印刷エラー(QStringLiteral("印刷の指定「%1」が数値ではありません。").arg(printSwitch));
    if (*sw == 0) return 0;
    // The Y is set before the empty-text check, so even an empty text moves the surface's Y.
    s.setY(y);
    if (text.isEmpty()) return 0;
    const auto points = 数値::数値変換(size);
    if (!points)
        throw 印刷エラー(QStringLiteral("文字の大きさ「%1」が数値ではありません。").arg(size));
    s.setFont(font, static_cast<float>(*points));
    const QStringList lines = 折返し::行分け(text, font, static_cast<float>(*points), width);
    for (const QString& line : lines) {
        // Every wrapped line starts back at the box's left edge.
        s.setX(x);
        s.printLine(line);
    }
    return static_cast<int>(lines.size());
}

void 様式1印刷(印刷文脈& c, PrintSurface& s) {
    const PupilRecord& r = c.児童;
    const PupilListEntry& h = r.見出し;
    単一(c, s, QStringLiteral("児童の性別"), h.児童_性別, 5800, 3600);
    単一(c, s, QStringLiteral("児童のふりがな"), h.児童_ふりがな, 2500, 3400);
    単一(c, s, QStringLiteral("児童の氏名"), h.児童_氏名, 2500, 3600);
    単一(c, s, QStringLiteral("児童　生年月日の年"), h.児童_生年月日[0], 3400, 4300);
    単一(c, s, QStringLiteral("児童　生年月日の月"), h.児童_生年月日[1], 4100, 4300);
    単一(c, s, QStringLiteral("児童　生年月日の日"), h.児童_生年月日[2], 4900, 4300);
    単一(c, s, QStringLiteral("児童の現住所"), h.児童_現住所, 2500, 4700);
    {
        // Both rows step by the class row's pitch; the number row keeps its
        // own font, size, switch and shifts.
        const QString klassItem = QStringLiteral("児童の学級");
        const QString numberItem = QStringLiteral("児童の整理番号");
        const PrintItemSettings klass = 設定(c, klassItem);
        学年行(c, s, klassItem, klass, klass.間隔X, r.学級, 8400, 1900);
        // The number row steps by the class row's pitch taken from the cache, while printing with
        // its own settings.
        const double pitch = 設定(c, klassItem).間隔X;
        const PrintItemSettings number = 設定(c, numberItem);
        学年行(c, s, numberItem, number, pitch, r.整理番号, 8400, 2300);
    }
    単一(c, s, QStringLiteral("保護者のふりがな"), r.保護者_ふりがな, 2500, 5500);
    単一(c, s, QStringLiteral("保護者の氏名"), r.保護者_氏名, 2500, 5800);
    単一(c, s, QStringLiteral("保護者の現住所"), r.保護者_現住所, 2500, 6600);
    単一(c, s, QStringLiteral("入学前の経歴の開始年"), r.入学前の経歴_YY_S, 2900, 7500);
    単一(c, s, QStringLiteral("入学前の経歴の開始月"), r.入学前の経歴_MM_S, 3350, 7500);
    単一(c, s, QStringLiteral("入学前の経歴の終了年"), r.入学前の経歴_YY_E, 4450, 7500);
    単一(c, s, QStringLiteral("入学前の経歴の終了月"), r.入学前の経歴_MM_E, 4950, 7500);
    複数行(c, s, QStringLiteral("入学前の経歴"), r.入学前の経歴, 2400, 7800);
    単一(c, s, QStringLiteral("学校名"), r.学校名, 2500, 8850);
    単一(c, s, QStringLiteral("学校の所在地"), r.学校所在地, 2500, 9350);
    単一(c, s, QStringLiteral("分校名"), r.分校名, 2500, 10000);
    単一(c, s, QStringLiteral("分校の所在地"), r.分校所在地, 2500, 10400);
    struct 日付 {
        const char16_t* 名前;
        const 年月日& 値;
        double x[3];
        double y;
    };
    // 値 refers to the record's date; the temporaries passed to date() below live until that call
    // returns.
    const 日付 dates1[] = {{u"入学年月日", r.入学YMD, {7800, 8300, 8900}, 3300},
                           {u"編入年月日", r.編入YMD, {7800, 8300, 8900}, 3650}};
    const QString parts[3] = {QStringLiteral("の年"), QStringLiteral("の月"),
                              QStringLiteral("の日")};
    auto date = [&](const 日付& d) {
        for (int i = 0; i < 3; ++i)
            単一(c, s, QString::fromUtf16(d.名前) + parts[i], d.値[i], d.x[i], d.y);
    };
    for (const 日付& d : dates1) date(d);
    単一(c, s, QStringLiteral("編入学年"), r.編入_学年, 9900, 3650);
    複数行(c, s, QStringLiteral("編入学 備考"), r.編入学_備考, 7250, 3900);
    date({u"転入年月日", r.転入YMD, {9400, 10000, 10600}, 4480});
    単一(c, s, QStringLiteral("転入学年"), r.転入_学年, 9500, 4880);
    単一(c, s, QStringLiteral("転入前在学校名"), r.転入前在学校名, 8900, 5300);
    単一(c, s, QStringLiteral("転入前在学校所在地"), r.転入前在学校所在地, 8900, 5850);
    date({u"転学年月日", r.転学YMD, {9400, 10000, 10600}, 6500});
    date({u"転学先年月日", r.転学先YMD, {9400, 10000, 10600}, 7050});
    単一(c, s, QStringLiteral("転学先学校名"), r.転学先学校名, 8900, 7550);
    単一(c, s, QStringLiteral("転学先学校所在地"), r.転学先学校所在地, 8900, 8050);
    単一(c, s, QStringLiteral("転学学年"), r.転学_学年, 9500, 8700);
    date({u"退学等年月日", r.退学等YMD, {9400, 10000, 10600}, 9050});
    複数行(c, s, QStringLiteral("退学等 備考"), r.退学等_備考, 8850, 9300);
    date({u"卒業年月日", r.卒業YMD, {7900, 8800, 9700}, 9850});
    単一(c, s, QStringLiteral("進学先"), r.進学先, 7400, 10300);
}

// Must agree with the calls to 格子: the three non-viewpoint grids count the shift twice both ways,
// the viewpoint grids only downwards.
std::pair<int, int> シフトの倍率(const QString& item) {
    if (item == u"評定" || item == u"特別活動" || item == u"行動記録") return {2, 2};
    if (item.startsWith(u"観点別学習状況 ")) return {1, 2};
    return {1, 1};
}

void 様式2表印刷(印刷文脈& c, PrintSurface& s) {
    const PupilRecord& r = c.児童;
    単一(c, s, QStringLiteral("様式2表の児童氏名"), r.見出し.児童_氏名, 1300, 1100);
    単一(c, s, QStringLiteral("様式2表の学校名"), r.学校名, 3800, 1100);
    const QString klassItem = QStringLiteral("様式2表の学級");
    const QString numberItem = QStringLiteral("様式2表の整理番号");
    const PrintItemSettings klass = 設定(c, klassItem);
    // Unlike on 様式1, each row here steps by its own pitch.
    学年行(c, s, klassItem, klass, klass.間隔X, r.学級, 7600, 1000);
    const PrintItemSettings number = 設定(c, numberItem);
    学年行(c, s, numberItem, number, number.間隔X, r.整理番号, 7600, 1200);

    // Each subject's rows stand at their place on the form; the subjects and
    // their viewpoints are those of the screen.
    const double subjectY[科目::観点科目一覧.size()] = {2320, 3940,  5290,  6670, 8070,
                                                        9100, 10450, 11800, 13180};
    for (size_t i = 0; i < 科目::観点科目一覧.size(); ++i) {
        const 科目::観点科目& k = 科目::観点科目一覧[i];
        // Rows are the subject's viewpoints, columns the six grades; row r of a grade reads the
        // record's viewpoint 先頭 + r.
        格子(c, s, QStringLiteral("観点別学習状況 ") + 科目::文字(k.名前), 4600, subjectY[i], k.数,
             学年数, true,
             [&](int row, int g) { return std::pair<QString, int>(r.観点別[g][k.先頭 + row], g); });
    }
    格子(c, s, QStringLiteral("評定"), 1900, 15000, 4, 評定数, false,
         [&](int row, int k) { return std::pair<QString, int>(r.評定[row + 2][k], row + 2); });
    const double studyY[4] = {2300, 4450, 6600, 8750};
    // Only grades 3 to 6 (g from 2) have these boxes; studyY[g − 2] is the grade's row.
    for (int g = 2; g < 学年数; ++g) {
        if (!対象学年(c, g)) continue;
        const QString n = QStringLiteral(" %1学年").arg(g + 1);
        複数行(c, s, QStringLiteral("学習活動") + n, r.学習活動[g], 6500, studyY[g - 2]);
        複数行(c, s, QStringLiteral("観点") + n, r.観点[g], 8000, studyY[g - 2]);
        複数行(c, s, QStringLiteral("評価") + n, r.評価[g], 9350, studyY[g - 2]);
    }
    格子(c, s, QStringLiteral("特別活動"), 8750, 11450, 特別活動数, 学年数, false,
         [&](int row, int g) { return std::pair<QString, int>(r.特別活動[g][row], g); });
    格子(c, s, QStringLiteral("行動記録"), 8750, 13050, 行動記録数, 学年数, false,
         [&](int row, int g) { return std::pair<QString, int>(r.行動記録[g][row], g); });
}

void 様式2裏印刷(印刷文脈& c, PrintSurface& s) {
    const PupilRecord& r = c.児童;
    単一(c, s, QStringLiteral("様式2裏の児童氏名"), r.見出し.児童_氏名, 1300, 800);
    // Two columns of boxes: grades 1, 3 and 5 on the left, 2, 4 and 6 on the right, in three rows.
    const double fx[6] = {400, 5600, 400, 5600, 400, 5600};
    const double fy[6] = {1600, 1600, 4800, 4800, 8100, 8100};
    for (int g = 0; g < 学年数; ++g)
        if (対象学年(c, g))
            複数行(c, s, QStringLiteral("総合所見 %1学年").arg(g + 1), r.総合所見[g], fx[g], fy[g]);
    double rowY = 12250;
    // The row advances 340 twips for every grade, printed or not, so grade g stays at 12250 +
    // 340·g.
    for (int g = 0; g < 学年数; ++g, rowY += 340) {
        if (!対象学年(c, g)) continue;
        const auto& a = r.出欠の記録[g];
        // Days required are school days less suspended days, and days attended are those less
        // absences: {200, 3, 5} gives 197 and 192.
        const double required = a[0] - a[1];
        単一(c, s, QStringLiteral("授業日数"), 文字(a[0]), 900, rowY, g);
        単一(c, s, QStringLiteral("出席停止・忌引等の日数"), 文字(a[1]), 1900, rowY, g);
        単一(c, s, QStringLiteral("出席しなければならない日数"), 文字(required), 2900, rowY, g);
        単一(c, s, QStringLiteral("欠席日数"), 文字(a[2]), 3750, rowY, g);
        単一(c, s, QStringLiteral("出席日数"), 文字(required - a[2]), 4750, rowY, g);
        // The remarks start 100 twips above the row's line.
        複数行(c, s, QStringLiteral("備考"), r.備考[g], 5450, rowY - 100, g);
    }
}
