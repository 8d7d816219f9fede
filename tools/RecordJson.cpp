#include "RecordJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "NumberText.h"
#include "PupilRecordLayout.h"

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
    add(項目情報{u"児童キー"}, r.児童キー);
    const PupilListEntry& h = r.見出し;
    add(項目情報{u"児童_性別"}, h.児童_性別);
    add(項目情報{u"児童_ふりがな"}, h.児童_ふりがな);
    add(項目情報{u"児童_氏名"}, h.児童_氏名);
    add(項目情報{u"児童_生年月日_年号"}, 年号);
    for (int i = 0; i < 3; ++i) add(項目情報{u"児童_生年月日", -1, i}, h.児童_生年月日[i]);
    add(項目情報{u"児童_現住所"}, h.児童_現住所);
    本体項目巡回(r, add);
    // A text that is no valid UTF-16 still gives valid JSON.
    const std::string text = o.dump(indented ? 2 : -1, ' ', false, json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}
