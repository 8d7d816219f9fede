#include "FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// Follows symbolic links as the kernel would, to the last name in the chain.
std::optional<QByteArray> finalTarget(QByteArray path) {
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray link(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n =
            ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) return path;  // changed under us: leave it to the caller
        link.truncate(n);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return std::nullopt;
}

// Renames from to a name nobody has taken, atomically where the file system
// can: else by a hard link, which fails as well when the name is taken.
// Where neither is known, the name is looked at just before the rename.
bool 新規名へ移す(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP) return false;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The name mkstemp gives a temp file of ファイル置換 for the file name.
bool isTempName(const QByteArray& entry, const QByteArray& name) {
    const QByteArray mark(一時名印);
    const qsizetype head = 1 + name.size() + mark.size();
    if (entry.size() != head + 6 || !entry.startsWith('.') || entry.mid(1, name.size()) != name ||
        entry.mid(1 + name.size(), mark.size()) != mark)
        return false;
    for (qsizetype i = head; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Why a path that names no regular file cannot be read, by what it names.
QString 通常ファイルでない理由(mode_t mode) {
    if (S_ISDIR(mode)) return エラー文(EISDIR);
    const auto what = [](const char16_t* kind) {
        return QStringLiteral("通常のファイルではなく、%1です。").arg(QStringView(kind));
    };
    if (S_ISFIFO(mode)) return what(u"名前付きパイプ（FIFO）");
    if (S_ISCHR(mode)) return what(u"文字デバイス");
    if (S_ISBLK(mode)) return what(u"ブロックデバイス");
    if (S_ISSOCK(mode)) return what(u"ソケット");
    return QStringLiteral("通常のファイルではありません。");
}

// The descriptor of a regular file opened for reading, or -1 with error set.
int 通常ファイルを開く(const QString& path, struct stat& st, QString* error) {
    const QByteArray name = native(path);
    // Opening a FIFO blocks until a writer comes, and a device may never end:
    // only a regular file is read, and what is there is said by its kind.
    if (::stat(name.constData(), &st) != 0) {
        setError(error, errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = 通常ファイルでない理由(st.st_mode);
        return -1;
    }
    // Swapped for a FIFO since the look, the file must not block the open either.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        setError(error, errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why =
            S_ISREG(st.st_mode) ? エラー文(errno) : 通常ファイルでない理由(st.st_mode);
        ::close(fd);
        if (error) *error = why;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

namespace {

// How far a file may go on past the size it stated when it was opened: a
// line another program adds meanwhile, not a file of the kernel's that
// states no size and never ends.
constexpr qint64 伸び代 = qint64(1) << 20;

// Reads an open regular file up to 上限 bytes, piece by piece, and closes it.
bool 上限付き読込み(int fd, const struct stat& st, qint64 上限,
                    const std::function<void(QByteArrayView)>& take, QString* error) {
    if (st.st_size > 上限) {
        ::close(fd);
        if (error) *error = 大きすぎる文(st.st_size, 上限);
        return false;
    }
    const qint64 stop = std::min(上限, static_cast<qint64>(st.st_size) + 伸び代);
    QByteArray buffer(qint64(1) << 18, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            setError(error, e);
            return false;
        }
        if (n == 0) break;
        total += n;
        if (total > stop) {
            ::close(fd);
            if (error)
                *error = total > 上限 ? 大きすぎる文(total, 上限)
                                      : QStringLiteral(
                                            "読んでも終わりのないファイルです（開いたときの大きさは"
                                            "%1でした）。通常のファイルではありません。")
                                            .arg(大きさ文(st.st_size));
            return false;
        }
        take(QByteArrayView(buffer.constData(), n));
    }
    ::close(fd);
    return true;
}

}  // namespace

QString 大きさ文(qint64 bytes) {
    const auto in = [&](double unit, const char* name) {
        const double n = static_cast<double>(bytes) / unit;
        QString text = QString::number(n, 'f', n >= 100 ? 0 : 1);
        if (text.endsWith(QLatin1String(".0"))) text.chop(2);
        return text + QLatin1String(name);
    };
    if (bytes >= qint64(1) << 30) return in(1 << 30, " GB");
    if (bytes >= qint64(1) << 20) return in(1 << 20, " MB");
    if (bytes >= qint64(1) << 10) return in(1 << 10, " KB");
    return QString::number(bytes) + QStringLiteral(" バイト");
}

QString 大きすぎる文(qint64 size, qint64 上限) {
    return QStringLiteral("ファイルが大きすぎます（%1。この種類のファイルは%2までです）。")
        .arg(大きさ文(size), 大きさ文(上限));
}

bool ファイル逐次読込み(const QString& path, qint64 上限,
                        const std::function<void(QByteArrayView)>& take, QString* error) {
    struct stat st {};
    const int fd = 通常ファイルを開く(path, st, error);
    if (fd < 0) return false;
    return 上限付き読込み(fd, st, 上限, take, error);
}

bool ファイル逐次読込み(const QString& path, const std::function<void(QByteArrayView)>& take,
                        QString* error) {
    return ファイル逐次読込み(path, 読込上限::データ, take, error);
}

std::optional<QByteArray> ファイル読込み(const QString& path, qint64 上限, QString* error) {
    struct stat st {};
    const int fd = 通常ファイルを開く(path, st, error);
    if (fd < 0) return std::nullopt;
    QByteArray data;
    if (st.st_size <= 上限) data.reserve(static_cast<qsizetype>(st.st_size));
    if (!上限付き読込み(
            fd, st, 上限, [&](QByteArrayView piece) { data.append(piece); }, error))
        return std::nullopt;
    return data;
}

std::optional<QByteArray> ファイル読込み(const QString& path, QString* error) {
    return ファイル読込み(path, 読込上限::データ, error);
}

bool 置換可能(const QString& path, QString* error) {
    const auto resolved = finalTarget(native(path));
    if (!resolved) {
        setError(error, ELOOP);
        return false;
    }
    struct stat st {};
    if (::stat(resolved->constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            setError(error, EISDIR);
            return false;
        }
        if (::access(resolved->constData(), W_OK) != 0) {
            setError(error, errno);
            return false;
        }
    }
    if (::access(folderOf(*resolved).constData(), W_OK | X_OK) != 0) {
        setError(error, errno);
        return false;
    }
    return true;
}

置換書込み::置換書込み(const QString& path, std::optional<unsigned> newMode,
                       std::optional<unsigned> newGroup) {
    const auto resolved = finalTarget(native(path));
    if (!resolved) {
        errno_ = ELOOP;
        return;
    }
    target_ = *resolved;
    folder_ = folderOf(target_);
    temp_ = folder_ + "/." + nameOf(target_) + 一時名印 + "XXXXXX";

    struct stat old {};
    const bool existed = ::stat(target_.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        errno_ = EISDIR;
        return;
    }
    // A read-only target stays read-only: refuse as an in-place write would.
    if (existed && ::access(target_.constData(), W_OK) != 0) {
        errno_ = errno;
        return;
    }

    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        errno_ = errno;
        return;
    }
    if (existed) {
        mode_ = old.st_mode & 07777;
    } else if (newMode) {
        mode_ = *newMode;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
    // Someone else's file (root editing it, a group's shared folder) stays
    // theirs, or at least its group's, as far as the system lets us.
    if (existed && ::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // The new file is ours, as a copy saved over it would be.
    }
    if (!existed && newGroup && ::fchown(fd_, static_cast<uid_t>(-1), *newGroup) != 0) {
        // Not a group of ours: the folder's group it keeps.
    }
}

置換書込み::~置換書込み() { 破棄(); }

bool 置換書込み::書く(QByteArrayView bytes) {
    if (fd_ < 0 || errno_ != 0) return false;
    if (!writeAll(fd_, bytes.data(), static_cast<size_t>(bytes.size()))) {
        errno_ = errno;
        return false;
    }
    // A file written piece by piece goes to the disk while the rest is
    // being made, so that 確定 waits for its last part only. Only a start:
    // 確定 still flushes all of it.
    written_ += bytes.size();
    constexpr qint64 k送る単位 = 512 * 1024;
    if (written_ - sent_ >= k送る単位) {
        (void)::sync_file_range(fd_, sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }
    return true;
}

void 置換書込み::破棄() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.constData());
        fd_ = -1;
    }
}

bool 置換書込み::確定(QString* error) {
    if (fd_ < 0 || errno_ != 0) {
        破棄();
        setError(error, errno_ != 0 ? errno_ : EBADF);
        return false;
    }
    bool ok = ::fchmod(fd_, mode_) == 0 && ::fsync(fd_) == 0;
    int e = errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        e = errno;
    }
    fd_ = -1;
    if (ok && !(noReplace_ ? 新規名へ移す(temp_, target_)
                           : ::rename(temp_.constData(), target_.constData()) == 0)) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp_.constData());
        errno_ = e;
        setError(error, e);
        return false;
    }
    // The rename itself must reach the disk too.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ファイル置換(const QString& path, QByteArrayView content, QString* error) {
    置換書込み out(path);
    out.書く(content);
    return out.確定(error);
}

bool ファイル置換(const QString& path, QByteArrayView content, QString* error,
                  const QString& 権限元) {
    struct stat like {};
    std::optional<unsigned> mode, group;
    if (::stat(native(権限元).constData(), &like) == 0) {
        mode = like.st_mode & 0777;
        group = like.st_gid;
    }
    置換書込み out(path, mode, group);
    out.書く(content);
    return out.確定(error);
}

std::optional<QString> リンク先(const QString& path) {
    const auto target = finalTarget(native(path));
    if (!target) return std::nullopt;
    return QFile::decodeName(*target);
}

int 残った一時ファイル削除(const QString& path) {
    const auto target = finalTarget(native(path));
    if (!target) return 0;
    const QByteArray folder = folderOf(*target);
    const QByteArray name = nameOf(*target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!isTempName(entryName, name)) continue;
        const QByteArray full = folder + '/' + entryName;
        struct stat st {};
        if (::lstat(full.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(full.constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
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
