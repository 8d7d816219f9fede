/*
 * Tests the class-file reader and writer on lines of the current forms. A 679-field line is built
 * by field number, written to a temporary class file, read back through PupilDataFile, and checked
 * item by item, for byte-exact round trips, and for untouched neighbouring lines. Other cases
 * cover the era of field 5, lines of the wrong length, the edition a new pupil takes, defaults
 * from a common input file, and the print tool's PDF pages. Each ReiwaRecord test calls file()
 * first, because it sets path and list, which the later calls use.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "CIniFile.h"
#include "Cp932.h"
#include "PupilDataFile.h"
#include "TestUtil.h"

namespace {

// A line of the current forms built by field number, as another program
// would write it from the published table, independently of the walkers.
struct 令和行 {
    // All 679 fields start empty; index n-1 holds field n, so f[460] is field 461, the last field
    // a 平成 line may have, and f[678] is field 679, the end marker.
    QStringList f = QStringList(679, QString());
    令和行(const QString& key, const QString& name) {
        f[0] = key;
        f[1] = QStringLiteral("女");
        f[2] = QStringLiteral("れいわ はなこ");
        f[3] = name;
        f[4] = QStringLiteral("令和");
        f[5] = QStringLiteral("2019");
        f[6] = QStringLiteral("6");
        f[7] = QStringLiteral("10");
        f[8] = QStringLiteral("東京都千代田区1-1");
        f[15] = QStringLiteral("7");  // 整理番号 1学年 (field 16)
        f[460] = QStringLiteral("令和");
        f[678] = QStringLiteral("最終カラム");
    }
    // Fields count from 1 as in the table. For example, 学年項目(5, 31) is field 481+5*33+31 = 677,
    // and six 33-field blocks fill fields 481–678, just before the marker.
    QString& 項目(int n) { return f[n - 1]; }
    // Field of grade g (0..5) in the grade blocks that follow the school years.
    QString& 学年項目(int g, int i) { return 項目(481 + 33 * g + i); }
    // Quotes each field with no escaping, joins with commas, encodes as CP932 and ends with CRLF;
    // the encode result is dereferenced, so every field must be encodable.
    QByteArray bytes() const {
        QStringList quoted;
        for (const QString& s : f) quoted << u'"' + s + u'"';
        return *cp932::encode(quoted.join(u',')) + "\r\n";
    }
};

// Fields 463–480 hold 年度, 校長氏名 and 学級担任者氏名 in runs of six, so 校長氏名 of grade g is field 469+g-1. In
// a grade block, items 0–29 are 観点別学習状況, 30 外国語評定, 31 道徳 and 32 外国語活動, as the checks below map
// them.
令和行 見本() {
    令和行 l(QStringLiteral("20250401090000令和花子"), QStringLiteral("令和 花子"));
    l.項目(462) = QStringLiteral("U-0001");
    l.項目(463) = QStringLiteral("2025");       // 年度 1学年
    l.項目(469) = QStringLiteral("校長 一郎");  // 校長氏名 1学年
    l.項目(475) = QStringLiteral("担任 二郎");  // 学級担任者氏名 1学年
    l.学年項目(0, 0) = QStringLiteral("A");     // 国語 知識・技能, 1学年
    l.学年項目(4, 29) = QStringLiteral("C");    // 外国語 主体的…, 5学年
    l.学年項目(4, 30) = QStringLiteral("3");    // 外国語評定 5学年
    // The file carries a line break inside a field as &vbCrLf&; reading turns it into CRLF.
    l.学年項目(0, 31) = QStringLiteral("友達に優しく&vbCrLf&接した。");  // 道徳 1学年
    l.学年項目(2, 32) = QStringLiteral("英語の歌を楽しんだ。");          // 外国語活動 3学年
    l.項目(34) = QStringLiteral("2025");                                 // 入学YMD (fields 34-36)
    l.項目(35) = QStringLiteral("4");
    l.項目(36) = QStringLiteral("7");
    return l;
}

struct ReiwaRecord : ::testing::Test {
    QTemporaryDir dir;
    記録報告 報告;
    QString path;
    児童リスト list;

    // If reading fails, list keeps its previous value, while the returned object still refers to
    // path.
    PupilDataFile file(const QByteArray& content) {
        path = dir.filePath(QStringLiteral("class.csv"));
        writeBytes(path, content);
        PupilDataFile f(path, 報告);
        if (auto read = f.児童リスト読込み()) list = *read;
        return f;
    }
    // Stops before the last entry, the empty terminator every list read here ends with (one line
    // gives size 2); gives -1 when no name matches.
    int at(const QString& name) const {
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].児童_氏名 == name) return static_cast<int>(i);
        return -1;
    }
};

// The first line of the 35-pupil class, a 平成 line written by the program.
QByteArray 平成の行() { return readBytes(fixture("class-35.csv")).split('\n').first() + '\n'; }

}  // namespace

TEST_F(ReiwaRecord, ALineWrittenFromTheFieldTableReadsItemByItemAndWritesBackAsItWas) {
    const QByteArray line = 見本().bytes();
    const auto f = file(line);
    // One pupil plus the terminating entry.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].版, 記録版::令和);
    // Fields 5–8 are 令和, 2019, 6 and 10; 2019 is the first 令和 year, so it shows as 元年.
    EXPECT_EQ(list[0].生年月日表示, QStringLiteral("令和元年6月10日"));
    EXPECT_EQ(list[0].整理番号値[0], 7);

    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, 0, r)) << 報告.件数.back().本文.toStdString();
    EXPECT_EQ(r.版, 記録版::令和);
    EXPECT_EQ(r.名簿ID, QStringLiteral("U-0001"));
    EXPECT_EQ(r.年度[0], QStringLiteral("2025"));
    EXPECT_EQ(r.校長氏名[0], QStringLiteral("校長 一郎"));
    EXPECT_EQ(r.学級担任者氏名[0], QStringLiteral("担任 二郎"));
    EXPECT_EQ(r.観点別学習状況[0][0], QStringLiteral("A"));
    EXPECT_EQ(r.観点別学習状況[4][29], QStringLiteral("C"));
    EXPECT_EQ(r.外国語評定[4], QStringLiteral("3"));
    EXPECT_EQ(r.道徳[0], QStringLiteral("友達に優しく\r\n接した。"));
    EXPECT_EQ(r.外国語活動[2], QStringLiteral("英語の歌を楽しんだ。"));
    EXPECT_EQ(r.入学YMD[0], QStringLiteral("2025"));

    // Writing back the unchanged record must reproduce the bytes, so every field the reader maps
    // returns to the same position.
    ASSERT_TRUE(f.児童データ更新(list, 0, r));
    EXPECT_EQ(readBytes(path), line);

    // A changed item lands in its own field and nowhere else.
    r.道徳[5] = QStringLiteral("思いやりの心が育った。");
    r.校長氏名[5] = QStringLiteral("校長 三郎");
    ASSERT_TRUE(f.児童データ更新(list, 0, r));
    // Only field 677 (道徳, grade 6) and field 474 (校長氏名, grade 6) differ from the sample.
    令和行 expected = 見本();
    expected.学年項目(5, 31) = r.道徳[5];
    expected.項目(474) = r.校長氏名[5];
    EXPECT_EQ(readBytes(path), expected.bytes());
}

TEST_F(ReiwaRecord, FieldFiveOfALineOfTheCurrentFormsNamesTheEraOfTheBirthDate) {
    令和行 l = 見本();
    // With field 5 empty, the era follows from the date: 2019-04-30 is the last day of 平成, so it
    // shows as 平成31年.
    l.項目(5) = QString();
    l.項目(6) = QStringLiteral("2019");
    l.項目(7) = QStringLiteral("4");
    l.項目(8) = QStringLiteral("30");
    const auto f = file(l.bytes());
    EXPECT_EQ(list[0].生年月日表示, QStringLiteral("平成31年4月30日"));
    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, 0, r));
    // A change forces a real write; the reread list then reports the era as 平成.
    r.備考[0] = QStringLiteral("x");
    ASSERT_TRUE(f.児童データ更新(list, 0, r));
    auto read = f.児童リスト読込み();
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0].児童_生年月日_年号, QStringLiteral("平成"));
}

TEST_F(ReiwaRecord, AClassOfBothEditionsKeepsEachUntouchedLineByteForByte) {
    const QByteArray heisei = 平成の行();
    const QByteArray reiwa = 見本().bytes();
    const auto f = file(heisei + reiwa);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].版, 記録版::平成);
    EXPECT_EQ(list[1].版, 記録版::令和);

    for (int a : {0, 1}) {
        PupilRecord r;
        ASSERT_TRUE(f.児童データ検索(list, a, r));
        EXPECT_EQ(r.版, list[a].版);
        r.総合所見[3] = QStringLiteral("よく頑張った。");
        ASSERT_TRUE(f.児童データ更新(list, a, r));
        // Splitting on \n leaves each \r at the end of its line, so adding \n rebuilds the CRLF
        // line; lines[1 - a] is the line not written in this round.
        const QList<QByteArray> lines = readBytes(path).split('\n');
        const QByteArray other = (a == 0 ? reiwa : heisei);
        EXPECT_EQ(lines[1 - a] + '\n', other) << "line " << 2 - a << " changed";
        PupilRecord again;
        ASSERT_TRUE(f.児童データ検索(list, a, again));
        EXPECT_EQ(again.版, list[a].版);
        EXPECT_EQ(again.総合所見[3], QStringLiteral("よく頑張った。"));
        // Leave the file as the other line expects it for the next round.
        writeBytes(path, heisei + reiwa);
    }
}

TEST_F(ReiwaRecord, ALineOfEitherEditionThatIsCutOrRunsOnIsRefusedNamingItsLength) {
    // chopped(2) drops the CRLF; no sample field contains a comma, so splitting gives exactly the
    // 679 fields.
    const QByteArray whole = 見本().bytes().chopped(2);
    QList<QByteArray> fields = whole.split(',');
    ASSERT_EQ(fields.size(), 679);
    struct Case {
        const char* what;
        QByteArray line;
        QString says;
    } cases[] = {
        {"cut after the grade blocks' first block", fields.mid(0, 520).join(','),
         QStringLiteral("「最終カラム」まで679項目あるはずです")},
        {"cut right after the marker", fields.mid(0, 461).join(','),
         QStringLiteral("「最終カラム」まで679項目あるはずです")},
        {"runs on", whole + ",\"x\",\"y\"", QStringLiteral("多くても 679 項目")},
        {"平成 line with a field after the end", 平成の行().chopped(2) + ",\"令和\"",
         QStringLiteral("多くても 461 項目")},
    };
    for (const Case& c : cases) {
        PupilRecord r;
        読込みエラー error;
        // Lines of 520, 461, 681 and 462 fields are each refused, with a message that names the
        // field count the edition allows.
        EXPECT_FALSE(PupilDataFile::行読込み(c.line, r, &error)) << c.what;
        EXPECT_TRUE(error.内容.contains(c.says)) << c.what << ": " << error.内容.toStdString();

        // The window lists such a pupil read-only, with the reason.
        std::vector<読込みエラー> notes;
        const auto listed = PupilDataFile::児童リスト解析(c.line + "\r\n", nullptr, &notes);
        ASSERT_TRUE(listed) << c.what;
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_TRUE(notes[0].行不完全) << c.what;
    }
}

TEST(ReiwaEdition, ANewPupilTakesTheEditionItsClassShares) {
    auto entry = [](記録版 v) {
        PupilListEntry e;
        e.児童キー = QStringLiteral("k");
        e.版 = v;
        return e;
    };
    const PupilListEntry end{};
    using V = 記録版;
    struct Case {
        std::vector<PupilListEntry> list;
        V expected;
    } cases[] = {
        {{end}, V::令和},
        {{entry(V::平成), entry(V::平成), end}, V::平成},
        {{entry(V::令和), end}, V::令和},
        {{entry(V::平成), entry(V::令和), end}, V::令和},
    };
    // In these cases, an empty class (just the terminator) or any class holding a 令和 pupil gives
    // 令和; an all-平成 class gives 平成.
    for (const Case& c : cases) EXPECT_EQ(新規児童の版(c.list), c.expected) << c.list.size();
}

TEST_F(ReiwaRecord, ANewPupilOfTheCurrentFormsGetsItsDefaultsAndTheCommonValues) {
    const auto f = file(平成の行());
    const QString cfg = dir.filePath(QStringLiteral("共通入力.cfg"));
    // The 令和 pupil's admission date comes from 令和入学YMD0–2 (2025/4/7), not from 入学YMD0. The 2学年
    // keys fill index 1 of the per-grade arrays.
    writeBytes(cfg, *cp932::encode(QStringLiteral(
                        "[様式1]\r\n学校名=みなみ小学校\r\n入学YMD0=30\r\n令和入学YMD0=2025\r\n"
                        "令和入学YMD1=4\r\n令和入学YMD2=7\r\n年度 2学年=2026\r\n"
                        "校長氏名 2学年=校長 一郎\r\n学級担任者氏名 2学年=担任 二郎\r\n")));
    CIniFile common;
    common.setFile(cfg);
    ASSERT_TRUE(f.児童データ新規登録(QStringLiteral("20260401000000新"), QStringLiteral("新"),
                                     common, 記録版::令和));
    list = *f.児童リスト読込み();
    ASSERT_EQ(list[1].版, 記録版::令和);
    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, 1, r));
    EXPECT_EQ(r.学校名, QStringLiteral("みなみ小学校"));
    EXPECT_EQ(r.入学YMD,
              (年月日{QStringLiteral("2025"), QStringLiteral("4"), QStringLiteral("7")}));
    EXPECT_EQ(r.年度[1], QStringLiteral("2026"));
    EXPECT_EQ(r.校長氏名[1], QStringLiteral("校長 一郎"));
    EXPECT_EQ(r.学級担任者氏名[1], QStringLiteral("担任 二郎"));
    for (int g = 0; g < 学年数; ++g) {
        // The 平成 観点別 items stay empty for a 令和 pupil.
        for (int j = 0; j < 観点数; ++j) EXPECT_TRUE(r.観点別[g][j].isEmpty());
        // Each subject has three viewpoints, so j/3 is the subject; for example, j=13 is subject
        // 4's second viewpoint. A subject the grade has defaults to B.
        for (int j = 0; j < 観点別学習状況数; ++j)
            EXPECT_EQ(r.観点別学習状況[g][j],
                      令和教科あり(g, j / 3) ? QStringLiteral("B") : QString())
                << g << " " << j;
        // Only grades 5 and 6 (g 4 and 5) get a default 外国語評定 of 2.
        EXPECT_EQ(r.外国語評定[g], g >= 4 ? QStringLiteral("2") : QString());
        for (int k = 0; k < 評定数; ++k)
            EXPECT_EQ(r.評定[g][k], 評定あり(g, k) ? QStringLiteral("2") : QString());
    }
    // 生活 only in 1–2, 社会 from 3, 家庭 and 外国語 from 5.
    EXPECT_EQ(r.観点別学習状況[1][4 * 3], QStringLiteral("B"));
    EXPECT_TRUE(r.観点別学習状況[2][4 * 3].isEmpty());
    EXPECT_TRUE(r.観点別学習状況[1][1 * 3].isEmpty());
    EXPECT_TRUE(r.観点別学習状況[3][9 * 3].isEmpty());
    // Subject 7, third viewpoint, grade 5.
    EXPECT_EQ(r.観点別学習状況[4][7 * 3 + 2], QStringLiteral("B"));
}

// The tool prints a class of both editions, each pupil on the forms of its
// edition: the 平成 pupil's texts alone, the 令和 pupil's whole drawn sheet
// with its dates in their era.
TEST_F(ReiwaRecord, APupilOfTheCurrentFormsPrintsOnItsOwnFormsNeverOntoThe平成Ones) {
    // A 平成 line followed by the sample line; the tool renders offscreen to a PDF for pattern 1 and
    // all grades.
    file(平成の行() + 見本().bytes());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(MIZOREA_TOOL),
               {"print", path, "--pattern", "1", "--grade", "全", "--pdf", pdf});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Text of page n; a page past the end yields no output, so an empty page 3 means the PDF has
    // two pages.
    const auto page = [&](int n) {
        QProcess text;
        text.start("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    };
    // Page 2 is the 令和 pupil: admission 2025-4-7 prints as 令和7年, and birth as 令和元年. The 学級担任者
    // heading appears on this sheet but not on the 平成 page 1.
    EXPECT_TRUE(page(2).contains(QStringLiteral("令和7年4月7日"))) << page(2).toStdString();
    EXPECT_TRUE(page(2).contains(QStringLiteral("令和元年6月10日")));
    EXPECT_TRUE(page(2).contains(QStringLiteral("学級担任者")));
    EXPECT_FALSE(page(1).contains(QStringLiteral("学級担任者")));
    EXPECT_TRUE(page(3).isEmpty());
}
