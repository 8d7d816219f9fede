#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <array>
#include <bitset>
#include <vector>

#include "共通入力反映.h"

// Before the common values go into every stored pupil: what each value would
// change in the class, with a check box per value. A value left empty is
// ticked only by the teacher, so that no pupil's value is emptied by surprise.
class frm共通入力反映確認 : public QDialog {
  public:
    struct 値 {
        int 項目;        // number of the value (共通項目数)
        QString 名前;    // as the common input dialog names it
        QString 新しい;  // as it will stand, line breaks as CR LF
    };
    // Only values that would change a pupil are listed.
    frm共通入力反映確認(const std::vector<値>& values, const 共通入力変更& changes,
                        QWidget* parent = nullptr);

    // Whether any value would change a pupil: without one there is nothing to ask.
    bool 変更あり() const { return !行_.empty(); }
    // The values the teacher chose; those not listed are not chosen (they
    // would change nothing).
    std::bitset<共通項目数> 選択() const;

    std::array<QCheckBox*, 共通項目数> chk反映{};
    QPushButton *cmd反映, *cmdキャンセル;

  private:
    std::vector<int> 行_;
};
