#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

#include "FormImage.h"

// Two points of the form image whose places on the sheet the teacher knows
// (the corners of a frame, say): each picked by a click on the image, its
// place typed in millimetres from the sheet's top-left corner.
class 位置合わせ基準点 : public QGroupBox {
  public:
    explicit 位置合わせ基準点(QWidget* parent = nullptr);

    std::array<QLabel*, 2> lbl画素{};
    std::array<QLineEdit*, 2> txt横{}, txt縦{};
    QPushButton *cmd決定, *cmd中止;

    // A new round: no point picked yet.
    void 始める();
    // A click on the image: its pixel, and where the image now puts it on
    // the sheet (the boxes start from there). Points 1 and 2 take turns.
    void 点(QPointF pixel, QPointF sheetTwips);
    // Both points with their places; nothing while one is missing.
    std::optional<std::pair<様式画像::対応点, 様式画像::対応点>> 対応点() const;

  private:
    std::array<std::optional<QPointF>, 2> 画素_;
    int 次_ = 0;
};
