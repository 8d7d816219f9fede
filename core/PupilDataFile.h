#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "Cp932.h"
#include "PupilRecord.h"
#include "PupilRecordLayout.h"
#include "報告.h"

class CIniFile;

// Where reading a data file stopped, for a message that names the spot.
struct 読込みエラー {
    int 行 = 0;          // line number from 1; 0 when the file itself failed
    int 項目 = 0;        // field number from 1; 0 when no field is meant
    QString 内容;        // what is wrong, in a sentence
    QString 文() const;  // "3行目 17番目の項目: …"
};

// A character of the record that the data file cannot hold.
struct 保存不可文字 {
    項目情報 項目;
    cp932::未対応文字 文字;
    QString 文() const;
};

// The pupil list: one entry per line of the data file plus one empty entry.
using 児童リスト = std::vector<PupilListEntry>;

// The pupil data file: one pupil per line, no index and no cache; every
// routine scans the file from the top. Every change replaces the file
// atomically, so a failure at any point leaves it as it was.
class PupilDataFile {
  public:
    PupilDataFile(QString path, 報告先& 報告) : path_(std::move(path)), 報告_(&報告) {}

    const QString& パス() const { return path_; }

    // Reports nothing; the caller decides what the user sees.
    std::optional<児童リスト> 児童リスト読込み(読込みエラー* error = nullptr) const;
    static std::optional<児童リスト> 児童リスト解析(QByteArrayView content, 読込みエラー* error);

    // The four routines below report their failures themselves and return
    // whether they succeeded.
    bool 児童データ検索(const 児童リスト& list, int a, PupilRecord& r) const;
    bool 児童データ新規登録(const QString& key, const QString& name, CIniFile& common) const;
    bool 児童データ更新(const 児童リスト& list, int a, const PupilRecord& r) const;
    bool 児童データ削除(const 児童リスト& list, int a) const;

    // The first character of the pupil's fields that the file cannot hold,
    // so that a window can point at it before anything is written.
    static std::optional<保存不可文字> 保存不可文字検査(const PupilListEntry& e,
                                                        const PupilRecord& r);

    // Fields 2 to 461 of a pupil's line and its line end, as bytes.
    static std::optional<QByteArray> 行本体作成(const PupilListEntry& e, const PupilRecord& r,
                                                保存不可文字* bad = nullptr);

    // A file saved as UTF-8 (with or without a byte order mark) rather than
    // code page 932; every routine refuses it.
    static bool UTF8ファイルか(QByteArrayView content);

    // Reads a whole line into a record (fields 2 to 461); what was read before
    // a failure stays in the record.
    static bool 行読込み(QByteArrayView line, PupilRecord& r, 読込みエラー* error);

  private:
    std::optional<QByteArray> 内容読込み(QString* why) const;
    enum class 書換 { 更新, 削除 };
    bool 書き換え(const 児童リスト& list, int a, const PupilRecord* r, 書換 kind) const;
    void 失敗(const QString& 一行目, const QString& 詳細) const;

    QString path_;
    報告先* 報告_;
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
