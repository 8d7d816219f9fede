#include "ToolCheck.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <type_traits>
#include <vector>

#include "Cp932.h"
#include "DataLine.h"
#include "NumberText.h"
#include "PupilRecordLayout.h"
#include "RecordDates.h"

namespace {

struct 項目説明 {
    QString 名前;
    bool 数値 = false;  // read as a number by the list or the record
    項目情報 情報;      // where the walkers name the field
};

const char16_t* const kAttendance[] = {u"授業日数", u"出席停止・忌引等の日数", u"欠席日数"};

// Every field of a line of the edition by its number, from the one layout
// that reading and writing walk: 1 to 461 for a 平成 line, 1 to 679 for a
// line of the current forms.
const std::vector<項目説明>& 項目表(記録版 v = 記録版::平成) {
    auto make = [](記録版 v) {
        std::vector<項目説明> t(2);
        t[1] = {QStringLiteral("児童キー"), false, 項目情報{u"児童キー"}};
        auto add = [&](const 項目情報& info, const auto& target) {
            QString name = info.名前.toString();
            if (info.名前 == u"出欠の記録")
                name += u' ' + QString::fromUtf16(kAttendance[info.添字]);
            else if (info.名前 == u"観点別学習状況")
                name += QStringLiteral(" %1 %2").arg(
                    QString::fromUtf16(令和教科名[info.添字 / 令和観点数]),
                    QString::fromUtf16(令和観点名[info.添字 % 令和観点数]));
            else if (info.添字 >= 0)
                name += QStringLiteral(" %1").arg(info.添字 + 1);
            if (info.学年 >= 0) name += QStringLiteral("（%1学年）").arg(info.学年 + 1);
            const bool number =
                std::is_same_v<std::decay_t<decltype(target)>, double> || info.名前 == u"整理番号";
            t.push_back({name, number, info});
        };
        PupilListEntry e;
        PupilRecord r;
        見出し項目巡回(e, add);
        本体項目巡回(r, add);
        if (v == 記録版::令和) {
            t.push_back({QStringLiteral("版"), false, 項目情報{u"版"}});
            令和項目巡回(r, add);
        }
        t.push_back({終端マーク.toString()});
        return t;
    };
    static const std::vector<項目説明> 平成 = make(記録版::平成);
    static const std::vector<項目説明> 令和 = make(記録版::令和);
    return v == 記録版::令和 ? 令和 : 平成;
}

QString 項目(int n, 記録版 v = 記録版::平成) {
    const auto& t = 項目表(v);
    const QString name = n < static_cast<int>(t.size()) ? t[n].名前 : QString();
    return name.isEmpty() ? QStringLiteral("%1番目の項目").arg(n)
                          : QStringLiteral("%1番目の項目 %2").arg(n).arg(name);
}

// What the fields of a line whose fields all stand in their places hold:
// a date that does not exist is a problem (what the window shows and prints
// of it is no day), a viewpoint or mark no box offers and an item of a grade
// that has no such item are notes (the program keeps and shows them).
void 値の検査(記録版 v, const std::vector<QString>& text, QStringList& problems,
              QStringList& notes) {
    const auto& table = 項目表(v);
    const int count = std::min(static_cast<int>(text.size()), static_cast<int>(table.size()));
    const bool 令和 = v == 記録版::令和;
    // Bytes that do not decode, or a NUL, are reported for the field already.
    auto damaged = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (text[i].contains(QChar(0xFFFD)) || text[i].contains(QChar(0))) return true;
        return false;
    };
    auto dateProblem = [&](int first, int last, const QString& name, const 日付の読み& d) {
        if (d.理由.isEmpty() || damaged(first, last)) return;
        problems << QStringLiteral("%1〜%2番目の項目 %3 の日付がありません: %4")
                        .arg(first)
                        .arg(last)
                        .arg(name, d.理由);
    };
    const QString 平成 = QStringLiteral("平成");
    for (int n = 1; n < count; ++n) {
        const 項目情報& info = table[n].情報;
        const QString& t = text[n];
        if (info.名前 == u"児童_生年月日" && info.添字 == 2) {
            const 日付の読み d =
                日付を読む(v, text[n - 3], 日付粒度::日, text[n - 2], text[n - 1], t);
            dateProblem(n - 2, n, QStringLiteral("児童_生年月日"), d);
            // Programs that read the file take the era from field 5; on a
            // line of the current forms the day decides it, and the program
            // writes it so at the next save.
            if (令和 && d.年号 && !d.西暦.isEmpty() && !text[n - 3].isEmpty() &&
                text[n - 3] != *d.年号 && !damaged(n - 3, n - 3))
                notes << QStringLiteral("%1 が生年月日の年号（%2）と違います: 「%3」")
                             .arg(項目(n - 3, v), *d.年号, text[n - 3]);
        } else if (info.添字 == 2 && 年月日項目(info.名前)) {
            dateProblem(n - 2, n, info.名前.toString(),
                        日付を読む(v, 平成, 日付粒度::日, text[n - 2], text[n - 1], t));
        } else if (info.名前 == u"入学前の経歴_MM_S" || info.名前 == u"入学前の経歴_MM_E") {
            dateProblem(n - 1, n, table[n - 1].名前 + u'・' + table[n].名前,
                        日付を読む(v, 平成, 日付粒度::年月, text[n - 1], t));
        } else if (info.名前 == u"年度") {
            const 日付の読み d = 日付を読む(v, {}, 日付粒度::年度, t);
            if (!d.理由.isEmpty() && !damaged(n, n))
                problems << QStringLiteral("%1 の年度がありません: %2").arg(項目(n, v), d.理由);
        }
        if (t.isEmpty()) continue;
        const bool 観点 = info.名前 == u"観点別" || info.名前 == u"観点別学習状況";
        const bool 評定 = info.名前 == u"評定" || info.名前 == u"外国語評定";
        if (観点 && t != u"A" && t != u"B" && t != u"C")
            notes
                << QStringLiteral("%1 が A・B・C のどれでもありません: 「%2」").arg(項目(n, v), t);
        if (評定 && t != u"3" && t != u"2" && t != u"1")
            notes
                << QStringLiteral("%1 が 3・2・1 のどれでもありません: 「%2」").arg(項目(n, v), t);
        if (!令和) continue;
        const int g = info.学年;
        if (info.名前 == u"観点別")
            notes << QStringLiteral(
                         "%1 は令和の行では使わない平成の観点です（空のはずです）: 「%2」")
                         .arg(項目(n, v), t);
        else if ((info.名前 == u"観点別学習状況" && !令和教科あり(g, info.添字 / 令和観点数)) ||
                 (info.名前 == u"評定" && !評定あり(g, info.添字)) ||
                 (info.名前 == u"外国語評定" && !外国語評定あり(g)) ||
                 (info.名前 == u"外国語活動" && !外国語活動あり(g)))
            notes << QStringLiteral("%1 は%2学年にはない項目です（空のはずです）: 「%3」")
                         .arg(項目(n, v))
                         .arg(g + 1)
                         .arg(t);
    }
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
void 読めないバイト列(QByteArrayView line, qsizetype begin, qsizetype end, int n, 記録版 v,
                      QStringList& problems) {
    auto 項目 = [v](int n) { return ::項目(n, v); };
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
    // The edition marker stands where a 平成 line ends; a line that has it
    // is named and counted by the layout of the current forms.
    const 記録版 v = fields.size() > static_cast<size_t>(版項目) &&
                             項目文字列(fields[版項目 - 1].生, false) == 令和マーク
                         ? 記録版::令和
                         : 記録版::平成;
    const auto& table = 項目表(v);
    auto 項目 = [v](int n) { return ::項目(n, v); };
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
        読めないバイト列(line, begin, end, n, v, problems);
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
    const int whole = 版の項目数(v);
    const QString last = count > 0 ? 項目文字列(fields.back().生, false) : QString();
    if (last != 終端マーク) {
        problems << QStringLiteral(
                        "行末に「最終カラム」がありません（項目数 %1、%2 "
                        "項目で「最終カラム」で終わるはずです）。")
                        .arg(count)
                        .arg(whole);
    } else if (v == 記録版::令和 && count != whole) {
        problems << QStringLiteral(
                        "項目数が %1 です（461番目の項目が「令和」の行は %2 "
                        "項目のはずです）。")
                        .arg(count)
                        .arg(whole);
    } else if (v == 記録版::平成 && count != 項目数 && count != 旧項目数) {
        QString p = QStringLiteral("項目数が %1 です（%2、または古い形式の %3 のはずです）。")
                        .arg(count)
                        .arg(項目数)
                        .arg(旧項目数);
        if (count == 令和項目数)
            p += QStringLiteral("令和の行なら 461番目の項目が「令和」のはずですが、「%1」です。")
                     .arg(項目文字列(fields[版項目 - 1].生, false));
        problems << p;
    } else {
        std::vector<QString> text(1);
        for (const 項目位置& f : fields) text.push_back(項目文字列(f.生, false));
        値の検査(v, text, problems, notes);
    }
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
