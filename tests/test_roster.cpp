// Rosters read from OneRoster sets and plain CSVs, matched with the class,
// imported into the class file, and the next year's numbers without a roster.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"
#include "TestUtil.h"
#include "ToolRun.h"
#include "バックアップ.h"
#include "名簿.h"

namespace {

using Files = std::map<QString, QByteArray>;

// A OneRoster set of one school: class 1年1組 (code 1-1, P1) and 1年2組
// (no code, P1), a teacher and a guardian, a pupil to be deleted, one whose
// enrollment ended, and one with grades of its own.
Files oneRoster() {
    Files f;
    f["manifest.csv"] = "propertyName,value\nmanifest.version,1.0\noneroster.version,1.2\n";
    f["users.csv"] =
        "\xEF\xBB\xBFsourcedId,status,enabledUser,givenName,familyName,grades,"
        "metadata.jp.kanaGivenName,metadata.jp.kanaFamilyName,metadata.jp.homeClass\n"
        "u1,active,true,太郎,山田,P1,タロウ,ヤマダ,\n"
        "u2,active,true,花子,鈴木,,ハナコ,スズキ,\n"
        "u3,tobedeleted,true,消,去,P1,ケス,サル,\n"
        "u4,active,true,終,了,P1,オワリ,リョウ,\n"
        "u5,active,true,次郎,佐藤,P1,ジロウ,サトウ,\n"
        "t1,active,true,先生,担任,,,,\n"
        "g1,active,true,保護,者,,,,\n"
        "u6,active,false,止,停,P1,トメ,テイ,\n";
    f["classes.csv"] =
        "sourcedId,status,title,grades,classCode,classType\n"
        "c1,active,1年1組,P1,1,homeroom\n"
        "c2,active,1年2組,P1,,homeroom\n"
        "c3,active,算数,P1,,scheduled\n";
    f["enrollments.csv"] =
        "sourcedId,status,classSourcedId,schoolSourcedId,userSourcedId,role,primary,beginDate,"
        "endDate,metadata.jp.ShussekiNo\n"
        "e1,active,c1,s1,u1,student,,2026-04-01,,3\n"
        "e2,active,c1,s1,u2,student,,2026-04-01,,1\n"
        "e3,active,c1,s1,u3,student,,2026-04-01,,5\n"
        "e4,active,c1,s1,u4,student,,2025-04-01,2026-03-31,6\n"
        "e5,active,c2,s1,u5,student,,2026-04-01,,02\n"
        "e6,active,c1,s1,t1,teacher,,2026-04-01,,\n"
        "e7,active,c3,s1,u1,student,,2026-04-01,,9\n"
        "e8,active,c1,s1,u6,student,,2026-04-01,,7\n";
    f["demographics.csv"] =
        "sourcedId,status,birthDate,sex\n"
        "u1,active,2019-04-30,male\n"
        "u2,active,2019-05-01,female\n"
        "u5,active,2020-01-15,other\n";
    return f;
}

void writeFolder(const QString& folder, const Files& files) {
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : files) writeBytes(folder + u'/' + name, bytes);
}

// A zip of the files, packed inside a folder when prefix is given.
void writeZip(const QString& path, const Files& files, const QByteArray& prefix = {}) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    for (const auto& [name, bytes] : files) {
        auto* copy = static_cast<char*>(malloc(static_cast<size_t>(bytes.size()) + 1));
        memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
        zip_source_t* src = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
        zip_file_add(z, (prefix + name.toUtf8()).constData(), src, ZIP_FL_ENC_UTF_8);
    }
    ASSERT_EQ(zip_close(z), 0);
}

名簿読込指定 on20260601() { return 名簿読込指定{QDate(2026, 6, 1)}; }

名簿 read(const QString& path) {
    QString why;
    auto r = 名簿読込み(path, on20260601(), &why);
    EXPECT_TRUE(r) << why.toStdString();
    return r ? *r : 名簿{};
}

const 名簿児童* pupil(const 名簿& r, const QString& name) {
    for (const 名簿児童& p : r.児童)
        if (p.氏名 == name) return &p;
    return nullptr;
}

QByteArray sjis(const QString& s) { return *cp932::encode(s); }

// A class file line of the current forms, made as the program writes it.
QByteArray reiwaLine(const QString& key, const QString& name, const 年月日& birth,
                     const QString& id = {}, const QString& klass1 = {}, const QString& no1 = {}) {
    PupilListEntry e;
    e.児童_氏名 = name;
    e.児童_生年月日 = birth;
    e.版 = 記録版::令和;
    PupilRecord r;
    r.版 = 記録版::令和;
    r.名簿ID = id;
    r.学級[0] = klass1;
    r.整理番号[0] = no1;
    r.保護者_氏名 = QStringLiteral("保護者 %1").arg(name);
    return '"' + sjis(key) + "\"," + *PupilDataFile::行本体作成(e, r);
}

// The record of the line holding key.
PupilRecord recordOf(const QByteArray& content, const QString& key) {
    PupilRecord r;
    for (QByteArrayView line : 行分割(content)) {
        行走査 s(line);
        if (項目文字列(*s.次(), false) != key) continue;
        EXPECT_TRUE(PupilDataFile::行読込み(line, r, nullptr));
    }
    return r;
}

std::vector<QString> keysOf(const QByteArray& content) {
    std::vector<QString> keys;
    for (QByteArrayView line : 行分割(content)) {
        行走査 s(line);
        keys.push_back(項目文字列(*s.次(), false));
    }
    return keys;
}

struct Roster : ::testing::Test {
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

// The same set read from a folder, a zip, and a zip holding it in a folder.
TEST_F(Roster, OneRosterSetReadsItsHomeroomPupils) {
    writeFolder(at("set"), oneRoster());
    writeZip(at("set.zip"), oneRoster());
    writeZip(at("nested.zip"), oneRoster(), "export/");
    for (const QString& path : {at("set"), at("set.zip"), at("nested.zip")}) {
        SCOPED_TRACE(path.toStdString());
        const 名簿 r = read(path);
        ASSERT_EQ(r.学級一覧.size(), 2u);
        EXPECT_EQ(r.学級一覧[0].名前, QStringLiteral("1年1組"));
        EXPECT_EQ(r.学級一覧[0].学級, QStringLiteral("1"));
        EXPECT_EQ(r.学級一覧[1].学級, QStringLiteral("2"));  // from 組 of its title
        EXPECT_EQ(r.学級一覧[1].学年, 1);

        std::vector<QString> names;
        for (const 名簿児童& p : r.児童) names.push_back(p.氏名);
        EXPECT_EQ(names, (std::vector<QString>{u"山田 太郎"_qs, u"鈴木 花子"_qs, u"佐藤 次郎"_qs}));
        std::vector<QString> left;
        for (const 名簿除外& x : r.除外) left.push_back(x.氏名);
        EXPECT_EQ(left, (std::vector<QString>{u"去 消"_qs, u"了 終"_qs, u"停 止"_qs}));

        const 名簿児童* y = pupil(r, u"山田 太郎"_qs);
        ASSERT_TRUE(y);
        EXPECT_EQ(y->名簿ID, QStringLiteral("u1"));
        EXPECT_EQ(y->ふりがな, QStringLiteral("ヤマダ タロウ"));
        EXPECT_EQ(y->性別, QStringLiteral("男"));
        EXPECT_EQ(y->生年月日, (年月日{u"2019"_qs, u"4"_qs, u"30"_qs}));
        EXPECT_EQ(y->学年, 1);
        EXPECT_EQ(y->学級, QStringLiteral("1"));
        EXPECT_EQ(y->整理番号, QStringLiteral("3"));
        const 名簿児童* s = pupil(r, u"鈴木 花子"_qs);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->学年, 1);  // from the class's grades
        EXPECT_EQ(s->性別, QStringLiteral("女"));
        const 名簿児童* t = pupil(r, u"佐藤 次郎"_qs);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->性別, QStringLiteral(" "));
        EXPECT_EQ(t->学級, QStringLiteral("2"));
        EXPECT_EQ(t->整理番号, QStringLiteral("2"));
        EXPECT_EQ(学級検索(r, u"1年2組"_qs), 1);
        EXPECT_EQ(学級検索(r, u"1"_qs), 0);
    }
    // A code two classes share names neither; a title is never a code.
    名簿 school;
    school.学級一覧.resize(3);
    school.学級一覧[0].名前 = u"1年1組"_qs, school.学級一覧[0].コード = u"1"_qs;
    school.学級一覧[1].名前 = u"2年1組"_qs, school.学級一覧[1].コード = u"1"_qs;
    school.学級一覧[2].名前 = u"1"_qs, school.学級一覧[2].コード = u"9"_qs;
    EXPECT_EQ(学級検索(school, u"2年1組"_qs), 1);
    EXPECT_EQ(学級検索(school, u"1"_qs), 2);  // the title "1"
    school.学級一覧.pop_back();
    EXPECT_EQ(学級検索(school, u"1"_qs), -2);
}

// A pupil enrolled twice in its class is one pupil; two numbers for it make
// its number one to ask about, the same number twice does not.
TEST_F(Roster, TwoEnrollmentsOfOnePupilWithTwoNumbersAreAProblem) {
    Files f = oneRoster();
    f["enrollments.csv"] +=
        "e9,active,c1,s1,u2,student,,2026-04-01,,4\n"
        "e10,active,c1,s1,u3,student,,2026-04-01,,05\n";
    writeFolder(at("twice"), f);
    const 名簿 r = read(at("twice"));
    ASSERT_EQ(r.児童.size(), 3u);
    const 名簿児童* s = pupil(r, u"鈴木 花子"_qs);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->番号誤り.contains(u"「1」と「4」")) << s->番号誤り.toStdString();
    EXPECT_TRUE(pupil(r, u"佐藤 次郎"_qs)->番号誤り.isEmpty());
    QString why;
    取込指定 指定;
    指定.学級 = 0;
    const auto plan = 取込予定作成(QByteArray(), r, 指定, &why);
    ASSERT_TRUE(plan) << why.toStdString();
    for (const 取込行& row : plan->行)
        EXPECT_EQ(row.状態 == 取込状態::問題, row.氏名 == u"鈴木 花子") << row.氏名.toStdString();
}

// A plain CSV in either encoding: columns by their header names, era and
// Western dates, a full-width blank in a name, several classes.
TEST_F(Roster, PlainCsvInCodePage932AndUtf8) {
    const QString text = QStringLiteral(
        "令和8年度 1年 名簿,,,\r\n"
        "出席番号,氏名,フリガナ,性別,生年月日,学年,組,現住所,保護者氏名\r\n"
        "1,青木　一郎,アオキ　イチロウ,男,平成31年4月30日,1,2,翠川県鈴鳴市1,青木 父\r\n"
        "2,井上 二葉,イノウエ フタバ,女,令和元年5月1日,1,2,\"翠川県, 鈴鳴市2\",\r\n"
        "3,上田 三太,ウエダ サンタ,男,R2.1.15,1,2,,\r\n"
        "1,江藤 四季,エトウ シキ,女,2019/04/02,1,3,,\r\n");
    writeBytes(at("sjis.csv"), sjis(text));
    writeBytes(at("bom.csv"), "\xEF\xBB\xBF" + text.toUtf8());
    for (const auto& [file, encoding] : {std::pair{u"sjis.csv"_qs, u"Shift_JIS"_qs},
                                         std::pair{u"bom.csv"_qs, u"UTF-8（BOM付き）"_qs}}) {
        SCOPED_TRACE(file.toStdString());
        const 名簿 r = read(at(file));
        EXPECT_EQ(r.文字コード, encoding);
        EXPECT_EQ(r.対応[名簿列::番号], 0);
        EXPECT_EQ(r.対応[名簿列::ふりがな], 2);
        EXPECT_EQ(r.対応[名簿列::住所], 7);
        EXPECT_EQ(r.対応[名簿列::保護者ふりがな], -1);
        ASSERT_EQ(r.学級一覧.size(), 2u);
        EXPECT_EQ(r.学級一覧[0].名前, QStringLiteral("1年2組"));
        EXPECT_EQ(r.学級一覧[0].人数, 3);
        ASSERT_EQ(r.児童.size(), 4u);
        EXPECT_EQ(r.児童[0].氏名, QStringLiteral("青木 一郎"));
        const std::vector<年月日> births{{u"2019"_qs, u"4"_qs, u"30"_qs},
                                         {u"2019"_qs, u"5"_qs, u"1"_qs},
                                         {u"2020"_qs, u"1"_qs, u"15"_qs},
                                         {u"2019"_qs, u"4"_qs, u"2"_qs}};
        for (size_t i = 0; i < births.size(); ++i) EXPECT_EQ(r.児童[i].生年月日, births[i]);
        EXPECT_EQ(r.児童[1].現住所, QStringLiteral("翠川県, 鈴鳴市2"));
        EXPECT_EQ(r.児童[0].保護者_氏名, QStringLiteral("青木 父"));
    }
}

// A corrected column match reads the rows again.
TEST_F(Roster, ColumnMatchCanBeCorrected) {
    writeBytes(at("r.csv"), QStringLiteral("No,名前,呼び名\r\n4,木村 五郎,きむら\r\n").toUtf8());
    名簿 r = read(at("r.csv"));
    EXPECT_EQ(r.対応[名簿列::ふりがな], -1);
    列対応 m = r.対応;
    m[名簿列::ふりがな] = 2;
    QString why;
    ASSERT_TRUE(列対応適用(r, m, &why)) << why.toStdString();
    EXPECT_EQ(r.児童[0].ふりがな, QStringLiteral("きむら"));
    EXPECT_EQ(r.児童[0].整理番号, QStringLiteral("4"));
    m[名簿列::氏名] = -1;
    EXPECT_FALSE(列対応適用(r, m, &why));
}

// Each bad roster is refused with a message that names what is wrong.
TEST_F(Roster, BadRostersAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(Files&)> spoil;
        const char16_t* said;
    };
    const Case cases[] = {
        {"no users", [](Files& f) { f.erase("users.csv"); }, u"users.csv がありません"},
        {"another version",
         [](Files& f) { f["manifest.csv"] = "propertyName,value\noneroster.version,1.1\n"; },
         u"1.1"},
        {"unknown user",
         [](Files& f) { f["enrollments.csv"] += "e9,active,c1,s1,u99,student,,,,\n"; }, u"u99"},
        {"unknown class",
         [](Files& f) { f["enrollments.csv"] += "e9,active,c99,s1,u1,student,,,,\n"; }, u"c99"},
        {"id twice", [](Files& f) { f["users.csv"] += "u2,active,true,再,重,P1,,,\n"; },
         u"sourcedId「u2」が二度"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f = oneRoster();
        c.spoil(f);
        const QString folder = at(QString::fromLatin1(c.name));
        writeFolder(folder, f);
        writeZip(folder + ".zip", f);
        for (const QString& path : {folder, folder + ".zip"}) {
            QString why;
            EXPECT_FALSE(名簿読込み(path, on20260601(), &why));
            EXPECT_TRUE(why.contains(QString::fromUtf16(c.said))) << why.toStdString();
        }
    }
    writeBytes(at("none.csv"), "a,b,c\r\n1,2,3\r\n");
    QString why;
    EXPECT_FALSE(名簿読込み(at("none.csv"), on20260601(), &why));
    EXPECT_TRUE(why.contains(u"知っている列名")) << why.toStdString();
}

// A member that unpacks too large, or far larger than it is packed, is
// refused before it is read whole.
TEST_F(Roster, ZipWithAHugeMemberIsRefused) {
    for (const qsizetype size : {qsizetype(65) << 20, qsizetype(4) << 20}) {
        Files f = oneRoster();
        f["users.csv"] += QByteArray(size, ' ');
        writeZip(at("bomb.zip"), f);
        QString why;
        EXPECT_FALSE(名簿読込み(at("bomb.zip"), on20260601(), &why));
        EXPECT_TRUE(why.contains(u"users.csv")) << why.toStdString();
    }
}

struct Import : Roster {
    QString data = at("児童データ.csv");
    QString cfg = at("共通入力.cfg");
    CIniFile common{true};
    // Two pupils of the class: one with the roster's id, one known by name
    // and birth date; a third the roster does not hold; a 平成 line last.
    QByteArray line1 = reiwaLine(u"20250401090000山田 太郎"_qs, u"山田 太郎"_qs,
                                 {u"2019"_qs, u"4"_qs, u"30"_qs}, u"u1"_qs, u"1"_qs, u"9"_qs);
    QByteArray line2 =
        reiwaLine(u"20250401090001鈴木 花子"_qs, u"鈴木花子"_qs, {u"2019"_qs, u"5"_qs, u"1"_qs});
    QByteArray line3 = reiwaLine(u"20250401090002転出 予定"_qs, u"転出 予定"_qs,
                                 {u"2019"_qs, u"6"_qs, u"1"_qs}, {}, u"1"_qs, u"4"_qs);
    QByteArray heisei = crlfLines(readBytes(fixture("class-35.csv")))[0] + "\r\n";
    QByteArray before = line1 + line2 + line3 + heisei;

    void SetUp() override {
        writeBytes(data, before);
        writeBytes(cfg,
                   sjis(QStringLiteral("[様式1]\r\n学校名=ほたる川小学校\r\n年度 2学年=2027\r\n"
                                       "校長氏名 2学年=校長 二年\r\n")));
        common.setFile(cfg);
    }
    名簿 csv(const QString& text) {
        writeBytes(at("r.csv"), text.toUtf8());
        return read(at("r.csv"));
    }
};

// The preview: 既存 by id and by name and birth date, 新規, 問題 with each
// reason, and the class pupils the roster does not hold.
TEST_F(Import, PreviewSortsRosterPupils) {
    const 名簿 r =
        csv(QStringLiteral("番号,氏名,ふりがな,生年月日,学年,組\n"
                           "1,鈴木 花子,スズキ ハナコ,2019-05-01,2,1\n"
                           "2,𠮷田 三郎,よしだ さぶろう,2019-07-07,2,1\n"
                           "3,,,2019-08-08,2,1\n"
                           "4,日付 無,,平成32年1月1日,2,1\n"
                           "5,大川 四郎,オオカワ シロウ,2019-09-09,2,1\n"));
    取込指定 指定;
    QString why;
    auto plan = 取込予定作成(before, r, 指定, &why);
    ASSERT_TRUE(plan) << why.toStdString();
    const QStringList lines = 取込予定行(*plan);
    EXPECT_EQ(lines, (QStringList{
                         u"状態\t氏名\t学年\t学級\t番号\t理由"_qs,
                         u"既存\t鈴木 花子\t2\t1\t1\t"_qs,
                         u"問題\t𠮷田 三郎\t2\t1\t2\t「𠮷」(U+20BB7) はデータファイルに保存できない"
                         u"文字です。代わりの文字を入力してください。"_qs,
                         u"問題\t\t2\t1\t3\t氏名がありません。"_qs,
                         u"問題\t日付 無\t2\t1\t4\t"_qs + r.児童[3].生年月日誤り,
                         u"新規\t大川 四郎\t2\t1\t5\t"_qs,
                     }));
    EXPECT_TRUE(r.児童[3].生年月日誤り.contains(u"平成32年1月1日"));
    EXPECT_EQ(plan->行[0].児童キー, QStringLiteral("20250401090001鈴木 花子"));
    EXPECT_EQ(plan->行[1].未対応文字, QStringList{u"𠮷"_qs});
    EXPECT_EQ(plan->行[4].ふりがな, QStringLiteral("おおかわ しろう"));
    EXPECT_EQ((std::tuple{plan->新規数, plan->既存数, plan->問題数}), (std::tuple{1, 1, 3}));
    std::vector<QString> outside;
    for (const 名簿外児童& o : plan->名簿外) outside.push_back(o.氏名);
    EXPECT_EQ(outside.size(), 3u);  // 山田, 転出, and the 平成 pupil

    // A stand-in clears the problem; katakana keeps the reading as written.
    指定.代替 = {{u"𠮷"_qs, u"吉"_qs}};
    指定.カタカナ = true;
    plan = 取込予定作成(before, r, 指定, &why);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->行[1].状態, 取込状態::新規);
    EXPECT_EQ(plan->行[1].氏名, QStringLiteral("吉田 三郎"));
    EXPECT_EQ(plan->行[1].ふりがな, QStringLiteral("ヨシダ サブロウ"));
    EXPECT_EQ(plan->行[4].ふりがな, QStringLiteral("オオカワ シロウ"));
}

// Two roster pupils on one class pupil: both are problems, neither is written.
TEST_F(Import, TwoRosterPupilsOnOneClassPupil) {
    const 名簿 r =
        csv(QStringLiteral("番号,氏名,生年月日,学年\n"
                           "1,鈴木 花子,2019-05-01,1\n"
                           "2,鈴木　花子,令和元年5月1日,1\n"));
    QString why;
    const auto plan = 取込予定作成(before, r, {}, &why);
    ASSERT_TRUE(plan) << why.toStdString();
    for (const 取込行& row : plan->行) {
        EXPECT_EQ(row.状態, 取込状態::問題);
        EXPECT_TRUE(row.理由.join(u' ').contains(u"同じ児童「鈴木花子」"))
            << row.理由.join(u' ').toStdString();
    }
}

// Importing: the class pupils get their grade's class and number (and the
// id they lacked), new pupils come after them with the add dialog's key,
// every other byte stays, and one copy is made first.
TEST_F(Import, ImportWritesOnlyWhatTheRosterGives) {
    writeFolder(at("set"), oneRoster());
    const 名簿 r = read(at("set"));
    取込指定 指定;
    指定.学級 = 0;  // 1年1組
    バックアップ backups;
    backups.今 = [] { return QDateTime(QDate(2026, 4, 6), QTime(8, 0)); };
    // 山田 by id; a new 鈴木 花子 would be the old one by name and birth
    // date, so give the class one of another birth date.
    QByteArray other =
        reiwaLine(u"20250401090001鈴木 花子"_qs, u"鈴木 花子"_qs, {u"2019"_qs, u"5"_qs, u"2"_qs});
    const QByteArray start = line1 + other + heisei;
    writeBytes(data, start);
    取込結果 result;
    QString why;
    const QDateTime now(QDate(2026, 4, 6), QTime(9, 30, 15));
    ASSERT_TRUE(名簿取込み(data, r, 指定, common, now, nullptr, &backups, result, &why))
        << why.toStdString();
    EXPECT_EQ((std::tuple{result.新規数, result.更新数, result.見送り数}), (std::tuple{1, 1, 0}));

    const QByteArray after = readBytes(data);
    const auto lines = crlfLines(after);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1] + "\r\n", other);
    EXPECT_EQ(lines[2] + "\r\n", heisei);
    const PupilRecord y = recordOf(after, u"20250401090000山田 太郎"_qs);
    EXPECT_EQ(y.学級[0], QStringLiteral("1"));
    EXPECT_EQ(y.整理番号[0], QStringLiteral("3"));
    // Only those two fields of the line differ.
    const auto fields = [](const QByteArray& l) { return l.split(','); };
    const auto was = fields(crlfLines(line1)[0]), now1 = fields(lines[0]);
    ASSERT_EQ(was.size(), now1.size());
    int differ = 0;
    for (qsizetype i = 0; i < was.size(); ++i) differ += was[i] != now1[i];
    EXPECT_EQ(differ, 1);  // 学級 1 stays "1": only the number changed

    const QString key = u"20260406093015鈴木 花子"_qs;
    EXPECT_EQ(keysOf(after).back(), key);
    const PupilRecord n = recordOf(after, key);
    EXPECT_EQ(n.版, 記録版::令和);
    EXPECT_EQ(n.見出し.児童_ふりがな, QStringLiteral("すずき はなこ"));
    EXPECT_EQ(n.見出し.児童_性別, QStringLiteral("女"));
    EXPECT_EQ(n.見出し.児童_生年月日, (年月日{u"2019"_qs, u"5"_qs, u"1"_qs}));
    EXPECT_EQ(n.名簿ID, QStringLiteral("u2"));
    EXPECT_EQ(n.学級[0], QStringLiteral("1"));
    EXPECT_EQ(n.整理番号[0], QStringLiteral("1"));
    EXPECT_EQ(n.学校名, QStringLiteral("ほたる川小学校"));
    EXPECT_EQ(n.観点別学習状況[0][0], QStringLiteral("B"));

    const auto copies = バックアップ::一覧(data);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].操作, QStringLiteral("名簿取込"));
    EXPECT_EQ(readBytes(copies[0].パス), start);
}

// Many pupils of one name in one second still get keys of their own.
TEST_F(Import, NewKeysAreUniqueWithinTheFileAndTheImport) {
    writeBytes(data, reiwaLine(u"20260406093015同名 児童"_qs, u"同名 児童"_qs,
                               {u"2019"_qs, u"1"_qs, u"1"_qs}));
    const 名簿 r = csv(QStringLiteral(
        "番号,氏名,生年月日,学年\n1,同名 児童,2019-02-02,1\n2,同名 児童,2019-03-03,1\n"));
    取込結果 result;
    QString why;
    const QDateTime now(QDate(2026, 4, 6), QTime(9, 30, 15));
    ASSERT_TRUE(名簿取込み(data, r, {}, common, now, nullptr, nullptr, result, &why))
        << why.toStdString();
    EXPECT_EQ(keysOf(readBytes(data)),
              (std::vector<QString>{u"20260406093015同名 児童"_qs, u"20260406093016同名 児童"_qs,
                                    u"20260406093017同名 児童"_qs}));
}

// The next year's roster moves the class up: grade 2's class and number,
// the school year and principal of grade 2, grade 1 as it was.
TEST_F(Import, NextYearsRosterMovesTheClassUp) {
    const 名簿 r =
        csv(QStringLiteral("番号,氏名,生年月日,学年,組\n"
                           "7,山田 太郎,2019-04-30,2,3\n"
                           "8,鈴木 花子,2019-05-01,2,3\n"));
    取込結果 result;
    QString why;
    ASSERT_TRUE(名簿取込み(data, r, {}, common, QDateTime::currentDateTime(), nullptr, nullptr,
                           result, &why))
        << why.toStdString();
    const QByteArray after = readBytes(data);
    for (const auto& [key, no] : {std::pair{u"20250401090000山田 太郎"_qs, u"7"_qs},
                                  std::pair{u"20250401090001鈴木 花子"_qs, u"8"_qs}}) {
        const PupilRecord p = recordOf(after, key);
        EXPECT_EQ(p.学級[1], QStringLiteral("3"));
        EXPECT_EQ(p.整理番号[1], no);
        EXPECT_EQ(p.年度[1], QStringLiteral("2027"));
        EXPECT_EQ(p.校長氏名[1], QStringLiteral("校長 二年"));
        EXPECT_EQ(p.学級担任者氏名[1], QString());
        EXPECT_EQ(p.年度[0], QString());
    }
    EXPECT_EQ(recordOf(after, u"20250401090000山田 太郎"_qs).整理番号[0], QStringLiteral("9"));
    EXPECT_EQ(crlfLines(after)[2] + "\r\n", line3);
    EXPECT_EQ(crlfLines(after)[3] + "\r\n", heisei);

    // A roster without a 組 column leaves the class as it is.
    const 名簿 numbersOnly =
        csv(QStringLiteral("番号,氏名,生年月日,学年\n5,山田 太郎,2019-04-30,2\n"));
    // Another common input: a year the record already names stays, an empty
    // box is filled.
    writeBytes(cfg, sjis(QStringLiteral("[様式1]\r\n年度 2学年=2030\r\n校長氏名 2学年=校長 別\r\n"
                                        "学級担任者氏名 2学年=担任 二年\r\n")));
    ASSERT_TRUE(名簿取込み(data, numbersOnly, {}, common, QDateTime::currentDateTime(), nullptr,
                           nullptr, result, &why))
        << why.toStdString();
    const PupilRecord y = recordOf(readBytes(data), u"20250401090000山田 太郎"_qs);
    EXPECT_EQ((std::pair{y.学級[1], y.整理番号[1]}), (std::pair{u"3"_qs, u"5"_qs}));
    EXPECT_EQ((std::tuple{y.年度[1], y.校長氏名[1], y.学級担任者氏名[1]}),
              (std::tuple{u"2027"_qs, u"校長 二年"_qs, u"担任 二年"_qs}));
}

// A pupil of the class with the roster pupil's name, that no birth date can
// tell apart (the roster has none, or the class pupil has none), is a
// problem, never a second pupil of that name.
TEST_F(Import, ASameNameWithoutABirthDateIsAProblem) {
    const QByteArray undated = reiwaLine(u"20250401090003日付 無"_qs, u"日付 無"_qs, {});
    const QByteArray content = before + undated;
    struct Case {
        const char16_t* roster;
        取込状態 state;
    };
    const Case cases[] = {
        {u"氏名,学年\n鈴木 花子,1\n", 取込状態::問題},  // the roster gives no date
        {u"氏名,生年月日,学年\n日付 無,2019-01-01,1\n", 取込状態::問題},  // the class has none
        {u"氏名,生年月日,学年\n鈴木 花子,2019-05-02,1\n",
         取込状態::新規},  // both dated: two pupils
        {u"氏名,学年\n大川 四郎,1\n", 取込状態::新規},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.roster).toStdString());
        QString why;
        const auto plan = 取込予定作成(content, csv(QString::fromUtf16(c.roster)), {}, &why);
        ASSERT_TRUE(plan) << why.toStdString();
        ASSERT_EQ(plan->行.size(), 1u);
        EXPECT_EQ(plan->行[0].状態, c.state);
        if (c.state == 取込状態::問題) {
            EXPECT_TRUE(plan->行[0].理由.join(u' ').contains(u"生年月日がない"))
                << plan->行[0].理由.join(u' ').toStdString();
        }
    }
}

// The next year without a roster: the class in the order of last year's
// numbers, numbered 1, 2, 3 and written into the chosen grade.
TEST_F(Import, NextYearTableWithoutARoster) {
    QString why;
    auto rows = 新学年表(before, 1, &why);
    ASSERT_TRUE(rows) << why.toStdString();
    std::vector<QString> order;
    for (const 新学年行& r : *rows) order.push_back(r.氏名);
    // By grade 1's numbers: 転出 4, the 平成 pupil 6, 山田 9, then 鈴木 without one.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], QStringLiteral("転出 予定"));
    EXPECT_EQ(order[2], QStringLiteral("山田 太郎"));
    EXPECT_EQ(order[3], QStringLiteral("鈴木花子"));
    連番(*rows);
    for (新学年行& r : *rows) r.新しい学級 = QStringLiteral("2");
    QString copy;
    ASSERT_TRUE(新学年反映(data, 1, *rows, nullptr, nullptr, &copy, &why)) << why.toStdString();
    const QByteArray after = readBytes(data);
    EXPECT_EQ(recordOf(after, u"20250401090000山田 太郎"_qs).整理番号[1], QStringLiteral("3"));
    EXPECT_EQ(recordOf(after, u"20250401090001鈴木 花子"_qs).整理番号[1], QStringLiteral("4"));
    EXPECT_EQ(recordOf(after, u"20250401090001鈴木 花子"_qs).学級[1], QStringLiteral("2"));

    (*rows)[0].新しい番号 = QStringLiteral("1.2.3");
    EXPECT_FALSE(新学年反映(data, 1, *rows, nullptr, nullptr, &copy, &why));
    EXPECT_EQ(readBytes(data), after);
}

// The tool: the dry run's lines and exit codes, a refusal that names pupil
// and character, a usage mistake, and the import itself.
TEST_F(Import, ToolImportsAndRefuses) {
    writeFolder(at("set"), oneRoster());
    const QString set = at("set");
    auto dry =
        runTool({u"roster-import"_qs, data, set, u"--class"_qs, u"1年1組"_qs, u"--dry-run"_qs});
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out, QStringLiteral("状態\t氏名\t学年\t学級\t番号\t理由\n"
                                      "既存\t山田 太郎\t1\t1\t3\t\n"
                                      "既存\t鈴木 花子\t1\t1\t1\t\n"));
    EXPECT_EQ(readBytes(data), before);

    struct Case {
        QStringList args;
        int status;
        const char16_t* said;
    };
    writeBytes(at("yoshi.csv"), QStringLiteral("氏名,学年\n𠮷田 一,1\n").toUtf8());
    const Case cases[] = {
        {{set}, 1, u"--class で選んでください"},
        {{set, u"--class"_qs, u"9年9組"_qs}, 1, u"名簿にありません"},
        {{at("yoshi.csv")}, 1, u"𠮷田 一: 「𠮷」"},
        {{at("yoshi.csv"), u"--dry-run"_qs}, 1, u""},
        {{set, u"--kana"_qs, u"hiragana"_qs}, 2, u"--kana"},
        {{}, 2, u"DATAFILE ROSTER"},
        {{at("nothing")}, 1, u"nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto res = runTool(QStringList{u"roster-import"_qs, data} + c.args);
        EXPECT_EQ(res.status, c.status);
        EXPECT_TRUE(res.err.contains(QString::fromUtf16(c.said))) << res.err.toStdString();
        EXPECT_EQ(readBytes(data), before);
    }

    // The tool takes no stand-ins, and does not ask for one.
    EXPECT_FALSE(
        runTool({u"roster-import"_qs, data, at("yoshi.csv")}).err.contains(u"代わりの文字"));
    // A class file that is not there is not made.
    const auto misspelt =
        runTool({u"roster-import"_qs, at("児童データ2.csv"), set, u"--class"_qs, u"1年1組"_qs});
    EXPECT_EQ(misspelt.status, 1);
    EXPECT_TRUE(misspelt.err.contains(u"ファイルが見つかりません")) << misspelt.err.toStdString();
    EXPECT_FALSE(QFile::exists(at("児童データ2.csv")));

    const auto done = runTool(
        {u"roster-import"_qs, data, set, u"--class"_qs, u"1"_qs, u"--kana"_qs, u"katakana"_qs});
    EXPECT_EQ(done.status, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains(u"既存 2人")) << done.out.toStdString();
    EXPECT_EQ(recordOf(readBytes(data), u"20250401090001鈴木 花子"_qs).名簿ID,
              QStringLiteral("u2"));
    EXPECT_EQ(バックアップ::一覧(data).size(), 1u);
}

}  // namespace
