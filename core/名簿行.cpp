#include "名簿行.h"

#include "DataLine.h"
#include "PupilRecordLayout.h"
#include "和暦.h"
#include "文字コード検査.h"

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
            c.学級[static_cast<size_t>(g)] = text(10 + g);
            c.整理番号[static_cast<size_t>(g)] = text(16 + g);
        }
        // The edition marker and the roster id stand after the 平成 fields.
        if (s.読み飛ばし(版項目 - 22)) {
            if (!s.終わり()) c.版位置 = line.size() - s.残り().size();
            const auto mark = s.次();
            if (mark && 項目文字列(*mark, false) == 令和マーク) {
                c.令和 = true;
                if (const auto id = s.次()) c.名簿ID = 項目文字列(*id, false).trimmed();
            }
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

qsizetype 版位置(QByteArrayView line) {
    行走査 s(line);
    if (!s.読み飛ばし(版項目 - 1) || s.終わり()) return -1;
    return line.size() - s.残り().size();
}
