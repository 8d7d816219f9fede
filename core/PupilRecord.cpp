/*
 * Answers small rule questions about records and grades (gender code, key filter, which
 * viewpoints, marks and subjects each grade has, a new pupil's edition) and compares or merges
 * whole records. 項目一覧 turns a record into pointers to its fields in file order, so 編集あり and 編集を重ねる
 * can walk two or three records side by side, field by field.
 */
#include "PupilRecord.h"

#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "PupilRecordLayout.h"

void 児童データクリア(PupilRecord& r) {
    const QString key = r.児童キー;
    const QString headerKey = r.見出し.児童キー;
    // Assigning a fresh record also resets 版 to 平成 and empties 元項目, which is why both keys are
    // saved first.
    r = PupilRecord{};
    r.児童キー = key;
    r.見出し.児童キー = headerKey;
}

int16_t 性別コード(const QString& 性別) {
    if (性別 == u"男") return 1;
    if (性別 == u"女") return 2;
    return 0;
}

int16_t 数値キー判定(int16_t keyCode) {
    if (keyCode == 8 || keyCode == 46 || (keyCode >= 48 && keyCode <= 57)) return keyCode;
    return 0;
}

// Example: g = 2 (third grade), j = 30 gives false, since 28 to 31 are excluded up to g = 3; from
// g = 4 only 17 to 19 stay empty.
bool 観点別あり(int g, int j) {
    if (g <= 1)
        return !((j >= 5 && j <= 8) || (j >= 13 && j <= 16) || (j >= 28 && j <= 31) || j == 35);
    if (g <= 3) return !((j >= 17 && j <= 19) || (j >= 28 && j <= 31));
    return !(j >= 17 && j <= 19);
}

bool 評定あり(int g, int k) {
    if (g <= 1) return false;
    if (g <= 3) return k != 6;
    return true;
}

bool 令和教科あり(int g, int s) {
    switch (s) {
        case 1:  // 社会
        case 3:  // 理科
            return g >= 2;
        case 4:  // 生活
            return g <= 1;
        case 7:  // 家庭
        case 9:  // 外国語
            return g >= 4;
        default:
            // Subjects other than the five named exist in every grade index 0 to 5 and in no grade
            // outside that range.
            return g >= 0 && g < 学年数;
    }
}

bool 外国語評定あり(int g) { return g >= 4; }
bool 外国語活動あり(int g) { return g == 2 || g == 3; }

記録版 新規児童の版(const std::vector<PupilListEntry>& list) {
    std::optional<記録版> shared;
    // The list ends with an empty entry, which is no pupil.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        // Examples: entries 平成, 平成 plus the empty one give 平成; 平成, 令和 give 令和 at once; a list
        // holding only the empty entry gives 令和.
        if (shared && *shared != list[i].版) return 記録版::令和;
        shared = list[i].版;
    }
    return shared.value_or(記録版::令和);
}

QStringView 版名(記録版 v) { return v == 記録版::令和 ? u"令和" : u"平成"; }

namespace {

// Every field of a record in file order (fields 2 to 460), as pointers.
template <class R>
auto 項目一覧(R& r) {
    using S = std::conditional_t<std::is_const_v<R>, const QString, QString>;
    using D = std::conditional_t<std::is_const_v<R>, const double, double>;
    // All three walkers visit fields in the same order whatever the record holds, so index i names
    // the same field in every list; the std::get calls below depend on this.
    std::vector<std::variant<S*, D*>> fields;
    fields.reserve(項目数);
    auto add = [&](const 項目情報&, auto& value) { fields.emplace_back(&value); };
    見出し項目巡回(r.見出し, add);
    本体項目巡回(r, add);
    令和項目巡回(r, add);
    return fields;
}

}  // namespace

bool 編集あり(const PupilRecord& 読込時, const PupilRecord& 今) {
    const auto before = 項目一覧(読込時);
    const auto now = 項目一覧(今);
    for (size_t i = 0; i < now.size(); ++i) {
        const bool same = std::visit(
            [&](auto* value) {
                using T = std::remove_pointer_t<decltype(value)>;
                return *value == *std::get<T*>(before[i]);
            },
            now[i]);
        if (!same) return true;
    }
    return false;
}

void 編集を重ねる(const PupilRecord& 読込時, const PupilRecord& 編集後, PupilRecord& 新) {
    const auto before = 項目一覧(読込時);
    const auto after = 項目一覧(編集後);
    auto now = 項目一覧(新);
    for (size_t i = 0; i < now.size(); ++i) {
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                const T* was = std::get<const T*>(before[i]);
                const T* is = std::get<const T*>(after[i]);
                // Only fields the teacher changed are copied: if the teacher edited 備考 while
                // another program changed 学級, 新 keeps both changes.
                if (*is != *was) *target = *is;
            },
            now[i]);
    }
}
