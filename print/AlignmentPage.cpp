#include "AlignmentPage.h"

位置合わせ頁 位置合わせ記録(印刷パターン pattern, 印刷文脈& c, QSizeF area) {
    記録面 record;
    位置合わせ頁 page;
    try {
        様式印刷(pattern, c, record);
    } catch (const 印刷エラー& e) {
        page.エラー = 印刷エラー文(e);
    }
    page.文字列 = std::move(record.記録);
    page.枠一覧.reserve(page.文字列.size());
    const QRectF printable(QPointF(0, 0), area);
    for (const 記録面::文字列& t : page.文字列) {
        const double h = PrintSurface::行の高さ(t.フォント, t.サイズ);
        const bool empty = t.内容.trimmed().isEmpty();
        // An empty cell still has a place on the form: a square the height
        // of its line marks it.
        const double w = empty ? h : PrintSurface::文字幅(t.フォント, t.サイズ, t.内容);
        const QRectF box(t.x, t.y, w, h);
        page.枠一覧.push_back({t.項目, box, !empty && !printable.contains(box), empty});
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
