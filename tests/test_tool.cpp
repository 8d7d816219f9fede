#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "TestUtil.h"
#include "ToolCommands.h"

namespace {

struct Result {
    int status;
    QString out, err;
};

Result run(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = ツール実行(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

}  // namespace

TEST(Tool, ListShowsTheMainWindowLines) {
    const Result r = run({"list", fixture("edge/old-layout.csv"), "--grade", "4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "1  |新井 大翔                     |あらい ひろと       |男|平成13年6月14日\n"
              "2  |井川 さくら                   |いがわ さくら       |女|平成13年9月30日\n"
              "3  |宇佐美 光                     |うさみ ひかる       |男|平成14年1月8日\n");
    const Result bad = run({"list", fixture("edge/bad-number.csv")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains("2行目 19番目の項目")) << bad.err.toStdString();
    EXPECT_EQ(run({"list", fixture("edge/old-layout.csv"), "--grade", "7"}).status, 2);
}

TEST(Tool, ShowAndExportGiveTheRecordAsJson) {
    const Result r = run({"show", fixture("class-35.csv"), "20120110083012小野寺環"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["児童_氏名"].toString(), "小野寺環");
    EXPECT_EQ(o["分校名"].toString(), "鈴鳴市立ほたる川小学校 \"やまびこ\" 分校");
    EXPECT_EQ(o["入学YMD"].toArray().size(), 3);
    EXPECT_EQ(o["学級"].toArray().size(), 6);
    EXPECT_EQ(o["観点別"].toArray().size(), 6);
    EXPECT_EQ(o["観点別"].toArray()[0].toArray().size(), 36);
    EXPECT_EQ(o["出欠の記録"].toArray()[3].toArray()[0].toDouble(), 0);
    EXPECT_EQ(o["学習活動"].toArray()[2].toString(),
              "わたしたちのまち ほたる川\r\n地域の商店街を調べよう");

    const Result missing = run({"show", fixture("class-35.csv"), "nobody"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.isEmpty());

    const Result all = run({"export", fixture("class-35.csv")});
    ASSERT_EQ(all.status, 0);
    const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 35);
    const QJsonObject matsuo = QJsonDocument::fromJson(lines[27].toUtf8()).object();
    for (const QString& line : lines) EXPECT_FALSE(QJsonDocument::fromJson(line.toUtf8()).isNull());
    EXPECT_EQ(run({"export", fixture("edge/truncated-line.csv")}).status, 1);
}

TEST(Tool, CheckNamesEveryProblemByLineAndField) {
    EXPECT_EQ(run({"check", fixture("class-35.csv")}).status, 0);
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"edge/bad-number.csv",
         "2行目: 19番目の項目 整理番号（4学年） が数値ではありません: 「1.2.3」"},
        {"edge/truncated-line.csv", "2行目: 行末に「最終カラム」がありません（項目数 250"},
        {"edge/invalid-bytes.csv", "Shift_JIS として読めないバイト列 85 40"},
        {"edge/lf-only.csv", "1行目: 行末が CR LF ではありません（LF だけです）"},
    };
    for (const Case& c : cases) {
        const Result r = run({"check", fixture(c.file)});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << c.file << "\n"
                                                                   << r.out.toStdString();
    }
    const Result none = run({"check", fixture("no-such-file.csv")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("ファイルが見つかりません。"));
    EXPECT_EQ(run({"frobnicate"}).status, 2);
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
    const Case cases[] = {
        {{"list", fixture("class-35.csv")}, 0, ""},
        {{"print", fixture("class-35.csv"), "--pattern", "1", "--grade", "4", "--key",
          "20120110083012小野寺環", "--pdf", pdf},
         0,
         ""},
        {missing, 1, run(missing).err},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.remove("QT_QPA_PLATFORM");
        env.insert("TMPDIR", tmp.path());  // where a runtime folder of its own may go
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(MIZOREA_TOOL), c.args);
        ASSERT_TRUE(tool.waitForFinished(60000)) << what;
        EXPECT_EQ(tool.exitCode(), c.status) << what;
        EXPECT_EQ(tool.readAllStandardError().toStdString(), c.err.toStdString()) << what;
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}
