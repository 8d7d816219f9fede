/*
 * Decides whether any text of a pupil's record runs past its printed box, and keeps that answer
 * per pupil so the pupil list can mark the pupil's line. 記録 works a record out, or reuses the kept
 * answer while the record's content hash is unchanged, and keeps it together with the hash of the
 * list line it belongs to. 超過 is the list's lookup: it takes the line hash for a written pupil,
 * and drops the answer once the line differs. The fit check runs through the edition's boxes and
 * the print settings' font for each item, and 印 and リスト幅合わせ draw the result in the list.
 */
#include "収まり一覧.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "CIniFile.h"
#include "NumberText.h"
#include "PrintRun.h"
#include "PupilRecordLayout.h"
#include "令和様式.h"
#include "収まり表示.h"

namespace {

// Starts from the pupil's name and folds in every QString field that both walks visit, as h = h *
// 31 + qHash(v); fields of any other type add nothing, so a change only to them keeps the old
// hash.
size_t 内容ハッシュ(const PupilRecord& r) {
    size_t h = qHash(r.見出し.児童_氏名);
    auto add = [&h](const 項目情報&, const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) h = h * 31 + qHash(v);
    };
    本体項目巡回(r, add);
    令和項目巡回(r, add);
    return h;
}

struct 字形 {
    QString フォント;
    double サイズ;
};
// The font comes from the print settings under the item and falls back to the given one; the size
// comes from FontSize only when its leading number is above zero. An absent key reads back as the
// given size itself.
字形 印刷字形(CIniFile& print, const QString& item, const QString& font, double size) {
    字形 f{print.GetString(QStringLiteral("Font"), font, item), size};
    const double set =
        数値::先頭数値(print.GetString(QStringLiteral("FontSize"), 数値::数値文字列(size), item));
    if (set > 0) f.サイズ = set;
    return f;
}

// Walks the three pages of the current forms and skips seal items, era items and items with no
// value; each row and column cell of an item is tried, and the first cell that overruns ends the
// search with true.
bool 令和超過(const PupilRecord& r, CIniFile& print) {
    for (印刷パターン p : {印刷パターン::様式1, 印刷パターン::様式2表, 印刷パターン::様式2裏}) {
        for (const 令和様式::項目& i : 令和様式::様式表(p).項目一覧) {
            if (i.kind == 令和様式::種別::印 || i.年号 || !i.値) continue;
            const 字形 f = 印刷字形(print, i.名前, i.フォント, i.サイズ);
            // Empty cells are skipped before the fit check, so an unfilled grid costs nothing.
            for (int row = 0; row < i.段; ++row)
                for (int col = 0; col < i.列; ++col) {
                    const QString text = i.値(r, row, col).全体();
                    if (text.isEmpty()) continue;
                    const auto fit = 収まり::判定(i.名前, text, f.フォント, f.サイズ);
                    if (fit && fit->超過) return true;
                }
        }
    }
    return false;
}

// The three fixed boxes come first, then each grade's 総合所見 and 備考; only from the third grade on (g
// >= 2) are 学習活動, 観点 and 評価 tried too. For g = 2 the suffix is " 3学年", while 備考 is looked up
// without a grade suffix.
bool 平成超過(const PupilRecord& r, CIniFile& print, const QString& defFont, double defSize) {
    auto over = [&](const QString& item, const QString& text) {
        if (text.isEmpty()) return false;
        const 字形 f = 印刷字形(print, item, defFont, defSize);
        const auto fit = 収まり::判定(item, text, f.フォント, f.サイズ);
        return fit && fit->超過;
    };
    if (over(QStringLiteral("入学前の経歴"), r.入学前の経歴) ||
        over(QStringLiteral("編入学 備考"), r.編入学_備考) ||
        over(QStringLiteral("退学等 備考"), r.退学等_備考))
        return true;
    for (int g = 0; g < 学年数; ++g) {
        const QString n = QStringLiteral(" %1学年").arg(g + 1);
        if (over(QStringLiteral("総合所見") + n, r.総合所見[g]) || over(QStringLiteral("備考"), r.備考[g]))
            return true;
        if (g >= 2 && (over(QStringLiteral("学習活動") + n, r.学習活動[g]) ||
                       over(QStringLiteral("観点") + n, r.観点[g]) ||
                       over(QStringLiteral("評価") + n, r.評価[g])))
            return true;
    }
    return false;
}

}  // namespace

void 収まり一覧::印(QListWidgetItem* line, bool over) {
    // Both icons are built once and shared by every line.
    static const QIcon mark = [] {
        QPixmap p(12, 12);
        p.fill(QColor(192, 0, 0));
        return QIcon(p);
    }();
    // An empty mark of the same size keeps the columns of every line in line.
    static const QIcon none = [] {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        return QIcon(p);
    }();
    line->setIcon(over ? mark : none);
    // The flag is also stored on the line under UserRole + 1, next to the icon.
    line->setData(Qt::UserRole + 1, over);
    line->setData(Qt::AccessibleDescriptionRole,
                  over ? QStringLiteral("枠に収まらない記入があります") : QString());
}

void 収まり一覧::リスト幅合わせ(QListWidget* list, int widest) {
    // Wide enough for the gender and the birth date of the widest line,
    // never narrower than the list has always been, and never wider than
    // widest (a line no date of the form makes, from a file edited by hand,
    // scrolls instead).
    const QFontMetrics m(list->font());
    int w = 0;
    for (int i = 0; i < list->count(); ++i) w = std::max(w, m.horizontalAdvance(list->item(i)->text()));
    w = std::min(w, widest);
    const int scroll = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Room for the mark in front of a line too.
    list->setFixedWidth(std::max(320, w + 2 * list->frameWidth() + scroll + 8 + 16));
}

bool 収まり一覧::超過あり(const PupilRecord& r, CIniFile& print, const QString& defFont,
                         double defSize) {
    return r.版 == 記録版::令和 ? 令和超過(r, print) : 平成超過(r, print, defFont, defSize);
}

bool 収まり一覧::記録(const PupilListEntry& e, bool written, const PupilRecord& r,
                     CIniFile& print, const QString& defFont, double defSize) {
    const size_t content = 内容ハッシュ(r);
    auto it = 控え_.find(e.児童キー);
    const bool over = it != 控え_.end() && it->内容 == content
                          ? it->超過
                          : 超過あり(r, print, defFont, defSize);
    控え_.insert(e.児童キー, 控え{content, written ? 0 : e.行ハッシュ, written, over});
    return over;
}

// A pending entry adopts this entry's line hash on first lookup. Afterwards any other line hash
// erases the answer, so the line shows no mark until the pupil is worked out again.
bool 収まり一覧::超過(const PupilListEntry& e) {
    const auto it = 控え_.find(e.児童キー);
    if (it == 控え_.end()) return false;
    if (it->行待ち) {
        it->行 = e.行ハッシュ;
        it->行待ち = false;
    } else if (it->行 != e.行ハッシュ) {
        控え_.erase(it);
        return false;
    }
    return it->超過;
}
