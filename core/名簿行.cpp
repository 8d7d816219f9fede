#include "名簿行.h"

#include "DataLine.h"
#include "PupilRecordLayout.h"
#include "和暦.h"
#include "文字コード検査.h"

namespace {

// A number of 1 to 4 half-width digits as stored, blanks around it allowed.
int 数字(QByteArrayView field, int& digits) {
    field = field.trimmed();
    digits = static_cast<int>(field.size());
    if (digits < 1 || digits > 4) return -1;
    int n = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A day stored with a Western year of four digits that an era names.
std::optional<QDate> 西暦日付(QByteArrayView y, QByteArrayView m, QByteArrayView d) {
    int yd = 0, md = 0, dd = 0;
    const int year = 数字(y, yd), month = 数字(m, md), day = 数字(d, dd);
    if (yd != 4 || month < 0 || md > 2 || day < 0 || dd > 2) return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || !和暦::日の年号(date)) return std::nullopt;
    // A year that an era names past its 99th year is one the era rules refuse.
    if (const auto last = 和暦::日の年号(QDate(year, 12, 31)); !last || last->年 > 99)
        return std::nullopt;
    return date;
}

}  // namespace

std::optional<std::vector<学級児童>> 学級児童読込み(QByteArrayView content, QString* error) {
    if (const QString other = 文字コード::判定(content); !other.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("データファイルが %1 で保存されています（Shift_JIS のはずです）。")
                    .arg(other);
        return std::nullopt;
    }
    std::vector<学級児童> out;
    int lineNo = 0;
    for (QByteArrayView line : 行分割(content)) {
        ++lineNo;
        if (空行(line)) continue;
        学級児童 c;
        c.行 = line;
        c.行番号 = lineNo;
        行走査 s(line);
        std::array<QByteArrayView, 22> head;
        for (int n = 1; n <= 21; ++n) {
            const auto f = s.次();
            if (!f) {
                if (error)
                    *error = QStringLiteral("データファイルの%1行目は%2番目の項目までありません。")
                                 .arg(lineNo)
                                 .arg(n);
                return std::nullopt;
            }
            head[static_cast<size_t>(n)] = *f;
        }
        const auto text = [&](int n) { return 項目文字列(head[static_cast<size_t>(n)], false); };
        c.キー = text(1);
        c.氏名 = text(4);
        for (int g = 0; g < 学年数; ++g) {
            c.学級[static_cast<size_t>(g)] = head[static_cast<size_t>(10 + g)];
            c.整理番号[static_cast<size_t>(g)] = head[static_cast<size_t>(16 + g)];
        }
        // The edition marker and the roster id stand after the 平成 fields.
        if (s.読み飛ばし(版項目 - 22)) {
            if (!s.終わり()) c.版位置 = line.size() - s.残り().size();
            const auto mark = s.次();
            if (mark && 項目文字列(*mark, false) == 令和マーク) {
                c.令和 = true;
                if (const auto id = s.次()) c.名簿ID = 項目文字列(*id, false).trimmed();
                for (QByteArrayView& field : c.年度等) {
                    const auto f = s.次();
                    if (!f) break;
                    field = *f;
                }
            }
        }
        // Most lines keep a Western year (every line of the current forms):
        // read as digits, without the era rules that a typed year needs.
        if (const auto day = 西暦日付(head[6], head[7], head[8])) {
            c.生年月日 = *day;
            out.push_back(std::move(c));
            continue;
        }
        const QString y = text(6).trimmed(), m = text(7).trimmed(), d = text(8).trimmed();
        if (!y.isEmpty() && !m.isEmpty() && !d.isEmpty()) {
            // The current forms keep the Western year; a 平成 line the year
            // of the era its field 5 names (平成 when it names none).
            QString era = text(5).trimmed();
            if (c.令和 || era.isEmpty()) era = QStringLiteral("平成");
            const auto r = 和暦::日付入力(era, y, m, d);
            if (r.状態 == 和暦::入力結果::正しい) c.生年月日 = QDate(r.西暦年, r.月, r.日);
        }
        out.push_back(std::move(c));
    }
    return out;
}

bool 項目差替え(QByteArrayView line, const std::map<int, QByteArray>& values, QByteArray& out,
                int first) {
    if (values.empty()) {
        out += line;
        return true;
    }
    const int last = values.rbegin()->first;
    // A short line leaves out as it was.
    const qsizetype was = out.size();
    行走査 s(line);
    auto next = values.begin();
    for (int n = first; n <= last; ++n) {
        const QByteArrayView before = s.残り();
        if (!s.次()) {
            out.truncate(was);
            return false;
        }
        const QByteArrayView used = before.first(before.size() - s.残り().size());
        if (next == values.end() || next->first != n) {
            out += used;
            continue;
        }
        out += '"';
        out += next->second;
        out += '"';
        if (used.endsWith(',')) out += ',';
        ++next;
    }
    out += s.残り();
    return true;
}

bool 項目差替え(QByteArrayView line, qsizetype 版位置, const std::map<int, QByteArray>& values,
                QByteArray& out) {
    if (版位置 < 0 || values.empty() || values.rbegin()->first < 版項目)
        return 項目差替え(line, values, out);
    std::map<int, QByteArray> head, tail;
    for (const auto& [n, v] : values) (n < 版項目 ? head : tail).emplace(n, v);
    const qsizetype was = out.size();
    if (項目差替え(line.first(版位置), head, out) &&
        項目差替え(line.sliced(版位置), tail, out, 版項目))
        return true;
    out.truncate(was);
    return false;
}
