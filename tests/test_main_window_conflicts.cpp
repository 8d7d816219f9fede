// The class file changed by another program while the teacher types, a file
// with values the program cannot read: nothing typed is lost, nobody is
// locked out, nothing the other program wrote is reverted.
#include "Cp932.h"
#include "MainWindowFixture.h"
#include "frm児童追加.h"
#include "学籍ページ.h"
#include "所見ページ.h"

namespace {

struct ConflictTest : EditTest {
    // Another program rewrites one pupil's field, leaving the rest as it was.
    void otherProgramSets(const QString& key, void (*change)(PupilRecord&)) {
        記録報告 quiet;
        PupilDataFile f(env->データパス(), quiet);
        auto list = *f.児童リスト読込み();
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i].児童キー != key) continue;
            PupilRecord r;
            f.児童データ検索(list, static_cast<int>(i), r);
            change(r);
            ASSERT_TRUE(f.児童データ更新(list, static_cast<int>(i), r));
        }
    }
    QByteArray lineOfKey(const QString& key) const {
        const QByteArray wanted = '"' + *cp932::encode(key) + '"';
        for (const QByteArray& l : crlfLines(bytes()))
            if (l.startsWith(wanted)) return l;
        return {};
    }
};

constexpr const char* kIshii = "20080403162232石井 蒼";

}  // namespace

// The other program's change and the teacher's edit of the same pupil both
// survive; the teacher is told and saves again.
TEST_F(ConflictTest, AChangeOnDiskIsNeitherOverwrittenNorLost) {
    open();
    click(lineOf("青木 悠真"));
    w->page1->txt保護者_氏名->setFocus();
    w->page1->txt保護者_氏名->selectAll();
    入力(w->page1->txt保護者_氏名, QStringLiteral("青木 一郎"));
    otherProgramSets(kAoki,
                     [](PupilRecord& r) { r.進学先 = QStringLiteral("鈴鳴市立第二中学校"); });
    otherProgramSets(kIshii, [](PupilRecord& r) { r.保護者_氏名 = QStringLiteral("石井 健"); });
    ASSERT_EQ(stored(kAoki).進学先, "鈴鳴市立第二中学校");
    const QByteArray changed = bytes();

    click(lineOf("石井 蒼"));
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_TRUE(env->対話先.件数[0].本文.contains("ほかのプログラムで変更されています"));
    EXPECT_EQ(bytes(), changed);  // nothing written over the other change
    EXPECT_EQ(w->page1->txt児童_氏名->text(), "青木 悠真");        // still on screen,
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "青木 一郎");      // with the edit,
    EXPECT_EQ(w->page1->txt進学先->text(), "鈴鳴市立第二中学校");  // and the other change

    click(lineOf("石井 蒼"));
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "石井 健");
    const PupilRecord aoki = stored(kAoki);
    EXPECT_EQ(aoki.保護者_氏名, "青木 一郎");
    EXPECT_EQ(aoki.進学先, "鈴鳴市立第二中学校");
    EXPECT_EQ(stored(kIshii).保護者_氏名, "石井 健");
}

// The pupil being edited was removed by another program: the teacher chooses
// to put it back with the edits, or to let it go.
TEST_F(ConflictTest, APupilRemovedElsewhereComesBackOnlyIfTheTeacherSaysSo) {
    for (bool putBack : {true, false}) {
        SCOPED_TRACE(putBack);
        open();
        click(lineOf("青木 悠真"));
        tab(4);
        QTextEdit* box = w->page4->txt総合所見;
        box->setFocus();
        box->selectAll();
        入力(box, QStringLiteral("よく頑張った"));
        const PupilRecord before = stored(kAoki);
        const QByteArray aokiLine = lineOfKey(kAoki);
        QByteArray without = bytes();
        without.replace(aokiLine + "\r\n", "");
        writeBytes(env->データパス(), without);

        env->対話先.答え = {putBack};
        click(lineOf("石井 蒼"));
        EXPECT_EQ(env->対話先.確認の種類.back(), 対話::種類::注意);
        if (putBack) {
            EXPECT_EQ(stored(kAoki).総合所見[3], "よく頑張った");
            EXPECT_EQ(w->page4->txt総合所見->toPlainText(), "よく頑張った");
            // The rest of his record is as it was.
            const PupilRecord r = stored(kAoki);
            EXPECT_EQ(r.保護者_氏名, before.保護者_氏名);
            EXPECT_EQ(r.総合所見[2], before.総合所見[2]);
            EXPECT_EQ(r.出欠の記録[3], before.出欠の記録[3]);
        } else {
            EXPECT_TRUE(lineOfKey(kAoki).isEmpty());
            EXPECT_EQ(bytes(), without);
        }
        EXPECT_GT(w->lst児童->count(), 0);
        closeWindow();
    }
}

// A class number the list cannot read leaves the rest of the class in reach;
// the teacher is told which pupil, field and value, mends it, and the list
// is whole again.
TEST_F(ConflictTest, ABrokenClassNumberIsShownAndCanBeMended) {
    open(QStringLiteral("edge/bad-number.csv"));
    EXPECT_EQ(w->lst児童->count(), 3);
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    const QString text = env->対話先.件数[0].本文;
    EXPECT_TRUE(text.contains("「井川 さくら」の整理番号（4学年）「1.2.3」")) << text.toStdString();
    EXPECT_TRUE(text.contains("学籍の記録")) << text.toStdString();
    click(lineOf("井川 さくら"));
    EXPECT_EQ(w->page1->txt整理番号[3]->text(), "1.2.3");
    click(lineOf("新井 大翔"));
    EXPECT_EQ(env->対話先.件数.size(), 1u);  // told once, not at every click
    click(lineOf("井川 さくら"));
    QLineEdit* number = w->page1->txt整理番号[3];
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Delete);
    QTest::keyClicks(number, "2");
    click(lineOf("新井 大翔"));
    記録報告 quiet;
    EXPECT_TRUE(PupilDataFile(env->データパス(), quiet).児童リスト読込み());  // strict reading too
}

// Bytes that are no code page 932 in fields the teacher did not change never
// block a save, and stay as they were.
TEST_F(ConflictTest, UndecodableBytesInAnUntouchedFieldBlockNothing) {
    open(QStringLiteral("edge/invalid-bytes.csv"));
    click(lineOf("井川 さくら"));
    const QByteArray original = readBytes(fixture("edge/invalid-bytes.csv"));
    w->page1->txt進学先->setText(QStringLiteral("鈴鳴市立第一中学校"));
    for (int g = 1; g <= 6; ++g) {
        tab(3);
        grade(g);  // grades 1 and 2: the study boxes are disabled
        tab(4);
        click(lineOf("新井 大翔"));
        click(lineOf("井川 さくら"));
    }
    EXPECT_TRUE(env->対話先.件数.empty());
    const QByteArray now = bytes();
    for (const QByteArray& bad :
         {QByteArray("\x85\x40"), QByteArray("\xEB\x9F\xFD"), QByteArray("\x86\xA0")})
        EXPECT_TRUE(now.contains(bad)) << bad.toHex().toStdString();
    EXPECT_TRUE(original.contains("\x86\xA0"));
    closeWindow();
    EXPECT_EQ(w, nullptr);
}

// Nothing typed, nothing to write: a file another program changed is taken
// as it is, without a word.
TEST_F(ConflictTest, LookingAtPupilsAfterAnOutsideChangeSaysNothing) {
    open();
    click(lineOf("青木 悠真"));
    otherProgramSets(kAoki,
                     [](PupilRecord& r) { r.進学先 = QStringLiteral("鈴鳴市立第二中学校"); });
    const QByteArray changed = bytes();
    tab(4);
    click(lineOf("石井 蒼"));
    EXPECT_TRUE(env->対話先.件数.empty());
    EXPECT_EQ(bytes(), changed);
}

// The file turned unreadable while the teacher typed: the edit stays on
// screen and closing asks before it is given up.
TEST_F(ConflictTest, AFileThatTurnedUnreadableStillAsksBeforeClosing) {
    open();
    click(lineOf("青木 悠真"));
    w->page1->txt保護者_氏名->setText(QStringLiteral("青木 一郎"));
    // A key whose quote does not close: every field after it would be read
    // one place off, so the list is refused.
    writeBytes(env->データパス(), bytes() + "\"cut,\"short\",\"x\"\r\n");
    click(lineOf("石井 蒼"));
    EXPECT_EQ(w->lst児童->count(), 0);
    EXPECT_EQ(w->page1->txt保護者_氏名->text(), "青木 一郎");
    env->対話先.答え = {false};
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(env->対話先.件数.back().題, "終了の確認");
}

// A new pupil takes the school from the common input file; when that file
// cannot be read, nothing is added rather than a pupil without a school.
TEST_F(ConflictTest, AddingAPupilNeedsAReadableCommonInputFile) {
    open();
    const auto lines = crlfLines(bytes()).size();
    const QString common = env->c->共通入力パス;
    QFile::remove(common);
    QDir().mkdir(common);  // cannot be read as a file, even by root
    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 30, 15)); }, w);
        d.show();
        入力(d.txt児童_氏名, QStringLiteral("山田 花子"));
        d.cmd児童追加->click();
        EXPECT_TRUE(d.isVisible());
        d.reject();
    };
    w->cmd児童追加->click();
    EXPECT_EQ(crlfLines(bytes()).size(), lines);
    ASSERT_FALSE(env->対話先.件数.empty());
    EXPECT_TRUE(env->対話先.件数.back().本文.contains(common));
}
