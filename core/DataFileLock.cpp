#include "DataFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "FileIo.h"

QString データファイルロック::ロックファイル(const QString& dataPath) {
    // The canonical path, so that every way of naming the file (links to it
    // or to its folder) meets at one lock.
    QString target = QFileInfo(dataPath).canonicalFilePath();
    if (target.isEmpty()) target = fileio::リンク先(dataPath).value_or(dataPath);
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

データファイルロック::結果 データファイルロック::取得(const QString& dataPath) {
    const QByteArray path = QFile::encodeName(ロックファイル(dataPath));
    if (fd_ >= 0 && path == path_) return 結果::取得;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Readable by all, so a copy run by another user of a shared folder
        // can open it and meet the lock.
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            解放();
            return 結果::ロックなし;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) return 結果::使用中;
            解放();  // a file system without locks
            return 結果::ロックなし;
        }
        // The holder before us removes the file as it lets go; a lock on the
        // removed file would keep nobody out, so take the one there now.
        struct stat held {
        }, there{};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &there) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
            解放();
            fd_ = fd;
            path_ = path;
            return 結果::取得;
        }
        ::close(fd);
    }
    return 結果::使用中;
}

void データファイルロック::解放() {
    if (fd_ < 0) return;
    // Removed while still held: whoever opened it meanwhile sees that it is
    // gone once they hold it, and makes a new one.
    ::unlink(path_.constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}
