#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "Cp932.h"
#include "PupilRecord.h"
#include "PupilRecordLayout.h"
#include "報告.h"

class CIniFile;
class バックアップ;

// Where reading a data file stopped, for a message that names the spot.
struct 読込みエラー {
    int 行 = 0;    // line number from 1; 0 when the file itself failed
    int 項目 = 0;  // field number from 1; 0 when no field is meant
    QString 内容;  // what is wrong, in a sentence
    // The line cannot be read whole (it ends too early or runs on too far):
    // its pupil can be looked at, never written back.
    bool 行不完全 = false;
    QString 文() const;  // "3行目 17番目の項目: …"
};

// A character of the record that the data file cannot hold: one outside
// code page 932, or a line break in a field that must stay on its line.
struct 保存不可文字 {
    項目情報 項目;
    cp932::未対応文字 文字;
    bool 改行 = false;  // 文字 is a CR or LF in a single-line field
    QString 文() const;
};

// The data file as this window last read or wrote it, so that a rewrite can
// tell when another program changed it in between. The content decides: a
// new modification time with the same bytes is no change.
struct データ版 {
    qint64 大きさ = 0;
    quint64 ハッシュ = 0;
    bool 有効 = false;
    // When it was taken (ms since the epoch): a copy written after it tells
    // of a change made since, by whom and how.
    qint64 時刻 = QDateTime::currentMSecsSinceEpoch();

    static データ版 内容から(QByteArrayView content);
    bool 同じ内容(QByteArrayView content) const;
};

// How a rewrite ended, for a caller that must tell a file changed by another
// program (reload the list, keep the edits) from other failures.
enum class 書込結果 { 成功, 失敗, 他で変更 };

// The pupil list: one entry per line of the data file plus one empty entry.
using 児童リスト = std::vector<PupilListEntry>;

// The pupil data file: one pupil per line, no index and no cache; every
// routine scans the file from the top. Every change replaces the file
// atomically, so a failure at any point leaves it as it was.
//
// With a データ版 the file is checked before every rewrite: the list and
// search routines record what they read, the update and delete refuse to
// write over a file that changed since (or that no longer holds the pupil),
// and every write records what it left.
class PupilDataFile {
  public:
    // With backups, a delete copies the file first, and any other write
    // does when it is the first of the day; a copy that fails stops the
    // write.
    PupilDataFile(QString path, 報告先& 報告, データ版* 版 = nullptr,
                  const バックアップ* 控え = nullptr)
        : path_(std::move(path)), 報告_(&報告), 版_(版), 控え_(控え) {}

    const QString& パス() const { return path_; }

    // Reports nothing; the caller decides what the user sees.
    // With 注意, a class number that is no number does not stop the list: the
    // pupil reads as one without a number and the problem goes into 注意. So
    // does a line that cannot be read whole (行不完全): it is listed with the
    // fields it has.
    std::optional<児童リスト> 児童リスト読込み(読込みエラー* error = nullptr,
                                               std::vector<読込みエラー>* 注意 = nullptr) const;
    static std::optional<児童リスト> 児童リスト解析(QByteArrayView content, 読込みエラー* error,
                                                    std::vector<読込みエラー>* 注意 = nullptr);

    // The four routines below report their failures themselves and return
    // whether they succeeded.
    // 追記 ends the failure message (what the caller does with the pupil).
    bool 児童データ検索(const 児童リスト& list, int a, PupilRecord& r,
                        const QString& 追記 = QString()) const;
    // A new pupil in the edition given (新規児童の版 gives the class's).
    bool 児童データ新規登録(const QString& key, const QString& name, CIniFile& common,
                            記録版 版 = 記録版::平成) const;
    // The record a new pupil of the edition starts with: the school, the
    // dates, the school years with their staff and the study themes of the
    // common input, every viewpoint B and every mark 2 that the grade has.
    static PupilRecord 新規児童記録(CIniFile& common, 記録版 版);
    bool 児童データ更新(const 児童リスト& list, int a, const PupilRecord& r,
                        書込結果* 結果 = nullptr) const;
    bool 児童データ削除(const 児童リスト& list, int a, 書込結果* 結果 = nullptr) const;
    // Appends a pupil's whole line, its key as the entry holds it: a pupil
    // that another program removed while the teacher was typing comes back
    // with the edits. Reported as a failed update.
    bool 児童データ追記(const PupilListEntry& e, const PupilRecord& r) const;

    // The first character that the file cannot hold among the fields the
    // record changed since it was read, so that a window can point at it
    // before anything is written. A field left as it was read never counts.
    static std::optional<保存不可文字> 保存不可文字検査(const PupilListEntry& e,
                                                        const PupilRecord& r);

    // Fields 2 to the end marker of a pupil's line in the record's edition
    // and its line end, as bytes. A field
    // equal to what was read from r.元項目 goes back as those bytes (fields 2
    // to 9 are compared from e); every other field is encoded from its text.
    static std::optional<QByteArray> 行本体作成(const PupilListEntry& e, const PupilRecord& r,
                                                保存不可文字* bad = nullptr);

    // A file saved as UTF-8 (with or without a byte order mark) rather than
    // code page 932; every routine refuses it.
    static bool UTF8ファイルか(QByteArrayView content);

    // Reads a whole line into a record (fields 2 to 461) and keeps the bytes
    // of its fields; what was read before a failure stays in the record.
    static bool 行読込み(QByteArrayView line, PupilRecord& r, 読込みエラー* error);

    // While it lives, the searches of the file take their pupils from one
    // reading of it: a run that loads many pupils in turn (a print job)
    // reads, checks and stamps the file once, not once a pupil.
    class 一括読込み {
      public:
        explicit 一括読込み(const PupilDataFile& file);
        ~一括読込み();
        一括読込み(const 一括読込み&) = delete;
        一括読込み& operator=(const 一括読込み&) = delete;

      private:
        const PupilDataFile& file_;
    };

  private:
    struct 一括内容 {
        QByteArray 内容;
        データ版 版;
        std::vector<QByteArrayView> 行;  // into 内容
        static std::shared_ptr<const 一括内容> 作成(QByteArray content);
    };
    mutable std::shared_ptr<const 一括内容> 一括_;
    std::optional<QByteArray> 内容読込み(QString* why) const;
    enum class 書換 { 更新, 削除 };
    bool 書き換え(const 児童リスト& list, int a, const PupilRecord* r, 書換 kind,
                  書込結果* 結果) const;
    void 失敗(const QString& 一行目, const QString& 詳細) const;
    bool 行追加(const QByteArray& keyBytes, const QByteArray& body, const QString& 見出し) const;
    void 版記録(QByteArrayView content) const {
        if (版_) *版_ = データ版::内容から(content);
    }

    QString path_;
    報告先* 報告_;
    データ版* 版_;
    const バックアップ* 控え_;
};

// Sorts entries low..high by 整理番号値(g) with the exchange sort that the
// list order has always come from; low 0 is the first entry, high 0 the last
// real one.
void 整理番号順ソート(児童リスト& list, int g, int low, int high);

// Pads the text with blanks to the width in half-width cells (code page 932
// bytes); a wider text is returned whole.
QString 桁揃え(const QString& value, int width);

// The line of the pupil list for an entry and sort grade g.
QString 児童リスト行(const PupilListEntry& e, int g);
