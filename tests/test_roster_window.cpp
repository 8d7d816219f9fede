// A class taken from a roster through the file menu's import dialog, driven
// as a teacher drives it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTimer>
#include <functional>
#include <map>

#include "Cp932.h"
#include "DataLine.h"
#include "MainWindowFixture.h"
#include "frm名簿取込.h"
#include "バックアップ.h"
#include "学籍ページ.h"

namespace {

const QDateTime kNow(QDate(2027, 4, 6), QTime(8, 30, 0));

void writeUtf8(const QString& path, const char* text) {
    writeBytes(path, QByteArray(text).replace("\n", "\r\n"));
}

// A OneRoster set of two grade-5 classes: in 5年1組 a pupil of the class
// file (found by name and birth date), a new pupil whose family name holds a
// character code page 932 has not, a teacher, and a user to be deleted; in
// 5年2組 one more pupil.
void oneRoster(const QString& folder) {
    QDir().mkpath(folder);
    writeUtf8(folder + "/manifest.csv",
              "propertyName,value\nmanifest.version,1.0\noneroster.version,1.2\n"
              "file.users,bulk\nfile.enrollments,bulk\nfile.classes,bulk\n"
              "file.demographics,bulk\n");
    writeUtf8(folder + "/users.csv",
              "sourcedId,status,dateLastModified,enabledUser,username,givenName,familyName,"
              "grades,metadata.jp.kanaGivenName,metadata.jp.kanaFamilyName,metadata.jp.homeClass\n"
              "u1,,,true,aoki,悠真,青木,P5,ユウマ,アオキ,\n"
              "u2,,,true,yoshida,花子,𠮷田,P5,ハナコ,ヨシダ,\n"
              "t1,,,true,sensei,一郎,担任,,イチロウ,タンニン,\n"
              "u4,tobedeleted,,true,gone,去,田中,P5,サル,タナカ,\n"
              "u5,,,true,yamamoto,次郎,山本,P5,ジロウ,ヤマモト,\n");
    writeUtf8(folder + "/classes.csv",
              "sourcedId,status,dateLastModified,title,grades,courseSourcedId,classCode,"
              "classType,location,schoolSourcedId\n"
              "c1,,,5年1組,P5,,1,homeroom,,s1\n"
              "c2,,,5年2組,P5,,2,homeroom,,s1\n");
    writeUtf8(folder + "/enrollments.csv",
              "sourcedId,status,dateLastModified,classSourcedId,schoolSourcedId,userSourcedId,"
              "role,primary,beginDate,endDate,metadata.jp.ShussekiNo\n"
              "e1,,,c1,s1,u1,student,,2027-04-01,,3\n"
              "e2,,,c1,s1,u2,student,,2027-04-01,,36\n"
              "e3,,,c1,s1,t1,teacher,,2027-04-01,,\n"
              "e4,,,c1,s1,u4,student,,2027-04-01,,37\n"
              "e5,,,c2,s1,u5,student,,2027-04-01,,1\n");
    writeUtf8(folder + "/demographics.csv",
              "sourcedId,status,dateLastModified,birthDate,sex\n"
              "u1,,,2001-04-02,male\nu2,,,2001-05-05,female\nu4,,,2001-06-06,male\n"
              "u5,,,2001-07-07,male\n");
}

// A roster CSV as a school system saves it, in code page 932, whose class
// column has a header the match does not know: the teacher points 組・学級
// at it.
void rosterCsv(const QString& path) {
    const QString text = QStringLiteral(
        "学年,学級名,出席番号,児童名,フリガナ,性別,生年月日\r\n"
        "5,1,3,青木　悠真,アオキ　ユウマ,男,平成13年4月2日\r\n"
        "5,1,36,新井 一郎,アライ イチロウ,男,平成13年9月9日\r\n"
        "5,2,1,山本 次郎,ヤマモト ジロウ,男,平成13年7月7日\r\n");
    writeBytes(path, *cp932::encode(text));
}

struct RosterWindowTest : EditTest {
    QTemporaryDir rosters;
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    void openAt() {
        open();
        env->c->履歴.今 = [] { return kNow; };
        messages().clear();
    }
    std::map<QString, QByteArray> linesByKey() const {
        std::map<QString, QByteArray> lines;
        for (const QByteArray& line : crlfLines(bytes())) {
            行走査 s(line);
            lines[項目文字列(*s.次(), false)] = line;
        }
        return lines;
    }
    int copies() const {
        int n = 0;
        for (const バックアップ::項目& copy : バックアップ::一覧(env->データパス()))
            if (copy.操作 == u"名簿取込") ++n;
        return n;
    }
    // Picks the menu entry and runs body on the dialog; body closes it.
    void dialog(const std::function<void(frm名簿取込&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<frm名簿取込*>(QApplication::activeModalWidget());
            if (!d) return;
            ran = true;
            QApplication::setActiveWindow(d);
            body(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->reject();
            }
        });
        auto* a = w->findChild<QAction*>(QStringLiteral("mnu名簿取込"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }
    static void read(frm名簿取込& d, const QString& path) {
        d.txt名簿->setText(path);
        QTest::mouseClick(d.cmd読込み, Qt::LeftButton);
    }
    static void chooseClass(frm名簿取込& d, const QString& title) {
        const int i = d.cbo学級->findText(title, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << title.toStdString();
        d.cbo学級->setCurrentIndex(i);
        emit d.cbo学級->activated(i);
    }
    static int rowOf(const frm名簿取込& d, const QString& name) {
        for (int r = 0; r < d.tbl取込->rowCount(); ++r)
            if (d.tbl取込->item(r, frm名簿取込::氏名)->text() == name) return r;
        return -1;
    }
    static QString state(const frm名簿取込& d, const QString& name) {
        const int r = rowOf(d, name);
        return r < 0 ? QString() : d.tbl取込->item(r, frm名簿取込::状態)->text();
    }
};

// Each roster form goes the same way: the roster read, the class chosen,
// what stands in the way put right; nothing is written before 取り込む, then
// one copy, the new pupil added with the roster's values, the known one
// given the new grade's class and number, the pupils the roster does not
// name listed and left byte for byte; the list is read again.
TEST_F(RosterWindowTest, ImportsTheChosenClass) {
    struct Case {
        const char* name;
        std::function<QString(const QString& dir)> make;  // the roster's path
        QString newPupil, newReading, newNumber;
        bool katakana;  // ふりがな kept in katakana
    } cases[] = {
        {"a OneRoster folder, a stand-in typed for 𠮷",
         [](const QString& dir) {
             oneRoster(dir + "/roster");
             return dir + "/roster";
         },
         QStringLiteral("吉田 花子"), QStringLiteral("よしだ はなこ"), QStringLiteral("36"), false},
        {"a code page 932 CSV, its class column matched by hand, ふりがな in katakana",
         [](const QString& dir) {
             rosterCsv(dir + "/名簿.csv");
             return dir + "/名簿.csv";
         },
         QStringLiteral("新井 一郎"), QStringLiteral("アライ イチロウ"), QStringLiteral("36"),
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        openAt();
        const QString path = k.make(rosters.path());
        const auto before = linesByKey();
        dialog([&](frm名簿取込& d) {
            read(d, path);
            if (d.fra列対応->isVisible()) {
                // 学級名 is no header the match knows: no classes yet.
                QComboBox* classes = d.cbo列[static_cast<int>(名簿列::学級)];
                EXPECT_EQ(classes->currentIndex(), 0);
                EXPECT_FALSE(d.cbo学級->isEnabled());
                const int at = classes->findText(QStringLiteral("学級名"));
                ASSERT_GT(at, 0);
                classes->setCurrentIndex(at);
                emit classes->activated(at);
            }
            // Two classes: nothing is shown before one is chosen.
            EXPECT_FALSE(d.cmd取り込む->isEnabled());
            chooseClass(d, QStringLiteral("5年1組"));
            ASSERT_TRUE(d.予定());
            EXPECT_EQ(state(d, QStringLiteral("青木 悠真")), QStringLiteral("既存"));
            EXPECT_EQ(rowOf(d, QStringLiteral("山本 次郎")), -1);
            EXPECT_EQ(rowOf(d, QStringLiteral("担任 一郎")), -1);
            EXPECT_GT(d.lst名簿外->count(), 30);
            if (k.newPupil.startsWith(u'吉')) {
                const int r = rowOf(d, QStringLiteral("𠮷田 花子"));
                ASSERT_GE(r, 0);
                EXPECT_EQ(state(d, QStringLiteral("𠮷田 花子")), QStringLiteral("問題"));
                EXPECT_TRUE(d.tbl取込->item(r, frm名簿取込::理由)->text().contains(u"𠮷"));
                QLineEdit* box = d.代替欄(r, QStringLiteral("𠮷"));
                ASSERT_NE(box, nullptr);
                入力(box, QStringLiteral("吉"));
                d.cbo学級->setFocus();  // moving on puts the stand-in in
                QApplication::processEvents();
                EXPECT_EQ(d.予定()->問題数, 0);
            }
            if (k.katakana)
                QTest::mouseClick(d.optカタカナ, Qt::LeftButton, {},
                                  QPoint(6, d.optカタカナ->height() / 2));
            EXPECT_EQ(state(d, k.newPupil), QStringLiteral("新規"));
            EXPECT_TRUE(d.cmd取り込む->isEnabled());
            // Nothing is written while the dialog is open.
            EXPECT_EQ(linesByKey(), before);
            QTest::mouseClick(d.cmd取り込む, Qt::LeftButton);
        });
        EXPECT_EQ(copies(), 1);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back().種類, QStringLiteral("情報"))
            << messages().back().本文.toStdString();

        const auto after = linesByKey();
        EXPECT_EQ(after.size(), before.size() + 1);
        for (const auto& [key, line] : before) {
            if (key != QString::fromUtf8(kAoki)) {
                EXPECT_EQ(after.at(key), line) << key.toStdString();
            }
        }
        const PupilRecord aoki = stored(QString::fromUtf8(kAoki));
        EXPECT_EQ(aoki.学級[4], QStringLiteral("1"));
        EXPECT_EQ(aoki.整理番号[4], QStringLiteral("3"));
        EXPECT_EQ(aoki.整理番号[3], QStringLiteral("1"));  // the year before, as it was
        const PupilRecord fresh =
            stored(kNow.toString(QStringLiteral("yyyyMMddHHmmss")) + k.newPupil);
        EXPECT_EQ(fresh.見出し.児童_氏名, k.newPupil);
        EXPECT_EQ(fresh.見出し.児童_ふりがな, k.newReading);
        EXPECT_EQ(fresh.学級[4], QStringLiteral("1"));
        EXPECT_EQ(fresh.整理番号[4], k.newNumber);
        // The list as the file now has it.
        EXPECT_GE(lineOf(k.newPupil), 0);
        closeWindow();
    }
}

// Reading a roster, looking at the preview and typing a stand-in change
// nothing: Enter in the path box reads the roster again, in a stand-in box it
// puts the stand-in in, and neither imports; キャンセル writes nothing.
TEST_F(RosterWindowTest, CancelWritesNothing) {
    openAt();
    oneRoster(rosters.path() + "/roster");
    const QByteArray before = bytes();
    dialog([&](frm名簿取込& d) {
        d.txt名簿->setText(rosters.path() + "/roster");
        QTest::keyClick(d.txt名簿, Qt::Key_Return);
        chooseClass(d, QStringLiteral("5年1組"));
        ASSERT_TRUE(d.予定());
        QTest::keyClick(d.txt名簿, Qt::Key_Return);
        chooseClass(d, QStringLiteral("5年1組"));
        ASSERT_TRUE(d.予定());
        QLineEdit* box = d.代替欄(rowOf(d, QStringLiteral("𠮷田 花子")), QStringLiteral("𠮷"));
        ASSERT_NE(box, nullptr);
        入力(box, QStringLiteral("吉"));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(state(d, QStringLiteral("吉田 花子")), QStringLiteral("新規"));
        EXPECT_EQ(bytes(), before);
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    });
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(copies(), 0);
    EXPECT_TRUE(messages().empty());
}

// 取り込む after another path was typed (and not read) reads that roster
// and shows it, importing nothing; a stand-in the file cannot hold either is
// refused with the reason and the row stays a problem.
TEST_F(RosterWindowTest, ATypedOverPathOrABadStandInImportsNothing) {
    openAt();
    oneRoster(rosters.path() + "/roster");
    rosterCsv(rosters.path() + "/other.csv");
    const QByteArray before = bytes();
    dialog([&](frm名簿取込& d) {
        read(d, rosters.path() + "/roster");
        chooseClass(d, QStringLiteral("5年1組"));
        QLineEdit* box = d.代替欄(rowOf(d, QStringLiteral("𠮷田 花子")), QStringLiteral("𠮷"));
        ASSERT_NE(box, nullptr);
        入力(box, QStringLiteral("\U0001F600"));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(messages().empty());
        EXPECT_TRUE(messages().back().本文.contains(u"もデータファイルに保存できない"))
            << messages().back().本文.toStdString();
        EXPECT_EQ(state(d, QStringLiteral("𠮷田 花子")), QStringLiteral("問題"));
        // Enter in the preview presses nothing.
        d.tbl取込->setFocus();
        QTest::keyClick(d.tbl取込, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(bytes(), before);

        d.txt名簿->setText(rosters.path() + "/other.csv");
        QTest::mouseClick(d.cmd取り込む, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(messages().back().本文.contains(u"読み直しました"))
            << messages().back().本文.toStdString();
        EXPECT_GE(rowOf(d, QStringLiteral("山本 次郎")), 0);  // the other roster is shown
        EXPECT_EQ(bytes(), before);
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    });
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(copies(), 0);
}

}  // namespace
