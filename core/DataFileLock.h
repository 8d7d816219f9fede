#pragma once

#include <QByteArray>
#include <QString>

// An advisory lock on a pupil data file, held for as long as the program has
// the file open, so that two running copies with different settings folders
// (which the single-instance lock cannot see) never both edit one class
// file. The lock is a hidden file beside the file the path finally names, so
// two links to one file share one lock; it is removed when let go.
class データファイルロック {
  public:
    enum class 結果 {
        取得,        // held now
        使用中,      // another process holds it; nothing changed here
        ロックなし,  // the folder cannot hold a lock file: run without one
    };

    データファイルロック() = default;
    ~データファイルロック() { 解放(); }
    データファイルロック(const データファイルロック&) = delete;
    データファイルロック& operator=(const データファイルロック&) = delete;

    // Takes the lock of a data file. A lock held before, on another file, is
    // let go only once the new one is settled, so that a refusal leaves this
    // copy holding what it held.
    結果 取得(const QString& dataPath);
    // For switching to another data file: the same as 取得.
    結果 移動(const QString& dataPath) { return 取得(dataPath); }
    void 解放();
    bool 保持中() const { return fd_ >= 0; }

    // The lock file of a data file.
    static QString ロックファイル(const QString& dataPath);

  private:
    int fd_ = -1;
    QByteArray path_;
};
