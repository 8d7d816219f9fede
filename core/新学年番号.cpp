// The next school year without a roster: a grade's classes and numbers for
// every pupil, typed in one table.
#include <QHash>
#include <algorithm>

#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "バックアップ.h"
#include "名簿.h"
#include "文字コード検査.h"

namespace {

// Calls take(line number, line, line with its ending) for every line of
// content, until take returns false.
template <class F>
void 各行(QByteArrayView content, F&& take) {
    int lineNo = 0;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        const QByteArrayView whole = content.sliced(at, next - at);
        at = next;
        const qsizetype end = whole.endsWith("\r\n") ? 2 : whole.endsWith('\n') ? 1 : 0;
        if (!take(++lineNo, whole.chopped(end), whole)) return;
    }
}

double 番号値(const QString& number) {
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

bool 数字だけ(const QString& number) {
    return number.size() <= 9 && std::all_of(number.begin(), number.end(),
                                             [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

}  // namespace

std::optional<std::vector<新学年行>> 新学年表(QByteArrayView content, int g, QString* error) {
    if (g < 0 || g >= 学年数) {
        if (error) *error = QStringLiteral("学年が正しくありません。");
        return std::nullopt;
    }
    if (PupilDataFile::UTF8ファイルか(content)) {
        if (error) *error = QStringLiteral("データファイルが UTF-8 で保存されています。");
        return std::nullopt;
    }
    const int before = g > 0 ? g - 1 : g;
    std::vector<新学年行> rows;
    std::vector<double> own, previous;  // the numbers of grade g and of the grade before
    bool ok = true;
    各行(content, [&](int lineNo, QByteArrayView line, QByteArrayView) {
        if (空行(line)) return true;
        PupilRecord r;
        読込みエラー why;
        if (!PupilDataFile::行読込み(line, r, &why)) {
            why.行 = lineNo;
            if (error) *error = why.文();
            return ok = false;
        }
        rows.push_back({r.児童キー, r.見出し.児童_氏名, r.学級[before], r.整理番号[before],
                        r.学級[g], r.整理番号[g]});
        own.push_back(番号値(r.整理番号[g]));
        previous.push_back(番号値(r.整理番号[before]));
        return true;
    });
    if (!ok) return std::nullopt;
    // A grade already numbered keeps its own order, so that the table opened
    // again shows what was typed; a new grade starts from the year before.
    const bool numbered = std::any_of(own.begin(), own.end(), [](double v) { return v > 0; });
    const std::vector<double>& by = numbered ? own : previous;
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A pupil without a number (one who came later) goes below the numbered
    // ones, where a new number is usually given.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if ((by[a] > 0) != (by[b] > 0)) return by[a] > 0;
        return by[a] < by[b];
    });
    std::vector<新学年行> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    return sorted;
}

void 連番(std::vector<新学年行>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) rows[i].新しい番号 = QString::number(i + 1);
}

std::optional<QByteArray> 新学年内容(QByteArrayView content, int g,
                                     const std::vector<新学年行>& rows, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (g < 0 || g >= 学年数) return fail(QStringLiteral("学年が正しくありません。"));
    if (PupilDataFile::UTF8ファイルか(content))
        return fail(QStringLiteral("データファイルが UTF-8 で保存されています。"));
    QHash<QString, const 新学年行*> wanted;
    for (const 新学年行& row : rows) {
        if (!数字だけ(row.新しい番号.trimmed()))
            return fail(QStringLiteral("%1の整理番号「%2」は数字ではありません。")
                            .arg(row.氏名, row.新しい番号));
        wanted.insert(row.児童キー, &row);
    }
    QHash<QString, bool> found;
    QByteArray out;
    out.reserve(content.size() + 64);
    std::optional<QString> failure;
    各行(content, [&](int lineNo, QByteArrayView line, QByteArrayView whole) {
        if (空行(line)) {
            out += whole;
            return true;
        }
        行走査 s(line);
        const QByteArrayView rawKey = *s.次();
        const auto it = wanted.constFind(項目文字列(rawKey, false));
        if (it == wanted.constEnd()) {
            out += whole;
            return true;
        }
        const 新学年行& row = **it;
        found.insert(row.児童キー, true);
        PupilRecord r;
        読込みエラー why;
        if (!PupilDataFile::行読込み(line, r, &why)) {
            why.行 = lineNo;
            failure = why.文();
            return false;
        }
        const QString cls = row.新しい学級.trimmed(), number = row.新しい番号.trimmed();
        if (r.学級[g] == cls && r.整理番号[g] == number) {
            out += whole;
            return true;
        }
        r.学級[g] = cls;
        r.整理番号[g] = number;
        PupilListEntry e = r.見出し;
        e.児童_生年月日_年号 = 項目文字列(r.元項目.項目(5).value_or(QByteArrayView()), false);
        保存不可文字 unsaved;
        const auto body = PupilDataFile::行本体作成(e, r, &unsaved);
        if (!body) {
            failure = QStringLiteral("%1行目（%2）: %3").arg(lineNo).arg(e.児童_氏名, unsaved.文());
            return false;
        }
        out += '"';
        out += 生項目再エスケープ(rawKey);
        out += "\",";
        out += *body;
        return true;
    });
    if (failure) return fail(*failure);
    for (const 新学年行& row : rows)
        if (!found.contains(row.児童キー))
            return fail(QStringLiteral("%1（キー %2）はデータファイルにいません。")
                            .arg(row.氏名, row.児童キー));
    return out;
}

bool 新学年反映(const QString& path, int g, const std::vector<新学年行>& rows, データ版* version,
                const バックアップ* backups, QString* 控え, QString* error) {
    if (控え) 控え->clear();
    const auto content = fileio::ファイル読込み(path, fileio::読込上限::データ, error);
    if (!content) return false;
    if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
        if (error) *error = 文字コード::文(path, encoding);
        return false;
    }
    if (version && version->有効 && !version->同じ内容(*content)) {
        if (error) *error = QStringLiteral("データファイルがほかのプログラムで変更されています。");
        return false;
    }
    const auto out = 新学年内容(*content, g, rows, error);
    if (!out) return false;
    if (*out == *content) {
        if (version) *version = データ版::内容から(*content);
        return true;
    }
    if (!fileio::置換可能(path, error)) return false;
    QString made;
    if (backups && !backups->作成(path, *content, バックアップ::操作::新学年, error, &made))
        return false;
    if (!fileio::ファイル置換(path, *out, error)) {
        バックアップ::取消し(path, made);
        return false;
    }
    if (控え) *控え = made;
    if (version) *version = データ版::内容から(*out);
    return true;
}
