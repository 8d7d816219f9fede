/*
 * Keeps the pending form-image changes, keyed by print pattern and edition, along with a cache of
 * decoded pictures keyed by file path. 設定 returns a pending change if there is one and otherwise
 * reads the print settings file. 画像 combines that setting with the cached picture to build the
 * mapping onto the sheet. 変更 checks a new image and records it as a change, and 保存 writes the
 * pending changes out one by one.
 */
#include "位置合わせ画像.h"

namespace {
// The enums are stored as ints so that the pair can be ordered as a std::map key.
std::pair<int, int> 鍵(印刷パターン pattern, 記録版 edition) {
    return {static_cast<int>(pattern), static_cast<int>(edition)};
}
}  // namespace

std::optional<様式画像> 位置合わせ画像::設定(印刷パターン pattern, 記録版 edition, QString* why) {
    if (auto it = 変更_.find(鍵(pattern, edition)); it != 変更_.end()) return it->second;
    return 様式画像読込み(file_, pattern, why, edition);
}

std::optional<読んだ画像> 位置合わせ画像::読込み(const QString& path, QString* why) {
    if (auto it = 読込済み_.constFind(path); it != 読込済み_.cend()) return *it;
    auto image = 様式画像表示用読込み(path, why);
    // A scan of a few thousand pixels each way is read once a window.
    if (image) 読込済み_.insert(path, *image);
    return image;
}

位置合わせ画像::表示 位置合わせ画像::画像(印刷パターン pattern, 記録版 edition, QString* why) {
    const auto setting = 設定(pattern, edition, why);
    if (!setting || !setting->有り()) return {};
    const auto image = 読込み(setting->パス, why);
    if (!image) return {};
    // Points and the whole-sheet fit are of the file's pixels.
    const auto toSheet = 画像から用紙(*setting, image->元の大きさ);
    if (!toSheet) {
        // When no mapping onto the sheet can be built, why is overwritten with the reference-point
        // check's message, or with an empty string if that check finds nothing.
        if (why) *why = 対応点検査(*setting).value_or(QString());
        return {};
    }
    // QTransform products apply the left factor first: a shown pixel is first scaled to a file
    // pixel and then mapped onto the sheet.
    return {image->画像, image->元の画素へ() * *toSheet, image->元の画素へ()};
}

bool 位置合わせ画像::変更(印刷パターン pattern, 記録版 edition, const 様式画像& image,
                          QString* why) {
    if (image.有り()) {
        if (const auto bad = 対応点検査(image)) {
            if (why) *why = *bad;
            return false;
        }
        // Reading the file here makes a file that cannot be decoded fail before it is recorded,
        // and it also fills the cache for 画像.
        if (!読込み(image.パス, why)) return false;
    }
    // Back to what the file holds is no change.
    if (const auto stored = 様式画像読込み(file_, pattern, nullptr, edition);
        stored && *stored == image)
        変更_.erase(鍵(pattern, edition));
    else
        変更_[鍵(pattern, edition)] = image;
    return true;
}

std::optional<QString> 位置合わせ画像::保存() {
    // A layout is removed only after it has been written, so when a write fails, that layout and
    // every layout not yet written stay pending and 未保存 still reports them.
    while (!変更_.empty()) {
        const auto it = 変更_.begin();
        QString why;
        if (!様式画像保存(file_, static_cast<印刷パターン>(it->first.first), it->second, &why,
                          static_cast<記録版>(it->first.second)))
            return why;
        変更_.erase(it);
    }
    return std::nullopt;
}
