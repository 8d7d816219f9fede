#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "PupilRecord.h"

// A roster as a school system or a spreadsheet hands it over: a OneRoster
// set (a folder or a .zip of CSV files, Japan Profile) or one plain roster
// CSV with a header row. Reading it gives the classes it holds and their
// pupils in the class file's terms (names with one blank, Western dates,
// 学級 and 整理番号 per grade); teachers and guardians never become pupils.

// The columns a plain roster CSV may have, found by their header names.
enum class 名簿列 {
    氏名,
    ふりがな,
    性別,
    生年月日,
    住所,
    保護者氏名,
    保護者ふりがな,
    保護者住所,
    学年,
    学級,
    番号,
};
inline constexpr int 名簿列数 = 11;
// The column's name as the window shows it ("氏名", "組・学級", "番号").
QString 名簿列名(名簿列 c);

// Which header cell each column was taken from: the index into 見出し, -1
// for none. Found by the header names, and the teacher may correct it.
struct 列対応 {
    QStringList 見出し;  // the header row as the file has it
    std::array<int, 名簿列数> 列{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int& operator[](名簿列 c) { return 列[static_cast<size_t>(c)]; }
    int operator[](名簿列 c) const { return 列[static_cast<size_t>(c)]; }
};
// The match by header names (氏名/名前, ふりがな/フリガナ/よみ/カナ, 組/学級,
// 番号/出席番号 …; blanks and full-width letters ignored).
列対応 列照合(const QStringList& header);

// One pupil as the roster gives them.
struct 名簿児童 {
    QString 名簿ID;        // the roster's id of the pupil (OneRoster sourcedId)
    QString 氏名;          // family name, one blank, given name
    QString ふりがな;      // as the roster writes it (katakana in OneRoster)
    QString 性別;          // "男", "女" or " "
    年月日 生年月日;       // Western year, month, day; empty when none was given
    QString 生年月日入力;  // the birth date as the roster wrote it
    QString 生年月日誤り;  // why it is no day ("平成32年4月1日はありません。"); empty when fine
    QString 現住所, 保護者_氏名, 保護者_ふりがな, 保護者_現住所;
    int 学年 = 0;       // 1..6; 0 when the roster names none
    QString 学級;       // "2"
    QString 整理番号;   // "15"
    QString 番号誤り;   // why 整理番号 cannot be trusted; empty when fine
    int 学級番号 = -1;  // index into 名簿::学級一覧; -1 when the pupil has no class
    QString 出所;       // where it stands, for messages ("users.csv 12行目")
};

// One class the roster holds.
struct 名簿学級 {
    QString 名前;    // the class's title ("1年2組"); for a plain CSV made from 学年 and 組
    QString コード;  // classCode; empty when none
    int 学年 = 0;    // 1..6; 0 when not one grade
    QString 学級;    // the 学級 it gives its pupils ("2")
    int 人数 = 0;
};

// A user or enrollment the roster holds that is no pupil to import, and why
// ("削除予定（tobedeleted）", "在籍終了 2026-03-31", "利用停止").
struct 名簿除外 {
    QString 氏名;
    QString 理由;
    int 学級番号 = -1;  // index into 学級一覧 of the class it was in; -1 none or unknown
};

// The end of the reason of a character code page 932 cannot hold, where a
// stand-in can be typed (the window); the tool takes none.
inline const QString 代わりの文字の案内 = QStringLiteral("代わりの文字を入力してください。");

enum class 名簿形式 { OneRosterフォルダ, OneRosterZip, CSV };

struct 名簿 {
    名簿形式 形式 = 名簿形式::CSV;
    QString 文字コード;  // of a plain CSV: "Shift_JIS", "UTF-8", "UTF-8（BOM付き）"
    std::vector<名簿学級> 学級一覧;
    std::vector<名簿児童> 児童;
    std::vector<名簿除外> 除外;
    // A plain CSV keeps its rows, so that a corrected column match can be
    // applied without reading the file again.
    列対応 対応;
    std::vector<QStringList> 行;  // the data rows, the header row not included
    std::vector<int> 行番号;      // the file's line number of each row
};

struct 名簿読込指定 {
    // Enrollments that ended before this day are left out.
    QDate 基準日 = QDate::currentDate();
};

// Reads a OneRoster folder or .zip, or a roster CSV (code page 932, UTF-8
// with or without BOM). Nothing, with a message that says what is wrong and
// where, for a roster that cannot be taken: a missing users.csv, another
// OneRoster version, an enrollment naming an unknown user or class, a
// sourcedId twice, a CSV whose header names no known column, a zip member
// too large to read.
std::optional<名簿> 名簿読込み(const QString& path, const 名簿読込指定& 指定, QString* error);

// Re-reads the pupils of a plain CSV roster with a corrected column match.
// False, with the reason, when the match names no 氏名 column.
bool 列対応適用(名簿& roster, const 列対応& match, QString* error);

// The class a title or a class code names ("1年2組", "1-2"); -1 when none,
// -2 when the code is that of several classes (a title is never taken for
// a code).
int 学級検索(const 名簿& roster, const QString& titleOrCode);

// ---------------------------------------------------------------------------
// The preview: what importing the roster's chosen class would do.

enum class 取込状態 { 新規, 既存, 問題 };
QString 状態名(取込状態 s);  // "新規", "既存", "問題"

struct 取込指定 {
    // The roster's class to import (index into 学級一覧); -1 takes the
    // roster's only class, or every pupil of a roster without classes.
    int 学級 = -1;
    // The grade (1..6) of pupils the roster gives none (a class list
    // without a 学年 column); 0 leaves them without one, a problem.
    int 学年 = 0;
    // ふりがな as the roster writes it in katakana; by default in hiragana,
    // as the forms write it.
    bool カタカナ = false;
    // Stand-ins for characters code page 932 cannot hold, by character
    // ("𠮷" -> "吉"); an empty stand-in counts as none.
    std::vector<std::pair<QString, QString>> 代替;
};

// One roster pupil in the preview.
struct 取込行 {
    取込状態 状態 = 取込状態::新規;
    int 児童 = -1;  // index into 名簿::児童
    // As they would be written: stand-ins put in, ふりがな in the chosen kana.
    QString 氏名, ふりがな;
    int 学年 = 0;  // 1..6
    QString 学級, 整理番号;
    // The class pupil it matched (既存), or the one two roster pupils
    // matched (問題); empty otherwise.
    QString 児童キー;
    QStringList 理由;  // for 問題: one sentence each
    // Characters that code page 932 cannot hold and that have no stand-in
    // yet, each once, in the order they stand: a slot each in the window.
    QStringList 未対応文字;
};

// A pupil of the class the roster does not hold: left as it is.
struct 名簿外児童 {
    QString 児童キー, 氏名;
    QString 学級, 整理番号;  // of the roster's grade
};

struct 取込予定 {
    std::vector<取込行> 行;
    std::vector<名簿外児童> 名簿外;
    int 新規数 = 0, 既存数 = 0, 問題数 = 0;
};

// The preview of importing the chosen class of the roster into the class
// file's content. Nothing, with the reason, when the content cannot be read
// as a class file or the choice names no class (a roster of several classes
// without a choice).
std::optional<取込予定> 取込予定作成(QByteArrayView content, const 名簿& roster,
                                     const 取込指定& 指定, QString* error);

// The tab-separated lines of a preview: 状態, 氏名, 学年, 学級, 番号, 理由
// (the reasons joined by "; "), one per roster pupil, under that header line.
QStringList 取込予定行(const 取込予定& plan);

class CIniFile;
class バックアップ;
struct データ版;

struct 取込結果 {
    int 新規数 = 0, 更新数 = 0;
    int 見送り数 = 0;  // roster pupils left out for their problems
    QString 控え;      // the name of the copy made before the change
};

// Imports the roster's chosen class into the data file at path: the rows of
// the preview that are 新規 or 既存 (those with problems are left out);
// one copy of the file first, then one atomic replace. New pupils get a key
// as the add dialog makes one from now (one second on while it is taken by
// the file or an earlier pupil of the import), the edition the class gives
// a new pupil, the common input's values, and the roster's 学級 and 整理番号
// of their grade with the roster's names, ふりがな, sex, birth date, address,
// guardian and id. Pupils already in the class get only their grade's 学級
// and 整理番号, the roster id when they had none, and the common input's
// 年度, 校長氏名 and 学級担任者氏名 of that grade when set; every other byte
// of the file stays as it was. A file another program changed since version
// was taken is refused. On failure the file is as it was and error says why.
bool 名簿取込み(const QString& path, const 名簿& roster, const 取込指定& 指定, CIniFile& common,
                const QDateTime& now, データ版* version, const バックアップ* backups,
                取込結果& result, QString* error);

// The same on content: the new content, nothing (with the reason) when it
// cannot be made.
std::optional<QByteArray> 名簿取込内容(QByteArrayView content, const 名簿& roster,
                                       const 取込指定& 指定, CIniFile& common, const QDateTime& now,
                                       取込結果& result, QString* error);

// A new pupil's key as the add dialog makes it: "yyyymmdd", "hhmmss", the name.
QString 新規児童キー(const QDateTime& now, const QString& name);

// ---------------------------------------------------------------------------
// The next school year without a roster: for a chosen grade, each pupil's
// new 学級 and 整理番号.

struct 新学年行 {
    QString 児童キー, 氏名;
    QString 今の学級, 今の番号;      // of the grade before (the grade itself for grade 1)
    QString 新しい学級, 新しい番号;  // what the grade holds now, to be typed over
};

// The class's pupils for grade g (0..5) in the order of their current
// number (pupils without one last, in file order). Nothing, with the reason,
// when the content cannot be read as a class file.
std::optional<std::vector<新学年行>> 新学年表(QByteArrayView content, int g, QString* error);
// Numbers the rows 1, 2, 3 … in the order shown.
void 連番(std::vector<新学年行>& rows);

// Writes each row's new 学級 and 整理番号 into grade g of its pupil (by key),
// one copy first and one atomic replace; every other byte stays. A pupil no
// longer in the file, or a file changed since version was taken, is refused.
bool 新学年反映(const QString& path, int g, const std::vector<新学年行>& rows, データ版* version,
                const バックアップ* backups, QString* 控え, QString* error);
// The same on content: the new content, nothing (with the reason) when a
// pupil is missing or a value cannot be written.
std::optional<QByteArray> 新学年内容(QByteArrayView content, int g,
                                     const std::vector<新学年行>& rows, QString* error);
