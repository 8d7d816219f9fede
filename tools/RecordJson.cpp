#include "RecordJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "NumberText.h"
#include "PupilRecordLayout.h"
#include "RecordDates.h"

namespace {

using json = nlohmann::ordered_json;

json 値(const QString& s) { return s.toStdString(); }

// A number as the data file would write it (at most 15 significant digits),
// and a whole one as a whole number: 205 days, not 205.0.
json 値(double v) {
    const double shown = 数値::数値文字列(v).toDouble();
    if (std::isfinite(shown) && shown == std::trunc(shown) && std::fabs(shown) < 0x1p53)
        return static_cast<std::int64_t>(shown);
    return shown;
}

json 部分(const std::optional<int>& v) { return v ? json(*v) : json(nullptr); }

// {"年号", "年", "月", "日", "西暦"}: a year-and-month has no "日", a school
// year neither "月" nor "日"; a part not known, and the Western date of a
// date that is not complete or does not exist, is null.
json 日付(const 日付の読み& d, 日付粒度 g) {
    json o = json::object();
    o["年号"] = d.年号 ? 値(*d.年号) : json(nullptr);
    o["年"] = 部分(d.年);
    if (g != 日付粒度::年度) o["月"] = 部分(d.月);
    if (g == 日付粒度::日) o["日"] = 部分(d.日);
    o["西暦"] = d.西暦.isEmpty() ? json(nullptr) : 値(d.西暦);
    return o;
}

}  // namespace

QByteArray 記録JSON(const PupilRecord& r, const QString& 年号, bool indented) {
    json o = json::object();
    auto add = [&](const 項目情報& info, const auto& v) {
        json& slot = o[info.名前.toString().toStdString()];
        if (info.学年 < 0 && info.添字 < 0) {
            slot = 値(v);
        } else if (info.学年 >= 0 && info.添字 >= 0) {
            // The grade blocks interleave their fields: one inner array a grade.
            if (slot.size() <= static_cast<size_t>(info.学年)) slot.push_back(json::array());
            slot[static_cast<size_t>(info.学年)].push_back(値(v));
        } else {
            slot.push_back(値(v));
        }
    };
    const 記録版 版 = r.版;
    // Every other date of a 平成 line is in 平成, the era its box shows.
    const QString 既定の年号 = 版 == 記録版::平成 ? QStringLiteral("平成") : QString();
    auto date = [&](QStringView name, const 年月日& d, QStringView era) {
        o[(name.toString() + QStringLiteral("_日付")).toStdString()] =
            日付(日付を読む(版, era, 日付粒度::日, d[0], d[1], d[2]), 日付粒度::日);
    };
    auto addDated = [&](const 項目情報& info, const auto& v) {
        add(info, v);
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) {
            if (info.添字 == 2 && 年月日項目(info.名前)) {
                // The walker gives the three parts in a row: the date follows them.
                const QString name = info.名前.toString();
                年月日 d;
                for (int i = 0; i < 3; ++i)
                    d[i] = QString::fromStdString(o[name.toStdString()][i].get<std::string>());
                date(info.名前, d, 既定の年号);
            } else if (info.名前 == u"入学前の経歴_MM_S" || info.名前 == u"入学前の経歴_MM_E") {
                const bool start = info.名前.endsWith(u'S');
                const QString& y = start ? r.入学前の経歴_YY_S : r.入学前の経歴_YY_E;
                o[start ? "入学前の経歴_S_日付" : "入学前の経歴_E_日付"] =
                    日付(日付を読む(版, 既定の年号, 日付粒度::年月, y, v), 日付粒度::年月);
            } else if (info.名前 == u"年度" && info.学年 == 学年数 - 1) {
                json years = json::array();
                for (const QString& y : r.年度)
                    years.push_back(日付(日付を読む(版, {}, 日付粒度::年度, y), 日付粒度::年度));
                o["年度_日付"] = std::move(years);
            }
        }
    };
    add(項目情報{u"児童キー"}, r.児童キー);
    o["版"] = 値(版名(版).toString());
    const PupilListEntry& h = r.見出し;
    add(項目情報{u"児童_性別"}, h.児童_性別);
    add(項目情報{u"児童_ふりがな"}, h.児童_ふりがな);
    add(項目情報{u"児童_氏名"}, h.児童_氏名);
    add(項目情報{u"児童_生年月日_年号"}, 年号);
    for (int i = 0; i < 3; ++i) add(項目情報{u"児童_生年月日", -1, i}, h.児童_生年月日[i]);
    date(u"児童_生年月日", h.児童_生年月日, 年号);
    add(項目情報{u"児童_現住所"}, h.児童_現住所);
    本体項目巡回(r, addDated);
    if (版 == 記録版::令和) 令和項目巡回(r, addDated);
    // A text that is no valid UTF-16 still gives valid JSON.
    const std::string text = o.dump(indented ? 2 : -1, ' ', false, json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}
