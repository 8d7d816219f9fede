#include "ToolCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>

#include "Cp932.h"
#include "DataFileLock.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "RecordJson.h"
#include "ToolArgs.h"
#include "ToolCheck.h"
#include "ToolConvert.h"
#include "ToolPrint.h"
#include "ToolRoster.h"
#include "バックアップ.h"
#include "文字コード検査.h"

namespace {

// A command's streams, and the names given as bytes that are no UTF-8 (a
// class file named on a machine that writes names in code page 932, unpacked
// from its zip), each by the text it is shown as.
struct 実行 {
    QTextStream& out;
    QTextStream& err;
    const QHash<QString, QByteArray>& 生の名前;
};

// A data file a command reads: the name it is shown by, and the path that
// opens it. A name that is no UTF-8 cannot be a QString path: it is opened
// by its bytes and read through the descriptor's path.
class 読むファイル {
  public:
    読むファイル(const QString& given, const 実行& x) : 表示(given), パス(given) {
        const auto raw = x.生の名前.constFind(given);
        if (raw == x.生の名前.cend()) return;
        // O_PATH opens nothing for reading yet: a FIFO does not block, and
        // the read through the path below refuses what is no regular file.
        fd_ = ::open(raw->constData(), O_PATH | O_CLOEXEC);
        if (fd_ < 0) {
            エラー = fileio::エラー文(errno);
            return;
        }
        パス = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    ~読むファイル() {
        if (fd_ >= 0) ::close(fd_);
    }
    読むファイル(const 読むファイル&) = delete;
    読むファイル& operator=(const 読むファイル&) = delete;

    QString 表示, パス, エラー;

  private:
    int fd_ = -1;
};

// A command that writes beside the data file (its backups, the file itself)
// would make names that are UTF-8 and the file's own that is not.
bool 名前を付け直す(const QString& given, const 実行& x) {
    if (!x.生の名前.contains(given)) return false;
    x.err << given
          << ": ファイル名が UTF-8 ではありません（ほかのパソコンで付けられた名前です）。"
             "このコマンドで使うには、ファイルの名前を付け直してください。\n";
    return true;
}

struct 行 {
    int 番号;
    QByteArrayView 内容;
};

// Every command reads the data file through here, so that each refuses
// the same files with the same words: what is no regular file, and a file
// saved as UTF-8, whose names would come out garbled and whose keys would
// match nothing.
std::optional<QByteArray> 読込み(const 読むファイル& file, QTextStream& err) {
    QString why = file.エラー;
    auto content = why.isEmpty() ? fileio::ファイル読込み(file.パス, fileio::読込上限::データ, &why)
                                 : std::nullopt;
    if (content) {
        if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
            content.reset();
            why = QStringLiteral(
                      "%1 で保存されたファイルです（Shift_JIS で保存されているはずです）。"
                      "Shift_JIS（CP932）で保存し直してください。")
                      .arg(encoding);
        }
    }
    if (!content) err << file.表示 << ": " << why << "\n";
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

int list(const QCommandLineParser& p, const 実行& x) {
    int grade = 1;
    if (p.isSet(QStringLiteral("grade"))) {
        bool ok = false;
        grade = p.value(QStringLiteral("grade")).toInt(&ok);
        if (!ok || grade < 1 || grade > 6) {
            x.err << 使い方エラー(
                QStringLiteral("list"),
                QStringLiteral("--grade には 1 から 6 までの数を指定してください。"));
            return 2;
        }
    }
    const 読むファイル file(p.positionalArguments()[0], x);
    // Read in pieces as the window reads it: the list keeps a few fields of
    // each line, and the whole file is never held at once.
    struct 報告なし final : 報告先 {
        void 警告(const QString&, const QString&) override {}
    } quiet;
    読込みエラー why;
    auto entries = file.エラー.isEmpty() ? PupilDataFile(file.パス, quiet).児童リスト読込み(&why)
                                         : std::nullopt;
    if (!entries) {
        // A file that cannot be read, or is in another encoding, is said as
        // every command says it.
        if (why.行 == 0 && !読込み(file, x.err)) return 1;
        x.err << file.表示 << ": " << why.文() << "\n";
        return 1;
    }
    整理番号順ソート(*entries, grade - 1, 0, 0);
    for (size_t i = 0; i + 1 < entries->size(); ++i)
        x.out << 児童リスト行((*entries)[i], grade - 1) << "\n";
    return 0;
}

int show(const QCommandLineParser& p, const 実行& x) {
    const 読むファイル file(p.positionalArguments()[0], x);
    const QString key = p.positionalArguments()[1];
    const auto content = 読込み(file, x.err);
    if (!content) return 1;
    std::optional<PupilRecord> found;
    QString era;
    for (const 行& line : 記録行(*content)) {
        行走査 s(line.内容);
        if (項目文字列(*s.次(), false) != key) continue;
        PupilRecord r;
        読込みエラー why;
        if (const auto bad = 先頭項目の問題(line)) {
            x.err << file.表示 << ": " << bad->文() << "\n";
            return 1;
        }
        if (!PupilDataFile::行読込み(line.内容, r, &why)) {
            why.行 = line.番号;
            x.err << file.表示 << ": " << why.文() << "\n";
            return 1;
        }
        found = std::move(r);  // a later line with the same key wins, as in the program
        era = 年号(line.内容);
    }
    if (!found) {
        x.err << file.表示 << ": キー「" << key << "」の児童はいません。\n";
        return 1;
    }
    x.out << QString::fromUtf8(記録JSON(*found, era, true)) << "\n";
    return 0;
}

int exportAll(const QCommandLineParser& p, const 実行& x) {
    const 読むファイル file(p.positionalArguments()[0], x);
    const auto content = 読込み(file, x.err);
    if (!content) return 1;
    int status = 0;
    for (const 行& line : 記録行(*content)) {
        PupilRecord r;
        読込みエラー why;
        if (const auto bad = 先頭項目の問題(line)) {
            why = *bad;
        } else if (PupilDataFile::行読込み(line.内容, r, &why)) {
            x.out << QString::fromUtf8(記録JSON(r, 年号(line.内容), false)) << "\n";
            continue;
        }
        why.行 = line.番号;
        x.err << file.表示 << ": " << why.文() << "\n";
        status = 1;
    }
    return status;
}

int check(const QCommandLineParser& p, const 実行& x) {
    const 読むファイル file(p.positionalArguments()[0], x);
    const auto content = 読込み(file, x.err);
    if (!content) return 1;
    return データ検査(file.表示, *content, x.out);
}

int print(const QCommandLineParser& p, const 実行& x) {
    const auto value = [&](const char* name) { return p.value(QString::fromLatin1(name)); };
    const auto number = [&](const char* name, int none) {
        bool ok = false;
        const int n = value(name).toInt(&ok);
        return ok ? n : none;
    };
    印刷指定 指定;
    指定.データ = p.positionalArguments()[0];
    指定.パターン = number("pattern", 0) - 1;
    指定.学年 = value("grade") == u"全" ? 6 : number("grade", 0) - 1;
    if (value("grade") != u"全" && (指定.学年 < 0 || 指定.学年 > 5)) 指定.学年 = -1;
    if (p.isSet(QStringLiteral("sort-grade"))) 指定.並び学年 = number("sort-grade", 0) - 1;
    指定.キー = p.values(QStringLiteral("key"));
    指定.PDF = value("pdf");
    指定.印刷設定 = value("print-settings");
    if (指定.パターン < 0 || 指定.パターン > 2 || 指定.学年 < 0 || 指定.並び学年 < 0 ||
        指定.並び学年 > 5 || 指定.PDF.isEmpty()) {
        x.err << 使い方エラー(QStringLiteral("print"),
                              QStringLiteral("--pattern は 1 から 3、--grade は 1 から 6 か 全、"
                                             "--sort-grade は 1 から 6 で、--pdf は必ず"
                                             "指定してください。"));
        return 2;
    }
    if (p.isSet(QStringLiteral("form"))) {
        指定.方式 = 印刷方式指定(value("form"));
        if (!指定.方式) {
            x.err << 使い方エラー(
                QStringLiteral("print"),
                QStringLiteral("--form は drawn（白紙に様式ごと印刷）か texts（様式の用紙に"
                               "文字だけ印刷）で指定してください（「%1」は使えません）。")
                    .arg(value("form")));
            return 2;
        }
    }
    if (名前を付け直す(指定.データ, x)) return 1;
    QTextStream& err = x.err;
    QTextStream& out = x.out;
    // Refused here as every other command refuses it, before any output.
    if (!読込み(読むファイル(指定.データ, x), err)) return 1;
    // A misspelt name would print every item with the defaults.
    if (!指定.印刷設定.isEmpty() && !QFileInfo::exists(指定.印刷設定)) {
        err << 指定.印刷設定 << ": " << fileio::エラー文(ENOENT) << "\n";
        return 1;
    }
    QString why, notes;
    if (!PDF印刷(指定, &why, &notes)) {
        err << why << "\n";
        return 1;
    }
    if (!notes.isEmpty()) err << notes << "\n";
    out << 指定.PDF << "\n";
    return 0;
}

int calibration(const QCommandLineParser& p, const 実行& x) {
    const QString pdf = p.value(QStringLiteral("pdf"));
    if (pdf.isEmpty()) {
        x.err << 使い方エラー(QStringLiteral("calibration"),
                              QStringLiteral("--pdf は必ず指定してください。"));
        return 2;
    }
    QString why;
    if (!確認用紙PDF(pdf, &why)) {
        x.err << why << "\n";
        return 1;
    }
    x.out << pdf << "\n";
    return 0;
}

// One line per copy, newest first: name, date, time, command, pupils and
// the differences from the copy to the file as it is now, as the restore
// dialog shows them.
int backups(const QCommandLineParser& p, const 実行& x) {
    const QStringList args = QStringList{QStringLiteral("backups")} + p.positionalArguments();
    if (名前を付け直す(args[1], x)) return 1;
    QTextStream& out = x.out;
    QTextStream& err = x.err;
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

int restore(const QCommandLineParser& p, const 実行& x) {
    const QStringList args = QStringList{QStringLiteral("restore")} + p.positionalArguments();
    if (名前を付け直す(args[1], x) || 名前を付け直す(args[2], x)) return 1;
    QTextStream& out = x.out;
    QTextStream& err = x.err;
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

int コマンド実行(const QStringList& args, const 実行& x) {
    // Before the command: its options and where its usage goes.
    QCommandLineParser top;
    top.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    top.addOption(help);
    top.addOption(version);
    if (!top.parse(QStringList{QStringLiteral("mizorea-tool")} + args)) {
        const QStringList unknown = top.unknownOptionNames();
        x.err << 使い方エラー(
            {}, unknown.isEmpty() ? top.errorText()
                                  : QStringLiteral("知らない指定です: %1%2")
                                        .arg(unknown[0].size() == 1 ? u"-" : u"--", unknown[0]));
        return 2;
    }
    const QStringList rest = top.positionalArguments();
    if (rest.isEmpty()) {
        if (top.isSet(help)) {
            x.out << 全体の使い方();
            return 0;
        }
        if (top.isSet(version)) {
            x.out << "mizorea-tool " << MIZOREA_VERSION << "\n";
            return 0;
        }
        x.err << 使い方エラー({}, QStringLiteral("コマンドを指定してください。"));
        return 2;
    }
    using 命令 = int (*)(const QCommandLineParser&, const 実行&);
    static const std::pair<const char16_t*, 命令> commands[] = {
        {u"list", list},
        {u"show", show},
        {u"check", check},
        {u"export", exportAll},
        {u"print", print},
        {u"calibration", calibration},
        {u"backups", backups},
        {u"restore", restore},
        {u"convert",
         [](const QCommandLineParser& p, const 実行& x) {
             if (名前を付け直す(p.positionalArguments().value(0), x)) return 1;
             return 令和変換コマンド(p, x.out, x.err);
         }},
        {u"roster-import",
         [](const QCommandLineParser& p, const 実行& x) {
             if (名前を付け直す(p.positionalArguments().value(0), x)) return 1;
             return 名簿取込コマンド(p, x.out, x.err);
         }},
    };
    for (const auto& [name, run] : commands) {
        if (rest[0] != name) continue;
        QCommandLineParser p;
        if (const auto status = 引数解析(p, rest, x.out, x.err)) return *status;
        return run(p, x);
    }
    x.err << 使い方エラー({}, QStringLiteral("知らないコマンドです: %1").arg(rest[0]));
    return 2;
}

}  // namespace

int ツール実行(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QHash<QString, QByteArray> none;
    return コマンド実行(args, 実行{out, err, none});
}

int ツール実行(const QList<QByteArray>& args, QTextStream& out, QTextStream& err) {
    QStringList text;
    QHash<QString, QByteArray> raw;
    for (const QByteArray& a : args) {
        QString s = QString::fromUtf8(a);
        if (s.toUtf8() != a) {
            // Shown as the names were written where they were made: each
            // part of the path that is no UTF-8 read as code page 932.
            QStringList parts;
            for (const QByteArray& part : a.split('/')) {
                const QString utf8 = QString::fromUtf8(part);
                parts << (utf8.toUtf8() == part ? utf8 : cp932::decode(part));
            }
            s = parts.join(u'/');
            raw.insert(s, a);
        }
        text << s;
    }
    return コマンド実行(text, 実行{out, err, raw});
}
