#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <optional>

#include "PrintSurface.h"

// Draws on a printer, a PDF writer or the preview's printer. The device's
// origin is the printable area (a QPrinter that is not full-page); the job
// opens at the first line drawn. The alignment view draws its page on an
// image through it too: a device without pages takes one page only.
class PainterSurface final : public PrintSurface {
  public:
    // What went wrong with the output behind the device, once something
    // did: Qt's painter carries on past a failed write, so the owner of the
    // file is asked at every page break and at the end.
    using 出力状態 = std::function<std::optional<QString>()>;

    // abort discards an unfinished job (QPrinter::abort, or removing a file).
    PainterSurface(QPaintDevice* device, std::function<void()> abort = {},
                   出力状態 出力エラー = {});
    // Draws with a painter its owner has begun and ends (the alignment view's,
    // on a widget), in the painter's own transform: one page only. origin is
    // where the owner put the printable area's corner on the sheet, in twips.
    explicit PainterSurface(QPainter& painter, QPointF origin = {});
    ~PainterSurface() override;
    void EndDoc() override;
    void KillDoc() override;
    QPointF 原点() const override;

  protected:
    void 描画(double x, double y, const QString& font, double size, const QString& text) override;
    void 線描画(double x1, double y1, double x2, double y2, double width) override;
    void 画像描画(const QImage& image, const QTransform& 変換) override;
    void 改ページ() override;
    void 印描画(const QRectF& box) override;

  private:
    void 出力確認() const;
    void 開始();  // begins the painter at the first thing drawn

    QPaintDevice* device_;
    std::function<void()> abort_;
    出力状態 出力エラー_;
    QPainter own_;
    QPainter* painter_ = &own_;
    bool borrowed_ = false;
    QPointF origin_;
    double scale_ = 1, scaleX_ = 1;  // device units per twip
    QString lastFont_;               // the painter's font, kept between texts
    double lastSize_ = -1;
    double ascent_ = 0;
    double linePen_ = -1;  // the width of the pen lines were drawn with, -1 for none
};
