/*
 * Stores, reads and places scanned or PDF images of the forms, one for each layout and edition,
 * under keys named from the layout in one section of the print settings file. Loading and saving
 * turn those keys into a 様式画像 and back, keeping the path relative to the settings file's folder
 * where they can. 画像から用紙 maps image pixels to sheet twips, either by stretching the image over an
 * A4 sheet or from two matching points. The readers ask a callback for a shrink factor before
 * decoding, so that a large scan or a PDF is read no larger than showing or printing needs.
 */
#include "FormImage.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineF>
#include <array>
#include <cmath>
#include <functional>

#include "CIniFile.h"
#include "Cp932.h"
#include "FileIo.h"
#include "IniDocument.h"
#include "NumberText.h"

// 画像読込み casts the reader's error code straight into 画像読込みエラー, so these two codes must keep the
// same numbers in both enums.
static_assert(int(QImageReader::InvalidDataError) == int(画像読込みエラー::データ不正) &&
              int(QImageReader::UnsupportedFormatError) == int(画像読込みエラー::形式非対応));

namespace {

// The only two texts the fit key may hold; an empty value is read the same as 用紙.
const QString k用紙 = QStringLiteral("用紙");
const QString k二点 = QStringLiteral("2点");

struct キー {
    QString ファイル, 合わせ方, 点1, 点2;
};

// For 様式1 of the 令和 edition the keys are 令和様式1_File, 令和様式1_合わせ方, 令和様式1_点1 and 令和様式1_点2; the other
// edition's names have no prefix.
キー キー名(印刷パターン pattern, 記録版 edition) {
    const QString n = 様式名(pattern, edition);
    return {n + QStringLiteral("_File"), n + QStringLiteral("_合わせ方"),
            n + QStringLiteral("_点1"), n + QStringLiteral("_点2")};
}

// Every layout of both editions, each with a scan of its own.
std::array<std::pair<印刷パターン, 記録版>, 6> 全様式() {
    using P = 印刷パターン;
    using V = 記録版;
    return {{{P::様式1, V::平成},
             {P::様式2表, V::平成},
             {P::様式2裏, V::平成},
             {P::様式1, V::令和},
             {P::様式2表, V::令和},
             {P::様式2裏, V::令和}}};
}

QString 設定フォルダ(const CIniFile& file) { return QFileInfo(file.File()).absolutePath(); }

// "pixel x,pixel y,sheet x,sheet y"
QString 点の文字(const 様式画像::対応点& p) {
    return QStringList{数値::数値文字列(p.画素.x()), 数値::数値文字列(p.画素.y()),
                       数値::数値文字列(p.用紙.x()), 数値::数値文字列(p.用紙.y())}
        .join(u',');
}

// The path as the file in folder keeps it: relative when the image lies in
// or below folder, so that the two move together; else absolute.
QString 保存する形(const QString& path, const QString& folder) {
    // With folder /a/b, /a/b/scan/x.png is stored as scan/x.png, while /a/c/x.png would be
    // ../c/x.png and so is stored absolute.
    const QString absolute = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    const QString relative = QDir(folder).relativeFilePath(absolute);
    return relative.startsWith(QStringLiteral("../")) || relative == u".." ||
                   QDir::isAbsolutePath(relative)
               ? absolute
               : relative;
}

// Why the file cannot hold stored as a path; nothing when it can.
std::optional<QString> 保存できないパス(const QString& stored) {
    // The settings file is Shift_JIS, so a character with no CP932 form is refused before the
    // encoded length below is taken; that length counts bytes, two for a kanji.
    if (const auto bad = cp932::未対応文字検査(stored))
        return QStringLiteral(
                   "様式の画像のパス「%1」には印刷設定ファイル（Shift_JIS）に"
                   "保存できない文字 %2 があります。ファイル名やフォルダ名を"
                   "変えてから指定し直してください。")
            .arg(stored, bad->説明());
    if (cp932::encode(stored)->size() > CIniFile::最大値長)
        return QStringLiteral(
                   "様式の画像のパス「%1」が長すぎて印刷設定ファイルに"
                   "保存できません（%2バイトまで）。")
            .arg(stored)
            .arg(CIniFile::最大値長);
    return std::nullopt;
}

// Fewer or more than four parts, a part that is no number, or an infinity or NaN makes the whole
// point unreadable.
std::optional<様式画像::対応点> 点の値(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = 数値::数値変換(parts[i]);
        if (!n || !std::isfinite(*n)) return std::nullopt;
        v[i] = *n;
    }
    return 様式画像::対応点{{v[0], v[1]}, {v[2], v[3]}};
}

// A page that is no sheet of paper (a PDF made by a program with a page of
// metres, or of a few points) would render as a huge or an empty picture.
std::optional<QString> PDFページ検査(const Poppler::Page* page) {
    if (!page) return QStringLiteral("PDFのページを読めません。");
    // An A4 page of 595 × 842 points gives 595 × 25.4 / 72 ≈ 210 by 297 mm, well inside the 50 to
    // 1200 mm bounds.
    const QSizeF mm = page->pageSizeF() * 25.4 / 72;
    if (mm.width() >= 50 && mm.height() >= 50 && mm.width() <= 1200 && mm.height() <= 1200)
        return std::nullopt;
    return QStringLiteral(
               "PDFのページの大きさ（%1 × %2 mm）が様式の用紙として大きすぎるか小さすぎ"
               "ます。A4の様式を写したPDFを指定してください。")
        .arg(qRound(mm.width()))
        .arg(qRound(mm.height()));
}

std::optional<QImage> PDF描画(const QByteArray& content, const QString& path, QString* why,
                              double dpi = PDF画像解像度) {
    const auto fail = [&](const QString& text) -> std::optional<QImage> {
        if (why) *why = QStringLiteral("様式の画像「%1」を使えません。").arg(path) + text;
        return std::nullopt;
    };
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(content);
    if (!doc) return fail(QStringLiteral("PDFとして読めません。"));
    if (doc->isLocked()) return fail(QStringLiteral("パスワードで保護されたPDFです。"));
    // Exactly one page is accepted, because the image stands for one sheet of one layout.
    if (doc->numPages() != 1)
        return fail(QStringLiteral("%1ページのPDFです。様式1枚だけのPDF（1ページ）を"
                                   "指定してください。")
                        .arg(doc->numPages()));
    const std::unique_ptr<Poppler::Page> page = doc->page(0);
    if (const auto bad = PDFページ検査(page.get())) return fail(*bad);
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    QImage image = page ? page->renderToImage(dpi, dpi) : QImage();
    if (image.isNull()) return fail(QStringLiteral("PDFのページを描けません。"));
    return image;
}

}  // namespace

QString 様式名(印刷パターン pattern, 記録版 edition) {
    const QString era = edition == 記録版::令和 ? QStringLiteral("令和") : QString();
    switch (pattern) {
        case 印刷パターン::様式1:
            return era + QStringLiteral("様式1");
        case 印刷パターン::様式2表:
            return era + QStringLiteral("様式2表");
        case 印刷パターン::様式2裏:
            return era + QStringLiteral("様式2裏");
    }
    return {};
}

// A4 in twips: 210 / 25.4 × 1440 ≈ 11905.5 wide and 297 mm ≈ 16837.8 high.
QSizeF A4用紙() { return {210 / 25.4 * 1440, 297 / 25.4 * 1440}; }

std::optional<QString> 対応点検査(const 様式画像& image) {
    if (image.方法 != 様式画像::合わせ方::二点) return std::nullopt;
    // Points closer than a pixel, or than a tenth of a millimetre on the
    // sheet, give no usable scale.
    if (QLineF(image.点1.画素, image.点2.画素).length() < 1 ||
        QLineF(image.点1.用紙, image.点2.用紙).length() < 5.67)
        return QStringLiteral(
            "様式の画像の2つの基準点が重なっています。画像の離れた2点"
            "（たとえば枠の左上と右下の角）を指定してください。");
    return std::nullopt;
}

std::optional<様式画像> 様式画像読込み(CIniFile& file, 印刷パターン pattern, QString* why,
                                       記録版 edition) {
    const auto fail = [&](const QString& text) -> std::optional<様式画像> {
        if (why) *why = text;
        return std::nullopt;
    };
    QString unreadable;
    if (!file.読込み可能(&unreadable))
        return fail(QStringLiteral("印刷設定ファイル %1 を読み込めません。%2")
                        .arg(file.File(), unreadable));
    const キー k = キー名(pattern, edition);
    const QStringList v =
        file.GetStrings({k.ファイル, k.合わせ方, k.点1, k.点2}, 様式画像セクション);
    様式画像 image;
    // No stored file is not an error: the result is an empty 様式画像 with no path.
    if (v[0].isEmpty()) return image;
    // A relative stored path is resolved against the settings file's folder, so every loaded path
    // is absolute and cleaned.
    image.パス = QDir::cleanPath(QDir(設定フォルダ(file)).absoluteFilePath(v[0]));
    const QString where = QStringLiteral("印刷設定ファイルの [%1] の %2 ").arg(様式画像セクション);
    // An empty or 用紙 fit returns without reading the point keys.
    if (v[1].isEmpty() || v[1] == k用紙) return image;
    if (v[1] != k二点)
        return fail(
            where.arg(k.合わせ方) +
            QStringLiteral("の値「%1」は「%2」か「%3」のはずです。").arg(v[1], k用紙, k二点));
    image.方法 = 様式画像::合わせ方::二点;
    const QString pointForm = QStringLiteral(
        "の値「%1」が「画像の横,画像の縦,用紙の横,用紙の縦」の4つの数値ではありません。");
    const auto p1 = 点の値(v[2]);
    if (!p1) return fail(where.arg(k.点1) + pointForm.arg(v[2]));
    const auto p2 = 点の値(v[3]);
    if (!p2) return fail(where.arg(k.点2) + pointForm.arg(v[3]));
    image.点1 = *p1;
    image.点2 = *p2;
    if (auto bad = 対応点検査(image)) return fail(*bad);
    return image;
}

// Each layout and edition with a non-empty file key gives one entry, captioned with its layout
// name, as an absolute path. An unreadable settings file gives an empty list, not an error.
std::vector<保護ファイル> 様式画像の保護ファイル(CIniFile& file) {
    std::vector<保護ファイル> files;
    if (!file.読込み可能()) return files;
    const QDir folder(設定フォルダ(file));
    for (const auto& [pattern, edition] : 全様式()) {
        const QString stored =
            file.GetStrings({キー名(pattern, edition).ファイル}, 様式画像セクション)[0];
        if (!stored.isEmpty())
            files.push_back({QStringLiteral("%1の様式の画像").arg(様式名(pattern, edition)),
                             QDir::cleanPath(folder.absoluteFilePath(stored))});
    }
    return files;
}

// Rewrites the stored image paths in settings content that moves from folder 元 to folder 先. Each
// path is resolved against 元 and stored again in the form 保存する形 gives against 先, so an image left
// outside the new folder becomes absolute. When nothing changes, the content is returned as it
// came. One path that cannot be written stops the whole rewrite.
std::optional<QByteArray> 様式画像パス移し替え(const QByteArray& content, const QString& 元,
                                               const QString& 先, QString* why) {
    IniDocument doc(&cp932::decode);
    doc.parse(content);
    bool changed = false;
    for (const auto& [pattern, edition] : 全様式()) {
        const QString key = キー名(pattern, edition).ファイル;
        const auto raw = doc.value(様式画像セクション, key);
        const QString stored = raw ? CIniFile::値の形(*raw) : QString();
        if (stored.isEmpty()) continue;
        const QString moved = 保存する形(QDir::cleanPath(QDir(元).absoluteFilePath(stored)), 先);
        if (moved == stored) continue;
        if (auto bad = 保存できないパス(moved)) {
            if (why) *why = *bad;
            return std::nullopt;
        }
        doc.set(様式画像セクション, key, *cp932::encode(様式画像セクション), *cp932::encode(key),
                *cp932::encode(moved));
        changed = true;
    }
    return changed ? doc.serialize() : content;
}

bool 様式画像保存(CIniFile& file, 印刷パターン pattern, const 様式画像& image, QString* why,
                  記録版 edition) {
    const auto fail = [&](const QString& text) {
        if (why) *why = text;
        return false;
    };
    // With no image, stored stays empty, so the file and fit keys are written empty rather than
    // removed.
    QString stored;
    if (image.有り()) {
        stored = 保存する形(image.パス, 設定フォルダ(file));
        // Both checks run before anything is written, so a refused image leaves the file as it
        // was.
        if (auto bad = 保存できないパス(stored)) return fail(*bad);
        if (auto bad = 対応点検査(image)) return fail(*bad);
    }
    const キー k = キー名(pattern, edition);
    const bool two = image.有り() && image.方法 == 様式画像::合わせ方::二点;
    QList<QPair<QString, QString>> values{
        {k.ファイル, stored}, {k.合わせ方, image.有り() ? (two ? k二点 : k用紙) : QString()}};
    // A fit without points writes no point keys; those an earlier two-point
    // fit left are emptied.
    const QStringList points = file.GetStrings({k.点1, k.点2}, 様式画像セクション);
    if (two || !points[0].isEmpty() || !points[1].isEmpty())
        values += {{k.点1, two ? 点の文字(image.点1) : QString()},
                   {k.点2, two ? 点の文字(image.点2) : QString()}};
    QString error;
    if (!file.SetStrings(values, 様式画像セクション, &error))
        return fail(QStringLiteral("様式の画像を印刷設定ファイル %1 に保存できません。%2")
                        .arg(file.File(), error));
    return true;
}

namespace {

// Reads the image; 縮小 tells, from its full size (as it shows, turned
// upright), by how much to divide each side while decoding: any amount for
// a PDF (rendered to measure), a whole one for a scan.
std::optional<QImage> 画像読込み(const QString& path, QString* why,
                                 const std::function<double(QSizeF, bool)>& 縮小 = {}) {
    QString error;
    const auto content = fileio::ファイル読込み(path, fileio::読込上限::画像, &error);
    if (!content) {
        if (why) *why = QStringLiteral("様式の画像「%1」を読み込めません。%2").arg(path, error);
        return std::nullopt;
    }
    // A PDF may carry a few bytes before its header.
    if (content->left(1024).contains("%PDF-")) {
        if (!縮小) return PDF描画(*content, path, why);
        // The document is opened here only to measure its page at the render resolution. A factor
        // k then renders at PDF画像解像度 / k, so 2 halves the dots per inch. A page that fails its
        // checks gets 1 and is left for PDF描画 to refuse with its own message.
        const auto doc = Poppler::Document::loadFromData(*content);
        const auto page = doc && doc->numPages() == 1 ? doc->page(0) : nullptr;
        const double k = page && !PDFページ検査(page.get())
                             ? 縮小(page->pageSizeF() * PDF画像解像度 / 72, true)
                             : 1;
        return PDF描画(*content, path, why, PDF画像解像度 / k);
    }
    QBuffer buffer;
    buffer.setData(*content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);  // a photo taken upright shows upright
    // The callback sees the size turned upright, but setScaledSize takes the stored orientation.
    // Its factor is rounded to a whole number, and the image is decoded already smaller.
    if (縮小 && reader.size().isValid()) {
        const QSize raw = reader.size();
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const int k = qRound(縮小(QSizeF(turned ? raw.transposed() : raw), false));
        if (k > 1)
            reader.setScaledSize(
                QSize(std::max(1, raw.width() / k), std::max(1, raw.height() / k)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why =
                QStringLiteral(
                    "様式の画像「%1」を画像として読めません（PNG、JPEG、"
                    "1ページのPDFが使えます）。%2")
                    .arg(path, 画像読込みエラー文(static_cast<画像読込みエラー>(reader.error())));
        return std::nullopt;
    }
    return image;
}

}  // namespace

// The callback halves both sides until the pixel count is within 表示用最大画素数. For example, a 600 dpi
// A4 scan of about 4961 × 7016 pixels is tried at 2480 × 3508 and halved again only while still
// over. The full upright size is kept for pointing.
std::optional<読んだ画像> 様式画像表示用読込み(const QString& path, QString* why) {
    QSizeF full;
    auto image = 画像読込み(path, why, [&](QSizeF size, bool any) -> double {
        full = size;
        if (any) return 1;  // a PDF renders at PDF画像解像度
        // A 600 dpi scan of the sheet is read at 300 dpi: enough to see and
        // to point at, a quarter of the memory.
        int k = 1;
        while (size.width() / k * (size.height() / k) > 表示用最大画素数) k *= 2;
        return k;
    });
    if (!image) return std::nullopt;
    // full stays empty when the callback never ran: a scan whose size the reader cannot tell
    // beforehand, or a PDF page that failed its checks. The decoded size is taken then.
    if (full.isEmpty()) full = image->size();
    return 読んだ画像{std::move(*image), full};
}

std::optional<QImage> 様式画像ファイル読込み(const QString& path, QString* why) {
    auto read = 様式画像表示用読込み(path, why);
    if (!read) return std::nullopt;
    return std::move(read->画像);
}

// 1440 / twips is the image's dots per inch on paper, and whole halvings are taken while the
// halved density stays at or above 画素密度. For example, a 600 dpi scan fitted to the sheet has
// 2.4-twip pixels; with 画素密度 300, 600 / 2 = 300 makes k 2, and 600 / 4 = 150 stops it.
std::optional<印刷用画像> 印刷用画像読込み(const 様式画像& setting, QString* why, double 画素密度) {
    // The placement is of the full image; the copy read is smaller by whole
    // halvings.
    QSizeF full;
    std::optional<QTransform> place;
    const auto image = 画像読込み(setting.パス, why, [&](QSizeF size, bool any) -> double {
        full = size;
        place = 画像から用紙(setting, size);
        if (!place) return 1;
        const double twips =
            std::min(QLineF(place->map(QPointF()), place->map(QPointF(1, 0))).length(),
                     QLineF(place->map(QPointF()), place->map(QPointF(0, 1))).length());
        if (twips <= 0) return 1;
        // A PDF renders at any resolution, so its factor is the exact ratio, never below 1. The
        // smaller pixel side, that is the denser axis, decides.
        if (any) return std::max(1.0, 1440 / twips / 画素密度);
        int k = 1;
        while (1440 / twips / (2 * k) >= 画素密度) k *= 2;
        return k;
    });
    if (!image) return std::nullopt;
    if (full.isEmpty()) {  // a format that does not tell its size before reading
        full = image->size();
        place = 画像から用紙(setting, full);
    }
    if (!place) {
        if (why) *why = 対応点検査(setting).value_or(QStringLiteral("様式の画像を置けません。"));
        return std::nullopt;
    }
    // The transform first scales the decoded pixels up to full-size pixels and then applies the
    // full image's placement.
    const QTransform read =
        QTransform::fromScale(full.width() / image->width(), full.height() / image->height()) *
        *place;
    return 印刷用に縮小(*image, read, 2 * 画素密度);
}

// Each axis is stretched on its own, so an image of another aspect ratio is stretched to A4. For
// example, 2480 pixels across gives 11905.5 / 2480 ≈ 4.8 twips per pixel.
std::optional<QTransform> 画像から用紙(const 様式画像& image, QSizeF 画素数) {
    if (image.方法 == 様式画像::合わせ方::用紙全体) {
        if (画素数.width() <= 0 || 画素数.height() <= 0) return std::nullopt;
        const QSizeF sheet = A4用紙();
        return QTransform::fromScale(sheet.width() / 画素数.width(),
                                     sheet.height() / 画素数.height());
    }
    if (対応点検査(image)) return std::nullopt;
    // As complex numbers: sheet = a * (pixel - p1) + q1, a turn and a scale.
    const QPointF dp = image.点2.画素 - image.点1.画素;
    const QPointF dq = image.点2.用紙 - image.点1.用紙;
    // a = dq / dp by complex division: dq times the conjugate of dp, over |dp|². n is at least 1
    // because points under a pixel apart were refused. For example, dp = (100, 0) and dq = (0,
    // 500) give ar = 0 and ai = 5: a quarter turn at 5 twips per pixel.
    const double n = QPointF::dotProduct(dp, dp);
    const double ar = (dq.x() * dp.x() + dq.y() * dp.y()) / n;
    const double ai = (dq.y() * dp.x() - dq.x() * dp.y()) / n;
    const QPointF p1 = image.点1.画素, q1 = image.点1.用紙;
    // Multiplication by ar + i·ai in Qt's row-vector form, with an offset that puts p1 exactly on
    // q1.
    return QTransform(ar, ai, -ai, ar, q1.x() - (ar * p1.x() - ai * p1.y()),
                      q1.y() - (ai * p1.x() + ar * p1.y()));
}

印刷用画像 印刷用に縮小(const QImage& image, const QTransform& 用紙へ, double 画素密度) {
    const auto perInch = [&](QPointF step) {
        const double twips = QLineF(用紙へ.map(QPointF(0, 0)), 用紙へ.map(step)).length();
        return twips > 0 ? 1440 / twips : 0;
    };
    const double fx = 画素密度 / perInch({1, 0}), fy = 画素密度 / perInch({0, 1});
    if (!(fx < 1 || fy < 1) || image.isNull()) return {image, 用紙へ};
    const int w = std::max(1, qRound(image.width() * std::min(fx, 1.0)));
    const int h = std::max(1, qRound(image.height() * std::min(fy, 1.0)));
    QImage small = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {small,
            QTransform::fromScale(double(image.width()) / w, double(image.height()) / h) * 用紙へ};
}
