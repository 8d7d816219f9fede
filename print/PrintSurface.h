#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <functional>
#include <vector>

// The printer page as the layouts see it: text placed at whole twips from the
// top-left corner of the printable area, in a chosen font. The real printer,
// a PDF file, the preview and the test recorder all implement it, so the
// preview shows exactly what the printer gets. Failures throw 印刷エラー.
class PrintSurface {
  public:
    virtual ~PrintSurface() = default;

    void setPosition(double x, double y) { x_ = x, y_ = y; }
    void setY(double y) { y_ = y; }
    void setX(double x) { x_ = x; }
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setFont(const QString& name, double size) { font_ = name, size_ = size; }
    const QString& fontName() const { return font_; }
    double fontSize() const { return size_; }
    // The print item whose texts come next. Only a recording keeps it: the
    // alignment view finds the item of every text by it; the paper never
    // sees it.
    void set項目(const QString& item) { item_ = item; }
    const QString& 項目() const { return item_; }

    // Draws the text with its top-left corner at the position, then moves to
    // the start of the next line (x to the left edge, y down one line height).
    void printLine(const QString& text);
    // A straight line between two points, width in twips. It does not move
    // the position.
    void drawLine(double x1, double y1, double x2, double y2, double width);
    // Marks where a text will not fit (a frame round it), on a surface that
    // shows marks: the preview and a recording. Paper never gets them.
    void 収まらない印(const QRectF& box) {
        if (!印を付ける_) return;
        描く前();
        印描画(box);
    }
    void set印を付ける(bool on) { 印を付ける_ = on; }
    // An image that every page gets underneath its first line or text: the
    // blank form, on plain paper. 用紙へ maps its pixels to twips on the
    // sheet (from the paper's corner, not the printable area's). A null
    // image takes it away.
    void setBackground(const QImage& image, const QTransform& 用紙へ) {
        background_ = image, backgroundTransform_ = 用紙へ;
    }
    // Called as each page opens, before its background is drawn: a run of
    // pupils of both editions puts each page's own form underneath.
    void setページを開く時(std::function<void()> f) { ページを開く時_ = std::move(f); }
    // Where the origin lies on the sheet, in twips: the corner of the
    // printable area of the printer (or of the page the PDF copies).
    virtual QPointF 原点() const = 0;
    // Later text goes on a fresh page; a page is only made when text lands on it.
    void NewPage() { newPagePending_ = started_; }
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;
    // Pages begun so far: a run that ends with none printed nothing.
    int ページ数() const { return page_; }

    // The line height of a font in twips.
    static double 行の高さ(const QString& font, double size);
    // How far a line of text reaches to the right, in twips.
    static double 文字幅(const QString& font, double size, const QString& text);

  protected:
    virtual void 描画(double x, double y, const QString& font, double size,
                      const QString& text) = 0;
    virtual void 線描画(double x1, double y1, double x2, double y2, double width) = 0;
    // Draws the image with 変換 from its pixels to the surface's twips.
    virtual void 画像描画(const QImage& image, const QTransform& 変換) = 0;
    virtual void 改ページ() = 0;
    virtual void 印描画(const QRectF&) {}
    int ページ番号() const { return page_; }

  private:
    void 描く前();  // opens the job or the pending page, with its background

    QImage background_;
    std::function<void()> ページを開く時_;
    QTransform backgroundTransform_;
    double x_ = 0, y_ = 0;
    QString font_;
    QString item_;
    double size_ = 10;
    bool started_ = false;
    bool 印を付ける_ = false;
    bool newPagePending_ = false;
    int page_ = 0;
};

// Records every placed text, line and image, for tests and for checking a run.
class 記録面 final : public PrintSurface {
  public:
    struct 文字列 {
        int ページ;
        double x, y;
        QString フォント;
        double サイズ;
        QString 内容;
        QString 項目;  // the print item it belongs to
    };
    struct 線分 {
        int ページ;
        double x1, y1, x2, y2, 太さ;
    };
    struct 画像 {
        int ページ;
        QSize 大きさ;
        QTransform 変換;  // pixels to the surface's twips
        int 文字列の前;   // how many texts were placed before it
    };
    std::vector<文字列> 記録;
    std::vector<線分> 線;
    std::vector<画像> 画像記録;
    std::vector<std::pair<int, QRectF>> 印;  // page and box of each mark
    bool 終了 = false, 中止 = false;
    QPointF 原点位置;  // the printable area's corner on the sheet
    void EndDoc() override { 終了 = true; }
    void KillDoc() override { 中止 = true; }
    QPointF 原点() const override { return 原点位置; }

  protected:
    void 描画(double x, double y, const QString& font, double size, const QString& text) override {
        記録.push_back({ページ番号(), x, y, font, size, text, 項目()});
    }
    void 線描画(double x1, double y1, double x2, double y2, double width) override {
        線.push_back({ページ番号(), x1, y1, x2, y2, width});
    }
    void 画像描画(const QImage& image, const QTransform& 変換) override {
        画像記録.push_back({ページ番号(), image.size(), 変換, static_cast<int>(記録.size())});
    }
    void 改ページ() override {}
    void 印描画(const QRectF& box) override { 印.emplace_back(ページ番号(), box); }
};
