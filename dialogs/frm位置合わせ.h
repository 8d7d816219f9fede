#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <functional>

#include "PupilRecord.h"
#include "位置合わせ基準点.h"
#include "位置合わせ画像.h"
#include "位置合わせ紙面.h"
#include "位置合わせ編集.h"
#include "報告.h"

class AppSettings;
class CIniFile;

// What the opener hands to the alignment view.
struct 位置合わせの開き方 {
    CIniFile& PrintSettingsFile;
    AppSettings& 設定;
    印刷既定値 既定;
    PupilRecord 児童;  // the pupil whose page is shown
    印刷パターン 様式 = 印刷パターン::様式1;
    // The per-item print settings dialog of an item, run modally.
    std::function<void(const QString& item)> 項目設定;
};

// The current pupil's page drawn as the printer draws it, over the form:
// every text a box that the mouse or the arrow keys move. The moves are the
// items' Shift_X and Shift_Y (and, for the sheet as a whole, XX_Shift and
// YY_Shift), kept in the window until 保存, as are the form images of the
// layouts and how they lie on the sheet.
class frm位置合わせ : public QDialog {
  public:
    frm位置合わせ(位置合わせの開き方 args, 対話& 対話先, QWidget* parent = nullptr);

    QComboBox *cbo様式, *cbo学年, *cbo項目, *cbo倍率, *cboプリンタ;
    QPushButton* cmd様式画像;  // its menu: load, whole sheet, two points, none
    QCheckBox* chk様式画像;
    位置合わせ基準点* fra基準点;
    QScrollArea* scr用紙;
    位置合わせ紙面* pic用紙;
    QLabel *lbl状態, *lblはみ出し, *lbl操作;
    QPushButton *cmd元に戻す, *cmdやり直し, *cmd保存, *cmd閉じる;

    // The page as shown now.
    const 位置合わせ頁& 頁() const { return page_; }
    // The drawn form shown under it; empty while a scan is shown.
    const 位置合わせ下敷き& 下敷き() const { return 下敷き_; }
    位置合わせ編集& 編集() { return 編集_; }
    bool 未保存() const { return 編集_.未保存() || 画像_.未保存(); }

    // The scan of a blank form to load; a test puts its own in place of the
    // file dialog.
    std::function<QString()> 様式画像選択;

    void cmd保存_Click();
    void cmd元に戻す_Click();
    void cmdやり直し_Click();
    void 画像読込み();
    void 用紙全体に合わせる();
    void 二点で合わせる();
    void 画像を使わない();
    void 基準点決定();
    // Asks before unsaved moves are dropped; Escape and the close box come here.
    void reject() override;

  private:
    印刷パターン 様式() const { return static_cast<印刷パターン>(cbo様式->currentIndex()); }
    // The pupil's edition chooses the forms: each has its layouts and scans.
    記録版 版() const { return a_.児童.版; }
    int16_t 学年() const { return static_cast<int16_t>(cbo学年->currentIndex()); }
    QSizeF 印刷範囲() const;
    void 再描画();
    void 項目一覧更新();
    void 選択(const std::optional<QString>& item);
    void 状態表示();
    void 移動(const QString& item, int stepsX, int stepsY);
    void ドラッグ(const QString& item, QPoint delta, bool finished);
    void キー移動(int stepsX, int stepsY);
    void 次の項目(int direction);
    void 項目を開く(const QString& item);
    void 倍率変更(int direction);
    // How many times the item's shift counts on paper, per axis, in the
    // layout shown: the view's steps and amounts are paper's.
    std::pair<int, int> 紙の倍率(const QString& item);
    void 画像表示();
    void 余白表示();
    bool 画像変更(const 様式画像& image);
    bool 点指定(QPointF sheet);

    位置合わせの開き方 a_;
    対話& 対話_;
    位置合わせ編集 編集_;
    位置合わせ画像 画像_;
    位置合わせ画像::表示 画像表示_;
    QString 画像エラー_;
    位置合わせ頁 page_;
    位置合わせ下敷き 下敷き_;  // the drawn form, while a 令和 layout has no scan
    QSizeF 用紙_;
    QMarginsF 余白_;
    位置合わせの仮移動 drag_;
    std::pair<int, int> drag倍率_{1, 1};
    bool drag中_ = false;
};
