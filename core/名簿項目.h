#pragma once

#include <QString>
#include <QStringList>

#include "名簿.h"

// What the roster readers share: how cells become the class file's values.
namespace 名簿項目 {

// What a roster file may take: a whole school's roster is a few megabytes.
inline constexpr qint64 上限 = qint64(64) << 20;

// A header name or a code as compared: full-width letters and digits as
// half-width, blanks dropped, letters in lower case.
QString 比較形(const QString& s);
// Blanks as one half-width blank, none at the ends.
QString 空白整理(const QString& s);
// Family name, one blank, given name (either alone when the other is empty).
QString 氏名結合(const QString& family, const QString& given);
// Digits as half-width without leading zeros; other text as it is.
QString 番号形(const QString& s);
// "男", "女" or " " from 男/男子/male/M/1, 女/女子/female/F/2, anything else.
QString 性別形(const QString& s);
// Sets the birth date from Western or era text, or says why it is no day.
void 日付設定(名簿児童& p, const QString& text);
// The grade a OneRoster grades cell names when it names one of P1–P6.
int 学年コード(const QString& cell);
// A grade cell of a plain CSV: "1", "１", "1年", "P1", "第1学年".
int 学年数字(const QString& cell);
// The 組 of a class title: "1年2組" -> "2".
QString 組番号(const QString& title);

bool 失敗(QString* error, const QString& why);

// Reads a OneRoster set from a folder or a zip into roster.
bool OneRoster読込み(const QString& path, bool zip, const 名簿読込指定& 指定, 名簿& roster,
                     QString* error);

}  // namespace 名簿項目
