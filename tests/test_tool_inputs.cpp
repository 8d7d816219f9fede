// What mizorea-tool is given as a class file, run as a user runs it: it reads
// the file or refuses it with the reason, never hangs, never changes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

#include "Cp932.h"
#include "DataLine.h"
#include "TestUtil.h"

namespace {

struct Result {
    int status;
    QString out, err;
};

// The built tool with a settings folder and runtime folder of its own. A run
// that blocks is killed and reported, so that a regression fails the test
// rather than hanging it.
Result runTool(const QTemporaryDir& home, const QStringList& args,
               const QString& program = QStringLiteral(MIZOREA_TOOL)) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("TMPDIR", home.path());
    env.remove("QT_QPA_PLATFORM");
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(home.path());
    tool.start(program, args);
    if (!tool.waitForFinished(15000)) {
        tool.kill();
        tool.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

// The three pupils of the small fixture, with CR LF line ends.
std::vector<QByteArray> baseLines() { return crlfLines(readBytes(fixture("edge/lf-only.csv"))); }

QByteArray join(const std::vector<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

QByteArray setField(const QByteArray& line, int field, const QByteArray& value) {
    QList<QByteArray> parts = line.split(',');
    parts[field - 1] = '"' + value + '"';
    return parts.join(',');
}

}  // namespace

// Whatever the path names, every command gives the same one-line refusal,
// exit status 1, nothing on stdout, no PDF, and the file as it was.
TEST(ToolInputs, EveryCommandRefusesWhatIsNoClassFileAlike) {
    QTemporaryDir home;
    const QString fifo = home.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = home.filePath("folder.csv");
    QDir().mkdir(folder);
    const QByteArray utf8 = cp932::decode(readBytes(fixture("class-35.csv"))).toUtf8();
    const QString utf8File = home.filePath("utf8.csv");
    const QString bomFile = home.filePath("bom.csv");
    writeBytes(utf8File, utf8);
    writeBytes(bomFile, "\xEF\xBB\xBF" + utf8);
    const QString eucFile = home.filePath("euc.csv");
    const QString utf16File = home.filePath("utf16.csv");
    const QByteArray threePupils = readBytes(fixture("edge/old-layout.csv"));
    writeBytes(eucFile, recode(threePupils, "EUC-JP"));
    writeBytes(utf16File, recode(threePupils, "UTF-16LE"));
    const QString key = QStringLiteral("20120110083012小野寺環");
    // Past the bound of a class file, read no further than its size.
    const QString huge = home.filePath("huge.csv");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize((qint64(1) << 30) + 1));
    }

    struct Case {
        QString path;
        QString says;
    };
    const Case cases[] = {
        {fifo, "通常のファイルではなく、名前付きパイプ（FIFO）です。"},
        {"/dev/zero", "通常のファイルではなく、文字デバイスです。"},
        {folder, "ファイルではなくフォルダです。"},
        {utf8File, "UTF-8 で保存されたファイルです"},
        {bomFile, "UTF-8 で保存されたファイルです"},
        {eucFile, "EUC-JP で保存されたファイルです"},
        {utf16File, "UTF-16 で保存されたファイルです"},
        {huge, "ファイルが大きすぎます"},
        // A "regular" file of the kernel's that never ends.
        {"/proc/self/pagemap", "読んでも終わりのないファイルです"},
    };
    const auto ours = [&](const QString& path) {
        return path.startsWith(home.path()) && QFileInfo(path).isFile() && path != huge;
    };
    for (const Case& c : cases) {
        const QByteArray before = ours(c.path) ? readBytes(c.path) : QByteArray();
        const QString pdf = home.filePath("out.pdf");
        const QStringList commands[] = {
            {"list", c.path},
            {"show", c.path, key},
            {"check", c.path},
            {"export", c.path},
            {"print", c.path, "--pattern", "1", "--grade", "4", "--pdf", pdf},
        };
        for (const QStringList& args : commands) {
            const std::string what = args.join(' ').toStdString();
            const Result r = runTool(home, args);
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_TRUE(r.err.startsWith(c.path + ": " + c.says)) << what << "\n"
                                                                  << r.err.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << what << "\n" << r.err.toStdString();
            EXPECT_EQ(r.out.toStdString(), "") << what;
            EXPECT_FALSE(QFile::exists(pdf)) << what;
            if (ours(c.path)) {
                EXPECT_EQ(readBytes(c.path), before) << what;
            }
        }
    }
}

// One line with several faults: each is its own problem with its field by
// number and name, and a key on two lines is reported with both lines.
TEST(ToolInputs, CheckReportsEveryProblemOfALine) {
    QTemporaryDir home;
    auto lines = baseLines();
    // Two bad sequences in one field, a third in another, a class number
    // that is no number, a NUL byte.
    lines[1] = setField(lines[1], 24,
                        "\x85\x40"
                        "a"
                        "\xFD");
    lines[1] = setField(lines[1], 26, "b\x86\xA0");
    lines[1] = setField(lines[1], 17, "x2");
    lines[1] = setField(lines[1], 25, QByteArray("n\0l", 3));
    const QString path = home.filePath("class.csv");
    writeBytes(path, join(lines));
    const Result r = runTool(home, {"check", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readBytes(path), join(lines));
    const QStringList expected = {
        "2行目: 17番目の項目 整理番号（2学年） が数値ではありません: 「x2」",
        "2行目: 24番目の項目 保護者_現住所 に Shift_JIS として読めないバイト列 85 40 があります",
        "2行目: 24番目の項目 保護者_現住所 に Shift_JIS として読めないバイト列 FD があります",
        "2行目: 25番目の項目 入学前の経歴_YY_S に NUL バイトが 1 個あります",
        "2行目: 26番目の項目 入学前の経歴_MM_S に Shift_JIS として読めないバイト列 86 A0 "
        "があります",
        "class.csv: 5 件の問題があります。",
    };
    for (const QString& e : expected) EXPECT_TRUE(r.out.contains(e)) << e.toStdString();
    EXPECT_EQ(r.out.count(u'\n'), expected.size()) << r.out.toStdString();

    // The later copy of a key is what the window opens, saves and deletes.
    const Result twice = runTool(home, {"check", fixture("edge/duplicate-keys.csv")});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(
        twice.out.startsWith("1行目: キー「20080403161449遠藤 結愛」の児童が 2 行あります"
                             "（1行目、3行目）。どの行を開いても3行目の記録が表示され"))
        << twice.out.toStdString();
    EXPECT_TRUE(twice.out.endsWith(": 1 件の問題があります。\n")) << twice.out.toStdString();

    // A lone CR is data now: a note, and no problem.
    lines = baseLines();
    lines[1] = setField(lines[1], 24, "a\rb");
    writeBytes(path, join(lines));
    const Result cr = runTool(home, {"check", path});
    EXPECT_EQ(cr.status, 0) << cr.out.toStdString();
    EXPECT_TRUE(cr.out.contains("2行目: （注意）24番目の項目 保護者_現住所 に CR だけの改行"))
        << cr.out.toStdString();
}

// Field 1 without its closing quote is reported as that, at its line and
// field, by the list (the window's reader), check, export and print alike,
// not as whatever the fields read one place off happen to hold.
TEST(ToolInputs, AnUnclosedQuoteInTheKeyIsReportedAsSuch) {
    QTemporaryDir home;
    const auto base = baseLines();
    const QByteArray line = base[1];
    const qsizetype close = line.indexOf('"', 1);
    struct Case {
        const char* what;
        QByteArray line;
    };
    const Case cases[] = {
        {"its quote dropped", line.left(close) + line.mid(close + 1)},
        {"no quote after it", line.left(close)},
    };
    for (const Case& c : cases) {
        const QString path = home.filePath("class.csv");
        const QByteArray content = join({base[0], c.line, base[2]});
        writeBytes(path, content);
        const QString says = "2行目 1番目の項目: 児童キーの引用符「\"」が閉じていません。";
        const QStringList commands[] = {
            {"list", path},
            {"export", path},
            {"print", path, "--pattern", "1", "--grade", "4", "--pdf", home.filePath("x.pdf")},
        };
        for (const QStringList& args : commands) {
            const Result r = runTool(home, args);
            EXPECT_EQ(r.status, 1) << c.what << " " << args[0].toStdString();
            EXPECT_TRUE(r.err.contains(path + ": " + says))
                << c.what << " " << args[0].toStdString() << "\n"
                << r.err.toStdString();
        }
        const Result r = runTool(home, {"check", path});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.startsWith("2行目: 1番目の項目 児童キー の引用符「\"」が閉じ"))
            << c.what << "\n"
            << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("整理番号")) << c.what << "\n" << r.out.toStdString();
        EXPECT_EQ(readBytes(path), content);
    }
}

// A class file named in code page 932, as a zip made on another machine
// unpacks it: the commands that only read open it by the bytes given and
// show its name as it was written; those that write beside it ask for
// another name and leave it as it was.
TEST(ToolInputs, AClassFileNamedInCodePage932) {
    QTemporaryDir home;
    const QByteArray content = readBytes(fixture("class-35.csv"));
    const QByteArray path =
        QFile::encodeName(home.path()) + '/' + *cp932::encode(u"児童データ.csv");
    {
        QFile f;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        ASSERT_EQ(f.write(content), content.size());
    }
    // The bytes reach the tool through printf's octal escapes: a QProcess
    // argument is always UTF-8.
    QByteArray escaped;
    for (const char c : path) escaped += QByteArray("\\") + QByteArray::number(uchar(c), 8);
    const QString shown = home.path() + QStringLiteral("/児童データ.csv");
    const QString pdf = home.filePath("out.pdf");
    struct Case {
        QStringList args;  // FILE stands for the name
        int status;
        QString says;  // on stdout for a reading command, on stderr else
    };
    const Case cases[] = {
        {{"list", "FILE", "--grade", "4"}, 0, "|小野寺環"},
        {{"show", "FILE", "20120110083012小野寺環"}, 0, "\"児童_氏名\": \"小野寺環\""},
        {{"check", "FILE"}, 0, shown + ": 問題はありません"},
        {{"export", "FILE"}, 0, "\"児童キー\":"},
        {{"print", "FILE", "--pattern", "1", "--grade", "4", "--pdf", pdf},
         1,
         shown + ": ファイル名が UTF-8 ではありません"},
        {{"backups", "FILE"}, 1, "名前を付け直してください"},
        {{"restore", "FILE", "2026-12-13_0930_削除.csv"}, 1, "名前を付け直してください"},
    };
    for (const Case& c : cases) {
        QStringList script;
        for (const QString& a : c.args)
            script << (a == u"FILE"
                           ? QStringLiteral("\"$(printf '%1')\"").arg(QString::fromLatin1(escaped))
                           : u'\'' + a + u'\'');
        const Result r =
            runTool(home, {"-c", "exec \"$0\" " + script.join(u' '), QStringLiteral(MIZOREA_TOOL)},
                    QStringLiteral("/bin/sh"));
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE((c.status == 0 ? r.out : r.err).contains(c.says))
            << what << "\n"
            << r.out.left(300).toStdString() << r.err.toStdString();
        if (c.status != 0) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << what;
        }
    }
    EXPECT_FALSE(QFile::exists(pdf));
    QFile again;
    const int fd = ::open(path.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(again.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(again.readAll(), content);
}
