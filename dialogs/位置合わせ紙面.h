#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <optional>

#include "AlignmentPage.h"

// The sheet of the alignment view: the form image, the texts of the page as
// the printer's surface draws them, and a box around each text. The texts'
// positions are twips from the printable area's corner, which lies where
// the printer's margins put it on the sheet.
class 位置合わせ紙面 : public QWidget {
  public:
    explicit 位置合わせ紙面(QWidget* parent = nullptr);

    // What the view wants done; the window does it.
    std::function<void(const std::optional<QString>& item)> 選択変更;
    // A press on a box (or on the sheet, the overall shift: an empty item)
    // dragged by delta pixels; finished when the button is let go.
    std::function<void(const QString& item, QPoint delta, bool finished)> ドラッグ;
    // Steps of 0.1 mm from the arrow keys.
    std::function<void(int stepsX, int stepsY)> キー移動;
    // N and Shift+N: the next or previous item.
    std::function<void(int direction)> 次の項目;
    // A double-click on a box, or Enter: the item's own settings.
    std::function<void(const QString& item)> 開く;
    // Ctrl and the wheel: zoom in (+1) or out (-1).
    std::function<void(int direction)> 拡大縮小;
    // While set, a click picks a point of the sheet (twips from its corner)
    // and selects or moves nothing.
    std::function<void(QPointF sheet)> 点指定;

    void set頁(const 位置合わせ頁* page);
    void set選択(const std::optional<QString>& item);
    const std::optional<QString>& 選択() const { return 選択_; }
    // Dots per inch the sheet is shown at; 96 is its real size on most screens.
    void set解像度(int dpi);
    int 解像度() const { return dpi_; }
    // The sheet in twips and the printer's margins around the printable area.
    void set用紙(QSizeF paper, QMarginsF margins);
    // The form under the texts, with its pixels mapped to twips of the sheet;
    // a null image shows none.
    void set様式画像(const QImage& image, const QTransform& toSheet);
    // The drawn form shown in grey in place of a scan; null for none.
    void set下敷き(const 位置合わせ下敷き* form);

    // Widget pixels of a point of the printable area, and back.
    QPointF 画素(QPointF twips) const;
    QPointF 位置(QPointF pixels) const;
    // Widget pixels of a point of the sheet (twips from its corner).
    QPointF 用紙画素(QPointF sheet) const;
    // The item whose box lies under a widget point: the smallest such box.
    std::optional<QString> 項目位置(QPointF pixels) const;
    // Where the selected item's boxes lie in widget pixels.
    QRectF 選択範囲() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    double 縮尺() const { return dpi_ / 1440.0; }  // pixels per twip
    QRectF 枠画素(const QRectF& twips) const;
    void 画像準備();

    const 位置合わせ頁* page_ = nullptr;
    const 位置合わせ下敷き* 下敷き_ = nullptr;
    std::optional<QString> 選択_;
    int dpi_ = 96;
    QSizeF paper_;
    QMarginsF margins_;
    QImage 様式_;
    QTransform 様式から用紙_;
    QPixmap 様式画_;  // the form at the current scale
    int 様式画解像度_ = 0;
    // The press that may become a drag.
    std::optional<QString> 押した項目_;
    QPoint 押した位置_;
    bool ドラッグ中_ = false;
};
