#pragma once

#include <QHash>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "AlignmentPage.h"

class AppSettings;
class CIniFile;

// A move being dragged in the alignment view: shown, not yet made. An empty
// item is the overall shift.
struct 位置合わせの仮移動 {
    QString 項目;
    int 歩X = 0, 歩Y = 0;  // tenths of a millimetre on paper
    int 倍X = 1, 倍Y = 1;  // how many times the item's shift counts on paper
};

// The moves made in the alignment view: the shifts of print items and the
// overall shift, held as the texts they will be stored as (the per-item and
// the overall-position dialogs' forms, "+283.5"), undoable, and written only
// by 保存.
class 位置合わせ編集 {
  public:
    // The step of an arrow key: 0.1 mm.
    static constexpr double 一歩 = 5.67;
    // The overall shift goes by this name where an item's name would stand.
    static inline const QString 全体 = QString();

    struct シフト {
        QString x, y;
        bool operator==(const シフト&) const = default;
    };
    using 仮移動 = 位置合わせの仮移動;

    位置合わせ編集(CIniFile& file, AppSettings& settings, 印刷既定値 defaults);

    // The shift as it stands in the view.
    シフト 現在(const QString& item) const;
    // The same while drag is under way: with it when it is the item's.
    シフト 現在(const QString& item, const 仮移動& drag) const;
    // Moves the item (or 全体) by steps of 0.1 mm on paper, as one change
    // that Ctrl+Z takes back: a shift that counts 倍率 times on paper is
    // changed by a 倍率th of the step. False, and nothing moved, when its stored shift is no
    // number or the new one would be more than a position can hold.
    bool 移動(const QString& item, int stepsX, int stepsY, std::pair<int, int> 倍率 = {1, 1});
    bool 元に戻す();
    bool やり直し();
    bool 戻せる() const { return !戻す_.empty(); }
    bool やり直せる() const { return !進む_.empty(); }
    // The last move taken back and forgotten: it cannot be redone.
    void 最後の移動を取消し();
    bool 未保存() const;
    bool 未保存(const QString& item) const;

    // The page with the moves made so far and the one being dragged.
    位置合わせ頁 描画(印刷パターン pattern, int16_t grade, const PupilRecord& pupil, QSizeF area,
                      const 仮移動& drag = {}) const;
    // How many times an item's shift counts in where its texts land, per
    // axis (the grids count it twice), so that a dragged box follows the
    // mouse: 1 or 2.
    std::pair<int, int> 倍率(印刷パターン pattern, int16_t grade, const PupilRecord& pupil,
                             const QString& item) const;

    // Writes every changed shift: an item's Shift_X and Shift_Y into its
    // section of the print settings file, all items in one replacement of
    // the file, then XX_Shift and YY_Shift into the settings store. The
    // message for the user when something could not be written; what was
    // not written stays unsaved.
    std::optional<QString> 保存();
    // Writes the one item's shift alone, as 保存 writes it; every other move
    // stays unsaved.
    std::optional<QString> 保存(const QString& item);

    // After the item's settings were changed elsewhere (its per-item
    // dialog): its shift is read from the file again and its moves leave
    // the undo history.
    void 再読込み(const QString& item);

  private:
    struct 変更 {
        QString 項目;
        シフト 前, 後;
    };
    シフト 保存値(const QString& item) const;
    std::optional<シフト> 移動後(const QString& item, int stepsX, int stepsY,
                                 std::pair<int, int> 倍率) const;
    // Every changed item, or only the one named.
    std::optional<QString> 項目保存(const QString* only = nullptr);
    std::optional<QString> 全体保存();

    CIniFile& file_;
    AppSettings& settings_;
    印刷既定値 defaults_;
    QHash<QString, シフト> 現在_;  // touched items only
    QHash<QString, シフト> 元_;    // their texts as stored when first touched
    std::vector<変更> 戻す_, 進む_;
};
