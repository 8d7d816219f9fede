#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct データ版;

// Earlier states of the pupil data file, kept as byte copies in a folder
// beside it ("児童データ.backup/" for "児童データ.csv"), so that a wrong delete,
// a rewrite of every pupil, a wrong append or a day's typing can be taken
// back. Each copy is named by the minute and the command that made it
// ("2026-12-13_0930_削除.csv"); only names of exactly that form count as the
// program's, and nothing else in the folder is ever listed or removed.
//
// A copy is written through the atomic replace (or, before a command that
// replaces the whole data file, is that file under a second name: see
// 置換前作成); a command whose copy fails must stop before it changes the
// data file.
class バックアップ {
  public:
    // The command a copy was made before; its word is part of the name.
    enum class 操作 {
        削除,          // a pupil deleted
        共通入力反映,  // the common input written into every pupil
        追加,          // another file's pupils appended
        切替,          // another data file opened: a copy of the one left
        保存,          // the first write of a day
        復元,          // a backup brought back: a copy of what it replaced
        上書き,        // another class file saved over: a copy of the one replaced
        変換,          // 平成 pupils moved onto the current forms
        名簿取込,      // a roster's pupils imported
        新学年,        // a grade's new classes and numbers set
    };
    static QString 操作名(操作 what);

    // One copy in the folder.
    struct 項目 {
        QString 名前;    // the file name
        QString パス;    // the folder and the name
        QDateTime 日時;  // the minute of the name, local time
        QString 操作;    // the command word of the name
        int 番号 = 1;    // 2, 3 … for a second and third copy of one minute and command
        qint64 大きさ = 0;
        qint64 更新 = 0;  // modification time in ns: orders the copies of one minute
    };

    // What changed from a copy to the file as it is now, by pupils: keys
    // found on one side only are pupils added or removed since, a key on
    // both sides with other bytes on its line is a pupil changed since.
    struct 差分 {
        int 児童数 = 0;  // pupils in the copy
        int 追加 = 0, 削除 = 0, 変更 = 0;
        QString 文() const;  // "追加 1 / 削除 0 / 変更 3"
    };

    // A copy with what it holds, for the restore list.
    struct 概要 {
        項目 控え;
        std::optional<int> 児童数;  // nothing when the copy could not be read
        std::optional<差分> 違い;   // nothing when the copy or the file could not be read
        QString 読めない理由;
        // Whether the copy reads as a pupil list that 復元 takes; when not,
        // 読めない理由 says why (another encoding, a broken line, too large).
        bool 復元できる = false;
    };

    using 時計 = std::function<QDateTime()>;

    時計 今 = &QDateTime::currentDateTime;
    // The most the program's copies may take together, in bytes; the oldest
    // go first, except the newest ones that are always kept.
    qint64 上限 = 200LL * 1024 * 1024;
    // After each new copy the old ones are thinned out by the rules of 整理.
    bool 整理する = true;

    static constexpr int 常に残す数 = 10;
    static constexpr int 全部残す日数 = 14;
    // The highest number a copy of one minute and command gets ("_999");
    // names with other numbers are not the program's.
    static constexpr int 最大番号 = 999;

    // The folder of the copies of a data file: beside the file the path
    // finally names, after its name without the extension.
    static QString フォルダ(const QString& dataPath);
    // Whether a file name is one the program makes; parsed fills 名前, 日時,
    // 操作 and 番号. Copies end as the file they keep: "ini" for print
    // settings, "csv" for a class whatever its own name ends with.
    static bool 控え名か(const QString& name, 項目* parsed = nullptr, QStringView 拡張子 = u"csv");
    static QString 控え拡張子(const QString& dataPath);
    // The program's copies of a data file, newest first; none when there is
    // no folder yet. A folder that cannot be listed (no permission, a link,
    // no folder) gives none and error says why, so that it is never taken
    // for one without copies.
    static std::vector<項目> 一覧(const QString& dataPath, QString* error = nullptr);

    // Writes content (the data file's bytes as the caller read them, just
    // before changing the file) as a new copy, then thins out the old ones,
    // never the new copy: a copy that is not there after the thinning (taken
    // by another program meanwhile) fails the call, so that no command
    // changes the data file without its copy. A backup folder that is a
    // symbolic link or no folder is refused.
    // The copy has the data file's permission bits and group; a name another
    // process takes meanwhile is never written over. A disk too full for the
    // copy gets the old copies thinned out and one more try. On failure
    // nothing is left in the folder and error holds a sentence naming the
    // copy and the cause. made gets the new copy's name.
    bool 作成(const QString& dataPath, QByteArrayView content, 操作 what, QString* error,
              QString* made = nullptr) const;
    // What a reader saw of the data file (the file the path finally names)
    // when it read it: enough to tell later whether it is still that file.
    struct 読込時 {
        quint64 装置 = 0, 番号 = 0;
        qint64 大きさ = -1, 更新 = 0;  // bytes; modification time in ns
        bool 有効 = false;
        static 読込時 調べる(const QString& dataPath);
        bool operator==(const 読込時&) const = default;
    };
    // A copy for a command that replaces the data file through the atomic
    // replace right after: while the file on disk is still the one the
    // caller read (読んだ時, taken before reading content), the copy is that
    // very file under a second name in the folder, no byte copied, and the
    // replace leaves the old file to the copy alone. Where the file system
    // gives no second names, or the file changed since, the copy is written
    // from content as 作成 writes it. Nothing is thinned out yet. After a
    // replace that succeeded, 置換後 dates the copy to its making (until the
    // replace it was the data file, dated by its last write) and thins out
    // the old copies, never this one; after one that failed (or a command
    // that changed nothing), 取消し removes it, and the data file is as it
    // was.
    bool 置換前作成(const QString& dataPath, QByteArrayView content, const 読込時& 読んだ時,
                    操作 what, QString* error, QString* made = nullptr) const;
    void 置換後(const QString& dataPath, const QString& made) const;
    // Before an ordinary write: a copy (保存) when the folder holds none of
    // the program's copies dated today. made gets the new copy's name, empty
    // when none was needed.
    bool 本日分作成(const QString& dataPath, QByteArrayView content, QString* error,
                    QString* made = nullptr) const;
    // Removes the copy 作成 just made under the name made (nothing when it
    // is empty), for a command that failed before it changed the data file.
    static bool 取消し(const QString& dataPath, const QString& made);

    // Removes old copies: every copy of the last 14 days stays; of the older
    // ones up to a year old, the newest of each ISO week stays; older ones
    // go. Then, while the copies take more than 上限, the oldest go. The
    // newest 10 always stay, and so does the copy named 残す. A copy named
    // with a time later than now (a clock that ran ahead, a colleague's
    // machine) counts as made when it was last written, or now when that
    // is later still, so that it neither takes the places of the newest
    // nor outlives the rules.
    void 整理(const QString& dataPath, const QString& 残す = {}) const;

    static 差分 差分計算(QByteArrayView copy, QByteArrayView current);

  private:
    bool 作成本体(const QString& dataPath, QByteArrayView content, 操作 what, QString* error,
                  QString* made, bool thinNow) const;

  public:
    // A copy larger than this and than 一覧倍率 times the data file is no copy
    // of that class: the list says so without reading it.
    static constexpr qint64 一覧で読む上限 = 100LL * 1000 * 1000;
    static constexpr int 一覧倍率 = 10;

    // Every copy of the data file with its pupils and its differences from
    // the file as it is now (a missing data file counts as empty). Each copy
    // is read piece by piece, keeping a hash of each line: memory grows with
    // the pupils, not with the bytes. error as for 一覧.
    static std::vector<概要> 概要一覧(const QString& dataPath, QString* error = nullptr);

    // The copy that a name from the list or a path inside the folder stands
    // for. Anything else (another folder, a name the program does not make,
    // a copy that is not there) is refused with the reason.
    static std::optional<QString> 控えのパス(const QString& dataPath, const QString& nameOrPath,
                                             QString* error);

    // Whether the data file was brought back from a copy since the windows
    // took before, by another program (the tool, a second window on a share
    // without locks): the name of the copy that restore kept of the file as
    // before holds it, written since; nothing when there is none.
    static std::optional<QString> 復元前の控え(const QString& dataPath, const データ版& before);

    // Brings a copy back: the copy must read as a pupil list; the data file
    // as it is now is copied first (復元), so the restore itself can be taken
    // back; then the copy replaces the data file atomically. A version is set
    // to what the file now holds. made gets the name of the copy of what was
    // replaced (empty when there was no data file). A data file that cannot
    // be replaced is refused before anything is copied.
    bool 復元(const QString& dataPath, const QString& nameOrPath, データ版* version, QString* error,
              QString* made = nullptr) const;
};
