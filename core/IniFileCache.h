#pragma once

#include <QString>
#include <ctime>

#include "IniDocument.h"

// An INI file kept in memory: re-parsed only when the file on disk changed
// (size, modification or status-change time, or identity), written back
// atomically. A file that exists but cannot be read is never taken as empty:
// nothing of it is kept, the next access tries again, and no write replaces it.
class IniFileCache {
  public:
    explicit IniFileCache(IniDocument::Decoder decode) : doc_(decode) {}

    // A file that is not code page 932 text (saved as UTF-8, or binary) is
    // a file that cannot be read: its values, read as code page 932, would
    // be garbled, and a write would mix two encodings in one file.
    void setTextCheck(bool on) {
        textCheck_ = on;
        loaded_ = false;
    }

    const QString& path() const { return path_; }
    void setPath(const QString& path) {
        path_ = path;
        loaded_ = false;
        readError_.clear();
    }

    // The document as the file now stands; empty when the file is missing or
    // cannot be read (readable() tells the two apart).
    IniDocument& current();
    // False, with the reason, when the file exists but cannot be read.
    bool readable(QString* why);
    // Why the read behind the last current() failed; empty when it did not.
    const QString& readError() const { return readError_; }
    // Writes the document as changed in memory; on failure the next read
    // parses the file again, so memory never holds what the disk does not.
    // Refused when the last read failed.
    bool commit(QString* error);

  private:
    struct Stamp {
        int error = 0;         // errno of a failed look (never ENOENT), EISDIR for a folder
        bool special = false;  // something other than a regular file or folder
        bool exists = false;
        qint64 size = 0;
        qint64 inode = 0;
        timespec mtime{};
        timespec ctime{};  // a change of permissions shows here only
        bool operator==(const Stamp& o) const {
            return error == o.error && special == o.special && exists == o.exists &&
                   size == o.size && inode == o.inode && mtime.tv_sec == o.mtime.tv_sec &&
                   mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
                   ctime.tv_nsec == o.ctime.tv_nsec;
        }
    };
    Stamp onDisk() const;
    QString unreadableNow() const;

    QString path_;
    IniDocument doc_;
    Stamp stamp_;
    bool loaded_ = false;
    bool textCheck_ = false;
    QString readError_;  // why the file could not be read at the last access
};
