/*
 * End-to-end tests of the built command-line tool: each test runs the executable and checks its
 * exit status, stdout and stderr, where 0 means success, 1 a failure on the data or the output,
 * and 2 a mistake in the arguments. The listing, JSON and argument tests go through runTool from
 * ToolRun. The print tests use a local overload that also sets the settings folder, the working
 * folder and an optional file-size limit. Those tests build a temporary class folder, snapshot
 * every file in it with 中身 before a run, and compare the snapshot afterwards to prove that a
 * refused run changed nothing. A derived fixture adds links, a FIFO, backups and files of other
 * kinds, and lists one case for each way an output path can be refused.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <map>

#include "AppSettings.h"
#include "CIniFile.h"
#include "Cp932.h"
#include "FileIo.h"
#include "PdfRead.h"
#include "TestUtil.h"
#include "ToolRun.h"

TEST(Tool, ListShowsTheMainWindowLines) {
    // The expected lines pad the name and reading columns with spaces, so the exact string also
    // pins the column widths.
    const ToolResult r = runTool({"list", fixture("edge/old-layout.csv"), "--grade", "4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "1  |新井 大翔                     |あらい ひろと       |男|平成13年6月14日\n"
              "2  |井川 さくら                   |いがわ さくら       |女|平成13年9月30日\n"
              "3  |宇佐美 光                     |うさみ ひかる       |男|平成14年1月8日\n");
    // A bad value in the data exits 1, while a grade outside 1 to 6 is an argument mistake and
    // exits 2.
    const ToolResult bad = runTool({"list", fixture("edge/bad-number.csv")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains("2行目 19番目の項目")) << bad.err.toStdString();
    EXPECT_EQ(runTool({"list", fixture("edge/old-layout.csv"), "--grade", "7"}).status, 2);
}

TEST(Tool, ShowAndExportGiveTheRecordAsJson) {
    const ToolResult r = runTool({"show", fixture("class-35.csv"), "20120110083012小野寺環"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // show prints a single JSON object; fields with several values come as arrays, such as the
    // three parts of 入学YMD and six rows of 36 in 観点別.
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["児童_氏名"].toString(), "小野寺環");
    EXPECT_EQ(o["分校名"].toString(), "鈴鳴市立ほたる川小学校 \"やまびこ\" 分校");
    EXPECT_EQ(o["入学YMD"].toArray().size(), 3);
    EXPECT_EQ(o["学級"].toArray().size(), 6);
    EXPECT_EQ(o["観点別"].toArray().size(), 6);
    EXPECT_EQ(o["観点別"].toArray()[0].toArray().size(), 36);
    EXPECT_EQ(o["出欠の記録"].toArray()[3].toArray()[0].toDouble(), 0);
    // The CR LF inside the field survives, so a multi-line cell reaches the JSON unchanged.
    EXPECT_EQ(o["学習活動"].toArray()[2].toString(),
              "わたしたちのまち ほたる川\r\n地域の商店街を調べよう");

    // An unknown key is a failure on the data (status 1), not an argument mistake.
    const ToolResult missing = runTool({"show", fixture("class-35.csv"), "nobody"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.isEmpty());

    // export writes one object per line, one per pupil, so the 35-pupil fixture yields 35
    // non-empty lines.
    const ToolResult all = runTool({"export", fixture("class-35.csv")});
    ASSERT_EQ(all.status, 0);
    const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 35);
    const QJsonObject matsuo = QJsonDocument::fromJson(lines[27].toUtf8()).object();
    // Every line must parse on its own, which rules out objects spread over several lines.
    for (const QString& line : lines) EXPECT_FALSE(QJsonDocument::fromJson(line.toUtf8()).isNull());
    // One truncated line fails the whole export with status 1.
    EXPECT_EQ(runTool({"export", fixture("edge/truncated-line.csv")}).status, 1);
}

TEST(Tool, CheckNamesEveryProblemByLineAndField) {
    EXPECT_EQ(runTool({"check", fixture("class-35.csv")}).status, 0);
    struct Case {
        const char* file;
        const char* expected;
    };
    // Each expected message is matched as a substring, and some are cut short so that the rest of
    // the message may vary.
    const Case cases[] = {
        {"edge/bad-number.csv",
         "2行目: 19番目の項目 整理番号（4学年） が数値ではありません: 「1.2.3」"},
        {"edge/truncated-line.csv", "2行目: 行末に「最終カラム」がありません（項目数 250"},
        {"edge/invalid-bytes.csv", "Shift_JIS として読めないバイト列 85 40"},
        {"edge/lf-only.csv", "1行目: 行末が CR LF ではありません（LF だけです）"},
    };
    // check reports problems on stdout with status 1; only a file that cannot be opened goes to
    // stderr, as the next case shows.
    for (const Case& c : cases) {
        const ToolResult r = runTool({"check", fixture(c.file)});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << c.file << "\n"
                                                                   << r.out.toStdString();
    }
    const ToolResult none = runTool({"check", fixture("no-such-file.csv")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("ファイルが見つかりません。"));
    EXPECT_EQ(runTool({"frobnicate"}).status, 2);
}

// The usage on request on stdout; every mistake in the arguments one line on
// stderr that says what is wrong and where the usage is, exit status 2.
TEST(Tool, HelpVersionAndMistakesInTheArguments) {
    const QString file = fixture("class-35.csv");
    const ToolResult help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Each command must appear in the help indented by two spaces and followed by a space, which
    // is how the command list is laid out.
    for (const char* command :
         {"list", "show", "check", "export", "print", "calibration", "backups", "restore"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("  %1 ").arg(command))) << command;
    const ToolResult version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version output is exactly one line holding the name and a three-part number.
    EXPECT_TRUE(
        QRegularExpression("^mizorea-tool \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch())
        << version.out.toStdString();
    const ToolResult listHelp = runTool({"list", "--help"});
    EXPECT_EQ(listHelp.status, 0);
    EXPECT_TRUE(listHelp.out.startsWith("使い方: mizorea-tool list FILE [--grade N]\n"))
        << listHelp.out.toStdString();
    // Per-command help on -h lists that command's options as well.
    EXPECT_TRUE(runTool({"print", "-h"}).out.contains("--print-settings INI"));
    EXPECT_TRUE(runTool({"print", "-h"}).out.contains("--form drawn|texts"));

    struct Case {
        QStringList args;
        QString says;
    };
    // Each expected text is a substring of the single error line; the common ending is checked
    // separately below.
    const Case cases[] = {
        {{}, "mizorea-tool: コマンドを指定してください。"},
        {{"frobnicate"}, "mizorea-tool: 知らないコマンドです: frobnicate"},
        {{"--frob"}, "mizorea-tool: 知らない指定です: --frob"},
        {{"list"}, "mizorea-tool list: FILE を指定してください（0 個の引数がありました）。"},
        {{"list", file, "--grade"}, "mizorea-tool list: --grade の後に値がありません。"},
        {{"list", file, "--grade", "7"}, "--grade には 1 から 6 までの数を指定してください。"},
        {{"list", file, "--grade", "1", "--grade", "2"}, "--grade は一度だけ指定してください。"},
        {{"show", file}, "mizorea-tool show: FILE KEY を指定してください"},
        {{"check", file, "--color"}, "mizorea-tool check: 知らない指定です: --color"},
        {{"export", file, "extra"}, "mizorea-tool export: FILE を指定してください"},
        {{"print", file, "--pattern", "1", "--grade", "4"}, "--pdf は必ず指定してください。"},
        {{"print", file, "--pattern", "x", "--grade", "4", "--pdf", "a.pdf"},
         "--pattern は 1 から 3"},
        {{"print", file, "--pattern", "1", "--grade", "4", "--pdf", "a.pdf", "--form", "paper"},
         "mizorea-tool print: --form は drawn（白紙に様式ごと印刷）か texts（様式の用紙に"
         "文字だけ印刷）で指定してください（「paper」は使えません）。"},
        {{"print", file, "--pattern", "1", "--grade", "4", "--pdf", "a.pdf", "--form", ""},
         "--form は drawn"},
        {{"print", file, "--pattern", "1", "--grade", "4", "--pdf", "a.pdf", "--form"},
         "--form の後に値がありません。"},
        {{"calibration"}, "mizorea-tool calibration: --pdf は必ず指定してください。"},
        {{"calibration", "--pdf", "a.pdf", "extra"}, "余分な引数があります: extra"},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.err.contains(c.says)) << what << "\n" << r.err.toStdString();
        // The ending names the command only when a known command came first. For example, {"list"}
        // ends with "list --help）", while no arguments, an option first, or the unknown frobnicate
        // get the top-level pointer.
        EXPECT_TRUE(r.err.endsWith(
            "（使い方は mizorea-tool" +
            (c.args.isEmpty() || c.args[0].startsWith(u'-') || c.args[0] == u"frobnicate"
                 ? QString()
                 : u' ' + c.args[0]) +
            " --help）\n"))
            << what << "\n"
            << r.err.toStdString();
        // Exactly one newline means the whole complaint fits on one line.
        EXPECT_EQ(r.err.count(u'\n'), 1) << what;
        EXPECT_EQ(r.out, "") << what;
    }
}

// The JSON in the library's standard layout: the record's fields in file
// order, whole numbers without a fraction.
TEST(Tool, TheJsonKeepsTheFieldOrderAndWholeNumbers) {
    const QString file = fixture("class-35.csv");
    const ToolResult show = runTool({"show", file, "20120110083012小野寺環"});
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    QStringList keys;
    // Only keys at an indent of two spaces match, which means only top-level keys of the
    // pretty-printed object; nested values sit deeper and are skipped.
    auto it = QRegularExpression("^  \"([^\"]+)\": ", QRegularExpression::MultilineOption)
                  .globalMatch(show.out);
    while (it.hasNext()) keys << it.next().captured(1);
    // Guards the slice below, since mid on a short list would compare fewer keys.
    ASSERT_GE(keys.size(), 14);
    EXPECT_EQ(keys.mid(0, 14), QStringList({"児童キー", "版", "児童_性別", "児童_ふりがな",
                                            "児童_氏名", "児童_生年月日_年号", "児童_生年月日",
                                            "児童_生年月日_日付", "児童_現住所", "学級", "整理番号",
                                            "保護者_ふりがな", "保護者_氏名", "保護者_現住所"}));
    EXPECT_EQ(keys.last(), "退学等_備考");
    // removeDuplicates returns how many entries it dropped, so 0 means each key appears once.
    EXPECT_EQ(keys.removeDuplicates(), 0);
    // The first attendance value prints as 0, not 0.0, inside a nested array.
    EXPECT_TRUE(show.out.contains("\"出欠の記録\": [\n    [\n      0,")) << show.out.toStdString();
    const ToolResult all = runTool({"export", file});
    ASSERT_EQ(all.status, 0);
    // The compact export has no space after the opening brace, and the key order of show holds
    // here too.
    EXPECT_TRUE(all.out.startsWith("{\"児童キー\":\"")) << all.out.left(80).toStdString();
    // Catches a digit followed by ".0" before a bracket or comma; a value such as 3.0 would fail
    // the test.
    EXPECT_FALSE(QRegularExpression("[0-9]\\.0[],]").match(all.out).hasMatch());
    EXPECT_TRUE(
        all.out.contains(QRegularExpression("\"出欠の記録\":\\[\\[[0-9]+,[0-9]+,[0-9]+\\]")));
}

// The built tool as a user runs it outside a desktop session: no runtime
// folder in the environment. Whatever Qt says while it starts would come
// ahead of the tool's own messages, so stderr holds those alone: nothing when
// the command succeeds, and on failure what the command itself reports.
TEST(Tool, StderrHoldsOnlyTheToolsOwnMessagesWithoutADesktopSession) {
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("out.pdf");
    const QStringList missing = {"list", fixture("no-such-file.csv")};
    struct Case {
        QStringList args;
        int status;
        QString err;
    };
    // The expected stderr for the missing file comes from a normal run, so this case checks that
    // the changed environment adds nothing to it.
    const Case cases[] = {
        {{"list", fixture("class-35.csv")}, 0, ""},
        {{"print", fixture("class-35.csv"), "--pattern", "1", "--grade", "4", "--key",
          "20120110083012小野寺環", "--pdf", pdf},
         0,
         ""},
        {missing, 1, runTool(missing).err},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without XDG_RUNTIME_DIR, the tool runs as it would outside a desktop session.
        env.remove("XDG_RUNTIME_DIR");
        // Dropped so that a platform choice inherited from the test environment cannot hide how
        // the tool starts by default.
        env.remove("QT_QPA_PLATFORM");
        env.insert("TMPDIR", tmp.path());  // where a runtime folder of its own may go
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(MIZOREA_TOOL), c.args);
        // Printing can take a while, hence the long limit before the case counts as failed.
        ASSERT_TRUE(tool.waitForFinished(60000)) << what;
        EXPECT_EQ(tool.exitCode(), c.status) << what;
        EXPECT_EQ(tool.readAllStandardError().toStdString(), c.err.toStdString()) << what;
    }
    // The print case must really have written the PDF, not merely exited 0.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

namespace {

// A class folder as the program leaves it: the data file, the print
// settings, the common input, an earlier report, and the user's settings
// (which remember the common input) in a settings folder of its own.
struct 印刷フォルダ {
    // Members are initialised in declaration order, so dir must come first: every path below is
    // built inside it.
    QTemporaryDir dir;
    QString data = copyFixture(dir, "class-35.csv", "児童データ.csv");
    QString printSettings = copyFixture(dir, "印刷設定.ini");
    QString common = copyFixture(dir, "共通入力.cfg");
    QString report = dir.filePath("前の様式1.pdf");
    // Handed to the tool as XDG_CONFIG_HOME, so the settings the tool reads live inside the folder
    // and are covered by the snapshot.
    QString config = dir.filePath("config");
    QString settingsFile;
    QTemporaryDir runtime;  // where the tool may make its runtime folder
    印刷フォルダ() {
        // The report starts like a PDF, so the tool can treat it as an earlier report it may
        // replace.
        writeBytes(report, "%PDF-1.4 an earlier report");
        // This is the same path the tool derives from XDG_CONFIG_HOME, so the remembered common
        // input is what the tool sees.
        AppSettings settings(config + "/" + AppSettings::アプリ名);
        settings.保存("FileCommonInput", common);
        // Kept so that cases can aim the output at the settings file itself.
        settingsFile = settings.ファイル();
    }
    // Every file of the folder by name, with its bytes (links as their text).
    std::map<QString, QByteArray> 中身() const {
        // Keyed by full path, so comparing two maps catches a file added, removed or changed, a
        // leftover temporary file included.
        std::map<QString, QByteArray> all;
        QDirIterator it(dir.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(path).constData(), &st);
            all[path] = S_ISLNK(st.st_mode)   ? QFileInfo(path).symLinkTarget().toUtf8()
                        : S_ISREG(st.st_mode) ? readBytes(path)
                                              : QByteArray::number(st.st_mode);
        }
        return all;
    }
};

// The built tool, run as a user runs it, with the settings folder of the
// class folder and at most fileLimit bytes in any file it writes (0: no limit).
ToolResult runTool(const 印刷フォルダ& f, const QStringList& args, rlim_t fileLimit = 0) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the tool at this folder's settings instead of the user's own.
    env.insert("XDG_CONFIG_HOME", f.config);
    env.insert("TMPDIR", f.runtime.path());
    env.remove("QT_QPA_PLATFORM");
    QProcess tool;
    tool.setProcessEnvironment(env);
    // Relative output paths such as "hard.csv" resolve inside the class folder.
    tool.setWorkingDirectory(f.dir.path());
    if (fileLimit > 0)
        tool.setChildProcessModifier([fileLimit] {
            // A write past the limit fails with EFBIG, as on a full disk,
            // rather than killing the process.
            ::signal(SIGXFSZ, SIG_IGN);
            // Setting the soft and hard limits to the same value keeps the child from raising its
            // own limit.
            const rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    tool.start(QStringLiteral(MIZOREA_TOOL), args);
    // A hung tool is killed and reported as status -1, which no test expects, so the hang shows up
    // as a failure.
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
        return {-1, {}, "timed out"};
    }
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

QStringList printArgs(const QString& data, const QString& pdf, const QString& grade = "4") {
    // Pattern 1 is fixed; only the data file, the output and the grade change between cases.
    return {"print", data, "--pattern", "1", "--grade", grade, "--pdf", pdf};
}

// A class folder with what a hostile output path may name.
struct 悪い出力先 : 印刷フォルダ {
    // Base members are initialised first, so dir already exists when these paths are made.
    QString sub = dir.filePath("sub");
    QString fifo = dir.filePath("fifo.pdf");
    QString badSettings = copyFixture(dir, "印刷設定.ini", "bad.ini");
    QString empty = copyFixture(dir, "edge/empty.csv");
    // Print settings naming a one-page PDF as the scan of 様式2's front.
    QString scanSettings = copyFixture(dir, "印刷設定.ini", "scan.ini");
    QString scan = dir.filePath("scans/様式2表.pdf");
    // Files of the program's kinds that the run neither reads nor remembers.
    QString otherClass = copyFixture(dir, "edge/old-layout.csv", "他の学級.csv");
    QString phrases = copyFixture(dir, "phrases/総合所見1.cfg", "総合所見1.cfg");
    QString copy = dir.filePath("児童データ.backup/2026-12-01_0930_削除.csv");
    QString otherSettings = copyFixture(dir, "印刷設定.ini", "昨年度.ini");
    QString picture = dir.filePath("様式1表.png");
    QString notes = dir.filePath("メモ.txt");
    QString newClass = dir.filePath("新しい組.csv");
    // A symbolic link to a file in the backup folder that does not exist yet.
    QString toCopyName = dir.filePath("report-link.pdf");
    悪い出力先() {
        writeBytes(newClass, "");
        // The link is made before its folder exists and stays dangling, so the tool must judge the
        // path it names, not an existing file.
        QFile::link(dir.filePath("児童データ.backup/2026-12-09_0930_削除.csv"), toCopyName);
        QDir().mkdir(dir.filePath("児童データ.backup"));
        // The backup folder is created on the line before, because the copy fails without it.
        QFile::copy(data, copy);
        // The eight-byte PNG signature followed by filler, so the file reads as a picture by its
        // content.
        writeBytes(picture, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'));
        writeBytes(notes, "a teacher's notes\n");
        // A lock file beside another class's data file, for the lock case.
        writeBytes(dir.filePath(".他の学級.csv.lock"), "");
        QDir().mkdir(dir.filePath("scans"));
        writeBytes(scan, "%PDF-1.4 a scan of the blank form");
        CIniFile withScan;
        withScan.setFile(scanSettings);
        // The relative path is resolved against the folder, and the file created above is the one
        // the scan case aims at.
        withScan.SetString("様式2表_File", "scans/様式2表.pdf", "様式画像");
        QDir().mkdir(sub);
        // A symbolic link and a hard link to the data file, plus a FIFO, each of which must be
        // refused as an output.
        QFile::link(data, dir.filePath("link.csv"));
        ::link(QFile::encodeName(data).constData(),
               QFile::encodeName(dir.filePath("hard.csv")).constData());
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        CIniFile bad;
        bad.setFile(badSettings);
        // A value with a unit the setting does not take, so the run fails while reading the print
        // settings.
        bad.SetString("Shift_X", "1cm", QStringLiteral("児童の氏名"));
    }

    struct Case {
        const char* what;
        QStringList args;
        QString says;
        // 0 means no limit on file size.
        rlim_t fileLimit = 0;
    };
    // Built from this fixture's paths, so a case must be run against the same fixture that
    // produced it.
    std::vector<Case> cases() const {
        const QString withSettings = "--print-settings";
        // The full-disk case limits files to 20000 bytes. With SIGXFSZ ignored, a write past that
        // point fails with EFBIG, and the tool must report that error text.
        return {
            {"onto the data file", printArgs(data, data), "児童データファイル「" + data},
            {"onto a link to it", printArgs(data, dir.filePath("link.csv")), "児童データファイル"},
            {"onto a hard link to it", printArgs(data, "hard.csv"), "児童データファイル"},
            {"onto the data file by another name",
             printArgs(data, dir.path() + "/sub/../児童データ.csv"), "児童データファイル"},
            {"onto the print settings",
             printArgs(data, printSettings) << withSettings << printSettings, "印刷設定ファイル"},
            {"onto the settings file", printArgs(data, settingsFile), "設定ファイル"},
            {"onto a form scan the print settings name",
             printArgs(data, scan) << withSettings << scanSettings,
             "様式2表の様式の画像「" + scan + "」と同じファイルです"},
            {"onto the common input the settings name", printArgs(data, common),
             "共通入力ファイル"},
            {"into a missing folder", printArgs(data, dir.filePath("none/x.pdf")),
             "フォルダ「" + dir.filePath("none") + "」がありません"},
            {"onto a folder", printArgs(data, sub), "そこにあるのはフォルダです"},
            {"under a file", printArgs(data, report + "/x.pdf"),
             "「" + report + "」はフォルダではありません"},
            {"onto a device", printArgs(data, "/dev/null"), "そこにあるのはデバイスです"},
            {"onto a FIFO", printArgs(data, fifo), "名前付きパイプ"},
            {"a run that fails on a setting",
             printArgs(data, report) << withSettings << badSettings, "Shift_X"},
            {"a class without pupils", printArgs(empty, report), "1ページも印刷されませんでした"},
            {"onto another class file", printArgs(data, otherClass),
             "「" + otherClass + "」は児童データのファイルです。"},
            {"the check page onto another class file",
             {"calibration", "--pdf", otherClass},
             "「" + otherClass + "」は児童データのファイルです。"},
            {"onto a phrase list", printArgs(data, phrases), "は定型文のファイルです。"},
            {"onto a backup copy", printArgs(data, copy), "はバックアップのコピーです。"},
            {"the check page onto a backup copy",
             {"calibration", "--pdf", copy},
             "はバックアップのコピーです。"},
            {"onto print settings nobody uses", printArgs(data, otherSettings),
             "は印刷設定のファイルです。"},
            {"onto a picture", printArgs(data, picture), "は画像のファイルです。"},
            {"onto the lock of another class", printArgs(data, dir.filePath(".他の学級.csv.lock")),
             "はロックファイルです。"},
            {"onto a file of no kind the program knows", printArgs(data, notes),
             "「" + notes + "」はPDFのファイルではありません。"},
            {"onto an empty class file", printArgs(data, newClass),
             "「" + newClass + "」は空のファイルです。"},
            {"into a backup folder", printArgs(data, dir.filePath("児童データ.backup/x.pdf")),
             "はバックアップフォルダの中です。"},
            {"through a link to a copy's name not made yet", printArgs(data, toCopyName),
             "はバックアップフォルダの中です。"},
            {"a full disk", printArgs(data, report, "全"),
             "書き込みに失敗しました: " + fileio::エラー文(EFBIG), 20000},
        };
    }
};

}  // namespace

// Whatever the output path names, a failed run leaves every file of the
// folder as it was (no file lost, none changed, no temp file left behind),
// exits 1, names no output and says why.
TEST(ToolPrint, AnOutputThatCannotBeWrittenLeavesEveryFileAsItWas) {
    // A throwaway fixture is used only to count the cases.
    const size_t count = 悪い出力先().cases().size();
    for (size_t i = 0; i < count; ++i) {
        // A fresh folder for each case keeps one run's effects out of the next, and cases() is
        // called on that same folder.
        const 悪い出力先 f;
        const auto c = f.cases()[i];
        const auto before = f.中身();
        const ToolResult r = runTool(f, c.args, c.fileLimit);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.says)) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << c.what;
        // Equal maps mean the same set of files with the same bytes, links and modes.
        EXPECT_TRUE(f.中身() == before) << c.what;
    }

    // A default that prints no item ends the run before its first page.
    印刷フォルダ f;
    // With DefPrint set to 0, no item is chosen for printing, so the run must fail without
    // touching the report.
    AppSettings(f.config + "/" + AppSettings::アプリ名).保存("DefPrint", "0");
    const auto before = f.中身();
    const ToolResult none = runTool(f, printArgs(f.data, f.report));
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("1ページも印刷されませんでした")) << none.err.toStdString();
    EXPECT_TRUE(f.中身() == before);

    if (::geteuid() != 0) {  // root writes into any folder
        const QString locked = f.dir.filePath("locked");
        QDir().mkdir(locked);
        // Read and execute only, so creating a file inside the folder fails for a non-root user.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        const ToolResult r = runTool(f, printArgs(f.data, locked + "/x.pdf"));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("フォルダ「" + locked + "」に書き込む権限がありません"))
            << r.err.toStdString();
        // Write permission is restored so that the temporary folder can be removed afterwards.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A read-only report stays read-only, and stays as it was.
        QFile::setPermissions(f.report, QFile::ReadOwner);
        const QByteArray report = readBytes(f.report);
        const ToolResult ro = runTool(f, printArgs(f.data, f.report));
        EXPECT_EQ(ro.status, 1);
        EXPECT_TRUE(ro.err.contains("上書きが許されていないファイルです")) << ro.err.toStdString();
        EXPECT_EQ(readBytes(f.report), report);
    }
}

// A run that succeeds replaces an earlier report whole, through a link
// to it the link stays and the report it names is replaced, and the line
// on stdout names a file that exists.
TEST(ToolPrint, ASuccessfulRunReplacesTheReportThroughItsLink) {
    印刷フォルダ f;
    const QString link = f.dir.filePath("最新.pdf");
    // The output is given as a symbolic link to the earlier report.
    QFile::link(f.report, link);
    const QByteArray data = readBytes(f.data);
    const ToolResult r = runTool(f, printArgs(f.data, link));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // stdout repeats the output path exactly as given, which is the link and not its target.
    EXPECT_EQ(r.out, link + "\n");
    // The link survives, so the new PDF was written to the file it names rather than in the link's
    // place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(readBytes(f.report).startsWith("%PDF-"));
    // More than 1000 bytes rules out the short placeholder the fixture wrote.
    EXPECT_GT(readBytes(f.report).size(), 1000);
    EXPECT_EQ(readBytes(f.data), data);
    // No entry whose name contains ".前の" may remain, so a hidden temporary file named after the
    // report must be gone.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".前の").size(), 0);
}

// Pupils of the current forms print the way --form names, else the way the
// print dialog remembers for the layout (the drawn form when none is); the
// 平成 pupils of the same run print their texts alone whatever is chosen.
TEST(ToolPrint, FormOrTheRememberedWayChoosesHowTheCurrentFormsPrint) {
    印刷フォルダ f;
    // The mixed class holds both current-form and 平成 pupils.
    writeBytes(f.data, readBytes(testData(QStringLiteral("mixed-class.csv"))));
    const QString pdf = f.dir.filePath("out.pdf");
    struct Case {
        const char* remembered;
        const char* form;  // none when empty
        bool drawn;
    };
    // An empty or unknown remembered way falls back to the drawn form, and a given --form
    // overrides whatever is remembered.
    const Case cases[] = {
        {"", "", true},       {"文字だけ", "", false},     {"様式ごと", "", true},
        {"何か", "", true},   {"文字だけ", "drawn", true}, {"様式ごと", "texts", false},
        {"", "texts", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + " / " + c.form);
        AppSettings(f.config + "/" + AppSettings::アプリ名)
            .保存("令和様式1印刷方式", QString::fromUtf8(c.remembered));
        QStringList args = printArgs(f.data, pdf, "全");
        if (*c.form) args << "--form" << c.form;
        const ToolResult r = runTool(f, args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const auto pages = wordsByPage(pdf);
        // The mixed class prints as four pages in this run.
        ASSERT_EQ(pages.size(), 4u);
        int reiwa = 0;
        for (const auto& words : pages) {
            bool current = false, form = false;
            for (const 語& w : words) {
                // A current-form page is recognised by one of the two given names printed on it.
                current = current || w.text == u"花子" || w.text == u"一郎";
                form = form || w.text.contains(u"学籍に関する記録");
            }
            reiwa += current;
            // The form heading appears only on a current-form page, and only when that page is
            // drawn.
            EXPECT_EQ(form, current && c.drawn);
        }
        // Exactly two of the four pages belong to current-form pupils.
        EXPECT_EQ(reiwa, 2);
    }
    // The remembered way of another layout is not this one's.
    AppSettings(f.config + "/" + AppSettings::アプリ名).保存("令和様式1印刷方式", "");
    // Only the 様式2表 layout remembers 文字だけ; 様式1 has no remembered way and must fall back to the
    // drawn form.
    AppSettings(f.config + "/" + AppSettings::アプリ名).保存("令和様式2表印刷方式", "文字だけ");
    ASSERT_EQ(runTool(f, printArgs(f.data, pdf, "全")).status, 0);
    bool form = false;
    for (const auto& words : wordsByPage(pdf))
        for (const 語& w : words) form = form || w.text.contains(u"学籍に関する記録");
    EXPECT_TRUE(form);
}

// Texts the run prints smaller or cuts short are told beside the PDF, which
// is made all the same.
TEST(ToolPrint, TextsThatDoNotFitAreToldBesideThePdf) {
    印刷フォルダ f;
    const QString address = QStringLiteral("翠川県鈴鳴市大鷺一丁目1番1号");
    QByteArray bytes = readBytes(testData(QStringLiteral("mixed-class.csv")));
    // The address must be present in the file's CP932 bytes; otherwise the replacement below would
    // silently do nothing.
    ASSERT_TRUE(bytes.contains(*cp932::encode(address)));
    writeBytes(f.data, bytes);
    const QString pdf = f.dir.filePath("out.pdf");
    const ToolResult fits = runTool(f, printArgs(f.data, pdf, "全"));
    ASSERT_EQ(fits.status, 0) << fits.err.toStdString();
    EXPECT_FALSE(fits.err.contains(QStringLiteral("収まらない"))) << fits.err.toStdString();
    // Eight repeats make the address too long for its box.
    bytes.replace(*cp932::encode(address), *cp932::encode(address.repeated(8)));
    writeBytes(f.data, bytes);
    const ToolResult cut = runTool(f, printArgs(f.data, pdf, "全"));
    ASSERT_EQ(cut.status, 0) << cut.err.toStdString();
    // The message counts the texts that do not fit; here there is one.
    EXPECT_TRUE(cut.err.contains(QStringLiteral("枠に収まらない文があります（1件）")))
        << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains(QStringLiteral("令和 花子さん"))) << cut.err.toStdString();
    // The run still exits 0 and writes the PDF despite the warning.
    EXPECT_TRUE(QFileInfo::exists(pdf));
}
