/*
 * Tests of the pupil data file: a fixture is copied into a temporary directory, its pupil list is
 * read, sorted by class number and compared with the blocks printed in the fixtures' README, and
 * single pupils are loaded, written back, deleted or newly registered. DataFileTest holds the
 * copy's path, the list last read and 報告, which collects every message the data routines give.
 * open must run first, since load, touch and the index helpers all work on the list it keeps. Most
 * tests compare whole file bytes or CRLF-split lines before and after a change.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "CIniFile.h"
#include "Cp932.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "児童リスト列幅.h"

namespace {

// The expected pupil list of a fixture, as its README prints it.
QStringList expectedList(const QString& heading, const QString& then = QString()) {
    // The open's result is not checked; an unreadable README gives empty text, no heading is found
    // and an empty list comes back, so the comparison fails instead of crashing.
    QFile f(fixture("README.md"));
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    qsizetype at = text.indexOf(heading);
    // then is searched for only after the heading, which picks a later block under the same
    // heading, as the hand-edited case does with "The list for sort grade 4:".
    if (at >= 0 && !then.isEmpty()) at = text.indexOf(then, at);
    if (at < 0) return {};
    // The + 4 steps past the opening fence and its line end; the block runs to the next fence and
    // its blank lines are dropped.
    const qsizetype open = text.indexOf(QStringLiteral("```\n"), at) + 4;
    const qsizetype close = text.indexOf(QStringLiteral("```"), open);
    return text.mid(open, close - open).split(u'\n', Qt::SkipEmptyParts);
}

// The last entry of a list read by the program is left out; the grade-5 sort below shows that it
// has an empty key. g is the zero-based grade the line is written for.
QStringList listLines(const 児童リスト& list, int g) {
    QStringList lines;
    for (size_t i = 0; i + 1 < list.size(); ++i) lines << 児童リスト行(list[i], g);
    return lines;
}

// Gives the first match, or -1 when none; -1 passed on as the pupil index makes an update a no-op,
// as the failure test shows.
int indexOfKey(const 児童リスト& list, const QString& key) {
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].児童キー == key) return static_cast<int>(i);
    return -1;
}

int indexOfName(const 児童リスト& list, const QString& name) {
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].児童_氏名 == name) return static_cast<int>(i);
    return -1;
}

struct DataFileTest : ::testing::Test {
    QTemporaryDir dir;
    記録報告 報告;
    QString path;
    児童リスト list;

    // The fixture is copied so that writes never reach it. list is replaced only when the read
    // succeeds, so after a failed read it still holds the previous file's list.
    PupilDataFile open(const QString& name) {
        path = copyFixture(dir, name);
        PupilDataFile f(path, 報告);
        auto read = f.児童リスト読込み();
        if (read) list = *read;
        return f;
    }
    PupilRecord load(const PupilDataFile& f, const QString& name) {
        PupilRecord r;
        // EXPECT rather than ASSERT: a missing pupil is reported and the test goes on with a
        // default record.
        EXPECT_TRUE(f.児童データ検索(list, indexOfName(list, name), r)) << name.toStdString();
        return r;
    }
    // Load, change nothing, write back.
    bool touch(const PupilDataFile& f, const QString& name) {
        const int a = indexOfName(list, name);
        PupilRecord r;
        // A failed load is not written back, so touch never turns a half-read record into a line.
        if (!f.児童データ検索(list, a, r)) return false;
        return f.児童データ更新(list, a, r);
    }
};

}  // namespace

TEST_F(DataFileTest, ListsOfTheClassMatchForEverySortGrade) {
    open("class-35.csv");
    // 35 pupils plus the trailing empty entry.
    ASSERT_EQ(list.size(), 36u);
    for (int grade = 1; grade <= 4; ++grade) {
        児童リスト sorted = list;
        // The grade is passed zero-based, so sort grade 1 is index 0.
        整理番号順ソート(sorted, grade - 1, 0, 0);
        EXPECT_EQ(listLines(sorted, grade - 1),
                  expectedList(QStringLiteral("List for sort grade %1:").arg(grade)))
            << "grade " << grade;
    }
    // Nobody has a number in grade 5: every pair is exchanged, the file order reversed.
    児童リスト sorted = list;
    整理番号順ソート(sorted, 4, 0, 0);
    // Reversed means pupil i pairs with list[size - 2 - i]: with 36 entries, i = 0 meets list[34],
    // the last pupil, while the empty entry stays last.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        EXPECT_EQ(sorted[i].児童キー, list[list.size() - 2 - i].児童キー);
    EXPECT_TRUE(sorted.back().児童キー.isEmpty());
}

// A text cut for a column of the window's list: never wider than the
// column, "…" where it was cut, whole when it fits; a full-width character
// that would reach past the edge goes whole.
TEST(ListColumns, ATextIsCutToItsColumnWithAnEllipsis) {
    // Widths count two for each full-width character and one for each half-width one, as the cases
    // bear out. At 20 the cut keeps nine full-width characters and the ellipsis (18 + 2); at 19 サ
    // would end at 20 with the ellipsis' own width, so it goes whole. 小野寺 一二三四五六 is exactly 3·2 +
    // 1 + 6·2 = 19 and stays whole.
    const struct {
        const char16_t *text, *cut;
        int width;
    } cases[] = {
        {u"フェルナンデス・サトウ　マリナ", u"フェルナンデス・サ…", 20},
        {u"フェルナンデス・サトウ　マリナ", u"フェルナンデス・…", 19},
        {u"ﾌｪﾙﾅﾝﾃﾞｽ ｻﾄｳ ﾏﾘﾅ", u"ﾌｪﾙﾅﾝﾃﾞｽ ｻﾄｳ…", 14},
        {u"小野寺 一二三四五六", u"小野寺 一二三四五六", 19},
        {u"", u"", 20},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const QString cut = 幅で切る(text, c.width);
        EXPECT_EQ(cut, QString::fromUtf16(c.cut));
        EXPECT_LE(cp932::表示幅(cut), c.width);
    }
}

TEST_F(DataFileTest, EdgeFixtureListsMatch) {
    struct Case {
        const char* file;
        const char* heading;
        const char* then;
    };
    const Case cases[] = {
        {"edge/old-layout.csv", "### old-layout.csv", ""},
        {"edge/duplicate-keys.csv", "### duplicate-keys.csv", ""},
        {"edge/truncated-line.csv", "### truncated-line.csv", ""},
        {"edge/hand-edited.csv", "### hand-edited.csv", "The list for sort grade 4:"},
        {"edge/invalid-bytes.csv", "### invalid-bytes.csv", ""},
    };
    for (const Case& c : cases) {
        // Cleared so that a file that cannot be read shows an empty list, not the one before.
        list.clear();
        open(c.file);
        // Each edge list is sorted for grade 4, the grade of its README block.
        整理番号順ソート(list, 3, 0, 0);
        EXPECT_EQ(listLines(list, 3), expectedList(c.heading, c.then)) << c.file;
    }
}

TEST_F(DataFileTest, LoadsTheFieldsTheWayTheyWereWritten) {
    const PupilDataFile f = open("class-35.csv");
    EXPECT_EQ(load(f, "北村 颯太").編入学_備考, "");
    const PupilRecord kawaguchi = load(f, "川口 蓮");
    // Line breaks inside a field come back as CRLF.
    EXPECT_EQ(kawaguchi.編入学_備考, "父の転勤に伴い転入\r\n前籍校：朝凪市立西浜小学校");
    EXPECT_EQ(kawaguchi.転入YMD, (年月日{"21", "9", "1"}));
    EXPECT_EQ(kawaguchi.整理番号, (std::array<QString, 6>{"", "34", "10", "10", "", ""}));
    const PupilRecord matsuo = load(f, "松尾 隼");
    EXPECT_EQ(matsuo.退学等_備考, "保護者の転勤により転学\r\n転学先へ指導要録の写しを送付済み");
    EXPECT_EQ(matsuo.出欠の記録[3], (std::array<double, 3>{72, 0, 2}));
    EXPECT_EQ(load(f, "大野 湊").総合所見[2],
              "学級のお楽しみ会では司会を務め、\"みんなが楽しめるように\"と工夫を重ねた。\r\n"
              "友達の意見をよく聞き、話し合いで考えをまとめる役割を果たした。");
    EXPECT_EQ(load(f, "今村 咲良").総合所見[1],
              "“がんばりカード”を毎日欠かさず記入し、家庭学習の習慣が身に付いた。\r\n"
              "九九をすべて覚え、進んで唱えている。");
    EXPECT_EQ(load(f, "岡田 ひなた").総合所見[3],
              "①あいさつ②整理整頓③自主学習の三つの目標を立て、最後までやり通した。\r\n\r\n"
              "二分の一成人式では、将来の夢を堂々と発表した。");
    const PupilRecord takagi = load(f, "髙木　悠斗");
    EXPECT_EQ(takagi.出欠の記録[2], (std::array<double, 3>{205, 5, 2}));
    EXPECT_EQ(takagi.備考[2], "インフルエンザによる出席停止 5日\r\n通院のための欠席 2日");
    EXPECT_EQ(load(f, "栗原 心春").見出し.児童_現住所,
              "翠川県鈴鳴市東雲台5-6-1, グランメゾン東雲 401");
    const PupilRecord onodera = load(f, "小野寺環");
    EXPECT_EQ(onodera.見出し.児童_性別, "");
    EXPECT_EQ(onodera.分校名, "鈴鳴市立ほたる川小学校 \"やまびこ\" 分校");
    EXPECT_EQ(onodera.学習活動[2], "わたしたちのまち ほたる川\r\n地域の商店街を調べよう");
    // Length in UTF-16 units of a long field, with its ending, so that a field cut short would
    // show.
    EXPECT_EQ(onodera.観点[5].size(), 509);
    EXPECT_TRUE(onodera.観点[5].endsWith("察、ワークシートやポート"));
    EXPECT_EQ(onodera.評定[2], (std::array<QString, 8>{"2", "2", "2", "2", "2", "2", "", "2"}));
    // No warning at all was raised while these pupils were loaded.
    EXPECT_TRUE(報告.件数.empty());
}

TEST_F(DataFileTest, TouchingLeavesTheFileByteIdenticalAndUpgradesTheOldLayout) {
    const PupilDataFile f = open("class-35.csv");
    const QByteArray before = readBytes(path);
    for (const char* name : {"青木 悠真", "髙木　悠斗", "大野 湊", "今村 咲良", "岡田 ひなた",
                             "栗原 心春", "小野寺環", "フェルナンデス・サトウ　マリナ", "森 千尋"})
        ASSERT_TRUE(touch(f, QString::fromUtf8(name))) << name;
    // Writing back an unchanged record in the current layout gives the same bytes, so a save that
    // changes nothing leaves the file as it was.
    EXPECT_EQ(readBytes(path), before);

    ASSERT_TRUE(touch(f, "北村 颯太"));
    const auto old = crlfLines(before), now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), old.size());
    for (size_t i = 0; i < old.size(); ++i)
        if (i != 12) {
            EXPECT_EQ(now[i], old[i]) << "line " << i + 1;
        }
    const QByteArray marker = '"' + *cp932::encode(u"最終カラム") + '"';
    ASSERT_TRUE(old[12].endsWith("," + marker));
    // The upgrade puts two empty fields before the end marker and keeps the rest: old …,"最終カラム"
    // becomes …,"","","最終カラム".
    EXPECT_EQ(now[12], old[12].chopped(marker.size()) + "\"\",\"\"," + marker);
    EXPECT_TRUE(報告.件数.empty());
}

TEST_F(DataFileTest, EdgeFilesUpdateAsTheirRulesSay) {
    // hand-edited: touching another pupil rewrites only the key field of line 2.
    PupilDataFile f = open("edge/hand-edited.csv");
    QByteArray before = readBytes(path);
    ASSERT_TRUE(touch(f, "新井 大翔"));
    auto old = crlfLines(before), now = crlfLines(readBytes(path));
    EXPECT_EQ(now[0], old[0]);
    EXPECT_EQ(now[2], old[2]);
    const QByteArray key = *cp932::encode(u"20080403153012佐野 健太");
    const QByteArray rest = old[1].mid(old[1].indexOf(',') + 1);
    EXPECT_EQ(now[1], '"' + key + "\"," + rest);
    const PupilRecord sano = load(f, "佐野 健太");
    EXPECT_EQ(sano.見出し.児童_氏名, "佐野 健太");
    EXPECT_EQ(sano.見出し.児童_生年月日, (年月日{"13", "7", "21"}));
    EXPECT_EQ(sano.学級, (std::array<QString, 6>{"1", "1", "1", "1", "", ""}));
    EXPECT_EQ(sano.整理番号, (std::array<QString, 6>{"12", "12", "14", "14", "", ""}));
    EXPECT_EQ(sano.観点別[3][0], "A");
    EXPECT_EQ(sano.観点別[3][1], "B");
    EXPECT_EQ(sano.出欠の記録[3], (std::array<double, 3>{204, 0, 3}));
    ASSERT_TRUE(touch(f, "佐野 健太"));  // now in the program's own form
    PupilRecord again;
    ASSERT_TRUE(PupilDataFile::行読込み(crlfLines(readBytes(path))[1], again, nullptr));
    // 460 separators between quoted fields: the line now has 461 quoted fields and reads back.
    EXPECT_EQ(crlfLines(readBytes(path))[1].count("\",\""), 460);

    // remarks-marker: a 編入学_備考 of "最終カラム" reads as the end marker.
    f = open("edge/remarks-marker.csv");
    list = *f.児童リスト読込み();
    before = readBytes(path);
    const PupilRecord kikuchi = load(f, list[0].児童_氏名);
    EXPECT_EQ(kikuchi.編入学_備考, "");
    EXPECT_EQ(kikuchi.退学等_備考, "");
    ASSERT_TRUE(f.児童データ更新(list, 0, kikuchi));
    now = crlfLines(readBytes(path));
    // The marker read as the remarks is rewritten as two empty remarks before the end marker; the
    // next line is untouched.
    EXPECT_TRUE(now[0].endsWith(",\"\",\"\",\"" + *cp932::encode(u"最終カラム") + "\""));
    EXPECT_EQ(now[1], crlfLines(before)[1]);

    // invalid-bytes: other pupils' lines keep the bytes that do not decode.
    f = open("edge/invalid-bytes.csv");
    before = readBytes(path);
    ASSERT_TRUE(touch(f, "新井 大翔"));
    ASSERT_TRUE(touch(f, "宇佐美 光"));
    EXPECT_EQ(readBytes(path), before);
    // The pupil with them goes back as it was read, and an edit of another
    // field is written with those bytes kept.
    const int a = indexOfName(list, "井川 さくら");
    PupilRecord igawa = load(f, "井川 さくら");
    // An undecodable byte sequence reads as U+FFFD.
    EXPECT_TRUE(igawa.保護者_現住所.contains(QChar(0xFFFD)));
    // An unchanged field with undecodable bytes is not counted as unsavable, so writing the record
    // back gives the original bytes.
    EXPECT_FALSE(PupilDataFile::保存不可文字検査(list[a], igawa));
    ASSERT_TRUE(f.児童データ更新(list, a, igawa));
    EXPECT_EQ(readBytes(path), before);
    igawa.進学先 = QStringLiteral("鈴鳴市立ほたる川中学校");
    ASSERT_TRUE(f.児童データ更新(list, a, igawa));
    const auto edited = crlfLines(readBytes(path));
    old = crlfLines(before);
    EXPECT_EQ(edited[0], old[0]);
    EXPECT_EQ(edited[2], old[2]);
    EXPECT_NE(edited[1], old[1]);
    // Each undecodable sequence of the fixture must still be in the edited line.
    for (const QByteArray bad : {"\x85\x40", "\xEB\x9F\xFD", "\x86\xA0"})
        EXPECT_TRUE(edited[1].contains(bad));
    // Only an edit of the field that holds them meets them: that is refused
    // and names the field.
    igawa.保護者_現住所 += u'様';
    before = readBytes(path);
    報告.件数.clear();
    // Changing the field that holds them would write U+FFFD in their place, so the update is
    // refused and the file stays as it was.
    EXPECT_FALSE(f.児童データ更新(list, a, igawa));
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_TRUE(報告.件数[0].本文.startsWith("児童データ更新に失敗しました。\r"));
    EXPECT_TRUE(報告.件数[0].本文.contains("保護者_現住所")) << 報告.件数[0].本文.toStdString();
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(DataFileTest, DuplicateKeysLoadTheLaterLineAndChangeBoth) {
    PupilDataFile f = open("edge/duplicate-keys.csv");
    const QByteArray before = readBytes(path);
    const int a = indexOfKey(list, "20080403161449遠藤 結愛");
    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, a, r));
    // These values come from the later of the two lines with the key.
    EXPECT_EQ(r.出欠の記録[3], (std::array<double, 3>{204, 0, 3}));
    EXPECT_EQ(r.総合所見[3],
              "二分の一成人式では、将来の夢を堂々と発表した。\r\n学級会の司会を務め、みんなの意見を"
              "上手にまとめた。");
    ASSERT_TRUE(f.児童データ更新(list, a, r));
    auto now = crlfLines(readBytes(path));
    const auto old = crlfLines(before);
    // An update writes the loaded record over both lines with the key, so the first becomes a copy
    // of the later line; the pupil between is untouched.
    EXPECT_EQ(now[0], old[2]);
    EXPECT_EQ(now[1], old[1]);
    EXPECT_EQ(now[2], old[2]);
    // Deleting removes every line with the key, leaving the one other pupil.
    ASSERT_TRUE(f.児童データ削除(list, a));
    now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], old[1]);
}

TEST_F(DataFileTest, FailuresReportTheirMessageAndLeaveTheFileAlone) {
    // A class number that is no number makes the list unreadable, naming the spot.
    PupilDataFile f = open("edge/bad-number.csv");
    読込みエラー why;
    EXPECT_FALSE(f.児童リスト読込み(&why));
    // The error names the line and item where the number failed, and its text quotes the value.
    EXPECT_EQ(why.行, 2);
    EXPECT_EQ(why.項目, 19);
    EXPECT_TRUE(why.文().contains("1.2.3"));

    // A cut line: loading that pupil fails, the others load and keep it whole.
    f = open("edge/truncated-line.csv");
    const QByteArray before = readBytes(path);
    PupilRecord r;
    EXPECT_FALSE(f.児童データ検索(list, indexOfName(list, "井川 さくら"), r));
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_EQ(報告.件数[0].題, "警告");
    EXPECT_TRUE(報告.件数[0].本文.startsWith(
        "児童データ検索に失敗しました。\rデータファイルが壊れている可能性があります｡ \r"));
    // A failed load leaves in the record what it read before the cut.
    EXPECT_EQ(r.見出し.児童_氏名, "井川 さくら");  // what was read before the failure stays
    ASSERT_TRUE(touch(f, "新井 大翔"));
    ASSERT_TRUE(touch(f, "宇佐美 光"));
    EXPECT_EQ(readBytes(path), before);
    // The cut pupil's line can still be deleted, leaving the other two.
    ASSERT_TRUE(f.児童データ削除(list, indexOfName(list, "井川 さくら")));
    EXPECT_EQ(crlfLines(readBytes(path)).size(), 2u);

    // A vanished file: each routine says so and creates nothing.
    報告.件数.clear();
    QFile::remove(path);
    EXPECT_FALSE(f.児童データ更新(list, 0, r));
    EXPECT_FALSE(f.児童データ削除(list, 0));
    EXPECT_FALSE(f.児童データ検索(list, 0, r));
    // Three routines, three reports; deletion and update each name the routine and the missing
    // file.
    ASSERT_EQ(報告.件数.size(), 3u);
    EXPECT_EQ(報告.件数[0].本文, "児童データ更新に失敗しました。\rファイルが見つかりません。");
    EXPECT_EQ(報告.件数[1].本文, "児童データ削除に失敗しました。\rファイルが見つかりません。");
    EXPECT_FALSE(QFile::exists(path));
    // Updating with no pupil chosen does nothing at all.
    EXPECT_TRUE(f.児童データ更新(list, -1, r));
    EXPECT_EQ(報告.件数.size(), 3u);
}

TEST_F(DataFileTest, ANewPupilIsExactlyTheLineTheProgramHasAlwaysWritten) {
    const QByteArray klass = readBytes(fixture("class-35.csv"));
    const auto lines = crlfLines(klass);
    CIniFile common;
    common.setFile(fixture("共通入力.cfg"));
    const PupilDataFile f = open("edge/empty.csv");
    ASSERT_TRUE(f.児童データ新規登録(QStringLiteral("20120110083012小野寺環"),
                                     QStringLiteral("小野寺環"), common));
    // On an empty file the registration is exactly the fixture's last line plus CRLF.
    EXPECT_EQ(readBytes(path), lines.back() + "\r\n");

    // Appended after the others, even to a last line that lacks its line end.
    writeBytes(path, lines[0]);
    // The file now holds one line with no line end; a new pupil must not run into it.
    ASSERT_TRUE(f.児童データ新規登録("k", "name", common));
    const auto now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], lines[0]);
    EXPECT_TRUE(now[1].startsWith("\"k\",\"\",\"\",\"name\","));

    // No common values: the school and date fields stay empty.
    CIniFile none;
    // Without common values the school and date fields stay empty, yet 観点別[0][0] still gets "B".
    ASSERT_TRUE(f.児童データ新規登録("k2", "x\"y", none));
    list = *f.児童リスト読込み();
    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, 2, r));
    EXPECT_EQ(r.見出し.児童_氏名, "x\"y");
    EXPECT_EQ(r.学校名, "");
    EXPECT_EQ(r.学習活動[2], "");
    EXPECT_EQ(r.観点別[0][0], "B");
    EXPECT_EQ(r.観点別[0][5], "");
    // A straight quote in a name is stored as &Wquate&.
    EXPECT_TRUE(readBytes(path).contains("\"x&Wquate&y\""));
}

TEST_F(DataFileTest, TextsRoundTripWithEveryEscape) {
    CIniFile none;
    const PupilDataFile f = open("edge/empty.csv");
    ASSERT_TRUE(f.児童データ新規登録("key\"1”", "a", none));
    list = *f.児童リスト読込み();
    PupilRecord r;
    ASSERT_TRUE(f.児童データ検索(list, 0, r));
    list[0].児童_氏名 = "say \"hi\" ”ok”";
    r.総合所見[0] = "one\r\ntwo &vbCrLf& literal\r\nthree";
    r.総合所見[1] = "lone\nfeed";
    r.進学先 = "&Wquate& and &WquateZen&";
    r.出欠の記録[0] = {200, 3.5, 0};
    ASSERT_TRUE(f.児童データ更新(list, 0, r));
    const QByteArray line = readBytes(path);
    // Straight quotes become &Wquate&, full-width closing quotes &WquateZen&.
    EXPECT_TRUE(line.contains("\"say &Wquate&hi&Wquate& &WquateZen&ok&WquateZen&\""));
    // Doubles are written in shortest form: 3.5, not padded.
    EXPECT_TRUE(line.contains("\"200\",\"3.5\",\"0\""));
    list = *f.児童リスト読込み();
    EXPECT_EQ(list[0].児童キー, "key\"1”");
    PupilRecord back;
    ASSERT_TRUE(f.児童データ検索(list, 0, back));
    EXPECT_EQ(back.見出し.児童_氏名, "say \"hi\" ”ok”");
    // A literal marker reads back as what it stands for: the format cannot tell.
    EXPECT_EQ(back.総合所見[0], "one\r\ntwo \r\n literal\r\nthree");
    // A lone LF is written as a line break and reads back as CRLF.
    EXPECT_EQ(back.総合所見[1], "lone\r\nfeed");
    EXPECT_EQ(back.進学先, "\" and ”");
    EXPECT_EQ(back.出欠の記録[0], (std::array<double, 3>{200, 3.5, 0}));
}

// A name with a character the file cannot hold is refused before anything is
// written, with a message that names the field and the character.
TEST_F(DataFileTest, UnencodableCharactersAreRefusedNotReplaced) {
    CIniFile none;
    const PupilDataFile f = open("class-35.csv");
    const QByteArray before = readBytes(path);
    // 𠮷 lies outside the data file's code page; the message names the field, the character and its
    // code point.
    EXPECT_FALSE(f.児童データ新規登録("20260101000000吉田", QStringLiteral("𠮷田"), none));
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_EQ(報告.件数[0].本文,
              "児童データ新規登録に失敗しました。\r「児童_氏名」にデータファイルに保存できない文字 "
              "𠮷 (U+20BB7) があります。");
    const int a = indexOfName(list, "青木 悠真");
    PupilRecord r = load(f, "青木 悠真");
    r.総合所見[2] = QStringLiteral("森鷗外を読んだ");
    const auto bad = PupilDataFile::保存不可文字検査(list[a], r);
    ASSERT_TRUE(bad);
    // 学年 is zero-based: index 2 is named 3学年 in the message.
    EXPECT_EQ(bad->項目.名前, u"総合所見");
    EXPECT_EQ(bad->項目.学年, 2);
    EXPECT_EQ(bad->文字.文字, "鷗");
    EXPECT_FALSE(f.児童データ更新(list, a, r));
    EXPECT_TRUE(報告.件数.back().本文.contains("「総合所見 3学年」"))
        << 報告.件数.back().本文.toStdString();
    // Neither refusal wrote a byte.
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(DataFileTest, LineEndsOtherThanCrLfKeepEveryPupil) {
    PupilDataFile f = open("edge/lf-only.csv");
    ASSERT_EQ(list.size(), 4u);
    ASSERT_TRUE(touch(f, "新井 大翔"));
    const QByteArray now = readBytes(path);
    // After a touch there are three CRLF line ends, one per pupil, and the lines split the same as
    // the fixture's.
    EXPECT_EQ(now.count("\r\n"), 3);
    EXPECT_EQ(crlfLines(now), crlfLines(readBytes(fixture("edge/lf-only.csv"))));

    // A CR alone ends no line, so CR-only line ends run the pupils together:
    // the list is refused, naming the cause, rather than shown as one pupil.
    QByteArray crOnly = readBytes(fixture("edge/lf-only.csv"));
    // Each LF is replaced with a CR, so no line end is left at all.
    crOnly.replace('\n', '\r');
    writeBytes(path, crOnly);
    読込みエラー why;
    EXPECT_FALSE(f.児童リスト読込み(&why));
    EXPECT_EQ(why.行, 1);
    EXPECT_TRUE(why.文().contains("CR だけの改行")) << why.文().toStdString();
}

TEST(PupilList, SortAndPadding) {
    auto entry = [](double n) {
        PupilListEntry e;
        e.整理番号値[0] = n;
        e.児童キー = QString::number(n);
        return e;
    };
    児童リスト list{entry(3), entry(1), entry(2), {}};
    // Sorts by ascending 整理番号値 of the given grade; the empty entry stays last.
    整理番号順ソート(list, 0, 0, 0);
    EXPECT_EQ(list[0].児童キー, "1");
    EXPECT_EQ(list[2].児童キー, "3");
    児童リスト same{entry(5), entry(5), {}};
    same[0].児童キー = "first";
    整理番号順ソート(same, 0, 0, 0);
    // With equal numbers the two entries are exchanged, so entry order is not kept.
    EXPECT_EQ(same[1].児童キー, "first");  // equal keys are exchanged
    児童リスト empty{{}};
    // A list of only the trailing entry must sort without fault.
    整理番号順ソート(empty, 0, 0, 0);

    // 桁揃え pads with spaces to a width counting full-width characters as two: "あい" is 4 wide, so
    // two spaces; a text already 12 wide comes back as it is.
    EXPECT_EQ(桁揃え("あい", 6), "あい  ");
    EXPECT_EQ(桁揃え("abc", 5), "abc  ");
    EXPECT_EQ(桁揃え("あいうえおか", 6), "あいうえおか");
    EXPECT_EQ(桁揃え("", 3), "   ");
}

// Text after a closing quote is dropped, by the rules for hand-edited files;
// it is no unclosed quote, which only a quoted text running over a "," is.
TEST(DataFileQuotes, TextAfterAClosingQuoteIsDroppedNotRefused) {
    QByteArray content = readBytes(fixture("edge/old-layout.csv"));
    const qsizetype close = content.indexOf("\",");
    ASSERT_GT(close, 0);
    // close + 1 is the comma, so xyz goes between the closing quote and the comma.
    content.insert(close + 1, "xyz");
    記録報告 quiet;
    読込みエラー error;
    const auto list = PupilDataFile::児童リスト解析(content, &error);
    ASSERT_TRUE(list) << error.文().toStdString();
    // The dropped text leaves the list whole: three pupils and the trailing entry.
    EXPECT_EQ(list->size(), 4u);
}
