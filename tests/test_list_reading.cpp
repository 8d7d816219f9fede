#include <gtest/gtest.h>

#include <QDirIterator>
#include <random>

#include "Cp932.h"
#include "DataLine.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "内容ハッシュ.h"
#include "文字コード検査.h"

namespace {

// Random pieces of 1 to max bytes.
std::vector<QByteArrayView> pieces(QByteArrayView content, std::mt19937& random, int max) {
    std::vector<QByteArrayView> out;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype n = std::min<qsizetype>(content.size() - at, 1 + random() % max);
        out.push_back(content.sliced(at, n));
        at += n;
    }
    return out;
}

// A class of n pupils from the fixture's lines under keys of their own: well
// past one piece of a read, so that lines stand across the pieces.
QByteArray bigClass(int n) {
    const QByteArray fixtureBytes = readBytes(fixture("class-35.csv"));
    const auto lines = 行分割(fixtureBytes);
    QByteArray out;
    for (int k = 0; k < n; ++k) {
        const QByteArrayView line = lines[k % lines.size()];
        out += "\"K" + QByteArray::number(k) + line.sliced(line.indexOf("\",")).toByteArray();
        out += "\r\n";
    }
    return out;
}

// Line k (from 0) of the content with field f (from 1) set to value.
QByteArray withField(const QByteArray& content, int k, int f, const QByteArray& value) {
    const auto lines = 行分割(content);
    const QByteArrayView line = lines[k];
    行走査 s(line);
    s.読み飛ばし(f - 1);
    const QByteArrayView raw = *s.次();
    const qsizetype at = raw.data() - content.constData();
    return content.left(at) + value + content.mid(at + raw.size());
}

void expectSameLists(const 児童リスト& a, const 児童リスト& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].キー生, b[i].キー生) << i;
        EXPECT_EQ(a[i].児童キー, b[i].児童キー) << i;
        EXPECT_EQ(a[i].児童_氏名, b[i].児童_氏名) << i;
        EXPECT_EQ(a[i].児童_ふりがな, b[i].児童_ふりがな) << i;
        EXPECT_EQ(a[i].児童_性別, b[i].児童_性別) << i;
        EXPECT_EQ(a[i].児童_現住所, b[i].児童_現住所) << i;
        EXPECT_EQ(a[i].生年月日表示, b[i].生年月日表示) << i;
        EXPECT_EQ(a[i].整理番号値, b[i].整理番号値) << i;
    }
}

}  // namespace

// A file read in pieces gives the lines and the hash of the file read whole,
// wherever the pieces end: in a CR LF, right after a CR, inside a line.
TEST(ListReading, PiecesGiveTheLinesAndTheHashOfTheWhole) {
    const std::vector<QByteArray> contents = {
        "",
        "\r",
        "\n",
        "\r\n",
        "a",
        "a\r",
        "a\r\n",
        "a\n\nb",
        "a\rb\r\nc\r",
        "\r\r\n\r\n\n",
        " \t\r\n\"x\",\"y\"\r\n\r\n\"z\"",
        QByteArray(100, '\r') + "\n" + QByteArray(70, 'q'),
    };
    std::mt19937 random(35);
    std::vector<QByteArray> all = contents;
    const char alphabet[] = {'\r', '\n', 'a', ',', '"', ' '};
    for (int i = 0; i < 200; ++i) {
        QByteArray c;
        for (int n = random() % 120; n > 0; --n) c += alphabet[random() % sizeof alphabet];
        all.push_back(c);
    }
    for (const QByteArray& content : all) {
        std::vector<QByteArray> whole;
        for (QByteArrayView l : 行分割(content)) whole.push_back(l.toByteArray());
        for (int max : {1, 2, 3, 7, 64}) {
            逐次行分割 splitter;
            内容ハッシュ hash;
            std::vector<QByteArray> got;
            auto take = [&](QByteArrayView l) { got.push_back(l.toByteArray()); };
            for (QByteArrayView p : pieces(content, random, max)) {
                splitter.追加(p, take);
                hash.追加(p);
            }
            splitter.終了(take);
            EXPECT_EQ(got, whole) << content.toStdString() << " in pieces up to " << max;
            EXPECT_EQ(hash.値(), 内容ハッシュ::一括(content)) << content.size() << " bytes";
        }
    }
    // One stream of a few stripes: every length around the 32-byte stripe.
    QByteArray bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(random());
    for (int n = 0; n <= 300; ++n) {
        内容ハッシュ byByte;
        for (int i = 0; i < n; ++i) byByte.追加(bytes.sliced(i, 1));
        EXPECT_EQ(byByte.値(), 内容ハッシュ::一括(bytes.first(n))) << n;
    }
    EXPECT_NE(内容ハッシュ::一括("ab"), 内容ハッシュ::一括("ba"));
}

// The list read from the file in pieces is the list of the whole content,
// with the same failures (line, field, words), the same notes, and the
// stamp of the whole content, which the routines that hold it compare with.
TEST(ListReading, ReadInPiecesAsParsedWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("児童データ.csv");
    const QByteArray big = bigClass(400);  // about 1.2 MB
    const int late = 350;
    struct Case {
        const char* what;
        QByteArray content;
        bool utf8 = false;
    };
    const QByteArray ascii(300000, 'a');
    const Case cases[] = {
        {"a whole school", big},
        {"a class number that is no number, far down", withField(big, late, 18, "x")},
        {"two of them, the first one counts",
         withField(withField(big, late + 1, 17, "y"), late, 18, "x")},
        {"a line cut short, far down", big.left(行分割(big)[late].data() - big.constData() + 100) +
                                           "\r\n" +
                                           big.mid(行分割(big)[late + 1].data() - big.constData())},
        {"lines ending in CR alone", QByteArray(big).replace("\r\n", "\r")},
        {"lines ending in LF alone", QByteArray(big).replace("\r\n", "\n")},
        {"no line end at the end", big.chopped(2)},
        {"an empty file", ""},
        {"code page 932 after a long ASCII start", ascii + *cp932::encode(u"名前")},
        // UTF-8 is a property of the whole file; its first wide character
        // may stand in any piece, or across two.
        {"UTF-8, far from the start", ascii + "\xE5\x90\x8D\r\n", true},
        {"UTF-8 across the first pieces", ascii.left(262143) + "\xE5\x90\x8D" + ascii, true},
        {"UTF-8 cut at the end", ascii + "\xE5\x90", false},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + bigClass(3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.content);
        for (bool lenient : {false, true}) {
            記録報告 報告;
            データ版 stamp;
            読込みエラー streamed, whole;
            std::vector<読込みエラー> notesStreamed, notesWhole;
            const auto a = PupilDataFile(path, 報告, &stamp)
                               .児童リスト読込み(&streamed, lenient ? &notesStreamed : nullptr);
            ASSERT_EQ(PupilDataFile::UTF8ファイルか(c.content), c.utf8);
            if (c.utf8) {
                EXPECT_FALSE(a);
                EXPECT_TRUE(streamed.文().contains("UTF-8")) << streamed.文().toStdString();
                EXPECT_FALSE(stamp.有効);
                continue;
            }
            const auto b =
                PupilDataFile::児童リスト解析(c.content, &whole, lenient ? &notesWhole : nullptr);
            ASSERT_EQ(bool(a), bool(b));
            if (a) expectSameLists(*a, *b);
            EXPECT_EQ(streamed.文().toStdString(), whole.文().toStdString());
            ASSERT_EQ(notesStreamed.size(), notesWhole.size());
            for (size_t i = 0; i < notesWhole.size(); ++i)
                EXPECT_EQ(notesStreamed[i].文().toStdString(), notesWhole[i].文().toStdString());
            EXPECT_TRUE(stamp.同じ内容(c.content));
            EXPECT_EQ(stamp.ハッシュ, データ版::内容から(c.content).ハッシュ);
        }
    }
}

// Every fixture is code page 932 and is read; the same file saved by another
// program in EUC-JP, UTF-16 or UTF-32 is refused with its name and its
// encoding, and left as it is.
TEST(ListReading, FilesInAnotherEncodingAreRefusedByName) {
    QDirIterator it(QStringLiteral(MIZOREA_FIXTURES), {"*.csv", "*.ini", "*.cfg"}, QDir::Files,
                    QDirIterator::Subdirectories);
    int seen = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(文字コード::判定(readBytes(path)), QString());
        ++seen;
    }
    ASSERT_GT(seen, 0) << "no fixture found";

    QTemporaryDir dir;
    // Three pupils without the characters only code page 932 has.
    const QByteArray cp932 = readBytes(fixture(QStringLiteral("edge/old-layout.csv")));
    const struct {
        const char* iconvName;
        QString said;
    } cases[] = {{"EUC-JP", "EUC-JP"}, {"UTF-16", "UTF-16"},   {"UTF-16BE", "UTF-16"},
                 {"UTF-32", "UTF-32"}, {"UTF-32LE", "UTF-32"}, {"UTF-8", "UTF-8"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.iconvName);
        const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
        const QByteArray other = recode(cp932, k.iconvName);
        ASSERT_FALSE(other.isEmpty());
        writeBytes(path, other);
        記録報告 報告;
        読込みエラー why;
        EXPECT_FALSE(PupilDataFile(path, 報告).児童リスト読込み(&why));
        EXPECT_TRUE(why.文().contains(path)) << why.文().toStdString();
        EXPECT_TRUE(why.文().contains(k.said + QStringLiteral(" で保存")))
            << why.文().toStdString();
        EXPECT_EQ(readBytes(path), other);
    }
}
