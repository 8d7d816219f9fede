#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>

#include "報告.h"

class CIniFile;

// What an opener hands to the per-item print settings dialog.
struct 印刷設定の開き方 {
    // The item; a "共通設定 " prefix (the common input dialog's openers) is
    // stripped here in place.
    QString& EditedPrintItem;
    // The item has pitch keys; cleared by OK and キャンセル.
    bool& ItemSpacingFlag;
    CIniFile& PrintSettingsFile;
    // The settings store's defaults, as start-up read them.
    QString 既定フォント;
    double 既定フォントサイズ = 10;
    int16_t 既定印刷 = 1;
    // After OK: the on-screen box that shows item takes font. fromCommonInput
    // says the dialog was opened from the common input dialog.
    std::function<void(const QString& item, bool fromCommonInput, const QFont& font)> フォント反映;
};

// The font, size, print switch, position shift and pitches of one print item,
// edited in millimetres and written straight into the print settings file.
class frm印刷設定 : public QDialog {
  public:
    frm印刷設定(印刷設定の開き方 args, 対話& 対話先, QWidget* parent = nullptr);

    QGroupBox* frm設定対象;
    std::array<QLabel*, 32> lblその他{};  // 0 and 31 "mm ずらす", 1 "フォント", 2 "サイズ"
    QComboBox *cboFont, *cboFontSize;
    QCheckBox* chk印字;
    QGroupBox* Frame1;
    std::array<QLabel*, 6> lbl間隔設定{};  // 0, 2, 4 "縦"/"横" rows, 1 and 5 "mm"
    QComboBox *cbo上下, *cbo左右;
    QLineEdit *txt上下, *txt左右;
    QGroupBox* fra間隔設定;
    std::array<QLineEdit*, 2> txt間隔設定{};  // 0 vertical, 1 horizontal
    // Says which stored values did not read as numbers; hidden otherwise.
    QLabel* lbl読めない値;
    QPushButton *cmdOK, *cmdキャンセル;

    bool 共通入力から() const { return 共通入力から_; }

    void Form_Load();
    void cbo左右_Click();
    void cbo上下_Click();
    void cboFontSize_LostFocus();
    void chk印字_MouseDown();
    void cmdOK_Click();
    void cmdキャンセル_Click();

  private:
    // Writes one key into the item's section; a failure is reported, naming
    // the item and the file, and stops what wrote it.
    bool 書込み(const QString& key, const QString& value);
    void 方向(QComboBox* direction, QLineEdit* amount);
    void 印字表示();

    印刷設定の開き方 a_;
    対話& 対話_;
    bool 共通入力から_ = false;
    // Each pitch box (縦, 横) as loaded: the text shown and the value stored.
    std::array<std::pair<QString, QString>, 2> 間隔の控え_{};
};
