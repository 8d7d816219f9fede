/*
 * Prints one sheet of the current forms onto a PrintSurface, first the ruled form and its captions
 * when it is drawn on plain paper, then every item's text cell by cell. 収める settles how a text
 * goes into its box: at its own size if it fits, else at the largest half point down to 最小サイズ that
 * fits, else at the smallest size cut off with "…". 令和様式印刷 walks the table's items, their rows and
 * columns and grades. When the context carries lists, it records boxes that are empty, shrunk, cut
 * or outside the printable area, and marks those boxes on the surface. Caption layouts are kept
 * per pattern, and widths of short texts are kept too.
 */
#include "令和印刷.h"

#include <QHash>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "ItemCaption.h"
#include "PrintRun.h"
#include "TextWrap.h"
#include "令和様式.h"

namespace {

using namespace 令和様式;

const QString 省略 = QStringLiteral("…");
const QString 見出しフォント = QStringLiteral("ＭＳ 明朝");

// The sizes tried, largest first: half points down to the smallest.
template <class F>
bool 小さく(double size, F&& fits, double& found) {
    // The first size tried is always below the given one: 10.5 starts at floor(20)/2 = 10, and 10
    // starts at floor(19)/2 = 9.5. The epsilon lets 最小サイズ itself still be tried.
    for (double s = std::floor(size * 2 - 1) / 2; s >= 最小サイズ - 1e-9; s -= 0.5)
        if (fits(s)) {
            found = s;
            return true;
        }
    return false;
}

// The longest start of a line that fits the width with "…" after it.
QString 切る(const QString& line, const QString& font, double size, double width) {
    // Binary search on the character count. lo always counts as fitting, and mid rounds up so the
    // loop ends. The result ends in "…" even when no character of the line fits.
    qsizetype lo = 0, hi = line.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (PrintSurface::文字幅(font, size, line.left(mid) + 省略) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.left(lo) + 省略;
}

// A grade below 0 belongs to no grade and always prints. A PrintGrade of 6 accepts every grade;
// any other prints only its own column.
bool 対象学年(const 印刷文脈& c, int g) { return g < 0 || c.PrintGrade == 6 || c.PrintGrade == g; }

// A caption of the drawn form laid out: its lines at their places in its
// box, in the size that fits.
struct 置いた見出し {
    double サイズ;
    std::vector<std::pair<QPointF, QString>> 行;
};

置いた見出し 見出し配置(const 見出し& h) {
    const QStringList lines = h.文字.split(u'\n');
    // The width keeps 40 twips clear, while the height may be overrun by 20 twips.
    const double room = h.枠.width() - 40;
    double size = h.サイズ;
    const auto fits = [&](double sz) {
        if (lines.size() * PrintSurface::行の高さ(見出しフォント, sz) > h.枠.height() + 20)
            return false;
        for (const QString& l : lines)
            if (PrintSurface::文字幅(見出しフォント, sz, l) > room) return false;
        return true;
    };
    while (!fits(size) && size > 4) size -= 0.5;
    const double lh = PrintSurface::行の高さ(見出しフォント, size);
    // Lines are centred vertically in the box. Left-aligned captions start 内余白 in from the left,
    // the others are centred, and every place is rounded to a whole twip.
    double y = h.枠.top() + (h.枠.height() - lines.size() * lh) / 2;
    置いた見出し out{size, {}};
    for (const QString& l : lines) {
        const double w = PrintSurface::文字幅(見出しフォント, size, l);
        const double x = h.寄せ == 揃え::左 ? h.枠.left() + 内余白 : h.枠.center().x() - w / 2;
        out.行.emplace_back(QPointF(std::round(x), std::round(y)), l);
        y += lh;
    }
    return out;
}

// The captions of a sheet never change: they are laid out once.
const std::vector<置いた見出し>& 見出し一覧(印刷パターン pattern) {
    // Indexed by the pattern's enum value, one slot for each of the three sheets.
    static std::array<std::optional<std::vector<置いた見出し>>, 3> laid;
    auto& at = laid[static_cast<size_t>(pattern)];
    if (!at) {
        at.emplace();
        for (const 見出し& h : 様式表(pattern).見出し一覧) at->push_back(見出し配置(h));
    }
    return *at;
}

// The width of a short text (a mark, a number, a date), kept: a class
// prints the same few again and again.
double 幅(const QString& font, double size, const QString& text) {
    // Texts longer than 16 characters are measured every time. The kept widths are thrown away
    // once more than 4096 are held.
    if (text.size() > 16) return PrintSurface::文字幅(font, size, text);
    struct 鍵 {
        QString font, text;
        double size;
        bool operator==(const 鍵&) const = default;
    };
    struct 鍵hash {
        size_t operator()(const 鍵& k) const { return qHashMulti(0, k.font, k.text, k.size); }
    };
    static std::unordered_map<鍵, double, 鍵hash> memo;
    鍵 key{font, text, size};
    if (const auto it = memo.find(key); it != memo.end()) return it->second;
    if (memo.size() > 4096) memo.clear();
    const double w = PrintSurface::文字幅(font, size, text);
    memo.emplace(std::move(key), w);
    return w;
}

}  // namespace

収め結果 収める(const QString& text, const QString& font, double size, QSizeF room,
                bool multiLine) {
    収め結果 r;
    r.サイズ = size;
    if (!multiLine) {
        const auto fits = [&](double s) { return 幅(font, s, text) <= room.width(); };
        r.行 = QStringList{text};
        if (fits(size)) return r;
        r.縮小 = true;
        if (小さく(size, fits, r.サイズ)) return r;
        r.サイズ = std::min(size, 最小サイズ);
        r.切断 = true;
        r.行 = QStringList{切る(text, font, r.サイズ, room.width())};
        return r;
    }
    // Wrapping at the room's width less 許容 means a stored line that reaches at most wrap + 許容, the
    // full room width, stays whole.
    const double wrap = room.width() - 折返し::許容;
    const auto lines = [&](double s) { return 折返し::行分け(text, font, s, wrap); };
    const auto most = [&](double s) { return 折返し::行数上限(room.height(), font, s); };
    r.行 = lines(size);
    r.行数 = static_cast<int>(r.行.size());
    r.上限 = most(size);
    // The text fits at its own size; 縮小 and 切断 stay false.
    if (r.行数 <= r.上限) return r;
    r.縮小 = true;
    if (小さく(
            size, [&](double s) { return lines(s).size() <= most(s); }, r.サイズ)) {
        r.行 = lines(r.サイズ);
        return r;
    }
    // Nothing fits, so the text prints at 最小サイズ, or at the given size when that is already
    // smaller.
    r.サイズ = std::min(size, 最小サイズ);
    r.切断 = true;
    QStringList all = lines(r.サイズ);
    // At least one line is kept even when the box holds none. The last kept line is cut with "…"
    // at the room's full width.
    const int keep = std::max(1, most(r.サイズ));
    all = all.mid(0, keep);
    all.last() = 切る(all.last(), font, r.サイズ, room.width());
    r.行 = all;
    return r;
}

void 令和様式印刷(印刷パターン pattern, 印刷方式 way, 印刷文脈& c, PrintSurface& s) {
    const 様式& f = 様式表(pattern);
    const bool drawn = way == 印刷方式::様式ごと;
    // From the table's place on the sheet to the surface's printable area,
    // with the overall shift.
    const QPointF origin = s.原点();
    // Table coordinates plus 用紙余白 give the place on the sheet. Subtracting the printable area's
    // corner gives surface coordinates, then the overall shift is added.
    const double ox = 用紙余白 - origin.x() + c.XX_Shift, oy = 用紙余白 - origin.y() + c.YY_Shift;
    if (drawn) {
        // The form itself: no print item owns its lines and captions.
        s.set項目(QString());
        QRectF frame;
        for (const 罫線& l : f.線) {
            s.drawLine(l.x1 + ox, l.y1 + oy, l.x2 + ox, l.y2 + oy, l.太さ);
            // Each line's bounds are grown by half a twip, so a horizontal or vertical line adds a
            // rectangle that is not empty to the frame.
            frame |= QRectF(QPointF(l.x1 + ox, l.y1 + oy), QPointF(l.x2 + ox, l.y2 + oy))
                         .normalized()
                         .adjusted(-0.5, -0.5, 0.5, 0.5);
        }
        // A printer whose margins are wider than the form leaves would cut
        // its frame: said before anything is printed, not found on paper.
        if (c.収まらない && !c.印字域.isEmpty() && !frame.isEmpty() &&
            !QRectF(QPointF(0, 0), c.印字域).adjusted(-1, -1, 1, 1).contains(frame)) {
            // The check runs only when the context supplies a list for problems and knows the
            // printable area's size.
            c.収まらない->push_back(
                {QString(), QStringLiteral("様式の罫線"), -1, QStringLiteral("様式の枠"),
                 QStringLiteral("白紙に様式ごと印刷すると、様式の枠の一部がこのプリンタの印刷"
                                "できる範囲の外になり、印刷されません。余白の小さいプリンタを"
                                "選ぶか、全体のシフトを見直してください。")});
            s.収まらない印(frame);
        }
        for (const 置いた見出し& h : 見出し一覧(pattern)) {
            s.setFont(見出しフォント, h.サイズ);
            for (const auto& [at, line] : h.行) {
                s.setPosition(at.x() + ox, at.y() + oy);
                s.printLine(line);
            }
        }
    }
    for (const 項目& item : f.項目一覧) {
        // On the drawn form an era prints as part of its date.
        if (item.年号 && drawn) continue;
        const PrintItemSettings& p = 項目設定(c, item.名前);
        if (p.印刷 == 0) continue;
        s.set項目(item.名前);
        // On the drawn form the item's own shift and grid spacing from its settings are ignored.
        // They only move texts on a form that is already printed.
        double dx = ox, dy = oy, px = item.間隔X, py = item.間隔Y;
        if (!drawn) {
            dx += p.シフトX, dy += p.シフトY;
            if (item.格子状()) px = p.間隔X, py = p.間隔Y;
        }
        const bool multi = item.kind == 種別::複数行;
        for (int row = 0; row < item.段; ++row) {
            for (int col = 0; col < item.列; ++col) {
                const int grade = item.学年(row, col);
                if (!対象学年(c, grade)) continue;
                const 文 t = item.値(c.児童, row, col);
                // On a printed form, a date that follows its era prints only its body. Its room
                // then starts two characters of the font size further right, leaving the era's
                // place to the era item.
                const QString text = drawn || !item.年号の後 ? t.全体() : t.本体;
                const QRectF cell = item.枠.translated(col * px + dx, row * py + dy);
                // An empty multi-line box is listed for the caller, with the font it would have
                // used.
                if (text.isEmpty()) {
                    if (multi && c.空の枠)
                        c.空の枠->push_back({item.名前, cell, p.フォント名, p.フォントサイズ});
                    continue;
                }
                // Multi-line boxes also lose 縦余白 at the top and the bottom; single lines keep the
                // cell's full height.
                QRectF room =
                    cell.adjusted(内余白, multi ? 縦余白 : 0, -内余白, multi ? -縦余白 : 0);
                if (!drawn && item.年号の後) room.setLeft(room.left() + 2 * p.フォントサイズ * 20);
                const 収め結果 fit =
                    収める(text, p.フォント名, p.フォントサイズ, room.size(), multi);
                if (c.収まらない && fit.縮小) {
                    const QString why = fit.切断
                                            ? QStringLiteral(
                                                  "枠に収まりません。%1ポイントにしても収まらず、"
                                                  "枠の終わりで「…」として切れます。")
                                                  .arg(最小サイズ)
                                        : multi ? QStringLiteral(
                                                      "%1行になり、枠（%2行まで）に収まりません。"
                                                      "%3ポイントに小さくして印刷します。")
                                                      .arg(fit.行数)
                                                      .arg(fit.上限)
                                                      .arg(fit.サイズ)
                                                : QStringLiteral(
                                                      "枠の幅に収まりません。%1ポイントに小さくして"
                                                      "印刷します。")
                                                      .arg(fit.サイズ);
                    // The report shows only the text's first stored line, the part up to the first
                    // CR LF or "&vbCrLf&".
                    QString first = text;
                    first.replace(QStringLiteral("\r\n"), QStringLiteral("&vbCrLf&"));
                    c.収まらない->push_back({QString(), item.名前, grade,
                                             first.section(QStringLiteral("&vbCrLf&"), 0, 0), why});
                    s.収まらない印(cell);
                }
                if (c.収まらない && !c.印字域.isEmpty() &&
                    !QRectF(QPointF(0, 0), c.印字域).contains(cell)) {
                    // This check is separate from the fit check above, so one cell can be reported
                    // and marked twice.
                    c.収まらない->push_back({QString(), item.名前, grade, text.section(u'\r', 0, 0),
                                             QStringLiteral("印刷できる範囲の外にはみ出します。")});
                    s.収まらない印(cell);
                }
                const double lh = PrintSurface::行の高さ(p.フォント名, fit.サイズ);
                // A single line is centred vertically in the cell, while multi-line text starts at
                // the top of the room.
                double y = multi ? room.top() : cell.top() + (cell.height() - lh) / 2;
                s.setFont(p.フォント名, fit.サイズ);
                for (const QString& line : fit.行) {
                    double x = room.left();
                    if (item.寄せ != 揃え::左) {
                        const double w = 幅(p.フォント名, fit.サイズ, line);
                        // Centred text is centred on the whole cell, and right-aligned text ends
                        // at the room's right edge.
                        x = item.寄せ == 揃え::中央 ? cell.center().x() - w / 2 : room.right() - w;
                    }
                    項目ごと(c, item.名前, [&] {
                        s.setPosition(座標丸め(x), 座標丸め(y));
                        s.printLine(line);
                    });
                    y += lh;
                }
            }
        }
    }
}
