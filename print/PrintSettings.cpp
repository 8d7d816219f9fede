/*
 * Reads one item's section of the print settings file into PrintItemSettings, taking each empty
 * key from the current forms' layout item, the built-in pitch table or the shared defaults, in
 * that order. Values it cannot use throw 実行エラー through 誤り, naming the item by its caption and the
 * key by the dialog's name. 既定 and 令和格子 together decide which items are grids and which pitches
 * they keep while both pitch keys are empty. Before a run, 印刷前確認 refuses an unreadable or wrongly
 * encoded file and then reads the overall shift.
 */
#include "PrintSettings.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

#include "CIniFile.h"
#include "FileIo.h"
#include "ItemCaption.h"
#include "NumberText.h"
#include "PrintRun.h"
#include "PupilDataFile.h"
#include "令和様式.h"
#include "文字コード検査.h"

namespace {

// One 平成 grid item's default pitches in twips, x then y; a y of 0 means a single row.
struct 既定間隔 {
    const char16_t* 名前;
    double x, y;
};
constexpr 既定間隔 kPitches[] = {
    {u"児童の学級", 510.3, 0},
    {u"児童の整理番号", 510.3, 0},
    {u"様式2表の学級", 680.4, 0},
    {u"様式2表の整理番号", 680.4, 0},
    {u"観点別学習状況 国語", 283.5, 283.5},
    {u"観点別学習状況 社会", 283.5, 283.5},
    {u"観点別学習状況 算数", 283.5, 283.5},
    {u"観点別学習状況 理科", 283.5, 283.5},
    {u"観点別学習状況 生活", 283.5, 283.5},
    {u"観点別学習状況 音楽", 283.5, 283.5},
    {u"観点別学習状況 図画工作", 283.5, 283.5},
    {u"観点別学習状況 家庭", 283.5, 283.5},
    {u"観点別学習状況 体育", 283.5, 283.5},
    {u"評定", 567, 283.5},
    {u"特別活動", 453.6, 283.5},
    {u"行動記録", 453.6, 283.5},
};

// An exact name match in a linear scan; nullptr for any unlisted item, which is then no 平成 grid.
const 既定間隔* 既定(const QString& item) {
    for (const auto& p : kPitches)
        if (item == QStringView(p.名前)) return &p;
    return nullptr;
}

// A key as the per-item dialog shows it, with the key's own name for a
// reader of the file.
QString キーの名前(const char* key) {
    const QString k = QString::fromUtf8(key);
    static const QHash<QString, QString> names{
        {QStringLiteral("FontSize"), QStringLiteral("文字の大きさ")},
        {QStringLiteral("Print"), QStringLiteral("印字する・しない")},
        {QStringLiteral("Shift_X"), QStringLiteral("横の印字位置")},
        {QStringLiteral("Shift_Y"), QStringLiteral("縦の印字位置")},
        {QStringLiteral("項目間隔_X"), QStringLiteral("横の間隔")},
        {QStringLiteral("項目間隔_Y"), QStringLiteral("縦の間隔")},
    };
    // A key missing from the table shows its own name twice, as "Font（Font）".
    return QStringLiteral("%1（%2）").arg(names.value(k, k), k);
}

// The message gives the caption, the key, what is wrong and the section [item] to edit, so a
// teacher can mend either the file or the dialog.
[[noreturn]] void 誤り(const QString& item, const char* key, const QString& what) {
    throw 実行エラー(QStringLiteral("%1の印刷設定で、%2%3 印刷設定ファイルの [%4] を"
                                    "直すか、この項目の設定画面で設定し直してください。")
                         .arg(項目見出し(item), キーの名前(key), what, item));
}

// Callers test for an empty text first, since an empty key falls back to a default instead of
// being an error.
double 数(const QString& item, const char* key, const QString& text) {
    const auto v = 数値::数値変換(text);
    if (!v) 誤り(item, key, QStringLiteral("の値「%1」が数値ではありません。").arg(text));
    return *v;
}

// An item of the current forms' layouts that is a grid, with its pitches.
const 令和様式::項目* 令和格子(const QString& item) {
    const 令和様式::項目* i = 令和様式::項目検索(item);
    return i && i->格子状() ? i : nullptr;
}

}  // namespace

// An item counts as a pitch group by the 平成 table or as a grid of the current forms.
bool 間隔グループ(const QString& item) { return 既定(item) != nullptr || 令和格子(item); }

// The 平成 table is searched first, so its pitches win over a 令和 grid of the same name.
std::optional<std::pair<double, double>> 標準間隔(const QString& item) {
    if (const 既定間隔* p = 既定(item)) return std::pair{p->x, p->y};
    if (const auto* i = 令和格子(item)) return std::pair{i->間隔X, i->間隔Y};
    return std::nullopt;
}

// Halves go to even: 2.5 becomes 2 and 3.5 becomes 4. The message shows millimetres to one
// decimal: 40000 twips / 5.67 rounds to 7055, which is 705.5 mm.
int16_t 座標丸め(double twips) {
    const double r = std::nearbyint(twips);  // the default rounding mode: halves to even
    if (!(r >= -32768 && r <= 32767))
        throw 位置エラー(QStringLiteral("印字位置（%1 mm）が用紙の範囲を大きく超えています。"
                                        "ずらす量が大きすぎないか確かめてください。")
                             .arg(数値::数値文字列(std::round(twips / 5.67) / 10)));
    return static_cast<int16_t>(r);
}

PrintItemSettings 印刷設定取得(CIniFile& file, const QString& item, const 印刷既定値& defaults) {
    file.setSection(item);
    static const QStringList keys{QStringLiteral("Font"),      QStringLiteral("FontSize"),
                                  QStringLiteral("Print"),     QStringLiteral("Shift_X"),
                                  QStringLiteral("Shift_Y"),   QStringLiteral("項目間隔_X"),
                                  QStringLiteral("項目間隔_Y")};
    // The seven values come back in the order of keys, which the references below rely on.
    const QStringList v = file.GetStrings(keys, item);
    const QString &font = v[0], &size = v[1], &print = v[2], &sx = v[3], &sy = v[4], &px = v[5],
                  &py = v[6];

    // An item of the current forms falls back to its layout's font and size,
    // never to what the 平成 items share; its grids keep their own size.
    const 令和様式::項目* reiwa = 令和様式::項目検索(item);
    PrintItemSettings s;
    s.フォント名 = !font.isEmpty() ? font : reiwa ? reiwa->フォント : defaults.フォント;
    s.フォントサイズ = !size.isEmpty() ? 数(item, "FontSize", size)
                       : reiwa         ? reiwa->サイズ
                                       : defaults.フォントサイズ;
    const 既定間隔* pitch = 既定(item);
    const auto standard = 標準間隔(item);
    // A 平成 grid item always prints in 8 points, whatever FontSize says, so its size is never
    // range-checked; other sizes are checked only when they came from the file.
    if (pitch) {
        s.フォントサイズ = 8;
    } else if (!size.isEmpty() && !(s.フォントサイズ >= 最小フォントサイズ &&
                                    s.フォントサイズ <= 最大フォントサイズ)) {
        // A size no box of the forms can hold would fill the page with a few
        // characters, or overflow the font's own size type.
        誤り(item, "FontSize",
             QStringLiteral("の値「%1」が範囲（%2 から %3 ポイントまで）を超えています。")
                 .arg(size, 数値::数値文字列(最小フォントサイズ),
                      数値::数値文字列(最大フォントサイズ)));
    }
    if (print.isEmpty()) {
        s.印刷 = defaults.印刷;
    } else {
        // Print is rounded half to even like coordinates (1.5 becomes 2) and must fit 16 bits.
        const double p = std::nearbyint(数(item, "Print", print));
        if (p < -32768 || p > 32767)
            誤り(item, "Print", QStringLiteral("の値「%1」が範囲を超えています。").arg(print));
        s.印刷 = static_cast<int16_t>(p);
    }
    s.シフトX = sx.isEmpty() ? 0 : 数(item, "Shift_X", sx);
    s.シフトY = sy.isEmpty() ? 0 : 数(item, "Shift_Y", sy);
    // With both pitch keys empty an item takes its standard pitches, or 0 when it is no grid.
    if (px.isEmpty() && py.isEmpty()) {
        s.間隔X = standard ? standard->first : 0;
        s.間隔Y = standard ? standard->second : 0;
    } else {
        // One pitch without the other leaves a cell's place unknown.
        if (px.isEmpty() || py.isEmpty())
            誤り(item, px.isEmpty() ? "項目間隔_X" : "項目間隔_Y",
                 QStringLiteral("がありません（もう一方の間隔だけがあります）。"));
        s.間隔X = 数(item, "項目間隔_X", px);
        s.間隔Y = 数(item, "項目間隔_Y", py);
    }
    return s;
}

PrintItemSettings 既定の設定(const QString& item, const 印刷既定値& defaults) {
    PrintItemSettings s;
    const 令和様式::項目* reiwa = 令和様式::項目検索(item);
    s.フォント名 = reiwa ? reiwa->フォント : defaults.フォント;
    // The current forms' size comes first here, whereas 印刷設定取得 forces 8 points on any 平成 table
    // item; shifts stay 0.
    s.フォントサイズ = reiwa ? reiwa->サイズ : 既定(item) ? 8 : defaults.フォントサイズ;
    s.印刷 = defaults.印刷;
    if (const auto p = 標準間隔(item)) s.間隔X = p->first, s.間隔Y = p->second;
    return s;
}

std::optional<QString> 印刷設定ファイル検査(const CIniFile& file) {
    const QString path = file.File();
    // No path or no file is no fault: every item then takes the defaults.
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    QString why;
    const auto content = fileio::ファイル読込み(path, fileio::読込上限::設定, &why);
    if (!content) return QStringLiteral("印刷設定ファイル %1 を読み込めません。%2").arg(path, why);
    // Any non-empty name from 文字コード::判定 means the file is not Shift_JIS and is refused.
    if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty())
        return QStringLiteral(
                   "印刷設定ファイル %1 は %2 で保存されています（Shift_JIS "
                   "のはずです）。Shift_JIS で保存し直してください。")
            .arg(path, encoding);
    return {};
}

全体シフト 印刷前確認(const CIniFile& file, AppSettings& settings) {
    // The settings file is checked before the shift is read, so its problem is the one reported.
    if (const auto bad = 印刷設定ファイル検査(file)) throw 実行エラー(*bad);
    QString why;
    const auto shift = 全体シフト読込み(settings, &why);
    if (!shift) throw 実行エラー(why);  // a setting, not the printer
    return *shift;
}
