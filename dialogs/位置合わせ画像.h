#pragma once

#include <QHash>
#include <QImage>
#include <QTransform>
#include <map>
#include <optional>

#include "FormImage.h"

class CIniFile;

// The form images of the layouts of both editions as the alignment view
// shows them:
// each file read once, changed in the view, written into the print settings
// file by 保存 like the moves.
class 位置合わせ画像 {
  public:
    explicit 位置合わせ画像(CIniFile& file) : file_(file) {}

    // The layout's image as it stands in the view; nothing, with why, when
    // the print settings file's cannot be read.
    std::optional<様式画像> 設定(印刷パターン pattern, 記録版 edition, QString* why);

    // The picture and where its pixels lie on the sheet; a null picture
    // when the layout has none or it cannot be shown (why says so).
    struct 表示 {
        QImage 画像;
        QTransform 用紙へ;
        QTransform 元の画素へ;  // to pixels of the file (a big scan is read smaller)
    };
    表示 画像(印刷パターン pattern, 記録版 edition, QString* why);

    // Puts image in place of the layout's, after reading its file; false,
    // with why, when the file is no image or the points cannot place it.
    bool 変更(印刷パターン pattern, 記録版 edition, const 様式画像& image, QString* why);
    bool 未保存() const { return !変更_.empty(); }
    // Writes every changed layout; the message for the user on failure.
    std::optional<QString> 保存();

  private:
    std::optional<読んだ画像> 読込み(const QString& path, QString* why);

    CIniFile& file_;
    std::map<std::pair<int, int>, 様式画像> 変更_;  // by pattern and edition
    QHash<QString, 読んだ画像> 読込済み_;           // by path
};
