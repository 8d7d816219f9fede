#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "PrintSurface.h"

// A file the program reads or keeps, which a PDF must never replace, with
// the name the user knows it by ("児童データファイル").
struct 保護ファイル {
    QString 名前;
    QString パス;
};

// Why no PDF may be saved at path, or nothing when it may: the path is one
// of the files (by its name, through symbolic links, or as a hard link of
// it), something exists there that is no regular file, or a file that is
// neither a PDF nor empty (a class, a copy, a phrase list …, named by its kind).
std::optional<QString> PDF保存先検査(const QString& path, const std::vector<保護ファイル>& files);

// Saves a print run as an A4 PDF at path. 描く runs the job on the surface
// and throws 印刷エラー to stop it. The pages go to a hidden temp file beside
// the target (the final target when path is a symbolic link), which is
// flushed to disk and renamed over the target only when the job finished, at
// least one page was printed and every write succeeded. On any failure only
// the temp file is removed: what was at path before keeps its bytes.
// Returns the message for the user on failure, nothing on success. Needs a
// QGuiApplication (fonts). 余白 (points) are the margins of the printer the
// PDF stands for: the pages then show the texts where that printer puts them.
std::optional<QString> PDF保存(const QString& path, const std::vector<保護ファイル>& files,
                               const std::function<void(PrintSurface&)>& 描く,
                               const QMarginsF& 余白 = {});
