#include "IniFileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "Cp932.h"
#include "FileIo.h"
#include "文字コード検査.h"

namespace {

// Why content is not code page 932 text; empty when it is.
QString 非テキスト(const QString& path, QByteArrayView content) {
    if (const QString other = 文字コード::判定(content); !other.isEmpty())
        return 文字コード::文(path, other);
    qsizetype bad = content.indexOf('\0');
    if (bad < 0 && cp932::isValid(content, &bad)) return {};
    return QStringLiteral(
               "%1 は Shift_JIS（CP932）のテキストとして読めません（%2バイト目）。"
               "テキストエディタで Shift_JIS として保存し直してください。")
        .arg(path)
        .arg(bad + 1);
}

}  // namespace

IniFileCache::Stamp IniFileCache::onDisk() const {
    Stamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        // Only a missing file is a file with nothing in it; a folder we may
        // not look into could hold one.
        if (errno != ENOENT) s.error = errno;
        return s;
    }
    if (S_ISDIR(st.st_mode)) {
        s.error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        s.special = true;  // reading a pipe or a device could block or never end
    } else {
        s.exists = true;
        s.size = st.st_size;
        s.inode = static_cast<qint64>(st.st_ino);
        s.mtime = st.st_mtim;
        s.ctime = st.st_ctim;
    }
    return s;
}

IniDocument& IniFileCache::current() {
    const Stamp now = onDisk();
    if (loaded_ && now == stamp_) return doc_;
    readError_.clear();
    QByteArray content;
    if (now.error) {
        readError_ = fileio::エラー文(now.error);
    } else if (now.special) {
        readError_ = QStringLiteral("通常のファイルではありません。");
    } else if (now.exists) {
        if (auto data = fileio::ファイル読込み(path_, fileio::読込上限::設定, &readError_))
            content = std::move(*data);
        else if (readError_.isEmpty())
            readError_ = QStringLiteral("ファイルを読み込めません。");
        if (textCheck_ && readError_.isEmpty()) {
            readError_ = 非テキスト(path_, content);
            if (!readError_.isEmpty()) content.clear();
        }
    }
    doc_.parse(std::move(content));
    stamp_ = now;
    loaded_ = readError_.isEmpty();
    return doc_;
}

bool IniFileCache::readable(QString* why) {
    current();
    if (readError_.isEmpty()) return true;
    if (why) *why = readError_;
    return false;
}

// Why the file, as it stands now, cannot be read; empty when it can or is
// missing. A change of permissions may fall within the clock tick of the last
// read and leave no trace in the stamp, so a write asks the file itself.
QString IniFileCache::unreadableNow() const {
    const Stamp now = onDisk();
    if (now.error) return fileio::エラー文(now.error);
    if (now.special) return QStringLiteral("通常のファイルではありません。");
    if (!now.exists) return {};
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? QString() : fileio::エラー文(errno);
    ::close(fd);
    return {};
}

bool IniFileCache::commit(QString* error) {
    if (readError_.isEmpty()) readError_ = unreadableNow();
    if (!readError_.isEmpty()) {
        if (error) *error = readError_;
        loaded_ = false;
        return false;
    }
    const bool ok = fileio::ファイル置換(path_, doc_.serialize(), error);
    if (ok)
        stamp_ = onDisk();
    else
        loaded_ = false;
    return ok;
}
