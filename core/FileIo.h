#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

#include "エラー文表.h"

// Whole-file reading and atomic replacement. Every file the program rewrites
// goes through ファイル置換, so a crash at any instant leaves either the old
// or the new file, whole.
namespace fileio {

// What a temp file beside a target is called, after a dot and the target's
// name: a tag of its own, so that the clean-up after a killed save can never
// take a file of the teacher's (".児童データ.csv.backup").
inline constexpr char 一時名印[] = ".mizorea-";

// The most the program reads of a file of each kind, in bytes. A file past
// its bound is refused, never read to the end: a path that names a file
// without an end (/proc/self/pagemap) would otherwise take every byte of
// memory there is.
namespace 読込上限 {
inline constexpr qint64 データ = qint64(1) << 30;  // class files and their backup copies
inline constexpr qint64 設定 = qint64(16) << 20;  // settings, print settings, common input, phrases
inline constexpr qint64 画像 = qint64(256) << 20;  // form images as they lie on disk
}  // namespace 読込上限

// What the teacher is told of a file past its bound.
QString 大きすぎる文(qint64 size, qint64 上限);
// A size as a file manager shows it: "16 MB", "3.2 GB".
QString 大きさ文(qint64 bytes);

// Reads the whole file, up to 上限 bytes. On failure returns nothing and sets
// error. Anything but a regular file (a FIFO, a device, a folder) is refused
// without being read, and error says what it is; so is a file larger than
// 上限, and one that goes on well past the size it stated when opened (a
// file of the kernel's, which states none).
std::optional<QByteArray> ファイル読込み(const QString& path, qint64 上限, QString* error);
// A file of no kind of its own: the largest bound, that of class files.
std::optional<QByteArray> ファイル読込み(const QString& path, QString* error);

// Reads the file as ファイル読込み does, handing it to take piece after piece
// (each valid during the call only), for a reader that keeps less than the
// whole. On failure returns false and sets error; take may have seen a part.
bool ファイル逐次読込み(const QString& path, qint64 上限,
                        const std::function<void(QByteArrayView)>& take, QString* error);
bool ファイル逐次読込み(const QString& path, const std::function<void(QByteArrayView)>& take,
                        QString* error);

// Writes the complete content to a temp file beside the target, flushes it to
// disk and renames it over the target. A path that is a symbolic link (or a
// chain of them) has its final target replaced, so the link stays and the
// file it shares gets the change. The target keeps its permissions. On
// failure the target is untouched, no temp file remains, and error is set.
bool ファイル置換(const QString& path, QByteArrayView content, QString* error);
// The same; a target that is not there yet gets the permission bits and the
// group of the file at 権限元, so that a copy of a file only its owner may
// read is no more open than the file, and a copy of a file a group shares
// stays that group's.
bool ファイル置換(const QString& path, QByteArrayView content, QString* error,
                  const QString& 権限元);

// Whether ファイル置換 could replace the file now: a folder is refused, a file
// there must be writable (a read-only file stays read-only), and the folder
// its final target is in must let a temp file be made beside it. Call it
// before anything else a command does for a change, so that nothing is done
// for a change that cannot be made. On refusal error says why.
bool 置換可能(const QString& path, QString* error);

// ファイル置換 for content made piece by piece: the pieces go to the temp
// file as they come, and 確定 flushes it and renames it over the target.
// Without 確定 (a failure on the way, or the writer given up) the temp file
// is removed and the target stays as it was.
class 置換書込み {
  public:
    // A target that is not there yet gets newMode's permission bits when
    // one is given, else those the umask leaves, and newGroup as its group
    // when one is given and the system lets us.
    explicit 置換書込み(const QString& path, std::optional<unsigned> newMode = std::nullopt,
                        std::optional<unsigned> newGroup = std::nullopt);
    ~置換書込み();
    置換書込み(const 置換書込み&) = delete;
    置換書込み& operator=(const 置換書込み&) = delete;

    // False once anything failed; 確定 then reports the cause.
    bool 書く(QByteArrayView bytes);
    bool 確定(QString* error);
    // Removes the temp file; the target is left alone.
    void 破棄();
    // 確定 then never replaces a file that is at the target by then, not even
    // one put there by another process after the writer was made: it fails
    // with EEXIST and the temp file goes.
    void 新規のみ() { noReplace_ = true; }
    // The error number of the failure, 0 while nothing failed.
    int エラー番号() const { return errno_; }

  private:
    QByteArray target_, folder_, temp_;
    int fd_ = -1;
    qint64 written_ = 0, sent_ = 0;  // bytes written; bytes handed to the disk so far
    int errno_ = 0;
    unsigned mode_ = 0;
    bool noReplace_ = false;
};

// The file a path finally names, its symbolic links followed (a relative
// link from its own folder); the path itself when it is no link. Nothing
// when the links go round in a loop.
std::optional<QString> リンク先(const QString& path);

// Removes the temp files that ファイル置換 left beside a file's final target
// when the writing process died before its rename: only the hidden names it
// makes for that file (".name." and six letters or digits), only regular
// files. Call it only while holding the lock that every writer of that file
// holds, or another copy's write in progress would lose its temp file.
// Returns how many were removed.
int 残った一時ファイル削除(const QString& path);

// A regular file (or a link to one) exists at exactly this path.
bool ファイル存在(const QString& path);

// Creates an empty file when none exists.
bool 空ファイル作成(const QString& path, QString* error);

}  // namespace fileio
