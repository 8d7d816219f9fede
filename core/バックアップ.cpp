#include "バックアップ.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "内容ハッシュ.h"
#include "文字コード検査.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The minute in a copy's name.
const QString 日時書式 = QStringLiteral("yyyy-MM-dd_HHmm");

QString 作れない(const QString& where, const QString& why) {
    return QStringLiteral("バックアップを作成できませんでした。\r%1\r%2").arg(where, why);
}

// What is at the place of the folder of copies.
enum class 置き場 { ない, フォルダ, 使えない };

// A link there would take the copies, and the group and permissions the
// folder is given, to wherever it points, outside the class file's folder;
// anything else but a folder cannot hold them. why says so, naming it.
置き場 置き場確認(const QString& folder, struct stat& st, QString* why) {
    if (::lstat(native(folder).constData(), &st) != 0) {
        if (errno == ENOENT) return 置き場::ない;
        if (why) *why = QStringLiteral("%1\r%2").arg(folder, fileio::エラー文(errno));
        return 置き場::使えない;
    }
    if (S_ISDIR(st.st_mode)) return 置き場::フォルダ;
    if (why)
        *why = S_ISLNK(st.st_mode)
                   ? QStringLiteral(
                         "バックアップ用のフォルダ %1 がシンボリックリンクになっています。"
                         "バックアップをリンク先には作りません。リンクを削除するか名前を"
                         "変えてから、やり直してください。")
                         .arg(folder)
                   : QStringLiteral(
                         "バックアップ用のフォルダ %1 と同じ名前のファイルがあるため、"
                         "バックアップ用のフォルダを作れません。")
                         .arg(folder);
    return 置き場::使えない;
}

// The permissions of a folder made for the copies: those of the data file,
// whose copies it holds, with search where there is read or write; never
// more open than the class file itself. Without a data file, what the umask
// leaves, closed to others' writes.
mode_t フォルダの権限(const struct stat* data) {
    if (!data) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0777 & ~mask & ~S_IWOTH;
    }
    mode_t mode = data->st_mode & 0666;
    if (mode & 0600) mode |= S_IXUSR;
    if (mode & 0060) mode |= S_IXGRP;
    if (mode & 0006) mode |= S_IXOTH;
    return mode;
}

// The folder, made when missing with the permissions and the group of the
// data file: on a shared folder every colleague who may change the class
// file may add its copies too. A folder whose parent hands its group down
// (setgid) keeps that group and hands it on. data is the data file's
// status, when there is one.
bool フォルダ用意(const QString& folder, const struct stat* data, bool& created, QString* error) {
    const QByteArray path = native(folder);
    created = false;
    const bool groupWrites = data && (data->st_mode & S_IWGRP);
    struct stat st {};
    QString why;
    switch (置き場確認(folder, st, &why)) {
        case 置き場::使えない:
            if (error) *error = 作れない(folder, why);
            return false;
        case 置き場::フォルダ:
            // A folder made before without the group's write is opened to the
            // group by its owner, as it would be made now.
            if (groupWrites && st.st_uid == ::geteuid() &&
                ((st.st_mode & S_IRWXG) != S_IRWXG ||
                 (!(st.st_mode & S_ISGID) && st.st_gid != data->st_gid))) {
                const int fd =
                    ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0) {
                    if (!(st.st_mode & S_ISGID))
                        (void)::fchown(fd, static_cast<uid_t>(-1), data->st_gid);
                    ::fchmod(fd, (st.st_mode & 07777) | S_IRWXG);
                    ::close(fd);
                }
            }
            return true;
        case 置き場::ない:
            break;
    }
    // Made closed, opened below to exactly what the data file allows.
    if (::mkdir(path.constData(), 0700) != 0) {
        const int e = errno;
        if (e == EEXIST && 置き場確認(folder, st, &why) == 置き場::フォルダ) return true;
        if (error) *error = 作れない(folder, e == EEXIST ? why : fileio::エラー文(e));
        return false;
    }
    created = true;
    // What was made is looked at through a descriptor of its own, so that
    // a link put in its place meanwhile is never followed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat made {};
    const bool inherits = ::fstat(fd, &made) == 0 && (made.st_mode & S_ISGID);
    // The group first: a change of group may clear the setgid bit.
    if (data && !inherits) (void)::fchown(fd, static_cast<uid_t>(-1), data->st_gid);
    ::fchmod(fd, フォルダの権限(data) | (inherits ? S_ISGID : 0));
    ::close(fd);
    return true;
}

// Newest first: by the minute of the name, then by when the file was
// written, then by its number.
bool 新しい順(const バックアップ::項目& a, const バックアップ::項目& b) {
    if (a.日時 != b.日時) return a.日時 > b.日時;
    if (a.更新 != b.更新) return a.更新 > b.更新;
    if (a.番号 != b.番号) return a.番号 > b.番号;
    return a.名前 > b.名前;
}

// The lines of a data file by key: the hash of each whole line, so that two
// files compare without keeping both in memory line by line.
struct 行表 {
    QHash<QByteArray, std::vector<quint64>> 鍵別;
    int 児童数 = 0;

    行表() = default;
    explicit 行表(QByteArrayView content) {
        for (QByteArrayView line : 行分割(content)) 追加(line);
        終了();
    }
    void 追加(QByteArrayView line) {
        if (空行(line)) return;
        行走査 s(line);
        const auto key = s.次();
        鍵別[key ? key->toByteArray() : QByteArray()].push_back(内容ハッシュ::一括(line));
        ++児童数;
    }
    void 終了() {
        for (auto& lines : 鍵別) std::sort(lines.begin(), lines.end());
    }
};

// A data file or a copy read piece by piece: its lines' hashes, whether it
// reads as a pupil list as a restore requires, and why not.
struct 控えの中身 {
    行表 表;
    bool 一覧になる = true;
    QString 理由;
    int 読める行 = 0;  // pupils whose line reads whole
};

// A file with pupils' lines of which not one reads whole is no class (a
// binary file, another kind of text named like a copy): brought back, every
// pupil could only be looked at.
const QString k読める行なし =
    QStringLiteral("全部読める児童の行が1行もありません（児童データのファイルではありません）。");

// Whether the problems the list let through leave the line whole.
bool 行は完全(const std::vector<読込みエラー>& tolerated) {
    return std::none_of(tolerated.begin(), tolerated.end(),
                        [](const 読込みエラー& e) { return e.行不完全; });
}

// Whether line, a line of a data file, holds a pupil that reads whole.
bool 全部読める(QByteArrayView line) {
    読込みエラー bad;
    std::vector<読込みエラー> tolerated;
    return PupilDataFile::児童リスト解析(line, &bad, &tolerated) && 行は完全(tolerated);
}

std::optional<控えの中身> 中身読込み(const QString& path, QString* why) {
    控えの中身 got;
    文字コード検査 encoding;
    逐次行分割 lines;
    int lineNo = 0;
    const auto take = [&](QByteArrayView line) {
        got.表.追加(line);
        ++lineNo;
        if (!got.一覧になる) return;
        // A line on its own reads as the list reads it in the file.
        読込みエラー bad;
        std::vector<読込みエラー> tolerated;
        if (!PupilDataFile::児童リスト解析(line, &bad, &tolerated)) {
            got.一覧になる = false;
            bad.行 = lineNo;
            got.理由 = bad.文();
            return;
        }
        if (!空行(line) && 行は完全(tolerated)) ++got.読める行;
    };
    if (!fileio::ファイル逐次読込み(
            path, fileio::読込上限::データ,
            [&](QByteArrayView piece) {
                encoding.追加(piece);
                lines.追加(piece, take);
            },
            why))
        return std::nullopt;
    lines.終了(take);
    got.表.終了();
    if (const QString other = encoding.結果(); !other.isEmpty()) {
        got.一覧になる = false;
        got.理由 =
            QStringLiteral("%1 で保存されたファイルです（Shift_JIS ではありません）。").arg(other);
    } else if (got.一覧になる && got.表.児童数 > 0 && got.読める行 == 0) {
        got.一覧になる = false;
        got.理由 = k読める行なし;
    }
    return got;
}

// Why a folder cannot be listed, in words that tell a teacher to ask for
// the permission rather than think the copies gone.
QString 読めないフォルダ(const QString& folder, int e) {
    return e == EACCES || e == EPERM
               ? QStringLiteral(
                     "バックアップ用のフォルダ %1 を読む権限がありません"
                     "（アクセスが拒否されました）。")
                     .arg(folder)
               : QStringLiteral("バックアップ用のフォルダ %1 を読み込めません。%2")
                     .arg(folder, fileio::エラー文(e));
}

// The lines two sorted lists hold both, each line counted as often as both have it.
int 共通数(const std::vector<quint64>& a, const std::vector<quint64>& b) {
    int n = 0;
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++n;
            ++i;
            ++j;
        }
    }
    return n;
}

バックアップ::差分 表の差分(const 行表& copy, const 行表& current) {
    バックアップ::差分 d;
    d.児童数 = copy.児童数;
    static const std::vector<quint64> none;
    // A key twice in a file (a file appended twice) is as many pupils: the
    // lines that match pair off, and what is left of a key on both sides
    // pairs off as changed.
    auto count = [&](const std::vector<quint64>& before, const std::vector<quint64>& now) {
        const int same = 共通数(before, now);
        const int left = static_cast<int>(before.size()) - same;
        const int right = static_cast<int>(now.size()) - same;
        const int changed = std::min(left, right);
        d.変更 += changed;
        d.削除 += left - changed;
        d.追加 += right - changed;
    };
    for (auto it = copy.鍵別.cbegin(); it != copy.鍵別.cend(); ++it) {
        const auto now = current.鍵別.constFind(it.key());
        count(it.value(), now == current.鍵別.cend() ? none : now.value());
    }
    for (auto it = current.鍵別.cbegin(); it != current.鍵別.cend(); ++it)
        if (!copy.鍵別.contains(it.key())) count(none, it.value());
    return d;
}

// The temp files of copies whose writer died before its rename. A copy
// being written by another running program (a folder where the data file
// cannot be locked) has a temp file of a few seconds: only those untouched
// for an hour go.
void 古い一時ファイル削除(const QString& folder) {
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) return;
    std::vector<QByteArray> leftovers;
    const QString mark = QString::fromLatin1(fileio::一時名印);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        const qsizetype at = name.lastIndexOf(mark);
        if (!name.startsWith(u'.') || at < 2 || name.size() != at + mark.size() + 6 ||
            !バックアップ::控え名か(name.mid(1, at - 1)))
            continue;
        bool plain = true;
        for (const QChar c : name.sliced(at + mark.size()))
            plain = plain && c.unicode() < 0x80 && c.isLetterOrNumber();
        if (plain) leftovers.push_back(native(folder + u'/' + name));
    }
    ::closedir(dir);
    const time_t hourAgo = ::time(nullptr) - 3600;
    for (const QByteArray& path : leftovers) {
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < hourAgo)
            ::unlink(path.constData());
    }
}

}  // namespace

QString バックアップ::操作名(操作 what) {
    switch (what) {
        case 操作::削除:
            return QStringLiteral("削除");
        case 操作::共通入力反映:
            return QStringLiteral("共通入力反映");
        case 操作::追加:
            return QStringLiteral("追加");
        case 操作::切替:
            return QStringLiteral("切替");
        case 操作::保存:
            return QStringLiteral("保存");
        case 操作::復元:
            return QStringLiteral("復元");
        case 操作::上書き:
            return QStringLiteral("上書き");
        case 操作::変換:
            return QStringLiteral("変換");
        case 操作::名簿取込:
            return QStringLiteral("名簿取込");
        case 操作::新学年:
            return QStringLiteral("新学年");
    }
    return {};
}

QString バックアップ::差分::文() const {
    return QStringLiteral("追加 %1 / 削除 %2 / 変更 %3").arg(追加).arg(削除).arg(変更);
}

QString バックアップ::フォルダ(const QString& dataPath) {
    const QFileInfo target(fileio::リンク先(dataPath).value_or(dataPath));
    return target.path() + u'/' + target.completeBaseName() + QStringLiteral(".backup");
}

QString バックアップ::控え拡張子(const QString& dataPath) {
    return dataPath.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) ? QStringLiteral("ini")
                                                                          : QStringLiteral("csv");
}

bool バックアップ::控え名か(const QString& name, 項目* parsed, QStringView 拡張子) {
    const auto patternFor = [](QStringView ext) {
        return QRegularExpression(
            QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2})_([0-9]{4})_"
                           "(削除|共通入力反映|追加|切替|保存|復元|上書き|変換|名簿取込|新学年)"
                           "(?:_([1-9][0-9]{0,5}))?\\.") +
            ext.toString() + u'$');
    };
    static const QRegularExpression csv = patternFor(u"csv"), ini = patternFor(u"ini");
    const auto m = (拡張子 == u"ini" ? ini : csv).match(name);
    if (!m.hasMatch()) return false;
    // Date and time apart: a minute that a change of summer time skips is
    // still the name of a copy.
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(m.captured(2), QStringLiteral("HHmm"));
    if (!day.isValid() || !time.isValid()) return false;
    const int number = m.capturedLength(4) ? m.captured(4).toInt() : 1;
    // Exactly the numbers 作成 gives: from the second copy of a minute on.
    if (m.capturedLength(4) && (number < 2 || number > 最大番号)) return false;
    if (parsed) {
        parsed->名前 = name;
        parsed->日時 = QDateTime(day, time);
        parsed->操作 = m.captured(3);
        parsed->番号 = number;
    }
    return true;
}

std::vector<バックアップ::項目> バックアップ::一覧(const QString& dataPath, QString* error) {
    std::vector<項目> found;
    const QString folder = フォルダ(dataPath);
    struct stat at {};
    QString why;
    const 置き場 place = 置き場確認(folder, at, &why);
    if (place != 置き場::フォルダ) {
        if (place == 置き場::使えない && error) *error = why;
        return found;
    }
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) {
        if (error) *error = 読めないフォルダ(folder, errno);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        項目 item;
        if (!控え名か(QFile::decodeName(entry->d_name), &item, 控え拡張子(dataPath))) continue;
        item.パス = folder + u'/' + item.名前;
        // A link or a folder under such a name is not one the program wrote.
        struct stat st {};
        if (::lstat(native(item.パス).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        item.大きさ = st.st_size;
        item.更新 = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), 新しい順);
    return found;
}

bool バックアップ::作成(const QString& dataPath, QByteArrayView content, 操作 what, QString* error,
                        QString* made) const {
    return 作成本体(dataPath, content, what, error, made, true);
}

bool バックアップ::作成本体(const QString& dataPath, QByteArrayView content, 操作 what,
                            QString* error, QString* made, bool thinNow) const {
    const QString folder = フォルダ(dataPath);
    const QString dataFile = fileio::リンク先(dataPath).value_or(dataPath);
    struct stat data {};
    const bool hasData = ::stat(native(dataFile).constData(), &data) == 0;
    bool created = false;
    if (!フォルダ用意(folder, hasData ? &data : nullptr, created, error)) return false;
    // A folder made for a copy that failed goes with it.
    auto failed = [&](const QString& why) {
        if (error) *error = why;
        if (created) ::rmdir(native(folder).constData());
        return false;
    };
    // A copy is no more open than the data file, and stays its group's.
    std::optional<unsigned> mode, group;
    if (hasData) {
        mode = data.st_mode & 0777;
        group = data.st_gid;
    }
    const QString stem = 今().toString(日時書式) + u'_' + 操作名(what);
    const QString ext = u'.' + 控え拡張子(dataPath);
    bool thinned = false;
    QString path;
    for (int n = 1; n <= 最大番号; ++n) {
        const QString name = n == 1 ? stem + ext : stem + QStringLiteral("_%1").arg(n) + ext;
        path = folder + u'/' + name;
        struct stat st {};
        if (::lstat(native(path).constData(), &st) == 0) continue;
        if (const int e = errno; e != ENOENT) return failed(作れない(path, fileio::エラー文(e)));
        // Another colleague's copy may take the name meanwhile: it is never
        // replaced, the next number is tried.
        fileio::置換書込み out(path, mode, group);
        out.新規のみ();
        out.書く(content);
        QString why;
        if (out.確定(&why)) {
            if (整理する && thinNow) 整理(dataPath, name);
            // The command goes ahead on the word that its copy is there.
            if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                return failed(作れない(
                    path, QStringLiteral("作ったバックアップが、直後になくなりました（ほかの"
                                         "プログラムが削除した可能性があります）。")));
            if (made) *made = name;
            return true;
        }
        const int e = out.エラー番号();
        if (e == EEXIST) continue;
        // A full disk may have room once the copies the rules let go are gone.
        if (!thinned && 整理する && (e == ENOSPC || e == EDQUOT || e == EFBIG)) {
            thinned = true;
            整理(dataPath);
            --n;
            continue;
        }
        return failed(作れない(path, why));
    }
    return failed(作れない(path, fileio::エラー文(EEXIST)));
}

バックアップ::読込時 バックアップ::読込時::調べる(const QString& dataPath) {
    読込時 r;
    const QString file = fileio::リンク先(dataPath).value_or(dataPath);
    struct stat st {};
    if (::stat(native(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return r;
    r.装置 = st.st_dev;
    r.番号 = st.st_ino;
    r.大きさ = st.st_size;
    r.更新 = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    r.有効 = true;
    return r;
}

namespace {

バックアップ::読込時 状態から(const struct stat& st) {
    バックアップ::読込時 r;
    r.装置 = st.st_dev;
    r.番号 = st.st_ino;
    r.大きさ = st.st_size;
    r.更新 = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    r.有効 = S_ISREG(st.st_mode);
    return r;
}

bool フォルダ同期(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool バックアップ::置換前作成(const QString& dataPath, QByteArrayView content,
                              const 読込時& 読んだ時, 操作 what, QString* error,
                              QString* made) const {
    // The old copies are thinned out once the replace succeeded, by 置換後.
    const auto written = [&] { return 作成本体(dataPath, content, what, error, made, false); };
    const QString dataFile = fileio::リンク先(dataPath).value_or(dataPath);
    struct stat data {};
    if (!読んだ時.有効 || 読んだ時.大きさ != content.size() ||
        ::stat(native(dataFile).constData(), &data) != 0 || !(状態から(data) == 読んだ時))
        return written();
    const QString folder = フォルダ(dataPath);
    bool created = false;
    if (!フォルダ用意(folder, &data, created, error)) return false;
    const QString stem = 今().toString(日時書式) + u'_' + 操作名(what);
    const QString ext = u'.' + 控え拡張子(dataPath);
    for (int n = 1; n <= 最大番号; ++n) {
        const QString name = n == 1 ? stem + ext : stem + QStringLiteral("_%1").arg(n) + ext;
        const QByteArray path = native(folder + u'/' + name);
        // link never takes a name that is there, a colleague's copy included.
        if (::link(native(dataFile).constData(), path.constData()) != 0) {
            if (errno == EEXIST) continue;
            break;  // no second names here: the copy is written
        }
        // A write between the look above and the link makes the second name
        // hold other bytes than content: that is no copy of what was read.
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !(状態から(st) == 読んだ時) ||
            !フォルダ同期(folder)) {
            ::unlink(path.constData());
            break;
        }
        if (made) *made = name;
        return true;
    }
    const bool ok = written();
    if (!ok && created) ::rmdir(native(folder).constData());
    return ok;
}

void バックアップ::置換後(const QString& dataPath, const QString& made) const {
    if (made.isEmpty() || !控え名か(made, nullptr, 控え拡張子(dataPath))) return;
    const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    (void)::utimensat(AT_FDCWD, native(フォルダ(dataPath) + u'/' + made).constData(), now,
                      AT_SYMLINK_NOFOLLOW);
    if (整理する) 整理(dataPath, made);
}

bool バックアップ::取消し(const QString& dataPath, const QString& made) {
    if (made.isEmpty() || !控え名か(made, nullptr, 控え拡張子(dataPath))) return false;
    return ::unlink(native(フォルダ(dataPath) + u'/' + made).constData()) == 0;
}

bool バックアップ::本日分作成(const QString& dataPath, QByteArrayView content, QString* error,
                              QString* made) const {
    if (made) made->clear();
    // Only the names that begin with today's date are looked at: a year of
    // copies costs one pass over the folder's names, no file is read.
    const QString today = 今().toString(QStringLiteral("yyyy-MM-dd_"));
    const QString folder = フォルダ(dataPath);
    // Today's copy behind a link is not one kept beside the class file:
    // 作成 refuses such a folder.
    struct stat at {};
    DIR* dir = 置き場確認(folder, at, nullptr) == 置き場::フォルダ
                   ? ::opendir(native(folder).constData())
                   : nullptr;
    if (dir) {
        bool found = false;
        const QByteArray prefix = native(today);
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, prefix.constData(),
                             static_cast<size_t>(prefix.size())) != 0)
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            struct stat st {};
            if (控え名か(name, nullptr, 控え拡張子(dataPath)) &&
                ::lstat(native(folder + u'/' + name).constData(), &st) == 0 &&
                S_ISREG(st.st_mode)) {
                found = true;
                break;
            }
        }
        ::closedir(dir);
        if (found) return true;
    }
    return 作成(dataPath, content, 操作::保存, error, made);
}

void バックアップ::整理(const QString& dataPath, const QString& 残す) const {
    std::vector<項目> all = 一覧(dataPath);
    const QDateTime now = 今();
    // A name later than now tells nothing of when the copy was made: it
    // counts from when it was written, never from later than now.
    const auto made = [&](const 項目& c) {
        if (c.日時 <= now) return c.日時;
        const QDateTime written = QDateTime::fromMSecsSinceEpoch(c.更新 / 1000000);
        return std::min(written, now);
    };
    std::vector<QDateTime> when(all.size());
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        when[i] = made(all[i]);
        order[i] = i;
    }
    // Newest first; of two made at one time, one whose name is true first.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (when[a] != when[b]) return when[a] > when[b];
        const bool aTrue = all[a].日時 <= now, bTrue = all[b].日時 <= now;
        if (aTrue != bTrue) return aTrue;
        return 新しい順(all[a], all[b]);
    });
    const QDate today = now.date();
    const QDate yearAgo = today.addYears(-1);
    std::vector<bool> keep(all.size(), true);
    std::set<std::pair<int, int>> weeks;  // ISO year and week with a copy kept
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const size_t i = order[rank];
        const QDate day = when[i].date();
        if (day.daysTo(today) < 全部残す日数) continue;
        const bool kept = static_cast<int>(rank) < 常に残す数 || all[i].名前 == 残す;
        if (day < yearAgo) {
            keep[i] = kept;
            continue;
        }
        int year = 0;
        const int week = day.weekNumber(&year);
        // Newest first, so the first copy of a week is its newest.
        if (!weeks.insert({year, week}).second) keep[i] = kept;
    }
    qint64 total = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (keep[i]) total += all[i].大きさ;
    for (size_t rank = order.size(); rank-- > static_cast<size_t>(常に残す数) && total > 上限;) {
        const size_t i = order[rank];
        if (!keep[i] || all[i].名前 == 残す) continue;
        keep[i] = false;
        total -= all[i].大きさ;
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (!keep[i]) ::unlink(native(all[i].パス).constData());
    古い一時ファイル削除(フォルダ(dataPath));
}

バックアップ::差分 バックアップ::差分計算(QByteArrayView copy, QByteArrayView current) {
    return 表の差分(行表(copy), 行表(current));
}

std::vector<バックアップ::概要> バックアップ::概要一覧(const QString& dataPath, QString* error) {
    std::vector<概要> rows;
    std::vector<項目> items = 一覧(dataPath, error);
    if (items.empty()) return rows;
    QString why;
    std::optional<控えの中身> now;
    struct stat st {};
    qint64 currentSize = 0;
    if (::stat(native(dataPath).constData(), &st) != 0 && errno == ENOENT) {
        now.emplace();
    } else {
        currentSize = st.st_size;
        now = 中身読込み(dataPath, &why);
    }
    const QString currentWhy = QStringLiteral("今のデータファイルを読めません: ") + why;
    // A file far larger than the class could be is no copy of it: it is
    // named, not read.
    const qint64 readable = std::max(一覧で読む上限, currentSize * 一覧倍率);
    for (項目& item : items) {
        概要 row;
        row.控え = std::move(item);
        if (row.控え.大きさ > readable) {
            row.読めない理由 =
                QStringLiteral("復元できません: 児童データにしては大きすぎるファイルです（%1）。")
                    .arg(fileio::大きさ文(row.控え.大きさ));
            rows.push_back(std::move(row));
            continue;
        }
        QString copyWhy;
        const auto copy = 中身読込み(row.控え.パス, &copyWhy);
        if (!copy) {
            row.読めない理由 = QStringLiteral("復元できません: ") + copyWhy;
        } else if (!copy->一覧になる) {
            row.読めない理由 = QStringLiteral("復元できません: ") + copy->理由;
        } else {
            row.復元できる = true;
            row.児童数 = copy->表.児童数;
            if (now)
                row.違い = 表の差分(copy->表, now->表);
            else
                row.読めない理由 = currentWhy;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> バックアップ::控えのパス(const QString& dataPath, const QString& nameOrPath,
                                                QString* error) {
    const QString folder = フォルダ(dataPath);
    auto refuse = [&](const QString& why) -> std::optional<QString> {
        if (error) *error = why;
        return std::nullopt;
    };
    // A copy behind a linked folder is no copy kept beside the class file.
    struct stat place {};
    QString why;
    if (置き場確認(folder, place, &why) == 置き場::使えない) return refuse(why);
    const QFileInfo given(nameOrPath);
    const QString name = given.fileName();
    if (nameOrPath.contains(u'/')) {
        const QString inFolder = QFileInfo(folder).canonicalFilePath();
        const QString at = QFileInfo(given.path()).canonicalFilePath();
        if (inFolder.isEmpty() || at != inFolder)
            return refuse(
                QStringLiteral("%1 はバックアップフォルダ %2 の中のファイルではありません。")
                    .arg(nameOrPath, folder));
    }
    if (!控え名か(name))
        return refuse(QStringLiteral("%1 は Mizorea が作ったバックアップの名前ではありません。")
                          .arg(nameOrPath));
    const QString path = folder + u'/' + name;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return refuse(QStringLiteral("バックアップ %1 がありません。").arg(path));
    if (!S_ISREG(st.st_mode))
        return refuse(
            QStringLiteral("%1 は Mizorea が作ったバックアップではありません。").arg(path));
    return path;
}

std::optional<QString> バックアップ::復元前の控え(const QString& dataPath, const データ版& before) {
    if (!before.有効) return std::nullopt;
    // File times may be kept to the second or two only.
    const qint64 since = (before.時刻 - 2000) * 1000000;
    const QString word = 操作名(操作::復元);
    for (const 項目& c : 一覧(dataPath)) {
        if (c.操作 != word || c.更新 < since || c.大きさ != before.大きさ) continue;
        内容ハッシュ hash;
        if (fileio::ファイル逐次読込み(
                c.パス, fileio::読込上限::データ, [&](QByteArrayView piece) { hash.追加(piece); },
                nullptr) &&
            hash.値() == before.ハッシュ)
            return c.名前;
    }
    return std::nullopt;
}

bool バックアップ::復元(const QString& dataPath, const QString& nameOrPath, データ版* version,
                        QString* error, QString* made) const {
    const auto path = 控えのパス(dataPath, nameOrPath, error);
    if (!path) return false;
    QString why;
    const auto copy = fileio::ファイル読込み(*path, &why);
    if (!copy) {
        if (error) *error = QStringLiteral("%1\r%2").arg(*path, why);
        return false;
    }
    // What the window could not list would look as if the class were gone.
    読込みエラー bad;
    std::vector<読込みエラー> tolerated;
    const QString encoding = 文字コード::判定(*copy);
    const bool parsed =
        encoding.isEmpty() && PupilDataFile::児童リスト解析(*copy, &bad, &tolerated);
    bool pupils = false, whole = false;
    if (parsed)
        for (QByteArrayView line : 行分割(*copy)) {
            if (空行(line)) continue;
            pupils = true;
            if ((whole = 全部読める(line))) break;
        }
    if (!parsed || (pupils && !whole)) {
        if (error)
            *error = QStringLiteral("%1\rこのバックアップは児童データとして読み込めません。%2")
                         .arg(*path, !encoding.isEmpty()
                                         ? QStringLiteral("%1 で保存されています。").arg(encoding)
                                     : !parsed ? bad.文()
                                               : k読める行なし);
        return false;
    }
    // A missing data file has nothing to lose; any other one is copied first.
    struct stat st {};
    const bool missing = ::stat(native(dataPath).constData(), &st) != 0 && errno == ENOENT;
    if (made) made->clear();
    if (!fileio::置換可能(dataPath, &why)) {
        if (error) *error = QStringLiteral("%1\r%2").arg(dataPath, why);
        return false;
    }
    QString kept;
    if (!missing) {
        const auto current = fileio::ファイル読込み(dataPath, &why);
        if (!current) {
            if (error) *error = QStringLiteral("%1\r%2").arg(dataPath, why);
            return false;
        }
        if (!作成(dataPath, *current, 操作::復元, error, &kept)) return false;
    }
    if (!fileio::ファイル置換(dataPath, *copy, &why)) {
        // Nothing was replaced: the copy of it made just now is not needed.
        取消し(dataPath, kept);
        if (error) *error = QStringLiteral("%1\r%2").arg(dataPath, why);
        return false;
    }
    if (made) *made = kept;
    if (version) *version = データ版::内容から(*copy);
    return true;
}
