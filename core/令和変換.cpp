/*
 * Converts pupil records kept on the 平成 forms to the 令和 forms: each date's era year becomes a
 * Western year, and the old viewpoints and the new forms' items are emptied. 令和変換内容 walks the
 * file's bytes line by line and copies every line it does not convert unchanged. It rebuilds each
 * chosen 平成 line from its original key and a body made from the converted record. 令和変換 reads the
 * file and checks its encoding and that it is still the version the caller read. It then makes a
 * 変換 backup and replaces the file atomically, removing that backup when the replace fails.
 */
#include "令和変換.h"

#include <QSet>

#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"
#include "バックアップ.h"
#include "和暦.h"
#include "文字コード検査.h"

namespace {

const QString 平成 = QStringLiteral("平成");

// The date as the teacher typed it, parts left empty left out.
QString 入力表記(const QString& era, const QString& y, const QString* m, const QString* d) {
    // For example era "平成", y " 3", m "4" and an empty d give "平成3年4月".
    QString s = era + y.trimmed() + u'年';
    if (m && !m->trimmed().isEmpty()) s += m->trimmed() + u'月';
    if (d && !d->trimmed().isEmpty()) s += d->trimmed() + u'日';
    return s;
}

// Turns the era year of one date into its Western year, month and day kept as
// typed. A date without its year has nothing to convert. A date typed whole
// must be a day (or, without a day field, a month) of its era; one with its
// month or day still empty must at least name a year of the era.
std::optional<QString> 西暦の年(const QString& era, const QString& y, const QString* m,
                                const QString* d, QString* why) {
    // A blank year comes back unchanged, so convert writes it back and records no problem.
    if (y.trimmed().isEmpty()) return y;
    const bool monthEmpty = !m || m->trimmed().isEmpty();
    // A null d means the date has no day field, so dayEmpty stays false and a typed year and month
    // go to 年月入力, as for the pre-school history.
    const bool dayEmpty = d && d->trimmed().isEmpty();
    和暦::入力結果 r;
    if (!monthEmpty && !dayEmpty)
        r = d ? 和暦::日付入力(era, y, *m, *d) : 和暦::年月入力(era, y, *m);
    else
        r = 和暦::年度入力(era, y);
    if (r.状態 == 和暦::入力結果::正しい) return QString::number(r.西暦年);
    // Only the 誤り state carries a reason of its own; any other failure gets the generic sentence.
    if (why) *why = r.状態 == 和暦::入力結果::誤り ? r.理由 : QStringLiteral("年が読めません。");
    return std::nullopt;
}

}  // namespace

QString 変換できない日付::文() const {
    return QStringLiteral("%1（キー %2）の%3「%4」: %5").arg(児童氏名, 児童キー, 項目, 入力, 理由);
}

std::vector<変換できない日付> 記録を令和に(PupilRecord& r, const QString& birthEra,
                                           bool 不可日付を空に) {
    // All changes go to a copy, so r keeps its 平成 form when the function returns early with
    // problems.
    PupilRecord c = r;
    std::vector<変換できない日付> bad;
    const auto convert = [&](const QString& item, const QString& era, QString& y, QString* m,
                             QString* d) {
        QString why;
        if (const auto western = 西暦の年(era, y, m, d, &why)) {
            y = *western;
            return;
        }
        // The date is recorded as typed before its parts are cleared, so that an emptied record
        // holds no half date.
        bad.push_back({c.児童キー, c.見出し.児童_氏名, item, 入力表記(era, y, m, d), why});
        y.clear();
        if (m) m->clear();
        if (d) d->clear();
    };
    // A 年月日 holds year, month and day at indexes 0, 1 and 2.
    const auto date = [&](const QString& item, const QString& era, 年月日& ymd) {
        convert(item, era, ymd[0], &ymd[1], &ymd[2]);
    };
    // The birth date was typed in the era its line names (a 平成 box always
    // showed 平成 unless the teacher chose another).
    const QString era = birthEra.trimmed().isEmpty() ? 平成 : birthEra.trimmed();
    date(QStringLiteral("生年月日"), era, c.見出し.児童_生年月日);
    convert(QStringLiteral("入学前の経歴（始め）"), 平成, c.入学前の経歴_YY_S, &c.入学前の経歴_MM_S,
            nullptr);
    convert(QStringLiteral("入学前の経歴（終わり）"), 平成, c.入学前の経歴_YY_E,
            &c.入学前の経歴_MM_E, nullptr);
    date(QStringLiteral("入学年月日"), 平成, c.入学YMD);
    date(QStringLiteral("編入学年月日"), 平成, c.編入YMD);
    date(QStringLiteral("転入学年月日"), 平成, c.転入YMD);
    date(QStringLiteral("転学年月日"), 平成, c.転学YMD);
    date(QStringLiteral("転学先の受入れ年月日"), 平成, c.転学先YMD);
    date(QStringLiteral("退学等年月日"), 平成, c.退学等YMD);
    date(QStringLiteral("卒業年月日"), 平成, c.卒業YMD);
    // When dates may not be emptied, a single bad date leaves r unchanged.
    if (!bad.empty() && !不可日付を空に) return bad;

    // The 平成 viewpoints have no place among the current three; the current
    // forms' own items start empty rather than with marks nobody gave.
    for (auto& grade : c.観点別) grade.fill(QString());
    令和項目巡回(c, [](const 項目情報&, QString& v) { v.clear(); });
    c.版 = 記録版::令和;
    r = std::move(c);
    return bad;
}

std::optional<QByteArray> 令和変換内容(QByteArrayView content, const QStringList& keys,
                                       bool 不可日付を空に, 令和変換結果& result, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (PupilDataFile::UTF8ファイルか(content))
        return fail(QStringLiteral("データファイルが UTF-8 で保存されています。"));
    // The result is cleared only after the UTF-8 check, so a refused file leaves the caller's
    // result as it was.
    result = {};
    const QSet<QString> chosen(keys.begin(), keys.end());
    QSet<QString> found;
    QByteArray out;
    out.reserve(content.size() + content.size() / 16);
    int lineNo = 0;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        // whole keeps its line ending, so that copied lines, CRLF included, come out byte for
        // byte.
        const QByteArrayView whole = content.sliced(at, next - at);
        at = next;
        ++lineNo;
        const QByteArrayView line = whole.endsWith("\r\n") ? whole.chopped(2)
                                    : whole.endsWith('\n') ? whole.chopped(1)
                                                           : whole;
        if (空行(line)) {
            out += whole;
            continue;
        }
        行走査 s(line);
        const QByteArrayView rawKey = *s.次();
        const QString key = 項目文字列(rawKey, false);
        // An empty keys list converts every pupil.
        if (!keys.isEmpty() && !chosen.contains(key)) {
            out += whole;
            continue;
        }
        PupilRecord r;
        読込みエラー why;
        why.行 = lineNo;
        // A line that does not parse stops the whole conversion, naming its line number.
        if (!PupilDataFile::行読込み(line, r, &why)) {
            why.行 = lineNo;
            return fail(why.文());
        }
        found.insert(key);
        // Records already on the 令和 forms are copied unchanged, but they still count as found.
        if (r.版 != 記録版::平成) {
            out += whole;
            continue;
        }
        // The birth era read from the raw line is used for the conversion and written back into
        // the rebuilt entry.
        const QString birthEra = 項目文字列(r.元項目.項目(5).value_or(QByteArrayView()), false);
        auto bad = 記録を令和に(r, birthEra, 不可日付を空に);
        result.不可.insert(result.不可.end(), bad.begin(), bad.end());
        if (!bad.empty() && !不可日付を空に) continue;
        PupilListEntry e = r.見出し;
        e.児童_生年月日_年号 = birthEra;
        保存不可文字 unsaved;
        const auto body = PupilDataFile::行本体作成(e, r, &unsaved);
        if (!body) return fail(QStringLiteral("%1行目: %2").arg(lineNo).arg(unsaved.文()));
        // The key is taken from the raw field and re-escaped rather than rebuilt from the record,
        // so its bytes stay as they were.
        out += '"';
        out += 生項目再エスケープ(rawKey);
        out += "\",";
        out += *body;
        ++result.変換数;
    }
    // Every requested key must name a pupil in the file, or nothing is written.
    for (const QString& key : keys)
        if (!found.contains(key))
            return fail(QStringLiteral("キー「%1」の児童はデータファイルにいません。").arg(key));
    if (!result.不可.empty() && !不可日付を空に) {
        // The count is reset, so a refused conversion reports that no pupils were converted.
        result.変換数 = 0;
        return fail(QStringLiteral("変換できない日付があります（%1件）。直してから変換するか、"
                                   "その日付を空欄にして変換してください。")
                        .arg(result.不可.size()));
    }
    return out;
}

bool 令和変換(const QString& path, const QStringList& keys, bool 不可日付を空に, データ版* version,
              const バックアップ* backups, 令和変換結果& result, QString* error) {
    const auto content = fileio::ファイル読込み(path, fileio::読込上限::データ, error);
    if (!content) return false;
    if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
        if (error) *error = 文字コード::文(path, encoding);
        return false;
    }
    // Comparing against the content just read ensures nothing is written over changes another
    // program made.
    if (version && version->有効 && !version->同じ内容(*content)) {
        if (error) *error = QStringLiteral("データファイルがほかのプログラムで変更されています。");
        return false;
    }
    const auto out = 令和変換内容(*content, keys, 不可日付を空に, result, error);
    if (!out) return false;
    // With nothing converted, no backup is made and the file is not touched; the version is still
    // refreshed.
    if (result.変換数 == 0) {
        if (version) *version = データ版::内容から(*content);
        return true;
    }
    // The replace is checked first, so no backup is left behind for a file that could not be
    // written.
    if (!fileio::置換可能(path, error)) return false;
    QString made;
    // With no backups object the conversion writes without a copy.
    if (backups && !backups->作成(path, *content, バックアップ::操作::変換, error, &made))
        return false;
    if (!fileio::ファイル置換(path, *out, error)) {
        // After a failed replace the data file is unchanged, so its copy is removed.
        バックアップ::取消し(path, made);
        return false;
    }
    result.控え = made;
    if (version) *version = データ版::内容から(*out);
    return true;
}

QString 令和変換の確認文(const QString& path, int count) {
    // \r separates the paragraphs of the message.
    return QStringLiteral(
               "%1人の児童を令和の様式に変換します。\r"
               "平成の様式の観点別学習状況（教科ごとに4つか5つの観点）は令和の様式の3つの観点に"
               "移せないため、変換後の記録には残りません。変換の前にデータファイル全体を"
               "バックアップ（%2 フォルダに、変換した日時の名前で「2026-04-01_0930_変換.csv」のように）に保存し、平成の観点はそこにだけ"
               "残ります。\r変換しますか。")
        .arg(count)
        .arg(バックアップ::フォルダ(path));
}
