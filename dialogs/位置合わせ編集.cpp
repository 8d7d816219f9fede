#include "位置合わせ編集.h"

#include <cmath>

#include "AppSettings.h"
#include "CIniFile.h"
#include "NumberText.h"
#include "PrintRun.h"
#include "PrintSettings.h"
#include "SettingsTable.h"
#include "ミリ換算.h"
#include "令和様式.h"

namespace {

const QString kShiftX = QStringLiteral("Shift_X");
const QString kShiftY = QStringLiteral("Shift_Y");

// A shift as the print run reads it: empty is none.
std::optional<double> 値(const QString& text) {
    if (text.isEmpty()) return 0.0;
    return 数値::数値変換(text);
}

// The text a shift is stored as, as the dialogs write it: "0", or the sign
// and the amount in twips. A move back onto the stored value gives the
// stored text again, so that undoing by hand changes no byte.
std::optional<QString> 移動した文字(const QString& now, const QString& stored, int steps, int times,
                                    double limit) {
    const auto from = 値(now);
    if (!from) return std::nullopt;
    if (steps == 0) return now;
    // Whole millionths of a twip: the sum of many steps stays the decimal
    // it is meant to be (three steps are 17.01, not 17.009999999999998).
    const double v =
        std::round((*from + steps * 位置合わせ編集::一歩 / std::max(times, 1)) * 1e6) / 1e6;
    if (std::fabs(v) > limit) return std::nullopt;
    if (const auto s = 値(stored); s && *s == v) return stored;
    if (v == 0) return QStringLiteral("0");
    return (v > 0 ? QStringLiteral("+") : QStringLiteral("-")) + ミリ換算::数値文字(std::fabs(v));
}

}  // namespace

位置合わせ編集::位置合わせ編集(CIniFile& file, AppSettings& settings, 印刷既定値 defaults)
    : file_(file), settings_(settings), defaults_(std::move(defaults)) {}

位置合わせ編集::シフト 位置合わせ編集::保存値(const QString& item) const {
    if (item == 全体)
        return {settings_.値(設定(u"XX_Shift").キー.toString()),
                settings_.値(設定(u"YY_Shift").キー.toString())};
    const QStringList v = file_.GetStrings({kShiftX, kShiftY}, item);
    return {v[0], v[1]};
}

位置合わせ編集::シフト 位置合わせ編集::現在(const QString& item) const {
    if (auto it = 現在_.constFind(item); it != 現在_.cend()) return *it;
    return 保存値(item);
}

std::optional<位置合わせ編集::シフト> 位置合わせ編集::移動後(const QString& item, int stepsX,
                                                             int stepsY,
                                                             std::pair<int, int> 倍率) const {
    const シフト now = 現在(item);
    const シフト stored = 元_.value(item, now);
    // Beyond this no position of the item fits into a print run's 16 bits.
    const double limit = item == 全体 ? 設定(u"XX_Shift").上限 : 32767;
    const auto x = 移動した文字(now.x, stored.x, stepsX, 倍率.first, limit);
    const auto y = 移動した文字(now.y, stored.y, stepsY, 倍率.second, limit);
    if (!x || !y) return std::nullopt;
    return シフト{*x, *y};
}

bool 位置合わせ編集::移動(const QString& item, int stepsX, int stepsY, std::pair<int, int> 倍率) {
    if (stepsX == 0 && stepsY == 0) return true;
    const auto after = 移動後(item, stepsX, stepsY, 倍率);
    if (!after) return false;
    const シフト before = 現在(item);
    if (!元_.contains(item)) 元_.insert(item, before);
    現在_.insert(item, *after);
    戻す_.push_back({item, before, *after});
    進む_.clear();
    return true;
}

bool 位置合わせ編集::元に戻す() {
    if (戻す_.empty()) return false;
    const 変更 c = 戻す_.back();
    戻す_.pop_back();
    現在_.insert(c.項目, c.前);
    進む_.push_back(c);
    return true;
}

bool 位置合わせ編集::やり直し() {
    if (進む_.empty()) return false;
    const 変更 c = 進む_.back();
    進む_.pop_back();
    現在_.insert(c.項目, c.後);
    戻す_.push_back(c);
    return true;
}

void 位置合わせ編集::最後の移動を取消し() {
    if (!元に戻す()) return;
    進む_.pop_back();
}

位置合わせ編集::シフト 位置合わせ編集::現在(const QString& item, const 仮移動& drag) const {
    if (item == drag.項目 && (drag.歩X != 0 || drag.歩Y != 0))
        if (auto moved = 移動後(item, drag.歩X, drag.歩Y, {drag.倍X, drag.倍Y})) return *moved;
    return 現在(item);
}

bool 位置合わせ編集::未保存(const QString& item) const {
    const auto it = 現在_.constFind(item);
    return it != 現在_.cend() && *it != 元_.value(item);
}

bool 位置合わせ編集::未保存() const {
    for (auto it = 現在_.cbegin(); it != 現在_.cend(); ++it)
        if (*it != 元_.value(it.key())) return true;
    return false;
}

位置合わせ頁 位置合わせ編集::描画(印刷パターン pattern, int16_t grade, const PupilRecord& pupil,
                                  QSizeF area, const 仮移動& drag) const {
    印刷文脈 c{file_, defaults_, grade, 0, 0, pupil};
    auto shown = [&](const QString& item) { return 現在(item, drag); };
    try {
        // A file the print run refuses shows as the run's refusal.
        if (const auto bad = 印刷設定ファイル検査(file_)) throw 実行エラー(*bad);
        // The overall shift as a print run takes it from the settings store.
        const シフト all = shown(全体);
        QString why;
        const auto x = 設定数値(設定(u"XX_Shift"), all.x, &why);
        const auto y = x ? 設定数値(設定(u"YY_Shift"), all.y, &why) : std::nullopt;
        if (!x || !y) throw 印刷エラー(why);
        c.XX_Shift = *x;
        c.YY_Shift = *y;
        // A moved item is looked up as the run looks it up, with the shifts
        // of the view in place of the stored ones.
        QStringList items = 現在_.keys();
        if (!drag.項目.isEmpty() && !items.contains(drag.項目)) items << drag.項目;
        for (const QString& item : items) {
            if (item == 全体) continue;
            PrintItemSettings p = 印刷設定取得(file_, item, defaults_);
            const シフト s = shown(item);
            const auto sx = 値(s.x), sy = 値(s.y);
            if (!sx || !sy) continue;  // the run stops on it, and so does the page
            p.シフトX = *sx;
            p.シフトY = *sy;
            c.読んだ設定.insert(item, p);
        }
    } catch (const 印刷エラー& e) {
        位置合わせ頁 page;
        page.エラー = 印刷エラー文(e);
        return page;
    }
    return 位置合わせ記録(pattern, c, area);
}

std::pair<int, int> 位置合わせ編集::倍率(印刷パターン pattern, int16_t grade,
                                         const PupilRecord& pupil, const QString& item) const {
    if (item == 全体) return {1, 1};
    // Where the item's first text lands with its shift and with 100 steps
    // more on each axis: the layouts are the only ones who know.
    constexpr int probe = 100;
    const QSizeF any(1e6, 1e6);
    const 位置合わせ頁 base = 描画(pattern, grade, pupil, any);
    const 位置合わせ頁 moved = 描画(pattern, grade, pupil, any, {item, probe, probe});
    auto first = [&item](const 位置合わせ頁& page) -> const 位置合わせ頁::枠* {
        for (const auto& box : page.枠一覧)
            if (box.項目 == item) return &box;
        return nullptr;
    };
    const auto* a = first(base);
    const auto* b = first(moved);
    if (!a || !b) return {1, 1};
    auto factor = [](double moved) {
        return std::max(1, static_cast<int>(std::lround(moved / (probe * 一歩))));
    };
    return {factor(b->範囲.x() - a->範囲.x()), factor(b->範囲.y() - a->範囲.y())};
}

std::optional<QString> 位置合わせ編集::保存() {
    if (auto why = 項目保存()) return why;
    return 全体保存();
}

std::optional<QString> 位置合わせ編集::保存(const QString& item) {
    return item == 全体 ? 全体保存() : 項目保存(&item);
}

std::optional<QString> 位置合わせ編集::項目保存(const QString* only) {
    static const QStringList five{QStringLiteral("Font"), QStringLiteral("FontSize"), kShiftX,
                                  kShiftY, QStringLiteral("Print")};
    std::vector<CIniFile::書込み> values;
    QStringList items;
    for (auto it = 現在_.cbegin(); it != 現在_.cend(); ++it) {
        if (it.key() == 全体 || *it == 元_.value(it.key())) continue;
        if (only && it.key() != *only) continue;
        const QString& item = it.key();
        items << item;
        // A section the per-item dialog never opened gets the keys that
        // dialog writes first, with the values the print run uses now, so
        // that the dialog shows them and the printout changes by the move
        // alone.
        const QStringList have = file_.GetStrings(five, item);
        if (std::all_of(have.cbegin(), have.cend(), [](const QString& v) { return v.isEmpty(); })) {
            auto add = [&](const QString& key, const QString& value) {
                values.push_back({item, key, value});
            };
            // An item of the current forms has its layout's own font and
            // size, not the defaults the 平成 items share.
            const bool reiwa = 令和様式::令和項目か(item);
            const PrintItemSettings own = 既定の設定(item, defaults_);
            add(QStringLiteral("Font"), reiwa ? own.フォント名 : defaults_.フォント);
            add(QStringLiteral("FontSize"),
                ミリ換算::数値文字(reiwa ? own.フォントサイズ : defaults_.フォントサイズ));
            add(QStringLiteral("Print"), QString::number(defaults_.印刷));
            if (const auto pitch = 標準間隔(item)) {
                add(QStringLiteral("項目間隔_X"), ミリ換算::数値文字(pitch->first));
                add(QStringLiteral("項目間隔_Y"), ミリ換算::数値文字(pitch->second));
            }
        }
        // Both keys, as the dialog's OK writes them.
        const シフト s = *it;
        values.push_back({item, kShiftX, s.x.isEmpty() ? QStringLiteral("0") : s.x});
        values.push_back({item, kShiftY, s.y.isEmpty() ? QStringLiteral("0") : s.y});
    }
    if (items.isEmpty()) return std::nullopt;
    // Shift_JIS values in a file saved as UTF-8 would spoil it further.
    if (const auto bad = 印刷設定ファイル検査(file_)) return *bad;
    // Every item in one replacement of the file: all of the moves or none.
    QString why;
    if (!file_.SetStrings(values, &why))
        return QStringLiteral("印刷設定を保存できませんでした。\r%1\r%2").arg(file_.File(), why);
    for (const QString& item : items) 元_.insert(item, 現在_.value(item));
    return std::nullopt;
}

std::optional<QString> 位置合わせ編集::全体保存() {
    const auto it = 現在_.constFind(全体);
    if (it == 現在_.cend() || *it == 元_.value(全体)) return std::nullopt;
    const QString keyX = 設定(u"XX_Shift").キー.toString();
    const QString keyY = 設定(u"YY_Shift").キー.toString();
    const QString before = settings_.値(keyX);
    QString why;
    const auto failed = [&] {
        return QStringLiteral("全体の印字位置を保存できませんでした。\r%1\r%2")
            .arg(settings_.ファイル(), why);
    };
    if (!settings_.保存(keyX, it->x.isEmpty() ? QStringLiteral("0") : it->x, &why)) return failed();
    if (!settings_.保存(keyY, it->y.isEmpty() ? QStringLiteral("0") : it->y, &why)) {
        // Both or neither, as the overall-position dialog stores them.
        settings_.保存(keyX, before);
        return failed();
    }
    元_.insert(全体, *it);
    return std::nullopt;
}

void 位置合わせ編集::再読込み(const QString& item) {
    現在_.remove(item);
    元_.remove(item);
    auto drop = [&item](std::vector<変更>& list) {
        std::erase_if(list, [&item](const 変更& c) { return c.項目 == item; });
    };
    drop(戻す_);
    drop(進む_);
}
