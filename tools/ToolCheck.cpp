#include "ToolCheck.h"

#include <QStringList>
#include <map>
#include <type_traits>
#include <vector>

#include "Cp932.h"
#include "DataLine.h"
#include "NumberText.h"
#include "PupilRecordLayout.h"

namespace {

struct 項目説明 {
    QString 名前;
    bool 数値 = false;  // read as a number by the list or the record
};

const char16_t* const kAttendance[] = {u"授業日数", u"出席停止・忌引等の日数", u"欠席日数"};

// Every field of a line by its number, 1 to 461, from the one layout that
// reading and writing walk.
const std::vector<項目説明>& 項目表() {
    static const std::vector<項目説明> table = [] {
        std::vector<項目説明> t(2);
        t[1] = {QStringLiteral("児童キー")};
        auto add = [&](const 項目情報& info, const auto& target) {
            QString name = info.名前.toString();
            if (info.名前 == u"出欠の記録")
                name += u' ' + QString::fromUtf16(kAttendance[info.添字]);
            else if (info.添字 >= 0)
                name += QStringLiteral(" %1").arg(info.添字 + 1);
            if (info.学年 >= 0) name += QStringLiteral("（%1学年）").arg(info.学年 + 1);
            const bool number =
                std::is_same_v<std::decay_t<decltype(target)>, double> || info.名前 == u"整理番号";
            t.push_back({name, number});
        };
        PupilListEntry e;
        PupilRecord r;
        見出し項目巡回(e, add);
        本体項目巡回(r, add);
        t.push_back({終端マーク.toString()});
        return t;
    }();
    return table;
}

QString 項目(int n) {
    const auto& t = 項目表();
    const QString name = n < static_cast<int>(t.size()) ? t[n].名前 : QString();
    return name.isEmpty() ? QStringLiteral("%1番目の項目").arg(n)
                          : QStringLiteral("%1番目の項目 %2").arg(n).arg(name);
}

QString 十六進(QByteArrayView bytes) {
    QStringList parts;
    for (char c : bytes)
        parts << QStringLiteral("%1")
                     .arg(static_cast<unsigned char>(c), 2, 16, QChar(u'0'))
                     .toUpper();
    return parts.join(u' ');
}

// A field of a line: where it starts (its blanks and quote included) and
// the raw text the program reads from it.
struct 項目位置 {
    qsizetype 始め;
    QByteArrayView 生;
};

// More than this many of one field are counted, not listed: a binary file
// would print a line for every byte.
constexpr int 最多表示 = 20;

// Every sequence of the field's bytes that code page 932 cannot decode, each
// a problem of its own.
void 読めないバイト列(QByteArrayView line, qsizetype begin, qsizetype end, int n,
                      QStringList& problems) {
    const QByteArrayView span = line.sliced(begin, end - begin);
    // Decoding gives one U+FFFD for each sequence, and code page 932 has no
    // such character of its own.
    const qsizetype total = cp932::decode(span).count(QChar(0xFFFD));
    qsizetype pos = 0, shown = 0;
    while (shown < total && shown < 最多表示) {
        qsizetype bad = 0;
        if (cp932::isValid(span.sliced(pos), &bad)) break;
        const qsizetype at = pos + bad;
        const auto b = static_cast<unsigned char>(span[at]);
        const bool pair = at + 1 < span.size() && cp932::isLeadByte(b) &&
                          static_cast<unsigned char>(span[at + 1]) >= 0x40 &&
                          static_cast<unsigned char>(span[at + 1]) <= 0xFC && span[at + 1] != 0x7F;
        const qsizetype length = pair ? 2 : 1;
        problems << QStringLiteral(
                        "%1 に Shift_JIS として読めないバイト列 %2 があります（行頭から%3"
                        "バイト目）。")
                        .arg(項目(n), 十六進(span.sliced(at, length)))
                        .arg(begin + at + 1);
        pos = at + length;
        ++shown;
    }
    if (total > shown)
        problems << QStringLiteral(
                        "%1 にはほかにも Shift_JIS として読めないバイト列が %2 "
                        "か所あります。")
                        .arg(項目(n))
                        .arg(total - shown);
}

// The problems of one line, field by field, and the notes that are none.
QStringList 行の問題(QByteArrayView line, QStringList& notes) {
    std::vector<項目位置> fields;
    行走査 s(line);
    for (;;) {
        const qsizetype start = line.size() - s.残り().size();
        const auto raw = s.次();
        if (!raw) break;
        fields.push_back({start, *raw});
    }
    QStringList problems;
    const auto& table = 項目表();
    // After a lost closing quote every field stands one place off: what the
    // fields then hold, and how many there are, says nothing more.
    bool shifted = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const qsizetype begin = fields[i].始め;
        const qsizetype end = i + 1 < fields.size() ? fields[i + 1].始め : line.size();
        const QByteArrayView raw = fields[i].生;
        const QByteArrayView span = line.sliced(begin, end - begin);
        if (!shifted && 引用符未閉(line, raw)) {
            if (raw.data() + raw.size() == line.data() + line.size()) {
                problems << QStringLiteral("%1 の引用符「\"」が閉じないまま行が終わっています。")
                                .arg(項目(n));
            } else {
                problems << QStringLiteral(
                                "%1 の引用符「\"」が閉じていません（後ろの項目が一つずつ"
                                "ずれて読まれるため、その中身は調べていません）。")
                                .arg(項目(n));
                shifted = true;
            }
        }
        読めないバイト列(line, begin, end, n, problems);
        if (const qsizetype nul = span.indexOf('\0'); nul >= 0)
            problems << QStringLiteral(
                            "%1 に NUL バイトが %2 個あります（最初は行頭から%3バイト目。"
                            "テキストファイルにはないはずの文字です）。")
                            .arg(項目(n))
                            .arg(span.count('\0'))
                            .arg(begin + nul + 1);
        if (span.contains('\r'))
            notes << QStringLiteral(
                         "%1 に CR だけの改行があります（行の終わりではなく、"
                         "項目の中身として読まれます）。")
                         .arg(項目(n));
        if (shifted || n >= static_cast<int>(table.size()) || !table[n].数値) continue;
        const QString text = 項目文字列(raw, false);
        if (!text.isEmpty() && !数値::数値変換(text))
            problems << QStringLiteral(
                            "%1 が数値ではありません: 「%2」（数字と小数点だけのはずです）。")
                            .arg(項目(n), text);
    }
    if (shifted) return problems;
    const int count = static_cast<int>(fields.size());
    const QString last = count > 0 ? 項目文字列(fields.back().生, false) : QString();
    if (last != 終端マーク)
        problems << QStringLiteral(
                        "行末に「最終カラム」がありません（項目数 %1、%2 "
                        "項目で「最終カラム」で終わるはずです）。")
                        .arg(count)
                        .arg(項目数);
    else if (count != 項目数 && count != 旧項目数)
        problems << QStringLiteral("項目数が %1 です（%2、または古い形式の %3 のはずです）。")
                        .arg(count)
                        .arg(項目数)
                        .arg(旧項目数);
    return problems;
}

QString 行番号列(const std::vector<int>& lines) {
    QStringList parts;
    for (int l : lines) parts << QStringLiteral("%1行目").arg(l);
    return parts.join(QStringLiteral("、"));
}

}  // namespace

int データ検査(const QString& path, QByteArrayView content, QTextStream& out) {
    int found = 0;
    int lineNo = 0;
    // Lines by the bytes of their key, which is how the program finds a pupil.
    std::map<QByteArray, std::vector<int>> keys;
    for (QByteArrayView line : 行分割(content)) {
        ++lineNo;
        const qsizetype pos = line.data() - content.data() + line.size();
        QStringList problems, notes;
        if (!空行(line)) {
            problems = 行の問題(line, notes);
            行走査 s(line);
            if (const auto key = s.次()) keys[key->toByteArray()].push_back(lineNo);
        } else {
            problems << QStringLiteral("空の行です（児童の行ではありません）。");
        }
        if (pos < content.size() &&
            !(content[pos] == '\r' && pos + 1 < content.size() && content[pos + 1] == '\n'))
            problems << QStringLiteral("行末が CR LF ではありません（%1 だけです）。")
                            .arg(content[pos] == '\n' ? QStringLiteral("LF")
                                                      : QStringLiteral("CR"));
        for (const QString& p : problems) out << lineNo << "行目: " << p << "\n";
        for (const QString& n : notes) out << lineNo << "行目: （注意）" << n << "\n";
        found += static_cast<int>(problems.size());
    }
    std::map<int, QString> duplicates;  // by the first line, in file order
    for (const auto& [key, lines] : keys) {
        if (lines.size() < 2) continue;
        // Opening any of these pupils reads every line of the key in turn,
        // so the last one is what the window shows; a save writes it over
        // all of them and a delete removes them all.
        duplicates[lines.front()] =
            QStringLiteral(
                "キー「%1」の児童が %2 行あります（%3）。どの行を開いても%4行目の"
                "記録が表示され、保存するとすべての行がその内容に、削除するとすべて"
                "の行が消えます。")
                .arg(項目文字列(key, false))
                .arg(lines.size())
                .arg(行番号列(lines))
                .arg(lines.back());
    }
    for (const auto& [first, text] : duplicates) out << first << "行目: " << text << "\n";
    found += static_cast<int>(duplicates.size());
    if (found == 0) {
        out << path << ": 問題はありません（" << lineNo << " 行）。\n";
        return 0;
    }
    out << path << ": " << found << " 件の問題があります。\n";
    return 1;
}
