/*
 * Reads a pupil roster from a OneRoster folder, a OneRoster zip or a plain CSV into a 名簿. The CSV
 * path runs in order: the file is read up to 上限 bytes, CSV復号 decodes it, CSV解析 splits it into
 * rows, and the header row is chosen. 列照合 then maps header cells to columns through 列の別名, and
 * 列対応適用 turns the rows below the header into pupils and classes. 学級検索 later finds one of the
 * classes built there by its title or code.
 */
#include <QFileInfo>
#include <map>

#include "Cp932.h"
#include "FileIo.h"
#include "UTF8検査.h"
#include "名簿.h"
#include "名簿CSV.h"
#include "名簿Zip.h"
#include "名簿項目.h"

using namespace 名簿項目;

namespace {

// One alias list per column, in 名簿列 order. Header cells are compared in 比較形, so each alias is
// written lower-case and half-width with no blanks: a header "出席ＮＯ" becomes "出席no".
const std::array<QStringList, 名簿列数>& 列の別名() {
    static const std::array<QStringList, 名簿列数> names{
        QStringList{u"氏名"_qs, u"名前"_qs, u"児童氏名"_qs, u"児童名"_qs, u"氏名(漢字)"_qs},
        QStringList{u"ふりがな"_qs, u"フリガナ"_qs, u"よみ"_qs, u"ヨミ"_qs, u"カナ"_qs, u"かな"_qs,
                    u"よみがな"_qs, u"ヨミガナ"_qs, u"読み"_qs, u"氏名かな"_qs, u"氏名カナ"_qs,
                    u"児童ふりがな"_qs},
        QStringList{u"性別"_qs},
        QStringList{u"生年月日"_qs, u"誕生日"_qs},
        QStringList{u"住所"_qs, u"現住所"_qs, u"児童住所"_qs},
        QStringList{u"保護者氏名"_qs, u"保護者名"_qs, u"保護者"_qs},
        QStringList{u"保護者ふりがな"_qs, u"保護者フリガナ"_qs, u"保護者よみ"_qs, u"保護者カナ"_qs},
        QStringList{u"保護者住所"_qs, u"保護者現住所"_qs},
        QStringList{u"学年"_qs},
        QStringList{u"組"_qs, u"学級"_qs, u"クラス"_qs},
        QStringList{u"番号"_qs, u"出席番号"_qs, u"整理番号"_qs, u"出席no"_qs, u"no"_qs},
    };
    return names;
}

// Decodes a plain CSV: a byte order mark or valid UTF-8 says UTF-8, else
// code page 932.
bool CSV復号(QByteArrayView bytes, QString& text, QString& encoding, QString* error) {
    // The BOM is sliced off here, so it never reaches the first header cell.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringLiteral("UTF-8（BOM付き）");
        text = QString::fromUtf8(bytes.sliced(3));
        return true;
    }
    UTF8検査 utf8;
    utf8.追加(bytes);
    // A file that is valid UTF-8 throughout, including one that is pure ASCII, is taken as UTF-8
    // before code page 932 is tried.
    if (utf8.結果()) {
        encoding = QStringLiteral("UTF-8");
        text = QString::fromUtf8(bytes);
        return true;
    }
    qsizetype bad = 0;
    // bad is a zero-based offset; the message shows it one-based.
    if (!cp932::isValid(bytes, &bad))
        return 失敗(error, QStringLiteral("名簿の CSV が Shift_JIS（CP932）でも UTF-8 でも"
                                          "ありません（%1バイト目）。")
                               .arg(bad + 1));
    encoding = QStringLiteral("Shift_JIS");
    text = cp932::decode(bytes);
    return true;
}

}  // namespace

// The array is indexed by the enum's value, so its order follows 名簿列.
QString 名簿列名(名簿列 c) {
    static const char16_t* const names[] = {
        u"氏名",           u"ふりがな",   u"性別", u"生年月日", u"住所", u"保護者氏名",
        u"保護者ふりがな", u"保護者住所", u"学年", u"組・学級", u"番号"};
    return QString::fromUtf16(names[static_cast<int>(c)]);
}

// Each column takes the leftmost header cell whose name matches one of its aliases; the inner loop
// stops once that column is set, so later duplicates are ignored.
列対応 列照合(const QStringList& header) {
    列対応 m;
    m.見出し = header;
    const auto& names = 列の別名();
    for (int c = 0; c < 名簿列数; ++c) {
        for (int i = 0; i < header.size() && m.列[static_cast<size_t>(c)] < 0; ++i) {
            QString h = 比較形(header[i]);
            // 比較形 keeps U+FEFF because it is not a blank, so a BOM left on the first cell is
            // removed here.
            if (h.startsWith(u'\uFEFF')) h.remove(0, 1);
            if (names[static_cast<size_t>(c)].contains(h)) m.列[static_cast<size_t>(c)] = i;
        }
    }
    return m;
}

// 児童 and 学級一覧 are rebuilt from roster.行, so applying another match replaces the earlier result.
bool 列対応適用(名簿& roster, const 列対応& match, QString* error) {
    if (match[名簿列::氏名] < 0)
        return 失敗(
            error,
            QStringLiteral("氏名の列がありません。見出しの行: %1").arg(match.見出し.join(u',')));
    roster.対応 = match;
    roster.児童.clear();
    roster.学級一覧.clear();
    std::map<std::pair<int, QString>, int> classes;
    // A column that is not mapped, or a row too short to reach it, gives an empty cell.
    const auto cell = [&](const QStringList& row, 名簿列 c) {
        const int i = match[c];
        return i >= 0 && i < row.size() ? row[i].trimmed() : QString();
    };
    for (size_t r = 0; r < roster.行.size(); ++r) {
        const QStringList& row = roster.行[r];
        bool blank = true;
        // Blank rows are skipped, but r still indexes 行番号, so 出所 names the true CSV line.
        for (const QString& s : row) blank = blank && s.trimmed().isEmpty();
        if (blank) continue;
        名簿児童 p;
        p.氏名 = 空白整理(cell(row, 名簿列::氏名));
        p.ふりがな = 空白整理(cell(row, 名簿列::ふりがな));
        p.性別 = 性別形(cell(row, 名簿列::性別));
        日付設定(p, cell(row, 名簿列::生年月日));
        p.現住所 = cell(row, 名簿列::住所);
        p.保護者_氏名 = 空白整理(cell(row, 名簿列::保護者氏名));
        p.保護者_ふりがな = 空白整理(cell(row, 名簿列::保護者ふりがな));
        p.保護者_現住所 = cell(row, 名簿列::保護者住所);
        p.学年 = 学年数字(cell(row, 名簿列::学年));
        const QString kumi = cell(row, 名簿列::学級);
        // "1年2組" gives "2" through 組番号; a cell without 組, such as "２" or "A", goes through 番号形 and
        // gives "2" or "A".
        p.学級 = 組番号(kumi).isEmpty() ? 番号形(kumi) : 組番号(kumi);
        p.整理番号 = 番号形(cell(row, 名簿列::番号));
        p.出所 = QStringLiteral("%1行目").arg(roster.行番号[r]);
        // Classes are built only when a grade or class column exists; otherwise 学級番号 keeps its
        // default value.
        if (match[名簿列::学年] >= 0 || match[名簿列::学級] >= 0) {
            // A pupil with grade 1 and class "2" gets the class "1年2組" with code "1-2". Grade 0
            // with no class gets "（学年・組なし）" with code "0-".
            const auto key = std::make_pair(p.学年, p.学級);
            auto it = classes.find(key);
            if (it == classes.end()) {
                名簿学級 k;
                k.学年 = p.学年;
                k.学級 = p.学級;
                k.名前 = (p.学年 ? QStringLiteral("%1年").arg(p.学年) : QString()) +
                         (p.学級.isEmpty() ? QString() : p.学級 + QStringLiteral("組"));
                if (k.名前.isEmpty()) k.名前 = QStringLiteral("（学年・組なし）");
                k.コード = QStringLiteral("%1-%2").arg(p.学年).arg(p.学級);
                // Classes are stored in the order they are first seen, and the map keeps each
                // class's index in 学級一覧.
                it = classes.emplace(key, static_cast<int>(roster.学級一覧.size())).first;
                roster.学級一覧.push_back(k);
            }
            p.学級番号 = it->second;
            ++roster.学級一覧[static_cast<size_t>(it->second)].人数;
        }
        roster.児童.push_back(std::move(p));
    }
    return true;
}

std::optional<名簿> 名簿読込み(const QString& path, const 名簿読込指定& 指定, QString* error) {
    名簿 roster;
    const QFileInfo info(path);
    if (info.isDir()) {
        roster.形式 = 名簿形式::OneRosterフォルダ;
        if (!OneRoster読込み(path, false, 指定, roster, error)) return std::nullopt;
        return roster;
    }
    // A folder is checked first, since it needs no existence test of its own; a missing path fails
    // here.
    if (!info.exists()) {
        失敗(error, QStringLiteral("%1 がありません。").arg(path));
        return std::nullopt;
    }
    if (名簿Zip::Zipか(path)) {
        roster.形式 = 名簿形式::OneRosterZip;
        if (!OneRoster読込み(path, true, 指定, roster, error)) return std::nullopt;
        return roster;
    }
    roster.形式 = 名簿形式::CSV;
    const auto bytes = fileio::ファイル読込み(path, 上限, error);
    if (!bytes) return std::nullopt;
    QString text;
    if (!CSV復号(*bytes, text, roster.文字コード, error)) return std::nullopt;
    std::vector<CSV行> rows = CSV解析(text);
    // The header is the first row that names a 氏名 column; a spreadsheet
    // often has a title line or two above it. Only the first few rows are
    // looked at, so that a file of other data is not searched through.
    size_t first = 0;
    while (first < rows.size() && rows[first].セル.join(QString()).trimmed().isEmpty()) ++first;
    if (first == rows.size()) {
        失敗(error, QStringLiteral("名簿の CSV に行がありません。"));
        return std::nullopt;
    }
    constexpr size_t k見出しを探す行数 = 10;
    std::optional<size_t> header;
    // Only rows first through first+9 are searched: with two leading blank rows, rows 2 to 11 are
    // looked at.
    for (size_t r = first; r < rows.size() && r < first + k見出しを探す行数 && !header; ++r)
        if (列照合(rows[r].セル)[名簿列::氏名] >= 0) header = r;
    if (!header) {
        失敗(error, QStringLiteral("名簿の CSV の見出しの行に、知っている列名（氏名、ふりがな、"
                                   "生年月日、組、番号など）がありません。見出しの行: %1")
                        .arg(rows[first].セル.join(u',')));
        return std::nullopt;
    }
    // Title rows above the header are dropped; 行番号 keeps each remaining row's CSV line number.
    first = *header;
    const 列対応 match = 列照合(rows[first].セル);
    for (size_t r = first + 1; r < rows.size(); ++r) {
        roster.行.push_back(std::move(rows[r].セル));
        roster.行番号.push_back(rows[r].行);
    }
    if (!列対応適用(roster, match, error)) return std::nullopt;
    return roster;
}

// A title match wins over a code match. The result is the class index, -1 when nothing matches, or
// -2 when several classes share the code.
int 学級検索(const 名簿& roster, const QString& titleOrCode) {
    const QString want = 比較形(titleOrCode);
    for (size_t i = 0; i < roster.学級一覧.size(); ++i)
        if (比較形(roster.学級一覧[i].名前) == want) return static_cast<int>(i);
    // A code that several classes share (1年1組 and 2年1組 both "1") names none.
    int found = -1;
    for (size_t i = 0; i < roster.学級一覧.size(); ++i) {
        const 名簿学級& k = roster.学級一覧[i];
        if (k.コード.isEmpty() || 比較形(k.コード) != want) continue;
        if (found >= 0) return -2;
        found = static_cast<int>(i);
    }
    return found;
}
