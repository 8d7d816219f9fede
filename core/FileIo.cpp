#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace fileio {
namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void setError(QString* error, int errnum) {
    if (error) *error = エラー文(errnum);
}

}  // namespace

QString エラー文(int errnum) {
    switch (errnum) {
        case ENOENT:
            return QStringLiteral("ファイルが見つかりません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("ファイルへのアクセスが拒否されました。");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("ディスクの空き領域が不足しています。");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます。");
        case EROFS:
            return QStringLiteral("読み取り専用のディスクには書き込めません。");
        case EISDIR:
            return QStringLiteral("ファイルではなくフォルダです。");
        case ENOTDIR:
            return QStringLiteral("パスの途中にフォルダではないものがあります。");
        case EIO:
            return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("ファイルは使用中です。");
        default:
            return QString::fromLocal8Bit(std::strerror(errnum));
    }
}

std::optional<QByteArray> ファイル読込み(const QString& path, QString* error) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
        ::close(fd);
        setError(error, e);
        return std::nullopt;
    }
    QByteArray data;
    data.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            setError(error, e);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

bool ファイル置換(const QString& path, QByteArrayView content, QString* error) {
    const QByteArray target = native(path);
    const QByteArray folder = folderOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray temp = folder + "/." + target.mid(slash + 1) + ".XXXXXX";

    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        setError(error, EISDIR);
        return false;
    }
    // A read-only target stays read-only: refuse as an in-place write would.
    if (existed && ::access(target.constData(), W_OK) != 0) {
        setError(error, errno);
        return false;
    }

    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    mode_t mode;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = writeAll(fd, content.data(), static_cast<size_t>(content.size())) &&
              ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        setError(error, e);
        return false;
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ファイル追記(const QString& path, QByteArrayView addition, QString* error) {
    QByteArray content;
    if (ファイル存在(path)) {
        auto old = ファイル読込み(path, error);
        if (!old) return false;
        content = std::move(*old);
    }
    content.append(addition.data(), addition.size());
    return ファイル置換(path, content, error);
}

bool ファイル存在(const QString& path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool 空ファイル作成(const QString& path, QString* error) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace fileio
