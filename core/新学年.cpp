/*
 * Builds an editable table of one grade's pupils and writes the classes and numbers typed into it
 * back into the data file. 新学年表 reads the file into rows sorted by current number. 連番 can renumber
 * those rows. 新学年内容 rewrites only the lines of pupils in the table and copies every other byte
 * unchanged. 新学年反映 checks that the file has not changed since it was read, makes a backup, and
 * replaces the file.
 */
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "NumberText.h"
#include "PupilDataFile.h"
#include "バックアップ.h"
#include "名簿.h"
#include "名簿行.h"

// The next school year without a roster: a grade's classes and numbers
// typed into one table and written in one go.

namespace {

bool 失敗(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

std::optional<QByteArray> 項目値(const QString& text) {
    return cp932::encode(項目エスケープ(text, false));
}

}  // namespace

std::optional<std::vector<新学年行>> 新学年表(QByteArrayView content, int g, QString* error) {
    if (g < 0 || g >= 学年数) {
        失敗(error, QStringLiteral("学年は1から6までです。"));
        return std::nullopt;
    }
    const auto cls = 学級児童読込み(content, error);
    if (!cls) return std::nullopt;
    // The shown class and number come from the grade below; for grade index 0 they come from the
    // same grade.
    const int from = g > 0 ? g - 1 : g;
    std::vector<新学年行> rows;
    std::vector<double> order;
    for (const 学級児童& c : *cls) {
        const auto text = [](QByteArrayView raw) { return 項目文字列(raw, false); };
        rows.push_back({c.キー, c.氏名, text(c.学級[static_cast<size_t>(from)]),
                        text(c.整理番号[static_cast<size_t>(from)]),
                        text(c.学級[static_cast<size_t>(g)]),
                        text(c.整理番号[static_cast<size_t>(g)])});
        const auto n = 数値::数値変換(rows.back().今の番号);
        // A pupil whose number is not a number sorts last. The stable sort keeps file order among
        // equal numbers.
        order.push_back(n ? *n : std::numeric_limits<double>::infinity());
    }
    std::vector<size_t> idx(rows.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return order[a] < order[b]; });
    std::vector<新学年行> sorted;
    for (size_t i : idx) sorted.push_back(rows[i]);
    return sorted;
}

void 連番(std::vector<新学年行>& rows) {
    // Numbers 1, 2, … follow the table's present row order and overwrite whatever was typed.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].新しい番号 = QString::number(i + 1);
}

std::optional<QByteArray> 新学年内容(QByteArrayView content, int g,
                                     const std::vector<新学年行>& rows, QString* error) {
    if (g < 0 || g >= 学年数) {
        失敗(error, QStringLiteral("学年は1から6までです。"));
        return std::nullopt;
    }
    const auto cls = 学級児童読込み(content, error);
    if (!cls) return std::nullopt;
    QHash<QString, std::map<int, QByteArray>> byKey;
    for (const 新学年行& r : rows) {
        // NFKC turns full-width digits into half-width before the check, so the stored number is
        // the normalized one. An empty number is allowed and stored empty.
        const QString number = r.新しい番号.normalized(QString::NormalizationForm_KC).trimmed();
        if (!number.isEmpty() && !数値::数値変換(number)) {
            失敗(error,
                 QStringLiteral("%1の番号「%2」が数ではありません。").arg(r.氏名, r.新しい番号));
            return std::nullopt;
        }
        const auto klass = 項目値(r.新しい学級.trimmed());
        const auto no = 項目値(number);
        if (!klass || !no) {
            失敗(error, QStringLiteral("%1の学級「%2」に保存できない文字があります。")
                            .arg(r.氏名, r.新しい学級));
            return std::nullopt;
        }
        // The class goes to field 10+g and the number to field 16+g; for g 2 that is fields 12 and
        // 18. When two rows share a key, the later row wins.
        byKey[r.児童キー] = {{10 + g, *klass}, {16 + g, *no}};
    }
    QSet<QString> found;
    QByteArray out;
    out.reserve(content.size() + 64);
    qsizetype at = 0;
    for (const 学級児童& c : *cls) {
        const auto it = byKey.constFind(c.キー);
        if (it == byKey.cend()) continue;
        found.insert(c.キー);
        // The offset is taken from the view's pointer, so c.行 must lie inside content. The bytes
        // between replaced lines are copied as they are.
        const qsizetype start = c.行.data() - content.data();
        out += content.sliced(at, start - at);
        if (!項目差替え(c.行, c.版位置, *it, out)) {
            失敗(error, QStringLiteral("%1行目は必要な項目までありません。").arg(c.行番号));
            return std::nullopt;
        }
        at = start + c.行.size();
    }
    out += content.sliced(at);
    // A row whose pupil was not found fails the whole call, so nothing partial is ever returned.
    for (const 新学年行& r : rows)
        if (!found.contains(r.児童キー)) {
            失敗(error, QStringLiteral("%1（キー %2）はデータファイルにいません。")
                            .arg(r.氏名, r.児童キー));
            return std::nullopt;
        }
    return out;
}

bool 新学年反映(const QString& path, int g, const std::vector<新学年行>& rows, データ版* version,
                const バックアップ* backups, QString* 控え, QString* error) {
    const auto seen = バックアップ::読込時::調べる(path);
    const auto content = fileio::ファイル読込み(path, fileio::読込上限::データ, error);
    if (!content) return false;
    // This compares the file with the content last loaded, so edits made since then by another
    // program are not overwritten.
    if (version && version->有効 && !version->同じ内容(*content))
        return 失敗(error, QStringLiteral("データファイルがほかのプログラムで変更されています。"));
    const auto out = 新学年内容(*content, g, rows, error);
    if (!out) return false;
    // When nothing changed there is no write and no backup; only the version is refreshed.
    if (*out == *content) {
        if (version) *version = データ版::内容から(*content);
        return true;
    }
    if (!fileio::置換可能(path, error)) return false;
    QString made;
    if (backups &&
        !backups->置換前作成(path, *content, seen, バックアップ::操作::新学年, error, &made))
        return false;
    if (!fileio::ファイル置換(path, *out, error)) {
        // The backup just made is removed, since the file it saved was never replaced.
        バックアップ::取消し(path, made);
        return false;
    }
    if (backups) backups->置換後(path, made);
    if (控え) *控え = made;
    // The version now describes the written content, so the next call's check passes.
    if (version) *version = データ版::内容から(*out);
    return true;
}
