#include "PdfOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPdfWriter>
#include <cerrno>

#include "FileIo.h"
#include "PainterSurface.h"
#include "PrintRun.h"
#include "ファイル種別.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The file a path finally names, as one text whatever links and "." or ".."
// lead to it, so that two spellings of a file not yet created compare equal.
QString 正規パス(const QString& path) {
    const QFileInfo target(fileio::リンク先(path).value_or(path));
    const QString folder = target.absolutePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    return (real.isEmpty() ? QDir::cleanPath(folder) : real) + u'/' + target.fileName();
}

bool 同じファイル(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return 正規パス(a) == 正規パス(b);
}

QString 種類(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("デバイス");
    if (S_ISFIFO(mode)) return QStringLiteral("名前付きパイプ（FIFO）");
    if (S_ISSOCK(mode)) return QStringLiteral("ソケット");
    return QStringLiteral("通常のファイルではないもの");
}

QString 保存不可(const QString& path, const QString& why) {
    return QStringLiteral("PDFを「%1」に保存できません。").arg(path) + why;
}

// Why no temp file could be made in the folder, said of the folder.
QString フォルダの問題(const QString& path, const QString& folder, int e) {
    switch (e) {
        case ENOENT:
            return 保存不可(path, QStringLiteral("フォルダ「%1」がありません。").arg(folder));
        case ENOTDIR: {
            struct stat st {};
            if (::stat(native(folder).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
                return 保存不可(path,
                                QStringLiteral("「%1」はフォルダではありません。").arg(folder));
            return 保存不可(
                path, QStringLiteral("「%1」の途中にフォルダではないものがあります。").arg(folder));
        }
        case EACCES:
        case EPERM:
            return 保存不可(
                path, QStringLiteral("フォルダ「%1」に書き込む権限がありません。").arg(folder));
        default:
            return 保存不可(path, fileio::エラー文(e));
    }
}

// The PDF writer's output: an open temp file. Qt's PDF engine does not look
// at what a write returns, so the first failure is kept here (and nothing
// more is written after it) for the surface to ask about.
class 一時ファイル出力 final : public QIODevice {
  public:
    explicit 一時ファイル出力(int fd) : fd_(fd) { QIODevice::open(QIODevice::WriteOnly); }
    int エラー番号() const { return errno_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (errno_ != 0) return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                errno_ = errno;
                return -1;
            }
            done += n;
        }
        return size;
    }

  private:
    int fd_;
    int errno_ = 0;
};

// The temp file while it is ours: closed and removed unless it was renamed.
struct 一時ファイル {
    QByteArray パス;
    int fd = -1;
    bool 置換済み = false;
    ~一時ファイル() {
        if (fd >= 0) ::close(fd);
        if (!置換済み) ::unlink(パス.constData());
    }
};

}  // namespace

std::optional<QString> PDF保存先検査(const QString& path, const std::vector<保護ファイル>& files) {
    if (path.isEmpty()) return QStringLiteral("PDFの保存先が指定されていません。");
    for (const 保護ファイル& f : files) {
        if (f.パス.isEmpty() || !同じファイル(path, f.パス)) continue;
        return 保存不可(path, QStringLiteral("%1「%2」と同じファイルです。保存すると%1が"
                                             "失われます。別のファイル名を指定してください。")
                                  .arg(f.名前, f.パス));
    }
    struct stat st {};
    if (::stat(native(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return 保存不可(path, QStringLiteral("そこにあるのは%1です。PDFはファイルにしか"
                                                 "保存できません。")
                                      .arg(種類(st.st_mode)));
        // Only an earlier report may be replaced: a class, a copy or a
        // phrase list chosen by a slip of the hand would be lost whole.
        // An empty file passes only under a PDF's name: an empty ".csv" is a
        // class just begun, perhaps open in another window.
        const ファイル判定 kind = ファイル種別判定(path);
        const bool emptyPdf = kind.種別 == ファイル種別::空 &&
                              QFileInfo(fileio::リンク先(path).value_or(path))
                                      .suffix()
                                      .compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
        if (kind.種別 != ファイル種別::PDF && !emptyPdf)
            return 保存不可(path, ファイル種別文(path, kind, QStringLiteral("PDFのファイル")) +
                                      QStringLiteral("PDFで上書きできるのはPDFのファイルだけです。"
                                                     "別のファイル名を指定してください。"));
    } else if (errno == ELOOP) {
        return 保存不可(path, QStringLiteral("シンボリックリンクが循環しています。"));
    }
    // Under a copy's name (a link may lead there) a report would be listed,
    // counted and thinned as a copy.
    if (バックアップフォルダ内(path))
        return 保存不可(path, QStringLiteral("「%1」はバックアップフォルダの中です。バックアップ"
                                             "フォルダには保存できません。別のフォルダを指定して"
                                             "ください。")
                                  .arg(path));
    return std::nullopt;
}

std::optional<QString> PDF保存(const QString& path, const std::vector<保護ファイル>& files,
                               const std::function<void(PrintSurface&)>& 描く,
                               const QMarginsF& 余白) {
    if (auto why = PDF保存先検査(path, files)) return why;
    const auto resolved = fileio::リンク先(path);
    if (!resolved) return 保存不可(path, QStringLiteral("シンボリックリンクが循環しています。"));
    const QByteArray target = native(*resolved);
    const QFileInfo targetInfo(*resolved);
    const QString folder = targetInfo.absolutePath();

    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    // A read-only report stays as it is, as an in-place write would leave it.
    if (existed && ::access(target.constData(), W_OK) != 0)
        return 保存不可(path, errno == EACCES
                                  ? QStringLiteral("上書きが許されていないファイルです。")
                                  : fileio::エラー文(errno));

    一時ファイル temp;
    temp.パス = native(folder) + "/." + native(targetInfo.fileName()) + fileio::一時名印 + "XXXXXX";
    temp.fd = ::mkstemp(temp.パス.data());
    if (temp.fd < 0) {
        const int e = errno;
        temp.置換済み = true;  // nothing to remove
        return フォルダの問題(path, folder, e);
    }
    // Every failure from here on leaves the old file; the user who
    // worries about an earlier report is told so.
    const auto 失敗 = [existed](const QString& why) {
        return existed ? why + QStringLiteral("元のファイルはそのままです。") : why;
    };
    const auto 書込み失敗 = [&](int e) {
        return 保存不可(path, QStringLiteral("書き込みに失敗しました: ") + fileio::エラー文(e));
    };
    {
        一時ファイル出力 out(temp.fd);
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(余白, QPageLayout::Point);
        writer.setResolution(1200);
        writer.setTitle(QStringLiteral("Mizorea"));
        PainterSurface surface(&writer, {}, [&]() -> std::optional<QString> {
            if (out.エラー番号() == 0) return std::nullopt;
            return 書込み失敗(out.エラー番号());
        });
        try {
            描く(surface);
            surface.EndDoc();
        } catch (const 印刷エラー& e) {
            return 失敗(印刷エラー文(e));
        }
        if (out.エラー番号() != 0) return 失敗(書込み失敗(out.エラー番号()));
        if (surface.ページ数() == 0)
            return 失敗(QStringLiteral("1ページも印刷されませんでした。PDFは保存していません。"));
    }

    // The report replaces the old one as that file: same permissions, and
    // the same owner as far as the system lets us.
    mode_t mode;
    if (existed) {
        mode = old.st_mode & 07777;
        if (::fchown(temp.fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(temp.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // The new file is ours, as a copy saved over it would be.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temp.fd, mode) != 0 || ::fsync(temp.fd) != 0) return 失敗(書込み失敗(errno));
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) return 失敗(書込み失敗(errno));
    if (::rename(temp.パス.constData(), target.constData()) != 0) return 失敗(書込み失敗(errno));
    temp.置換済み = true;
    // The rename itself must reach the disk too.
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}
