// 平成 pupils moved onto the current forms: by the tool and by the routine
// the window calls.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Cp932.h"
#include "PupilDataFile.h"
#include "TestUtil.h"
#include "ToolRun.h"
#include "バックアップ.h"
#include "令和変換.h"

namespace {

QList<QByteArray> fieldsOf(const QByteArray& line) {
    return QByteArray(line.mid(1, line.size() - 2)).replace("\",\"", "\x01").split('\x01');
}
QByteArray lineOf(const QList<QByteArray>& fields) {
    return '"' + QByteArrayList(fields).join("\",\"") + '"';
}
QByteArray sjis(const QString& s) { return *cp932::encode(s); }

// The year fields (numbers from 1) of a 平成 line besides the birth date:
// 入学前の経歴 start and end, 入学, 編入, 転入, 転学, 転学先, 退学等, 卒業.
constexpr int k年の項目[] = {25, 27, 34, 37, 41, 47, 50, 56, 59};

// What the converted line must hold, from the 平成 line by the field table
// alone: Western years, the 平成 viewpoints (the first 36 fields of each
// grade block) empty, the marker, the current forms' fields empty, the end
// marker.
QList<QByteArray> 変換後(const QByteArray& heiseiLine) {
    // A line of the earlier layout has no remarks: they come empty.
    QList<QByteArray> f = fieldsOf(heiseiLine);
    f.removeLast();
    while (f.size() < 460) f << "";
    const auto western = [](QByteArray& y, int offset) {
        if (!y.isEmpty()) y = QByteArray::number(y.toInt() + offset);
    };
    const QString era = cp932::decode(f[4]);
    western(f[5], era == u"昭和" ? 1925 : era == u"令和" ? 2018 : 1988);
    for (int n : k年の項目) western(f[n - 1], 1988);
    for (int g = 0; g < 6; ++g)
        for (int j = 0; j < 36; ++j) f[63 + 66 * g + j - 1] = "";
    f << sjis(QStringLiteral("令和"));
    for (int n = 462; n <= 678; ++n) f << "";
    f << sjis(QStringLiteral("最終カラム"));
    return f;
}

struct ReiwaConvert : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("児童データ.csv"));
    std::vector<QByteArray> lines = crlfLines(readBytes(fixture("class-35.csv")));

    QByteArray join(const std::vector<QByteArray>& ls) {
        QByteArray out;
        for (const auto& l : ls) out += l + "\r\n";
        return out;
    }
    QString keyOf(size_t i) { return cp932::decode(fieldsOf(lines[i])[0]); }
    // The class with pupil i's graduation date typed as 平成32年3月19日.
    QByteArray withBadDate(size_t i) {
        auto ls = lines;
        QList<QByteArray> f = fieldsOf(ls[i]);
        f[58] = "32";
        f[59] = "3";
        f[60] = "19";
        ls[i] = lineOf(f);
        return join(ls);
    }
};

}  // namespace

TEST_F(ReiwaConvert, AClassIsConvertedFieldByFieldAfterOneCopy) {
    const QByteArray before = join(lines);
    writeBytes(path, before);

    // One pupil: every other line stays byte for byte.
    auto r = runTool({QStringLiteral("convert"), path, QStringLiteral("--key"), keyOf(2)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    auto got = crlfLines(readBytes(path));
    ASSERT_EQ(got.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (i != 2) {
            EXPECT_EQ(got[i], lines[i]);
            continue;
        }
        const auto want = 変換後(lines[i]), have = fieldsOf(got[i]);
        ASSERT_EQ(have.size(), 679);
        for (qsizetype n = 0; n < want.size(); ++n)
            EXPECT_EQ(have[n], want[n]) << "field " << n + 1;
    }
    auto copies = バックアップ::一覧(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].操作, QStringLiteral("変換"));
    EXPECT_TRUE(copies[0].名前.endsWith(QStringLiteral("_変換.csv")));
    EXPECT_EQ(readBytes(copies[0].パス), before);
    EXPECT_TRUE(r.out.contains(copies[0].名前)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("観点別学習状況"))) << r.out.toStdString();

    // Then every 平成 pupil; the one converted already stays as it is, and
    // the file reads back as a class of the current forms.
    const QByteArray middle = readBytes(path);
    r = runTool({QStringLiteral("convert"), path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("%1人").arg(lines.size() - 1)))
        << r.out.toStdString();
    got = crlfLines(readBytes(path));
    ASSERT_EQ(got.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto want = 変換後(lines[i]), have = fieldsOf(got[i]);
        ASSERT_EQ(have.size(), 679);
        for (qsizetype n = 0; n < want.size(); ++n)
            EXPECT_EQ(have[n], want[n]) << "field " << n + 1;
    }
    copies = バックアップ::一覧(path);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(readBytes(copies[0].パス), middle);
    記録報告 報告;
    const auto list = PupilDataFile(path, 報告).児童リスト読込み();
    ASSERT_TRUE(list);
    for (size_t i = 0; i + 1 < list->size(); ++i) EXPECT_EQ((*list)[i].版, 記録版::令和);

    // Nothing left to convert: nothing written, no copy.
    r = runTool({QStringLiteral("convert"), path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(バックアップ::一覧(path).size(), 2u);
}

TEST_F(ReiwaConvert, ADateNoHeiseiDayHasIsListedAndNothingWritten) {
    const QByteArray content = withBadDate(4);
    writeBytes(path, content);
    const QString name = cp932::decode(fieldsOf(lines[4])[3]);
    auto r = runTool({QStringLiteral("convert"), path});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(
        name + QStringLiteral("（キー %1）の卒業年月日「平成32年3月19日」").arg(keyOf(4))))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--empty-bad-dates"))) << r.err.toStdString();
    EXPECT_EQ(readBytes(path), content);
    EXPECT_TRUE(バックアップ::一覧(path).empty());

    // The teacher chooses to leave it empty: converted, that date empty.
    r = runTool({QStringLiteral("convert"), path, QStringLiteral("--empty-bad-dates")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("平成32年3月19日"))) << r.out.toStdString();
    const auto got = crlfLines(readBytes(path));
    QList<QByteArray> want = 変換後(lines[4]);
    want[58] = want[59] = want[60] = "";
    EXPECT_EQ(fieldsOf(got[4]), want);
    EXPECT_EQ(fieldsOf(got[5]), 変換後(lines[5]));
}

// The dates of one record, on the era table: what converts and what is listed.
TEST(ReiwaConvertRecord, DatesOnTheEraTable) {
    const struct {
        const char* name;
        const char* era;  // of the birth date
        年月日 birth;
        年月日 admission;
        const char* 経歴年;
        const char* 経歴月;
        年月日 wantBirth, wantAdmission;
        const char* want経歴年;
        const char* bad;  // the item listed, or nothing
    } cases[] = {
        {"last 平成 day",
         "平成",
         {"31", "4", "30"},
         {"31", "4", "8"},
         "30",
         "4",
         {"2019", "4", "30"},
         {"2019", "4", "8"},
         "2018",
         nullptr},
        {"昭和 birth, year alone",
         "昭和",
         {"63", "1", "5"},
         {"5", "", ""},
         "",
         "",
         {"1988", "1", "5"},
         {"1993", "", ""},
         "",
         nullptr},
        {"令和 birth in a 平成 line",
         "令和",
         {"元", "6", "10"},
         {},
         "",
         "",
         {"2019", "6", "10"},
         {},
         "",
         nullptr},
        {"平成31年5月",
         "平成",
         {"26", "5", "1"},
         {"31", "5", "1"},
         "",
         "",
         {},
         {},
         "",
         "入学年月日"},
        {"平成32年", "平成", {"26", "5", "1"}, {}, "32", "4", {}, {}, "", "入学前の経歴（始め）"},
        {"no such day", "平成", {"27", "2", "29"}, {}, "", "", {}, {}, "", "生年月日"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PupilRecord r;
        r.児童キー = QStringLiteral("K1");
        r.見出し.児童_氏名 = QStringLiteral("水野 花子");
        r.見出し.児童_生年月日 = k.birth;
        r.入学YMD = k.admission;
        r.入学前の経歴_YY_S = QString::fromUtf8(k.経歴年);
        r.入学前の経歴_MM_S = QString::fromUtf8(k.経歴月);
        r.観点別[2][5] = QStringLiteral("B");
        r.評定[2][0] = QStringLiteral("3");
        const auto bad = 記録を令和に(r, QString::fromUtf8(k.era), false);
        if (!k.bad) {
            ASSERT_TRUE(bad.empty()) << bad[0].文().toStdString();
            EXPECT_EQ(r.版, 記録版::令和);
            EXPECT_EQ(r.見出し.児童_生年月日, k.wantBirth);
            EXPECT_EQ(r.入学YMD, k.wantAdmission);
            EXPECT_EQ(r.入学前の経歴_YY_S, QString::fromUtf8(k.want経歴年));
            EXPECT_EQ(r.観点別[2][5], QString());
            EXPECT_EQ(r.評定[2][0], QStringLiteral("3"));
            EXPECT_EQ(r.観点別学習状況[2][0], QString());
            continue;
        }
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(bad[0].項目, QString::fromUtf8(k.bad));
        EXPECT_FALSE(bad[0].理由.isEmpty());
        // Not converted at all until mended.
        EXPECT_EQ(r.版, 記録版::平成);
        EXPECT_EQ(r.見出し.児童_生年月日, k.birth);
        EXPECT_EQ(r.観点別[2][5], QStringLiteral("B"));
    }
}

TEST_F(ReiwaConvert, AFileChangedElsewhereIsRefusedAndTheQuestionNamesTheCopy) {
    const QByteArray content = join(lines);
    writeBytes(path, content);
    データ版 version = データ版::内容から(content + "x");
    バックアップ backups;
    令和変換結果 result;
    QString why;
    EXPECT_FALSE(令和変換(path, {}, false, &version, &backups, result, &why));
    EXPECT_EQ(why, QStringLiteral("データファイルがほかのプログラムで変更されています。"));
    EXPECT_EQ(readBytes(path), content);

    version = データ版::内容から(content);
    ASSERT_TRUE(令和変換(path, {}, false, &version, &backups, result, &why)) << why.toStdString();
    EXPECT_EQ(result.変換数, static_cast<int>(lines.size()));
    EXPECT_TRUE(version.同じ内容(readBytes(path)));

    const QString asked = 令和変換の確認文(path, 3);
    EXPECT_TRUE(asked.contains(QStringLiteral("3人")));
    EXPECT_TRUE(asked.contains(QStringLiteral("観点")));
    EXPECT_TRUE(asked.contains(バックアップ::フォルダ(path)));
    EXPECT_TRUE(asked.contains(QStringLiteral("_変換.csv")));
}
