// Pupils whose line does not read as the program writes it: a number field
// with other text in it, a full-width class number, a line cut short. Each is
// clicked, looked at and edited in the real window, and the file compared
// field by field afterwards.
#include <gtest/gtest.h>

#include <QDir>

#include "Cp932.h"
#include "MainWindowFixture.h"
#include "frm印刷.h"
#include "学籍ページ.h"
#include "所見ページ.h"

namespace {

QByteArray sjis(const QString& s) { return *cp932::encode(s); }

// The fields of a line the program wrote: every field quoted.
QList<QByteArray> fieldsOf(const QByteArray& line) {
    return QByteArray(line.mid(1, line.size() - 2)).replace("\",\"", "\x01").split('\x01');
}
QByteArray joinFields(const QList<QByteArray>& fields) {
    return '"' + QByteArrayList(fields).join("\",\"") + '"';
}

constexpr int k青木 = 28;  // line index of 青木 悠真 in class-35.csv
constexpr int k保護者氏名 = 23;
constexpr int k授業日数4 = 63 + 66 * 3 + 62;
constexpr int k整理番号4 = 19;

struct PartlyReadTest : EditTest {
    // The window started on class-35.csv with its lines replaced by lines.
    void openWith(const std::vector<QByteArray>& lines) {
        env = std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("4"));
        QByteArray data;
        for (const QByteArray& l : lines) data += l + "\r\n";
        writeBytes(env->データパス(), data);
        w = new frmメイン(*env->c, env->対話先);
        w->印刷ダイアログ = [] {};
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    QStringList copies() const {
        return QDir(env->app.filePath(QStringLiteral("児童データ.backup"))).entryList(QDir::Files);
    }
    // Every tab and grade of the pupil on screen looked at, the focus walked
    // through every box on the way.
    void lookEverywhere() {
        for (int t = 1; t <= 4; ++t) {
            tab(t);
            for (int g = 1; g <= (t == 1 ? 1 : 6); ++g) {
                if (t > 1) grade(g);
                for (QWidget* box : w->pic児童Data[t - 1]->findChildren<QWidget*>()) {
                    if (!box->isEnabled() || !box->isVisible() ||
                        !(qobject_cast<QLineEdit*>(box) || qobject_cast<QTextEdit*>(box)))
                        continue;
                    box->setFocus();
                    QApplication::processEvents();
                }
            }
        }
        tab(1);
    }
};

}  // namespace

// A number field whose text is no plain number is read as the number its
// text begins with and shown as stored; looked at, the pupil is not written
// (no copy either); edited elsewhere, only the edited field changes.
TEST_F(PartlyReadTest, AFieldThatIsNoPlainNumberKeepsItsBytesWhenThePupilIsEdited) {
    const struct {
        const char* name;
        int field;
        QByteArray value;
        int tab, grade;
        QLineEdit* (*box)(frmメイン*);
        QString shown;
    } cases[] = {
        {"授業日数 203日", k授業日数4, sjis(QStringLiteral("203日")), 4, 4,
         [](frmメイン* w) { return w->page4->txt出欠の記録[0]; }, QStringLiteral("203")},
        {"full-width class number", k整理番号4, sjis(QStringLiteral("２１")), 1, 4,
         [](frmメイン* w) { return w->page1->txt整理番号[3]; }, QStringLiteral("２１")},
        {"a lone point", k整理番号4, ".", 1, 4,
         [](frmメイン* w) { return w->page1->txt整理番号[3]; }, QStringLiteral(".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = crlfLines(readBytes(fixture(QStringLiteral("class-35.csv"))));
        QList<QByteArray> fields = fieldsOf(lines[k青木]);
        fields[c.field - 1] = c.value;
        lines[k青木] = joinFields(fields);
        openWith(lines);
        const QByteArray before = bytes();

        click(lineOf("青木 悠真"));
        ASSERT_EQ(w->page1->txt児童_氏名->text(), QStringLiteral("青木 悠真"));
        tab(c.tab);
        if (c.tab > 1) grade(c.grade);
        EXPECT_EQ(c.box(w)->text(), c.shown);
        lookEverywhere();
        click(lineOf("石井 蒼"));
        click(lineOf("青木 悠真"));
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(copies(), QStringList());

        // Any message (the class number's notice) is answered; then a
        // guardian's name is typed and the teacher moves on.
        messages().clear();
        QLineEdit* guardian = w->page1->txt保護者_氏名;
        guardian->setFocus();
        guardian->selectAll();
        入力(guardian, QStringLiteral("青木 新"));
        click(lineOf("石井 蒼"));
        EXPECT_TRUE(messages().empty());

        const auto after = crlfLines(bytes());
        ASSERT_EQ(after.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i == k青木) continue;
            EXPECT_EQ(after[i], lines[i]) << "line " << i + 1;
        }
        const QList<QByteArray> got = fieldsOf(after[k青木]);
        ASSERT_EQ(got.size(), fields.size());
        for (qsizetype n = 0; n < fields.size(); ++n)
            EXPECT_EQ(got[n], n + 1 == k保護者氏名 ? sjis(QStringLiteral("青木 新")) : fields[n])
                << "field " << n + 1;
        closeWindow();
    }
}

// A pupil whose line stops early (one pupil broken over two lines by a
// stray line break) does not hide the class: the others are listed, the
// broken lines are named with how to mend them, and the pupil is shown
// read-only and never written back, however the teacher tries.
TEST_F(PartlyReadTest, APupilBrokenOverTwoLinesIsShownReadOnlyAndNeverWritten) {
    auto lines = crlfLines(readBytes(fixture(QStringLiteral("class-35.csv"))));
    const QList<QByteArray> fields = fieldsOf(lines[k青木]);
    const QByteArray head = joinFields(fields.mid(0, 200)), tail = joinFields(fields.mid(200));
    lines[k青木] = head;
    lines.insert(lines.begin() + k青木 + 1, tail);
    openWith(lines);
    const QByteArray before = bytes();

    // Both halves are listed: 35 pupils and the tail read as a line of its own.
    EXPECT_EQ(w->lst児童->count(), 36);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "注意");
    const QString notice = messages()[0].本文;
    EXPECT_TRUE(notice.contains(QStringLiteral("29行目"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("30行目"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("バックアップから復元"))) << notice.toStdString();
    messages().clear();

    click(lineOf("青木 悠真"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "警告");
    EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("29行目 201番目の項目")))
        << messages()[0].本文.toStdString();
    EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("保存しません")));
    // What was read is shown; nothing on screen takes typing.
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), QStringLiteral("青木 智之"));
    QLineEdit* guardian = w->page1->txt保護者_氏名;
    EXPECT_TRUE(guardian->isReadOnly());
    EXPECT_FALSE(guardian->testAttribute(Qt::WA_InputMethodEnabled));
    guardian->setFocus();
    guardian->selectAll();
    QTest::keyClicks(guardian, "abc");
    QTest::keyClick(guardian, Qt::Key_Delete);
    EXPECT_EQ(guardian->text(), QStringLiteral("青木 智之"));
    EXPECT_FALSE(w->page1->cbo児童_性別->isEnabled());
    tab(4);
    grade(5);  // past the cut: empty, and still not to be typed in
    EXPECT_TRUE(w->page4->txt総合所見->isReadOnly());
    EXPECT_FALSE(w->page4->cmd定型文挿入_総合所見[0]->isEnabled());
    click(lineOf("石井 蒼"));
    closeWindow();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(copies(), QStringList());

    // The next pupil is editable again, and the broken lines stay as they are.
    openWith(lines);
    messages().clear();
    click(lineOf("青木 悠真"));
    click(lineOf("石井 蒼"));
    EXPECT_FALSE(w->page1->txt保護者_氏名->isReadOnly());
    EXPECT_TRUE(w->page1->txt保護者_氏名->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(w->page1->txt入学YMD[0]->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(w->page1->cbo児童_性別->isEnabled());
    tab(4);
    EXPECT_TRUE(w->page4->cmd定型文挿入_総合所見[0]->isEnabled());
    tab(1);
    w->page1->txt保護者_氏名->setFocus();
    w->page1->txt保護者_氏名->selectAll();
    入力(w->page1->txt保護者_氏名, QStringLiteral("石井 新"));
    click(lineOf("青木 悠真"));
    const auto after = crlfLines(bytes());
    ASSERT_EQ(after.size(), lines.size());
    EXPECT_EQ(after[k青木], head);
    EXPECT_EQ(after[k青木 + 1], tail);
    constexpr int k石井 = 22;
    QList<QByteArray> ishii = fieldsOf(lines[k石井]);
    ishii[k保護者氏名 - 1] = sjis(QStringLiteral("石井 新"));
    EXPECT_EQ(after[k石井], joinFields(ishii));
}

// The print dialog lists the class as the main window does: a pupil whose
// class number does not read is listed without a number, not the whole
// class refused.
TEST_F(PartlyReadTest, ThePrintDialogListsAPupilWithAnUnreadableClassNumber) {
    auto lines = crlfLines(readBytes(fixture(QStringLiteral("class-35.csv"))));
    QList<QByteArray> fields = fieldsOf(lines[k青木]);
    fields[k整理番号4 - 1] = sjis(QStringLiteral("２１"));
    lines[k青木] = joinFields(fields);
    openWith(lines);
    messages().clear();
    frm印刷 d(*env->c, env->対話先);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(d.lst児童->count(), 35);
    QStringList unnumbered;
    for (int i = 0; i < d.lst児童->count(); ++i)
        if (d.lst児童->item(i)->text().startsWith(QStringLiteral("   |")))
            unnumbered << d.lst児童->item(i)->text().mid(4).trimmed();
    EXPECT_EQ(unnumbered.size(), 2);
    EXPECT_TRUE(unnumbered.contains(QStringLiteral("青木 悠真")));
}
