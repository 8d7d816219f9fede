#include "ToolCommands.h"

#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "NumberText.h"
#include "PupilDataFile.h"
#include "RecordJson.h"
#include "ToolPrint.h"

namespace {

const char* const kUsage =
    "使い方:\n"
    "  mizorea-tool list FILE [--grade N]   児童リスト（N学年の整理番号順、既定は1）\n"
    "  mizorea-tool show FILE KEY           一人分の記録をJSONで\n"
    "  mizorea-tool check FILE              行ごとの問題点（あれば終了コード1）\n"
    "  mizorea-tool export FILE             全員の記録を一行に一人ずつJSONで\n"
    "  mizorea-tool print FILE --pattern 1|2|3 --grade 1..6|全 [--sort-grade N] [--key KEY ...]\n"
    "                    --pdf OUT.pdf [--print-settings INI]   印刷と同じ内容をPDFに\n";

struct 行 {
    int 番号;
    QByteArrayView 内容;
};

std::optional<QByteArray> 読込み(const QString& path, QTextStream& err) {
    QString why;
    auto content = fileio::ファイル読込み(path, &why);
    if (!content) err << path << ": " << why << "\n";
    return content;
}

std::vector<行> 記録行(const QByteArray& content) {
    std::vector<行> lines;
    int n = 0;
    for (QByteArrayView line : 行分割(content)) {
        ++n;
        if (!空行(line)) lines.push_back({n, line});
    }
    return lines;
}

QString 年号(QByteArrayView line) {
    行走査 s(line);
    if (!s.読み飛ばし(4)) return {};
    const auto era = s.次();
    return era ? 項目文字列(*era, false) : QString();
}

int list(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == u"--grade")) {
        err << kUsage;
        return 2;
    }
    int grade = 1;
    if (args.size() == 4) {
        bool ok = false;
        grade = args[3].toInt(&ok);
        if (!ok || grade < 1 || grade > 6) {
            err << "--grade には 1 から 6 までの数を指定してください。\n";
            return 2;
        }
    }
    報告なし quiet;
    読込みエラー why;
    auto entries = PupilDataFile(args[1], quiet).児童リスト読込み(&why);
    if (!entries) {
        err << args[1] << ": " << why.文() << "\n";
        return 1;
    }
    整理番号順ソート(*entries, grade - 1, 0, 0);
    for (size_t i = 0; i + 1 < entries->size(); ++i)
        out << 児童リスト行((*entries)[i], grade - 1) << "\n";
    return 0;
}

int show(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 3) {
        err << kUsage;
        return 2;
    }
    const auto content = 読込み(args[1], err);
    if (!content) return 1;
    std::optional<PupilRecord> found;
    QString era;
    for (const 行& line : 記録行(*content)) {
        行走査 s(line.内容);
        if (項目文字列(*s.次(), false) != args[2]) continue;
        PupilRecord r;
        読込みエラー why;
        if (!PupilDataFile::行読込み(line.内容, r, &why)) {
            why.行 = line.番号;
            err << args[1] << ": " << why.文() << "\n";
            return 1;
        }
        found = std::move(r);  // a later line with the same key wins, as in the program
        era = 年号(line.内容);
    }
    if (!found) {
        err << args[1] << ": キー「" << args[2] << "」の児童はいません。\n";
        return 1;
    }
    out << QString::fromUtf8(記録JSON(*found, era, true)) << "\n";
    return 0;
}

int exportAll(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    const auto content = 読込み(args[1], err);
    if (!content) return 1;
    int status = 0;
    for (const 行& line : 記録行(*content)) {
        PupilRecord r;
        読込みエラー why;
        if (!PupilDataFile::行読込み(line.内容, r, &why)) {
            why.行 = line.番号;
            err << args[1] << ": " << why.文() << "\n";
            status = 1;
            continue;
        }
        out << QString::fromUtf8(記録JSON(r, 年号(line.内容), false)) << "\n";
    }
    return status;
}

QString 十六進(QByteArrayView bytes) {
    QStringList parts;
    for (char c : bytes)
        parts << QStringLiteral("%1")
                     .arg(static_cast<unsigned char>(c), 2, 16, QChar(u'0'))
                     .toUpper();
    return parts.join(u' ');
}

// The problems of one line, each as a sentence that names the field.
QStringList 行の問題(QByteArrayView line) {
    QStringList problems;
    qsizetype bad = 0;
    if (!cp932::isValid(line, &bad)) {
        int field = 1;
        for (qsizetype i = 0; i < bad; ++i)
            if (line[i] == ',') ++field;  // close enough for a pointer: quotes never hold ","
        problems << QStringLiteral(
                        "%1番目の項目あたり（行頭から%2バイト目）に Shift_JIS "
                        "として読めないバイト列 %3 があります。")
                        .arg(field)
                        .arg(bad + 1)
                        .arg(十六進(line.sliced(bad, std::min<qsizetype>(2, line.size() - bad))));
    }
    if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
        problems << QStringLiteral(
                        "行頭から%1バイト目に NUL "
                        "バイトがあります（テキストファイルにはないはずの文字です）。")
                        .arg(nul + 1);
    行走査 s(line);
    QString last;
    int count = 0;
    const auto isNumberField = [](int field) -> QString {
        if (field >= 16 && field <= 21) return QStringLiteral("整理番号（%1学年）").arg(field - 15);
        if (field >= 学年ブロック先頭 && field < 学年ブロック先頭 + 学年数 * 学年ブロック長) {
            const int offset = (field - 学年ブロック先頭) % 学年ブロック長;
            const int g = (field - 学年ブロック先頭) / 学年ブロック長;
            static const char16_t* const names[] = {u"授業日数", u"出席停止・忌引等の日数",
                                                    u"欠席日数"};
            if (offset >= 62 && offset <= 64)
                return QStringLiteral("出欠の記録 %1（%2学年）")
                    .arg(QString::fromUtf16(names[offset - 62]))
                    .arg(g + 1);
        }
        return {};
    };
    while (auto raw = s.次()) {
        ++count;
        last = 項目文字列(*raw, false);
        const QString what = isNumberField(count);
        if (!what.isEmpty() && !last.isEmpty() && !数値::数値変換(last))
            problems << QStringLiteral(
                            "%1番目の項目 %2 が数値ではありません: "
                            "「%3」（数字と小数点だけのはずです）。")
                            .arg(count)
                            .arg(what, last);
    }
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

int check(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    const auto content = 読込み(args[1], err);
    if (!content) return 1;
    if (PupilDataFile::UTF8ファイルか(*content)) {
        out << args[1] << ": UTF-8 で保存されたファイルです（Shift_JIS で保存されているはずです）。"
            << "Shift_JIS（CP932）で保存し直してください。\n";
        return 1;
    }
    int found = 0;
    int lineNo = 0;
    const QByteArray& c = *content;
    qsizetype pos = 0;
    for (QByteArrayView line : 行分割(c)) {
        ++lineNo;
        pos = line.data() - c.constData() + line.size();
        QStringList problems;
        if (!空行(line))
            problems = 行の問題(line);
        else
            problems << QStringLiteral("空の行です（児童の行ではありません）。");
        if (pos < c.size() && !(c[pos] == '\r' && pos + 1 < c.size() && c[pos + 1] == '\n'))
            problems << QStringLiteral("行末が CR LF ではありません（%1 だけです）。")
                            .arg(c[pos] == '\n' ? QStringLiteral("LF") : QStringLiteral("CR"));
        for (const QString& p : problems) out << lineNo << "行目: " << p << "\n";
        found += static_cast<int>(problems.size());
    }
    if (found == 0) {
        out << args[1] << ": 問題はありません（" << lineNo << " 行）。\n";
        return 0;
    }
    out << args[1] << ": " << found << " 件の問題があります。\n";
    return 1;
}

int print(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    印刷指定 指定;
    指定.データ = args[1];
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (!hasValue) {
            err << a << " の後に値がありません。\n" << kUsage;
            return 2;
        }
        const QString v = args[++i];
        if (a == u"--pattern") {
            指定.パターン = v.toInt() - 1;
        } else if (a == u"--grade") {
            指定.学年 = v == u"全" ? 6 : v.toInt() - 1;
            if (v != u"全" && (指定.学年 < 0 || 指定.学年 > 5)) 指定.学年 = -1;
        } else if (a == u"--sort-grade") {
            指定.並び学年 = v.toInt() - 1;
        } else if (a == u"--key") {
            指定.キー << v;
        } else if (a == u"--pdf") {
            指定.PDF = v;
        } else if (a == u"--print-settings") {
            指定.印刷設定 = v;
        } else {
            err << "知らない指定です: " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (指定.パターン < 0 || 指定.パターン > 2 || 指定.学年 < 0 || 指定.並び学年 < 0 ||
        指定.並び学年 > 5 || 指定.PDF.isEmpty()) {
        err << "--pattern は 1 から 3、--grade は 1 から 6 か 全、--pdf は必ず指定してください。\n"
            << kUsage;
        return 2;
    }
    QString why;
    if (!PDF印刷(指定, &why)) {
        err << why << "\n";
        return 1;
    }
    out << 指定.PDF << "\n";
    return 0;
}

}  // namespace

int ツール実行(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << kUsage;
        return 2;
    }
    const QString& command = args[0];
    if (command == u"list") return list(args, out, err);
    if (command == u"show") return show(args, out, err);
    if (command == u"check") return check(args, out, err);
    if (command == u"export") return exportAll(args, out, err);
    if (command == u"print") return print(args, out, err);
    err << "知らないコマンドです: " << command << "\n" << kUsage;
    return 2;
}
