#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <optional>

#include "PdfOutput.h"
#include "PrintRun.h"

class CIniFile;

// A scan or photo of a blank form, kept per layout so that the form can be
// shown under the printed texts (on plain paper, in a PDF, behind the
// alignment view). Paper positions are twips from the top-left corner of the
// sheet, not of the printable area: a scan shows the sheet, and a copied
// settings file must keep its alignment on another printer.
struct 様式画像 {
    // How image pixels map onto the sheet.
    enum class 合わせ方 {
        用紙全体,  // the image is the whole A4 sheet, stretched to it
        二点,      // two points of the image whose places on the sheet are known
    };
    struct 対応点 {
        QPointF 画素;  // image pixels (a PDF at its rendering resolution)
        QPointF 用紙;  // twips from the sheet's top-left corner
        bool operator==(const 対応点&) const = default;
    };

    QString パス;  // absolute; empty when the layout has no image
    合わせ方 方法 = 合わせ方::用紙全体;
    対応点 点1, 点2;

    bool 有り() const { return !パス.isEmpty(); }
    bool operator==(const 様式画像&) const = default;
};

// The section of the print settings file that holds the images. The print
// run reads only the sections of its items, so this one never changes a
// printout.
inline const QString 様式画像セクション = QStringLiteral("様式画像");

// The name of a layout as the section's keys use it: 様式1, 様式2表, 様式2裏,
// and for the current forms 令和様式1, 令和様式2表, 令和様式2裏 (each
// edition's forms are other sheets, with scans of their own).
QString 様式名(印刷パターン pattern, 記録版 edition = 記録版::平成);

// A PDF page is rendered at this resolution; two-point pixels of a PDF
// refer to that rendering.
inline constexpr double PDF画像解像度 = 200;

// The A4 sheet in twips.
QSizeF A4用紙();

// The layout's image as the print settings file holds it: an empty struct
// when it holds none. A relative path is taken from the settings file's
// folder. Nothing, with the reason in why, when a value cannot be read
// (the file is unreadable, a point is no number, the points coincide).
std::optional<様式画像> 様式画像読込み(CIniFile& file, 印刷パターン pattern, QString* why,
                                       記録版 edition = 記録版::平成);

// Writes the layout's image in one replacement of the file; an image without
// a path removes it (its keys are emptied). Point keys are written for a
// two-point fit only; a file whose other fits have empty ones reads the
// same. A path inside the settings file's folder is written relative to it,
// so that the two files move together. Refused, with the reason and nothing
// written, for a path that code page 932 cannot hold or that is too long for
// the file, for coinciding points and for a file that cannot be written.
bool 様式画像保存(CIniFile& file, 印刷パターン pattern, const 様式画像& image, QString* why,
                  記録版 edition = 記録版::平成);

// The six layouts' scans as the settings file names them (a relative path
// taken from its folder), for the files a PDF must never replace: a one-page
// PDF chosen as a scan would otherwise be lost to the printout saved over it.
// Read whatever the rest of the section holds; an unreadable file names none.
std::vector<保護ファイル> 様式画像の保護ファイル(CIniFile& file);

// The bytes of a print settings file from the folder 元 as a copy of it in
// the folder 先 must hold them: every scan path names the same scan from
// there (relative when the scan lies in or below 先, else absolute); the rest
// is byte for byte the same. Refused, with the reason, for a path the file
// cannot hold.
std::optional<QByteArray> 様式画像パス移し替え(const QByteArray& content, const QString& 元,
                                               const QString& 先, QString* why);

// Why the two-point fit cannot place the image (its points coincide on the
// image or on the sheet); nothing when it can.
std::optional<QString> 対応点検査(const 様式画像& image);

// Loads a PNG or JPEG image, or renders the only page of a PDF at
// PDF画像解像度. A scan of more than 表示用最大画素数 pixels is read at a
// half (a quarter...) of its size. A PDF of several pages or of a page no
// sheet has, a file that is no image and one that cannot be read are refused
// with the reason.
inline constexpr double 表示用最大画素数 = 24e6;
struct 読んだ画像 {
    QImage 画像;
    QSizeF 元の大きさ;  // the file's own size, which points on the image refer to
    // Pixels of the copy read to pixels of the file.
    QTransform 元の画素へ() const {
        return QTransform::fromScale(元の大きさ.width() / 画像.width(),
                                     元の大きさ.height() / 画像.height());
    }
};
std::optional<読んだ画像> 様式画像表示用読込み(const QString& path, QString* why);
// The same, when only the picture matters.
std::optional<QImage> 様式画像ファイル読込み(const QString& path, QString* why);

// Image pixels to twips on the sheet. With two points the image may be
// scaled and turned (a scan is rarely quite straight), never sheared.
// Nothing when the points cannot place it.
std::optional<QTransform> 画像から用紙(const 様式画像& image, QSizeF 画素数);

// A copy of the image fit for printing: at most 画素密度 pixels per inch on
// the sheet (a 600 dpi scan would make every PDF tens of megabytes), with the
// transform adjusted so that it covers the same place.
struct 印刷用画像 {
    QImage 画像;
    QTransform 用紙へ;  // pixels of this copy to twips on the sheet
};
印刷用画像 印刷用に縮小(const QImage& image, const QTransform& 用紙へ, double 画素密度 = 200);

// The layout's image read for printing, placed on the sheet. A scan of more
// than twice 画素密度 is read at a half, a quarter... of its size, so that
// it lands between 画素密度 and twice that (a JPEG decodes that way several
// times faster than whole); a PDF is rendered at 画素密度. Refused as
// 様式画像ファイル読込み refuses, and for points that cannot place it.
std::optional<印刷用画像> 印刷用画像読込み(const 様式画像& image, QString* why,
                                           double 画素密度 = 150);
