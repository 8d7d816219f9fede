#include "AlignmentPage.h"

#include <QHash>
#include <algorithm>

#include "ItemCaption.h"
#include "TextWrap.h"

QString 見本文字(const QString& item, bool cell) {
    QString caption = 項目の見出し文字(item);
    if (!cell || caption.isEmpty()) return caption;
    // "Ⅱ 評定": the numeral of the form's part says nothing of the grid.
    if (caption.size() > 2 && caption[0] >= u'\u2160' && caption[0] <= u'\u216f' &&
        caption[1] == u' ')
        caption.remove(0, 2);
    return caption.left(1);
}

位置合わせ頁 位置合わせ記録(印刷パターン pattern, 印刷文脈& c, QSizeF area) {
    記録面 record;
    位置合わせ頁 page;
    std::vector<空の複数行> empties;
    auto* const before = c.空の枠;
    c.空の枠 = &empties;
    try {
        様式印刷(pattern, c, record, 印刷方式::文字だけ);
    } catch (const 印刷エラー& e) {
        page.エラー = 印刷エラー文(e);
    }
    c.空の枠 = before;
    page.文字列 = std::move(record.記録);
    page.枠一覧.reserve(page.文字列.size() + empties.size());
    // An item placed more than once is a grid or a row of grades. A single
    // grade places one cell of a row: the count is taken with every grade,
    // so that a cell's sample (and box) stays the same whichever grade the
    // view shows.
    QHash<QString, int> placed;
    for (const 記録面::文字列& t : page.文字列) ++placed[t.項目];
    if (c.PrintGrade != 6) {
        印刷文脈 every = c;
        every.PrintGrade = 6;
        every.収まらない = nullptr;
        every.設定の誤り = nullptr;
        every.空の枠 = nullptr;
        記録面 all;
        try {
            様式印刷(pattern, every, all, 印刷方式::文字だけ);
        } catch (const 印刷エラー&) {
            // The texts placed before the stop are counted all the same.
        }
        QHash<QString, int> everyGrade;
        for (const 記録面::文字列& t : all.記録) ++everyGrade[t.項目];
        for (auto it = everyGrade.cbegin(); it != everyGrade.cend(); ++it)
            placed[it.key()] = std::max(placed.value(it.key()), it.value());
    }
    const QRectF printable(QPointF(0, 0), area);
    for (const 記録面::文字列& t : page.文字列) {
        const double h = PrintSurface::行の高さ(t.フォント, t.サイズ);
        if (!t.内容.trimmed().isEmpty()) {
            const QRectF box(t.x, t.y, PrintSurface::文字幅(t.フォント, t.サイズ, t.内容), h);
            page.枠一覧.push_back({t.項目, box, !printable.contains(box), false});
            continue;
        }
        // An empty text still has a place on the form: its sample text, in
        // its font and size, shows where and how large.
        const QString sample = 見本文字(t.項目, placed.value(t.項目) > 1);
        page.見本.push_back({t.ページ, t.x, t.y, t.フォント, t.サイズ, sample, t.項目});
        const double w = std::max(PrintSurface::文字幅(t.フォント, t.サイズ, sample), h / 2);
        page.枠一覧.push_back({t.項目, QRectF(t.x, t.y, w, h), false, true});
    }
    for (const 空の複数行& e : empties) {
        page.枠一覧.push_back({e.項目, e.範囲, false, true});
        const double h = PrintSurface::行の高さ(e.フォント, e.サイズ);
        double y = e.範囲.y();
        for (const QString& line : 折返し::行分け(見本文字(e.項目, false), e.フォント, e.サイズ,
                                                  折返し::行幅(e.範囲.width()))) {
            page.見本.push_back({1, e.範囲.x(), y, e.フォント, e.サイズ, line, e.項目});
            y += h;
        }
    }
    return page;
}

void 記録再生(const std::vector<記録面::文字列>& texts, PrintSurface& surface) {
    for (const 記録面::文字列& t : texts) {
        surface.set項目(t.項目);
        surface.setPosition(t.x, t.y);
        surface.setFont(t.フォント, t.サイズ);
        surface.printLine(t.内容);
    }
}

位置合わせ下敷き 令和様式の下敷き(印刷パターン pattern, CIniFile& settings,
                                  const 印刷既定値& defaults) {
    // A pupil with nothing filled in: what the drawn way prints then is
    // the form alone.
    PupilRecord blank;
    blank.版 = 記録版::令和;
    印刷文脈 c{settings, defaults, 6, 0, 0, blank};
    記録面 record;
    try {
        様式印刷(pattern, c, record, 印刷方式::様式ごと);
    } catch (const 印刷エラー&) {
        return {};
    }
    return {std::move(record.線), std::move(record.記録)};
}
