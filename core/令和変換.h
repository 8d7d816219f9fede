#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "PupilRecord.h"

struct データ版;
class バックアップ;

// Moving pupils kept on the 平成 forms onto the current forms. Every item of
// the same meaning carries over; the 平成 viewpoints (four or five a subject)
// have no counterpart among the current three and stay behind, in the copy
// made before the file changes. Dates become Western years; a 平成 date that
// no 平成 day has (平成32年, typed because the box always said 平成) is never
// guessed.

// A date that cannot be converted, as the teacher typed it.
struct 変換できない日付 {
    QString 児童キー, 児童氏名;
    QString 項目;  // "生年月日", "入学年月日", "入学前の経歴（始め）" …
    QString 入力;  // "平成32年4月1日"
    QString 理由;
    QString 文() const;  // "山田 太郎（キー 0001）の入学年月日「平成32年4月1日」: …"
};

// Converts one 平成 record in place (its edition, its dates, its 平成
// viewpoints emptied; the current forms' items start empty). birthEra is
// field 5 of its line, the era the birth date was typed in. Dates that
// cannot be converted are returned; with 不可日付を空に they are emptied and
// the record is converted, without it the record is left as it was.
std::vector<変換できない日付> 記録を令和に(PupilRecord& r, const QString& birthEra,
                                           bool 不可日付を空に);

struct 令和変換結果 {
    int 変換数 = 0;
    std::vector<変換できない日付> 不可;  // every date of the chosen pupils that stops the run
    QString 控え;                        // the name of the copy made before the change
};

// The content with the chosen pupils' lines (by key; every 平成 pupil when
// keys is empty) converted and every other byte as it was. Nothing when a
// chosen pupil is missing or cannot be read (error says why) or, unless
// 不可日付を空に, when a date cannot be converted (result.不可 lists them all).
std::optional<QByteArray> 令和変換内容(QByteArrayView content, const QStringList& keys,
                                       bool 不可日付を空に, 令和変換結果& result, QString* error);

// Converts in the data file at path, in one atomic replace after one copy
// (…_変換.csv); a file another program changed since version was taken is
// refused. On failure the file is as it was.
bool 令和変換(const QString& path, const QStringList& keys, bool 不可日付を空に, データ版* version,
              const バックアップ* backups, 令和変換結果& result, QString* error);

// The question asked before converting count pupils of the data file at path.
QString 令和変換の確認文(const QString& path, int count);
