// mizorea-tool on classes that hold lines of the current forms.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Cp932.h"
#include "RecordDates.h"
#include "TestUtil.h"
#include "ToolRun.h"

namespace {

QJsonObject 日付(std::optional<QString> era, std::optional<int> year, std::optional<int> month,
                 std::optional<int> day, const char* western, bool hasMonth = true,
                 bool hasDay = true) {
    QJsonObject o;
    o["年号"] = era ? QJsonValue(*era) : QJsonValue();
    o["年"] = year ? QJsonValue(*year) : QJsonValue();
    if (hasMonth) o["月"] = month ? QJsonValue(*month) : QJsonValue();
    if (hasDay) o["日"] = day ? QJsonValue(*day) : QJsonValue();
    o["西暦"] = western ? QJsonValue(QString::fromUtf8(western)) : QJsonValue();
    return o;
}

QJsonObject show(const QString& file, const QString& key) {
    const ToolResult r = runTool({"show", file, key});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

QByteArray setField(const QByteArray& line, int field, const QByteArray& value) {
    QList<QByteArray> parts = line.split(',');
    parts[field - 1] = '"' + value + '"';
    return parts.join(',');
}

}  // namespace

TEST(ToolReiwa, ShowGivesTheEditionEveryItemAndEachDateInItsEra) {
    const QString file = testData("mixed-class.csv");
    const QJsonObject r = show(file, "20250401090000令和 花子");
    EXPECT_EQ(r["版"].toString(), "令和");
    EXPECT_EQ(r["名簿ID"].toString(), "U-0001");
    EXPECT_EQ(r["児童_生年月日_日付"].toObject(), 日付("令和", 1, 6, 10, "2019-06-10"));
    EXPECT_EQ(r["入学YMD_日付"].toObject(), 日付("令和", 7, 4, 7, "2025-04-07"));
    EXPECT_EQ(r["入学前の経歴_S_日付"].toObject(), 日付("令和", 4, 4, {}, "2022-04", true, false));
    EXPECT_EQ(r["転学YMD_日付"].toObject(), 日付({}, {}, {}, {}, nullptr));
    const QJsonArray years = r["年度_日付"].toArray();
    ASSERT_EQ(years.size(), 6);
    EXPECT_EQ(years[1].toObject(), 日付("令和", 8, {}, {}, "2026", false, false));
    EXPECT_EQ(years[2].toObject(), 日付({}, {}, {}, {}, nullptr, false, false));
    EXPECT_EQ(r["校長氏名"].toArray()[0].toString(), "校長 一郎");
    const QJsonArray viewpoints = r["観点別学習状況"].toArray();
    ASSERT_EQ(viewpoints.size(), 6);
    EXPECT_EQ(viewpoints[0].toArray().size(), 30);
    EXPECT_EQ(viewpoints[1].toArray()[0].toString(), "B");
    EXPECT_EQ(r["外国語評定"].toArray()[4].toString(), "2");
    EXPECT_EQ(r["道徳"].toArray()[0].toString(), "友達の気持ちを考えて\r\n行動しようとしていた。");
    // The 平成 items stay, their viewpoints empty.
    EXPECT_EQ(r["観点別"].toArray()[0].toArray()[0].toString(), "");
    EXPECT_EQ(r["総合所見"].toArray()[0].toString(),
              "友達と仲良く遊ぶ。\r\n係の仕事に進んで取り組む。");

    // A 平成 pupil of the same class: its years are 平成 years.
    const QJsonObject h = show(file, "20080403160210小松 大和");
    EXPECT_EQ(h["版"].toString(), "平成");
    EXPECT_FALSE(h.contains("名簿ID"));
    EXPECT_FALSE(h.contains("年度_日付"));
    EXPECT_EQ(h["児童_生年月日_日付"].toObject(), 日付("平成", 14, 3, 27, "2002-03-27"));
    EXPECT_EQ(h["入学YMD_日付"].toObject(), 日付("平成", 20, 4, 7, "2008-04-07"));

    // export gives the same objects, one a line, in file order.
    const ToolResult all = runTool({"export", file});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QStringList lines = all.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    QStringList editions;
    for (const QString& l : lines) editions << QJsonDocument::fromJson(l.toUtf8())["版"].toString();
    EXPECT_EQ(editions, QStringList({"平成", "令和", "平成", "令和"}));
    EXPECT_EQ(QJsonDocument::fromJson(lines[1].toUtf8()).object(), r);
}

// How a stored date reads, by edition: the era of its day, and no Western
// date for one that is not complete or does not exist.
TEST(ToolReiwa, StoredDatesReadInTheirEra) {
    const auto R = 記録版::令和, H = 記録版::平成;
    const auto D = 日付粒度::日, M = 日付粒度::年月, Y = 日付粒度::年度;
    struct Case {
        記録版 版;
        const char16_t *era, *y, *m, *d;
        日付粒度 g;
        std::optional<QString> 年号;
        std::optional<int> 年;
        const char* 西暦;
        bool 理由;
    };
    const Case cases[] = {
        {R, u"", u"2019", u"5", u"1", D, "令和", 1, "2019-05-01", false},
        {R, u"", u"2019", u"4", u"30", D, "平成", 31, "2019-04-30", false},
        {R, u"", u"２０２１", u"2", u"30", D, "令和", 3, nullptr, true},
        {R, u"", u"2019", u"5", u"", D, "令和", 1, nullptr, false},
        {R, u"", u"2019", u"", u"", D, {}, {}, nullptr, false},
        {R, u"", u"", u"", u"", D, {}, {}, nullptr, false},
        {R, u"", u"31", u"4", u"1", D, {}, {}, nullptr, true},
        {R, u"", u"2019", u"4", u"", M, "平成", 31, "2019-04", false},
        {R, u"", u"2019", u"5", u"", M, "令和", 1, "2019-05", false},
        {R, u"", u"2019", u"13", u"", M, {}, {}, nullptr, true},
        {R, u"", u"2019", u"", u"", Y, "令和", 1, "2019", false},
        {R, u"", u"2018", u"", u"", Y, "平成", 30, "2018", false},
        {H, u"平成", u"31", u"4", u"30", D, "平成", 31, "2019-04-30", false},
        {H, u"平成", u"32", u"4", u"1", D, "平成", 32, nullptr, true},
        {H, u"平成", u"31", u"5", u"1", D, "平成", 31, nullptr, true},
        {H, u"平成", u"元", u"1", u"8", D, "平成", 1, "1989-01-08", false},
        {H, u"昭和", u"63", u"1", u"7", D, "昭和", 63, "1988-01-07", false},
        {H, u"平成", u"13", u"2", u"29", D, "平成", 13, nullptr, true},
        {H, u"平成", u"14", u"", u"", D, "平成", 14, nullptr, false},
        {H, u"平成", u"31", u"5", u"", M, "平成", 31, nullptr, true},
    };
    for (const Case& c : cases) {
        const 日付の読み r = 日付を読む(c.版, QStringView(c.era), c.g, QStringView(c.y),
                                        QStringView(c.m), QStringView(c.d));
        const std::string what =
            QString::fromUtf16(c.era).toStdString() + QString::fromUtf16(c.y).toStdString() + "/" +
            QString::fromUtf16(c.m).toStdString() + "/" + QString::fromUtf16(c.d).toStdString();
        EXPECT_EQ(r.年号, c.年号) << what;
        EXPECT_EQ(r.年, c.年) << what;
        EXPECT_EQ(r.西暦, QString::fromUtf8(c.西暦 ? c.西暦 : "")) << what;
        EXPECT_EQ(!r.理由.isEmpty(), c.理由) << what << " " << r.理由.toStdString();
    }
}

// check names each finding of a line of either edition by line and item.
TEST(ToolReiwa, CheckNamesTheFindingsOfBothEditions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("class.csv");
    const auto base = crlfLines(readBytes(testData("mixed-class.csv")));
    ASSERT_EQ(base.size(), 4u);
    const ToolResult clean = runTool({"check", testData("mixed-class.csv")});
    EXPECT_EQ(clean.status, 0) << clean.out.toStdString();
    EXPECT_FALSE(clean.out.contains("注意")) << clean.out.toStdString();

    const QByteArray marker = '"' + *cp932::encode(u"最終カラム") + '"';
    struct Case {
        int line;  // 0-based line of the class to change
        std::function<QByteArray(QByteArray)> change;
        int status;
        const char* expected;
    };
    const auto set = [](int field, const char16_t* value) {
        return [=](QByteArray l) { return setField(l, field, *cp932::encode(value)); };
    };
    const Case cases[] = {
        {1, [](QByteArray l) { return setField(setField(l, 35, "2"), 36, "30"); }, 1,
         "2行目: 34〜36番目の項目 入学YMD の日付がありません: 2月30日はありません。"},
        {0, set(34, u"32"), 1,
         "1行目: 34〜36番目の項目 入学YMD の日付がありません: 平成32年はありません"},
        {0, [](QByteArray l) { return setField(setField(l, 27, "31"), 28, "5"); }, 1,
         "1行目: 27〜28番目の項目 入学前の経歴_YY_E・入学前の経歴_MM_E の日付がありません: "
         "平成31年5月はありません"},
        {3, set(6, u"19"), 1, "4行目: 6〜8番目の項目 児童_生年月日 の日付がありません: 年「19」"},
        {1, set(465, u"31"), 1, "2行目: 465番目の項目 年度（3学年） の年度がありません"},
        {1, set(481, u"D"), 0,
         "2行目: （注意）481番目の項目 観点別学習状況 国語 知識・技能（1学年） が A・B・C "
         "のどれでもありません: 「D」"},
        {0, set(63, u"Ａ"), 0, "1行目: （注意）63番目の項目 観点別 1（1学年） が A・B・C"},
        {1, set(63 + 66 * 2 + 36, u"5"), 0, "（注意）231番目の項目 評定 1（3学年） が 3・2・1"},
        {1, set(481 + 30, u"3"), 0,
         "2行目: （注意）511番目の項目 外国語評定（1学年） は1学年にはない項目です"},
        {1, set(481 + 33 * 4 + 32, u"楽しんだ"), 0, "外国語活動（5学年） は5学年にはない項目です"},
        {1, set(481 + 3 * 4 + 33 * 2, u"B"), 0, "観点別学習状況 生活 知識・技能（3学年） は3学年"},
        {1, set(63, u"B"), 0,
         "2行目: （注意）63番目の項目 観点別 1（1学年） は令和の行では使わない"},
        {1, set(63 + 36, u"2"), 0, "99番目の項目 評定 1（1学年） は1学年にはない項目です"},
        {1, set(5, u"平成"), 0,
         "2行目: （注意）5番目の項目 児童_生年月日_年号 が生年月日の年号（令和）と違います: "
         "「平成」"},
        {3, [&](QByteArray l) { return l.chopped(marker.size()) + "\"x\"," + marker; }, 1,
         "4行目: 項目数が 680 です（461番目の項目が「令和」の行は 679 項目のはずです）"},
        {3, [&](QByteArray l) { return l.left(l.size() - 200); }, 1,
         "679 項目で「最終カラム」で終わるはずです"},
        {1, set(461, u""), 1, "令和の行なら 461番目の項目が「令和」のはずですが、「」です"},
    };
    for (const Case& c : cases) {
        auto lines = base;
        lines[static_cast<size_t>(c.line)] = c.change(lines[static_cast<size_t>(c.line)]);
        QByteArray content;
        for (const QByteArray& l : lines) content += l + "\r\n";
        writeBytes(path, content);
        const ToolResult r = runTool({"check", path});
        EXPECT_EQ(r.status, c.status) << c.expected << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << c.expected << "\n"
                                                                   << r.out.toStdString();
    }
}
