// A grade's classes and numbers for the whole class in one table, from the
// file menu, driven as a teacher drives it.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>
#include <functional>
#include <map>

#include "Cp932.h"
#include "DataLine.h"
#include "MainWindowFixture.h"
#include "frm新学年番号.h"
#include "バックアップ.h"
#include "学籍ページ.h"

namespace {

// The raw fields of a line.
std::vector<QByteArray> fieldsOf(const QByteArray& line) {
    std::vector<QByteArray> fields;
    行走査 s(line);
    while (auto f = s.次()) fields.push_back(f->toByteArray());
    return fields;
}

struct NewYearTest : EditTest {
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    std::map<QString, QByteArray> linesByKey() const {
        std::map<QString, QByteArray> lines;
        for (const QByteArray& line : crlfLines(bytes()))
            lines[cp932::decode(fieldsOf(line).at(0))] = line;
        return lines;
    }
    int copies() const {
        int n = 0;
        for (const バックアップ::項目& copy : バックアップ::一覧(env->データパス()))
            if (copy.操作 == u"新学年") ++n;
        return n;
    }
    // Picks the menu entry and runs body on the table; body closes it.
    void table(const std::function<void(frm新学年番号&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<frm新学年番号*>(QApplication::activeModalWidget());
            if (!d) return;
            ran = true;
            QApplication::setActiveWindow(d);
            body(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the table was left open";
                d->reject();
            }
        });
        auto* a = w->findChild<QAction*>(QStringLiteral("mnu新学年番号"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }
    static QString name(const frm新学年番号& d, int row) {
        const QTableWidgetItem* item = d.tbl児童->item(row, frm新学年番号::氏名);
        return item ? item->text() : QString();
    }
    static void type(QLineEdit* box, const char* text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
};

// The table lists the pupils in the order of the numbers they had (those
// without one last); the class typed once for all, the numbers filled down
// the list or typed, are written after a copy, only into the chosen grade's
// class and number of the pupils that changed. The list and the pupil on
// screen are read again.
TEST_F(NewYearTest, WritesTheClassesAndNumbersTyped) {
    struct Case {
        const char* name;
        int grade;                             // index of the grade the table shows
        const char* everyClass;                // typed for every pupil; none: left as it is
        bool fill;                             // 1, 2, 3 … down the list
        std::map<QString, const char*> typed;  // numbers typed afterwards, by name
        // What the file then holds for that grade, by name (class, number);
        // pupils not named keep theirs when nothing was filled.
        std::map<QString, std::pair<const char*, const char*>> expected;
        bool everyPupilChanges;
    } cases[] = {
        {"the next year, numbered down the list",
         4,
         "2",
         true,
         {{"松尾 隼", ""}},
         {{"青木 悠真", {"2", "1"}},
          {"渡部 航", {"2", "34"}},
          {"小野寺環", {"2", "35"}},
          {"松尾 隼", {"2", ""}}},
         true},
        {"two numbers of a grade already numbered swapped",
         3,
         nullptr,
         false,
         {{"青木 悠真", "2"}, {"荒井 結衣", "1"}},
         {{"青木 悠真", {"1", "2"}}, {"荒井 結衣", {"1", "1"}}},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open();
        const auto before = linesByKey();
        const QByteArray beforeBytes = bytes();
        const QString shown = w->page1->txt児童_氏名->text();
        table([&](frm新学年番号& d) {
            // It opens on the year after the last one numbered.
            EXPECT_EQ(d.学年(), 4);
            if (d.学年() != k.grade) {
                d.cbo学年->setCurrentIndex(k.grade);
                emit d.cbo学年->activated(k.grade);
            }
            // The order of grade 4's numbers, the one pupil without one last.
            const int rows = d.tbl児童->rowCount();
            ASSERT_EQ(rows, 35);
            EXPECT_EQ(name(d, 0), QStringLiteral("青木 悠真"));
            EXPECT_EQ(name(d, 1), QStringLiteral("荒井 結衣"));
            EXPECT_EQ(name(d, 33), QStringLiteral("渡部 航"));
            EXPECT_EQ(name(d, 34), QStringLiteral("小野寺環"));
            if (k.everyClass) {
                type(d.txt全員の学級, k.everyClass);
                QTest::mouseClick(d.cmd全員の学級, Qt::LeftButton);
            }
            if (k.fill) QTest::mouseClick(d.cmd連番, Qt::LeftButton);
            for (const auto& [who, number] : k.typed)
                for (int row = 0; row < rows; ++row)
                    if (name(d, row) == who) type(d.txt整理番号[static_cast<size_t>(row)], number);
            QTest::mouseClick(d.cmd書き込む, Qt::LeftButton);
        });
        EXPECT_EQ(copies(), 1);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back().種類, QStringLiteral("情報"));
        // The copy holds the file as it was.
        const auto list = バックアップ::一覧(env->データパス());
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(readBytes(list.front().パス), beforeBytes);

        const auto after = linesByKey();
        ASSERT_EQ(after.size(), before.size());
        const int classField = 10 + k.grade, numberField = 16 + k.grade;  // from 1
        for (const auto& [key, line] : before) {
            const QByteArray& now = after.at(key);
            const auto was = fieldsOf(line), is = fieldsOf(now);
            const QString who = cp932::decode(was.at(3));
            const auto want = k.expected.find(who);
            if (!k.everyPupilChanges && want == k.expected.end()) {
                EXPECT_EQ(now, line) << who.toStdString();
                continue;
            }
            // A line of the earlier, shorter layout is written whole, as every
            // write does: the fields it had keep their bytes.
            const size_t common =
                is.size() == was.size() ? was.size() : std::min(is.size(), was.size()) - 1;
            for (size_t f = 0; f < common; ++f) {
                const int field = static_cast<int>(f) + 1;
                if (field != classField && field != numberField) {
                    EXPECT_EQ(is[f], was[f]) << who.toStdString() << " field " << field;
                }
            }
            if (want != k.expected.end()) {
                EXPECT_EQ(is.at(classField - 1), want->second.first) << who.toStdString();
                EXPECT_EQ(is.at(numberField - 1), want->second.second) << who.toStdString();
            }
        }
        // The list as the file now has it, the same pupil on screen.
        EXPECT_EQ(w->page1->txt児童_氏名->text(), shown);
        if (k.grade == 3) {
            EXPECT_EQ(lineOf(QStringLiteral("荒井 結衣")), 1);
            EXPECT_EQ(lineOf(QStringLiteral("青木 悠真")), 2);
            EXPECT_TRUE(w->lst児童->item(1)->text().startsWith(QStringLiteral("1  |荒井")));
        }
        closeWindow();
    }
}

// Enter in a box never writes: in 全員の学級 it fills the column, in the
// table it goes on to the next box. Cancelling, after typing, writes nothing
// and copies nothing.
TEST_F(NewYearTest, CancelWritesNothing) {
    open();
    const QByteArray before = bytes();
    table([&](frm新学年番号& d) {
        type(d.txt全員の学級, "3");
        QTest::keyClick(d.txt全員の学級, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txt学級.back()->text(), QStringLiteral("3"));
        QTest::mouseClick(d.cmd連番, Qt::LeftButton);
        type(d.txt整理番号.front(), "40");
        QTest::keyClick(d.txt整理番号.front(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.txt学級.at(1)->hasFocus());
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    });
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(copies(), 0);
    EXPECT_TRUE(messages().empty());
}

}  // namespace
