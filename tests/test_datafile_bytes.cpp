// What a pupil's line holds that the program would not write itself: bytes
// that do not decode, codes written another way, a CR inside a field. A
// field nobody changed goes back as its bytes; a key is its bytes.
#include <gtest/gtest.h>

#include <functional>

#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "ToolCommands.h"

namespace {

// The three pupils of the old-layout fixture, all in the full layout; no
// field of them holds a comma.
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

// Field n of a line as it stands between its quotes.
QByteArray fieldOf(const QByteArray& line, int n) {
    行走査 s(line);
    s.読み飛ばし(n - 1);
    return s.次().value_or(QByteArrayView()).toByteArray();
}

// Field numbers on a line.
constexpr int 氏名 = 4, 現住所 = 9, 進学先 = 62, 保護者_現住所 = 24;
constexpr int 総合所見1 = 63 + 61, 授業日数1 = 63 + 62;

struct DataFileBytesTest : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("児童データ.csv");
    記録報告 報告;
    PupilDataFile f{path, 報告};
    児童リスト list;

    void write(const std::vector<QByteArray>& lines) {
        writeBytes(path, join(lines));
        list = f.児童リスト読込み().value_or(児童リスト{});
    }
    QString lastMessage() const { return 報告.件数.empty() ? QString() : 報告.件数.back().本文; }
    PupilRecord load(int a) {
        PupilRecord r;
        EXPECT_TRUE(f.児童データ検索(list, a, r));
        return r;
    }
};

}  // namespace

TEST_F(DataFileBytesTest, FieldsNobodyChangedKeepTheirBytesAndChangedOnesAreEncoded) {
    using Change = std::function<void(PupilListEntry&, PupilRecord&)>;
    struct Case {
        const char* what;
        int field;
        QByteArray stored;
        Change change;       // the teacher's edit of that field
        QByteArray written;  // what the edit writes
    };
    const Case cases[] = {
        {"bytes that do not decode", 保護者_現住所, "\x85\x40\xEB\x9F\xFD",
         [](auto&, auto& r) { r.保護者_現住所 = "x"; }, "x"},
        // Read as 纊, which is written FA 5C: untouched, the file keeps its code.
        {"a code of the NEC-selected rows", 保護者_現住所, "\xED\x40",
         [](auto&, auto& r) { r.保護者_現住所 += "x"; },
         "\xFA\x5C"
         "x"},
        {"a name in the list entry", 氏名, "\xED\x40\x82\xA0",
         [](auto& e, auto&) { e.児童_氏名 += "x"; },
         "\xFA\x5C\x82\xA0"
         "x"},
        // A number field left empty reads as 0; still 0, it stays empty.
        {"an empty attendance number", 授業日数1, "",
         [](auto&, auto& r) { r.出欠の記録[0][0] = 5; }, "5"},
        {"an attendance number with leading zeros", 授業日数1, "0205",
         [](auto&, auto& r) { r.出欠の記録[0][0] = 204; }, "204"},
        {"a CR in a single-line field", 現住所, "a\rb",
         [](auto& e, auto&) { e.児童_現住所 = "ab"; }, "ab"},
        {"a CR in a multi-line field", 総合所見1, "a\rb",
         [](auto&, auto& r) { r.総合所見[0] += "c"; }, "a&vbCrLf&bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = baseLines();
        lines[1] = setField(lines[1], c.field, c.stored);
        write(lines);
        ASSERT_EQ(list.size(), 4u);
        PupilRecord r = load(1);
        EXPECT_FALSE(PupilDataFile::保存不可文字検査(list[1], r));

        // Another field edited: this one keeps its bytes, the other lines theirs.
        r.進学先 = QStringLiteral("ほたる川中学校");
        ASSERT_TRUE(f.児童データ更新(list, 1, r)) << lastMessage().toStdString();
        auto now = crlfLines(readBytes(path));
        EXPECT_EQ(fieldOf(now[1], c.field), c.stored);
        EXPECT_EQ(fieldOf(now[1], 進学先), *cp932::encode(r.進学先));
        EXPECT_EQ(now[0], lines[0]);
        EXPECT_EQ(now[2], lines[2]);

        // The field itself edited: written from its text.
        c.change(list[1], r);
        ASSERT_TRUE(f.児童データ更新(list, 1, r)) << lastMessage().toStdString();
        now = crlfLines(readBytes(path));
        EXPECT_EQ(fieldOf(now[1], c.field), c.written);
        EXPECT_EQ(now[1].count("\",\"") + 1, 項目数);
    }
}

// Two keys that differ only in bytes that do not decode read as one text,
// yet they are two pupils: each is found, changed and deleted alone.
TEST_F(DataFileBytesTest, KeysThatReadAlikeAreStillTwoPupils) {
    auto lines = baseLines();
    lines[1] = setField(lines[1], 1, "20080403153012\x85\x40");
    lines[2] = setField(lines[2], 1, "20080403153012\x86\xA0");
    write(lines);
    ASSERT_EQ(list.size(), 4u);
    ASSERT_EQ(list[1].児童キー, list[2].児童キー);

    EXPECT_EQ(load(1).見出し.児童_氏名, list[1].児童_氏名);
    PupilRecord second = load(2);
    EXPECT_EQ(second.見出し.児童_氏名, list[2].児童_氏名);
    EXPECT_NE(list[1].児童_氏名, list[2].児童_氏名);

    second.進学先 = QStringLiteral("ほたる川中学校");
    ASSERT_TRUE(f.児童データ更新(list, 2, second));
    auto now = crlfLines(readBytes(path));
    EXPECT_EQ(now[1], lines[1]);
    EXPECT_NE(now[2], lines[2]);
    EXPECT_TRUE(now[2].startsWith(lines[2].left(lines[2].indexOf(','))));

    ASSERT_TRUE(f.児童データ削除(list, 1));
    now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], lines[0]);
    EXPECT_TRUE(now[1].startsWith(lines[2].left(lines[2].indexOf(','))));
}

// A line break in a field that holds one line would end the pupil's line in
// the middle: every write refuses it as it refuses a character the file
// cannot hold, and names the field.
TEST_F(DataFileBytesTest, LineBreaksNeverEnterASingleLineField) {
    using Change = std::function<void(PupilListEntry&, PupilRecord&)>;
    struct Case {
        Change change;
        QString field;
    };
    const Case cases[] = {
        {[](auto& e, auto&) { e.児童_現住所 = "東京都港区\n芝公園4-2-8"; }, "児童_現住所"},
        {[](auto& e, auto&) { e.児童_氏名 = "山田\r\n太郎"; }, "児童_氏名"},
        {[](auto&, auto& r) { r.保護者_現住所 = "鈴鳴市\r東雲台"; }, "保護者_現住所"},
        {[](auto&, auto& r) { r.学級[2] = "1\n"; }, "学級 3学年"},
        {[](auto&, auto& r) { r.観点別[3][0] = "A\n"; }, "観点別 4学年 1"},
    };
    write(baseLines());
    const QByteArray before = readBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        PupilRecord r = load(1);
        児童リスト edited = list;
        c.change(edited[1], r);
        const auto bad = PupilDataFile::保存不可文字検査(edited[1], r);
        ASSERT_TRUE(bad);
        EXPECT_TRUE(bad->改行);
        EXPECT_EQ(bad->項目.表示名(), c.field);
        報告.件数.clear();
        EXPECT_FALSE(f.児童データ更新(edited, 1, r));
        ASSERT_EQ(報告.件数.size(), 1u);
        EXPECT_EQ(報告.件数[0].本文, "児童データ更新に失敗しました。\r「" + c.field +
                                         "」に改行があります。データファイルの1行に収まらないため"
                                         "保存できません。");
        EXPECT_EQ(readBytes(path), before);
    }

    // A multi-line field takes them, as its marker.
    PupilRecord r = load(1);
    r.総合所見[0] = "一行目\n二行目";
    EXPECT_FALSE(PupilDataFile::保存不可文字検査(list[1], r));
    ASSERT_TRUE(f.児童データ更新(list, 1, r));
    EXPECT_EQ(fieldOf(crlfLines(readBytes(path))[1], 総合所見1),
              *cp932::encode(u"一行目&vbCrLf&二行目"));

    // Adding a pupil: the name and the key alike.
    CIniFile none;
    const QByteArray now = readBytes(path);
    報告.件数.clear();
    EXPECT_FALSE(f.児童データ新規登録("20260401000000山田太郎", "山田\n太郎", none));
    EXPECT_FALSE(f.児童データ新規登録("20260401000000山田\r太郎", "山田太郎", none));
    ASSERT_EQ(報告.件数.size(), 2u);
    EXPECT_TRUE(報告.件数[0].本文.contains("「児童_氏名」に改行があります。"));
    EXPECT_TRUE(報告.件数[1].本文.contains("「児童キー」に改行があります。"));
    EXPECT_EQ(readBytes(path), now);
}

// A CR alone ends no line: the list, the record, the copy of untouched lines
// and the tool all read it as part of its field.
TEST_F(DataFileBytesTest, ALoneCrStaysInsideItsField) {
    auto lines = baseLines();
    lines[1] = setField(lines[1], 保護者_現住所, *cp932::encode(u"鈴鳴市\r東雲台"));
    lines[1] = setField(lines[1], 総合所見1, *cp932::encode(u"一行目\r二行目"));
    write(lines);
    const QByteArray before = readBytes(path);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].児童_氏名, QString::fromUtf8("宇佐美 光"));

    const PupilRecord second = load(1);
    EXPECT_EQ(second.保護者_現住所, "鈴鳴市\r東雲台");
    EXPECT_EQ(second.総合所見[0], "一行目\r二行目");
    QString out, err;
    QTextStream os(&out), es(&err);
    ASSERT_EQ(ツール実行({"list", path}, os, es), 0);
    os.flush();
    EXPECT_EQ(out.count(u'\n'), 3);

    PupilRecord first = load(0);
    first.進学先 = QStringLiteral("ほたる川中学校");
    ASSERT_TRUE(f.児童データ更新(list, 0, first));
    auto now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[1], lines[1]);
    EXPECT_EQ(now[2], lines[2]);

    writeBytes(path, before);
    ASSERT_TRUE(f.児童データ更新(list, 1, second));
    EXPECT_EQ(readBytes(path), before);

    ASSERT_TRUE(f.児童データ削除(list, 0));
    now = crlfLines(readBytes(path));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], lines[1]);
}

// The record stays loaded across saves (a tab or grade change writes it
// back): a field changed, saved, then put back is written back as it is now.
TEST_F(DataFileBytesTest, AFieldPutBackAfterASaveIsWrittenAsItIsNow) {
    auto lines = baseLines();
    lines[1] = setField(lines[1], 保護者_現住所, "\xED\x40");
    write(lines);
    PupilRecord r = load(1);
    const QString stored = r.保護者_現住所;
    r.保護者_現住所 = QStringLiteral("鈴鳴市");
    ASSERT_TRUE(f.児童データ更新(list, 1, r));
    r.保護者_現住所 = stored;
    ASSERT_TRUE(f.児童データ更新(list, 1, r));
    EXPECT_EQ(readBytes(path), join(lines));
}

// Every line that is not in the program's own form is rewritten into it by
// any write (a delete, a save, an unchanged save), whatever lies before and
// after it; the lines already in it go back as their bytes, and the stamp the
// write keeps is of the file as written, so the next write goes through.
TEST_F(DataFileBytesTest, LinesOutsideTheProgramsFormAreRewrittenAroundUntouchedOnes) {
    const auto base = baseLines();
    const QByteArray a = base[0], b = base[1], c = base[2];
    const qsizetype keyEnd = b.indexOf("\",");
    const QByteArray key = b.mid(1, keyEnd - 1), rest = b.mid(keyEnd + 2);
    struct 例 {
        const char* what;
        QByteArray in, out;
        bool last;  // the line ends the file
    };
    const 例 cases[] = {
        {"as the program writes it", b + "\r\n", b + "\r\n", false},
        {"LF alone", b + "\n", b + "\r\n", false},
        {"blanks before the key", "  " + b + "\r\n", b + "\r\n", false},
        {"text after the key's quote", '"' + key + "\"x ," + rest + "\r\n", b + "\r\n", false},
        {"a key without quotes", key + " ," + rest + "\r\n", b + "\r\n", false},
        {"a key with \x81\x68", '"' + key + "\x81\x68\"," + rest + "\r\n",
         '"' + key + "&WquateZen&\"," + rest + "\r\n", false},
        {"a blank line with LF", " \t\n", " \t\r\n", false},
        {"no line end at the end", b, b + "\r\n", true},
        {"a CR alone at the end", b + "\r", b + "\r\n", true},
    };
    for (const 例& t : cases) {
        SCOPED_TRACE(t.what);
        データ版 版;
        const PupilDataFile file(path, 報告, &版);
        const auto around = [&](const QByteArray& first, const QByteArray& line) {
            return t.last ? first + c + "\r\n" + line : first + line + c + "\r\n";
        };
        writeBytes(path, around(a + "\r\n", t.in));
        list = file.児童リスト読込み().value_or(児童リスト{});
        const int pupils = static_cast<int>(list.size()) - 1;
        ASSERT_EQ(pupils, t.in.trimmed().isEmpty() ? 2 : 3);
        const auto stampIsOfTheFile = [&] {
            const データ版 now = データ版::内容から(readBytes(path));
            EXPECT_EQ(版.大きさ, now.大きさ);
            EXPECT_EQ(版.ハッシュ, now.ハッシュ);
        };
        const int last = t.last ? 1 : pupils - 1;  // the pupil of line c
        PupilRecord r;
        ASSERT_TRUE(file.児童データ検索(list, last, r));
        ASSERT_TRUE(file.児童データ更新(list, last, r));
        EXPECT_EQ(readBytes(path), around(a + "\r\n", t.out));
        stampIsOfTheFile();
        ASSERT_TRUE(file.児童データ削除(list, 0));
        EXPECT_EQ(readBytes(path), around(QByteArray(), t.out));
        stampIsOfTheFile();
        r.総合所見[0] = QStringLiteral("書き足した所見");
        ASSERT_TRUE(file.児童データ更新(list, last, r));
        const QByteArray now = readBytes(path);
        EXPECT_EQ(t.last ? now.sliced(now.size() - t.out.size()) : now.first(t.out.size()), t.out);
        EXPECT_TRUE(now.contains(*cp932::encode(r.総合所見[0])));
        stampIsOfTheFile();
        EXPECT_TRUE(報告.件数.empty()) << lastMessage().toStdString();
    }
}
