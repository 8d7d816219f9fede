#pragma once

#include <QString>
#include <ctime>

#include "IniDocument.h"

// An INI file kept in memory: re-parsed only when the file on disk changed
// (size, modification time or identity), written back atomically.
class IniFileCache {
  public:
    explicit IniFileCache(IniDocument::Decoder decode) : doc_(decode) {}

    const QString& path() const { return path_; }
    void setPath(const QString& path) {
        path_ = path;
        loaded_ = false;
    }

    // The document as the file now stands.
    IniDocument& current();
    // Writes the document as changed in memory; on failure the next read
    // parses the file again, so memory never holds what the disk does not.
    bool commit(QString* error);

  private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 inode = 0;
        timespec mtime{};
        bool operator==(const Stamp& o) const {
            return exists == o.exists && size == o.size && inode == o.inode &&
                   mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
        }
    };
    Stamp onDisk() const;

    QString path_;
    IniDocument doc_;
    Stamp stamp_;
    bool loaded_ = false;
};
