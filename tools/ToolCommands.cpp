#include "ToolCommands.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "DataFileLock.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "RecordJson.h"
#include "ToolCheck.h"
#include "ToolPrint.h"
#include "バックアップ.h"
#include "文字コード検査.h"

namespace {

const char* const kUsage =
    "使い方:\n"
    "  mizorea-tool list FILE [--grade N]   児童リスト（N学年の整理番号順、既定は1）\n"
    "  mizorea-tool show FILE KEY           一人分の記録をJSONで\n"
    "  mizorea-tool check FILE              行ごとの問題点（あれば終了コード1）\n"
    "  mizorea-tool export FILE             全員の記録を一行に一人ずつJSONで\n"
    "  mizorea-tool print FILE --pattern 1|2|3 --grade 1..6|全 [--sort-grade N] [--key KEY ...]\n"
    "                    --pdf OUT.pdf [--print-settings INI]   印刷と同じ内容をPDFに\n"
    "  mizorea-tool calibration --pdf OUT.pdf   印字位置の確認用紙をPDFに\n"
    "  mizorea-tool backups FILE            バックアップの一覧（新しい順、タブ区切り）\n"
    "  mizorea-tool restore FILE BACKUP     バックアップを復元（今の内容もバックアップ）\n";

struct 行 {
    int 番号;
    QByteArrayView 内容;
};

// Every command reads the data file through here, so that each refuses
// the same files with the same words: what is no regular file, and a file
// saved as UTF-8, whose names would come out garbled and whose keys would
// match nothing.
std::optional<QByteArray> 読込み(const QString& path, QTextStream& err) {
    QString why;
    auto content = fileio::ファイル読込み(path, fileio::読込上限::データ, &why);
    if (content) {
        if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
            content.reset();
            why = QStringLiteral(
                      "%1 で保存されたファイルです（Shift_JIS で保存されているはずです）。"
                      "Shift_JIS（CP932）で保存し直してください。")
                      .arg(encoding);
        }
    }
    if (!content) err << path << ": " << why << "\n";
    return content;
}

// The problem of a line that every command meets first: field 1 without its
// closing quote leaves every field after it one place off.
std::optional<読込みエラー> 先頭項目の問題(const 行& line) {
    行走査 s(line.内容);
    const auto key = s.次();
    if (key && 引用符未閉(line.内容, *key))
        return 読込みエラー{line.番号, 1,
                            QStringLiteral("児童キーの引用符「\"」が閉じていません。")};
    return std::nullopt;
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
    const auto content = 読込み(args[1], err);
    if (!content) return 1;
    読込みエラー why;
    auto entries = PupilDataFile::児童リスト解析(*content, &why);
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
        if (const auto bad = 先頭項目の問題(line)) {
            err << args[1] << ": " << bad->文() << "\n";
            return 1;
        }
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
        if (const auto bad = 先頭項目の問題(line)) {
            why = *bad;
        } else if (PupilDataFile::行読込み(line.内容, r, &why)) {
            out << QString::fromUtf8(記録JSON(r, 年号(line.内容), false)) << "\n";
            continue;
        }
        why.行 = line.番号;
        err << args[1] << ": " << why.文() << "\n";
        status = 1;
    }
    return status;
}

int check(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    const auto content = 読込み(args[1], err);
    if (!content) return 1;
    return データ検査(args[1], *content, out);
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
    // Refused here as every other command refuses it, before any output.
    if (!読込み(指定.データ, err)) return 1;
    // A misspelt name would print every item with the defaults.
    if (!指定.印刷設定.isEmpty() && !QFileInfo::exists(指定.印刷設定)) {
        err << 指定.印刷設定 << ": " << fileio::エラー文(ENOENT) << "\n";
        return 1;
    }
    QString why;
    if (!PDF印刷(指定, &why)) {
        err << why << "\n";
        return 1;
    }
    out << 指定.PDF << "\n";
    return 0;
}

int calibration(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 3 || args[1] != u"--pdf" || args[2].isEmpty()) {
        err << kUsage;
        return 2;
    }
    QString why;
    if (!確認用紙PDF(args[2], &why)) {
        err << why << "\n";
        return 1;
    }
    out << args[2] << "\n";
    return 0;
}

// One line per copy, newest first: name, date, time, command, pupils and
// the differences from the copy to the file as it is now, as the restore
// dialog shows them.
int backups(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    // A data file that is gone may still have copies to bring it back with:
    // they are listed; a path with neither is a mistyped name.
    QString unlisted;
    const auto rows = バックアップ::概要一覧(args[1], &unlisted);
    if (!unlisted.isEmpty()) {
        err << args[1] << ": " << unlisted << "\n";
        return 1;
    }
    struct stat st {};
    const bool missing = ::stat(QFile::encodeName(args[1]).constData(), &st) != 0;
    if (missing && rows.empty()) {
        err << args[1] << ": " << fileio::エラー文(errno) << "\n";
        return 1;
    }
    if (missing)
        err << args[1] << ": " << fileio::エラー文(ENOENT)
            << " 次のバックアップから復元できます。\n";
    else if (rows.empty())
        err << args[1] << ": バックアップはまだありません。\n";
    for (const バックアップ::概要& b : rows) {
        const QStringList cells{
            b.控え.名前,
            b.控え.日時.toString(QStringLiteral("yyyy-MM-dd")),
            b.控え.日時.toString(QStringLiteral("HH:mm")),
            b.控え.操作,
            b.児童数 ? QString::number(*b.児童数) : QStringLiteral("-"),
            b.違い ? b.違い->文() : QString(b.読めない理由).replace(u'\r', u' '),
        };
        out << cells.join(u'\t') << "\n";
    }
    return 0;
}

int restore(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 3) {
        err << kUsage;
        return 2;
    }
    // The running program keeps the pupil it shows and its stamp of the file;
    // a file replaced under it would meet the teacher's next save.
    データファイルロック lock;
    if (lock.取得(args[1]) == データファイルロック::結果::使用中) {
        err << args[1]
            << ": Mizorea で開かれています。Mizorea の「バックアップから復元…」を使うか、"
               "Mizorea を終了してから復元してください。\n";
        return 1;
    }
    // Thinning out the copies is left to the program, which knows the limit
    // the teacher set.
    バックアップ backups;
    backups.整理する = false;
    QString why, kept;
    if (!backups.復元(args[1], args[2], nullptr, &why, &kept)) {
        // A reason that names the data file already is not prefixed with it again.
        why.replace(u'\r', u' ');
        err << (why.startsWith(args[1]) ? why : args[1] + QStringLiteral(": ") + why) << "\n";
        return 1;
    }
    out << (kept.isEmpty() ? QStringLiteral("復元しました。")
                           : QStringLiteral("復元しました。戻す前の内容: %1").arg(kept))
        << "\n";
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
    if (command == u"calibration") return calibration(args, out, err);
    if (command == u"backups") return backups(args, out, err);
    if (command == u"restore") return restore(args, out, err);
    err << "知らないコマンドです: " << command << "\n" << kUsage;
    return 2;
}
