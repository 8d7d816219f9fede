#include "IniFileCache.h"

#include <sys/stat.h>

#include <QFile>

#include "FileIo.h"

IniFileCache::Stamp IniFileCache::onDisk() const {
    Stamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        s.exists = true;
        s.size = st.st_size;
        s.inode = static_cast<qint64>(st.st_ino);
        s.mtime = st.st_mtim;
    }
    return s;
}

IniDocument& IniFileCache::current() {
    const Stamp now = onDisk();
    if (!loaded_ || !(now == stamp_)) {
        QByteArray content;
        if (now.exists) {
            if (auto data = fileio::ファイル読込み(path_, nullptr)) content = std::move(*data);
        }
        doc_.parse(std::move(content));
        stamp_ = now;
        loaded_ = true;
    }
    return doc_;
}

bool IniFileCache::commit(QString* error) {
    const bool ok = fileio::ファイル置換(path_, doc_.serialize(), error);
    if (ok)
        stamp_ = onDisk();
    else
        loaded_ = false;
    return ok;
}
