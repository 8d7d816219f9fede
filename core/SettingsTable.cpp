#include "SettingsTable.h"

#include <cmath>
#include <cstdlib>

#include "AppSettings.h"
#include "NumberText.h"

namespace {

using 読 = 設定の読み方;
using 外 = 範囲外なら;

// Positions are held in 16 bits of twips: a shift beyond them leaves no
// item a place on the page.
constexpr double 最小シフト = -32768, 最大シフト = 32767;

// A shift is read again at every print run, and a wrong one would put every
// item of an official form beside its box: the run stops. The other numbers
// are set by the program itself (start-up stores the defaults, dialogs offer
// fixed choices), so a value outside them came from elsewhere and the
// default, which start-up would have stored, serves.
constexpr 設定項目 kTable[] = {
    {u"FileData", u"児童データ.csv", 読::ファイル},
    {u"FilePrint", u"印刷設定.ini", 読::ファイル},
    {u"FileCommonInput", u"共通入力.cfg", 読::ファイル},
    {u"DefFont", u"ＭＳ ゴシック", 読::文字},
    {u"DefFontSize", u"10", 読::実数, 最小フォントサイズ, 最大フォントサイズ, 外::既定値,
     u"既定のフォントサイズ"},
    {u"XX_Shift", u"0", 読::実数, 最小シフト, 最大シフト, 外::失敗, u"全体の横の印字位置"},
    {u"YY_Shift", u"0", 読::実数, 最小シフト, 最大シフト, 外::失敗, u"全体の縦の印字位置"},
    {u"DefPrint", u"1", 読::整数, 0, 1, 外::既定値, u"既定の印刷の指定"},
    {u"DefGakunen", u"1", 読::整数, 1, 6, 外::既定値, u"既定の学年"},
    {u"UserPass", u"", 読::文字},  // start-up never stores it: no password until one is set
    // Read by start-up but not stored: the default serves until someone sets one.
    {u"BackupLimitMB", u"200", 読::整数, 1, 1048576, 外::既定値, u"バックアップの上限（MB）"},
    // How each layout of the current forms was last printed, as the print
    // dialog remembers it; neither name gives the drawn form. Not stored by
    // start-up: the first print stores it.
    {u"令和様式1印刷方式", u"様式ごと", 読::文字},
    {u"令和様式2表印刷方式", u"様式ごと", 読::文字},
    {u"令和様式2裏印刷方式", u"様式ごと", 読::文字},
};

QString 値の文(const 設定項目& item, const QString& text) {
    return QStringLiteral("設定 %1（%2）の値「%3」").arg(item.キー, item.名前, text);
}

// The text of the setting as start-up leaves it: empty is the default.
QString 有効な文字(const 設定項目& item, const QString& text) {
    return text.isEmpty() ? item.既定.toString() : text;
}

}  // namespace

std::span<const 設定項目> 設定表() { return kTable; }

const 設定項目& 設定(QStringView key) {
    for (const 設定項目& item : kTable)
        if (item.キー.compare(key, Qt::CaseInsensitive) == 0) return item;
    std::abort();  // a key of no setting: the caller is wrong, not the user
}

std::optional<double> 設定数値(const 設定項目& item, const QString& text, QString* why) {
    const double fallback = 数値::数値変換(item.既定).value_or(0);
    auto refuse = [&](const QString& sentence) -> std::optional<double> {
        if (item.範囲外 == 外::既定値) return fallback;
        if (why) *why = sentence;
        return std::nullopt;
    };
    const QString t = 有効な文字(item, text);
    const auto v = 数値::数値変換(t);
    if (!v) return refuse(値の文(item, t) + QStringLiteral("が数値ではありません。"));
    // Compared before any conversion: a double outside the range of the
    // integer it becomes is no number that integer can hold.
    const double n = item.読み方 == 読::整数 ? std::nearbyint(*v) : *v;
    if (!(n >= item.下限 && n <= item.上限))
        return refuse(値の文(item, t) +
                      QStringLiteral("が範囲（%1 から %2 まで）を超えています。")
                          .arg(数値::数値文字列(item.下限), 数値::数値文字列(item.上限)));
    return n;
}

std::optional<利用者既定値> 利用者既定値読込み(AppSettings& s, bool 保存, QString* why) {
    auto text = [&](QStringView key) -> std::optional<QString> {
        const 設定項目& item = 設定(key);
        auto v = s.読める値(item.キー.toString(), why);
        if (v && v->isEmpty() && 保存) s.保存(item.キー.toString(), item.既定.toString());
        return v;
    };
    auto number = [&](QStringView key) -> std::optional<double> {
        const auto t = text(key);
        if (!t) return std::nullopt;
        const 設定項目& item = 設定(key);
        return 設定数値(item, *t).value_or(数値::数値変換(item.既定).value_or(0));
    };
    利用者既定値 d;
    const auto font = text(u"DefFont");
    const auto size = number(u"DefFontSize");
    const auto x = number(u"XX_Shift");
    const auto y = number(u"YY_Shift");
    const auto print = number(u"DefPrint");
    const auto grade = number(u"DefGakunen");
    if (!font || !size || !x || !y || !print || !grade) return std::nullopt;
    d.フォント = 有効な文字(設定(u"DefFont"), *font);
    d.フォントサイズ = *size;
    d.シフトX = *x;
    d.シフトY = *y;
    // In range by the table: 0..1 and 1..6.
    d.印刷 = static_cast<int16_t>(*print);
    d.学年 = static_cast<int16_t>(*grade);
    return d;
}

std::optional<全体シフト> 全体シフト読込み(AppSettings& s, QString* why) {
    auto read = [&](QStringView key) -> std::optional<double> {
        const 設定項目& item = 設定(key);
        QString unreadable;
        const auto t = s.読める値(item.キー.toString(), &unreadable);
        if (!t) {
            if (why)
                *why = QStringLiteral("設定ファイル %1 を読み込めません。%2")
                           .arg(s.ファイル(), unreadable);
            return std::nullopt;
        }
        return 設定数値(item, *t, why);
    };
    const auto x = read(u"XX_Shift");
    if (!x) return std::nullopt;
    const auto y = read(u"YY_Shift");
    if (!y) return std::nullopt;
    return 全体シフト{*x, *y};
}
