// The common input dialog, opened through its menu entry of the main window:
// the common input file it keeps and the rewrite of every stored pupil.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <functional>

#include "CIniFile.h"
#include "Cp932.h"
#include "PupilDataFile.h"
#include "UiKit.h"
#include "UiTestUtil.h"
#include "frmメイン.h"
#include "frm児童追加.h"
#include "frm共通入力反映確認.h"
#include "frm共通入力設定.h"
#include "frm印刷設定.h"
#include "共通入力反映.h"
#include "学籍ページ.h"

namespace {

const QString 共通 = QStringLiteral("共通入力.cfg");

QByteArray sjis(const QString& s) { return *cp932::encode(s); }

// The fields of a line the program wrote: every field quoted, none holding a
// quote, so the separators are exactly the "," between two quotes.
QList<QByteArray> fieldsOf(const QByteArray& line) {
    return QByteArray(line.mid(1, line.size() - 2)).replace("\",\"", "\x01").split('\x01');
}
QByteArray lineOf(const QList<QByteArray>& fields) {
    return '"' + QByteArrayList(fields).join("\",\"") + '"';
}

// Field numbers from 1 of the fields the rewrite replaces.
int 学習活動欄(int year) { return 63 + 66 * (year - 1) + 44; }
int 観点欄(int year) { return 学習活動欄(year) + 1; }

void choose(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
}

// The teacher ticks a check box with the mouse.
void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
}

// Replaces a box's text the way the teacher does: select all, type.
void retype(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (!text.isEmpty()) 入力(box, text);
}
// Lines typed into a multi-line box, each ended by Enter but the last.
void typeLines(QTextEdit* box, const QStringList& lines) {
    retype(box, QString());
    for (int i = 0; i < lines.size(); ++i) {
        if (i) QTest::keyClick(box, Qt::Key_Return);
        if (!lines[i].isEmpty()) 入力(box, lines[i]);
    }
}

// Answers the preview of the rewrite when it comes up, as the teacher does:
// whatever answer does first, then 反映する unless the preview was closed.
struct 確認応答 : QObject {
    std::function<void(frm共通入力反映確認&)> 答え;
    int 回数 = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* c = dynamic_cast<frm共通入力反映確認*>(o)) {
                const QPointer<frm共通入力反映確認> p(c);
                QTimer::singleShot(0, c, [this, p] {
                    ++回数;
                    if (答え) 答え(*p);
                    if (p && p->isVisible()) QTest::mouseClick(p->cmd反映, Qt::LeftButton);
                });
            }
        return QObject::eventFilter(o, e);
    }
};

struct CommonInputTest : ::testing::Test {
    std::unique_ptr<試験環境> env;
    frmメイン* w = nullptr;
    std::unique_ptr<確認応答> 確認 = [] {
        auto a = std::make_unique<確認応答>();
        QApplication::instance()->installEventFilter(a.get());
        return a;
    }();

    void start(const QString& data = QStringLiteral("class-35.csv"),
               const QString& grade = QStringLiteral("4")) {
        env = std::make_unique<試験環境>(data, grade);
        w = new frmメイン(*env->c, env->対話先);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override {
        if (w) {
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }

    // Picks 共通入力設定 from the menu and runs body on the dialog; body
    // closes it. False when the dialog did not open.
    bool open(const std::function<void(frm共通入力設定&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* d = dynamic_cast<frm共通入力設定*>(modal);
            if (!d) {
                if (modal) modal->close();
                return;
            }
            ran = true;
            // The notice of values the file holds longer than its reader
            // gives back comes as the dialog opens; kept apart from what the
            // test does.
            開いた時.clear();
            std::erase_if(messages(), [&](const 記録対話::件& m) {
                const bool notice = m.本文.contains(QStringLiteral("読み戻せる長さ"));
                if (notice) 開いた時.push_back(m);
                return notice;
            });
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(d->isModal());
            EXPECT_EQ(d->windowTitle(), QStringLiteral("共通入力設定画面"));
            body(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->reject();
            }
        });
        QAction* a = w->findChild<QAction*>(QStringLiteral("mnu共通設定"));
        if (!a) return false;
        a->trigger();
        return ran;
    }

    QString 共通パス() const { return env->app.filePath(共通); }
    QString value(const QString& section, const QString& key) {
        CIniFile f;
        f.setFile(共通パス());
        return f.GetString(key, QString(), section);
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    std::vector<記録対話::件> 開いた時;
};

TEST_F(CommonInputTest, OpensOnTheDefaultGradeFromThreeOnWithTheFileValues) {
    const struct {
        const char* grade;
        QString shown;
    } cases[] = {{"1", "3"}, {"2", "3"}, {"3", "3"}, {"5", "5"}, {"6", "6"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.grade);
        start(QStringLiteral("class-35.csv"), QString::fromUtf8(k.grade));
        const QByteArray before = readBytes(共通パス());
        EXPECT_TRUE(open([&](frm共通入力設定& d) {
            EXPECT_EQ(d.cbo学年->currentText(), k.shown);
            EXPECT_EQ(d.txt学校名->text(), QStringLiteral("鈴鳴市立ほたる川小学校"));
            EXPECT_EQ(d.txt分校名->text(),
                      QStringLiteral("鈴鳴市立ほたる川小学校 \"やまびこ\" 分校"));
            EXPECT_EQ(d.txt入学YMD[0]->text(), QStringLiteral("20"));
            EXPECT_EQ(d.txt卒業YMD[2]->text(), QStringLiteral("19"));
            if (k.shown == u"3") {
                EXPECT_EQ(d.txt学習活動->toPlainText(),
                          QStringLiteral("わたしたちのまち ほたる川\n地域の商店街を調べよう"));
            }
            EXPECT_FALSE(d.chk共通設定オプション->isChecked());
            EXPECT_TRUE(d.chk共通設定オプション->toolTip().contains(QStringLiteral("空欄")));
            QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        EXPECT_EQ(readBytes(共通パス()), before);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        env.reset();
    }
}

// Edits of one year survive switching to others and back; 登録 writes all
// four years, and only the common input file when the box is unchecked.
TEST_F(CommonInputTest, SwitchingYearsKeepsEveryYearsEdits) {
    start();
    QByteArray data;
    const QString year5 = value("様式2", "学習活動 5学年");
    const QString year6 = value("様式2", "観点 6学年");
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        ASSERT_EQ(d.cbo学年->currentText(), "4");
        // As the write-back before the dialog left it.
        data = readBytes(env->データパス());
        retype(d.txt学習活動, QStringLiteral("四年の活動"));
        retype(d.txt観点, QStringLiteral("四年の観点"));
        choose(d.cbo学年, 0);
        EXPECT_EQ(d.表示学年(), 3);
        // Each year's boxes take the fonts of that year's print items.
        EXPECT_EQ(d.txt学習活動->font().pointSizeF(), 9);
        EXPECT_EQ(d.txt観点->font().pointSizeF(), env->c->既定フォントサイズ);
        retype(d.txt学習活動, QStringLiteral("三年の活動"));
        retype(d.txt観点, QStringLiteral("三年の観点"));
        choose(d.cbo学年, 1);
        EXPECT_EQ(d.txt学習活動->font().pointSizeF(), env->c->既定フォントサイズ);
        EXPECT_EQ(d.txt学習活動->toPlainText(), QStringLiteral("四年の活動"));
        EXPECT_EQ(d.txt観点->toPlainText(), QStringLiteral("四年の観点"));
        choose(d.cbo学年, 0);
        EXPECT_EQ(d.txt学習活動->toPlainText(), QStringLiteral("三年の活動"));
        EXPECT_EQ(d.txt観点->toPlainText(), QStringLiteral("三年の観点"));
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value("様式2", "学習活動 3学年"), QStringLiteral("三年の活動"));
    EXPECT_EQ(value("様式2", "観点 3学年"), QStringLiteral("三年の観点"));
    EXPECT_EQ(value("様式2", "学習活動 4学年"), QStringLiteral("四年の活動"));
    EXPECT_EQ(value("様式2", "観点 4学年"), QStringLiteral("四年の観点"));
    EXPECT_EQ(value("様式2", "学習活動 5学年"), year5);
    EXPECT_EQ(value("様式2", "観点 6学年"), year6);
    EXPECT_EQ(readBytes(env->データパス()), data);
}

// Two typed lines are one value with the marker in the file and in every
// pupil, and two lines again when the dialog opens next.
TEST_F(CommonInputTest, TwoLineThemeRoundTrip) {
    start(QStringLiteral("class-35.csv"), QStringLiteral("3"));
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        typeLines(d.txt学習活動, {QStringLiteral("A"), QStringLiteral("B")});
        d.chk共通設定オプション->setFocus();
        QTest::keyClick(d.chk共通設定オプション, Qt::Key_Space);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(readBytes(共通パス()).contains(sjis("学習活動 3学年=A&vbCrLf&B\r\n")));
    for (const QByteArray& line : crlfLines(readBytes(env->データパス())))
        EXPECT_EQ(fieldsOf(line).value(学習活動欄(3) - 1), "A&vbCrLf&B");
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        EXPECT_EQ(d.txt学習活動->toPlainText(), QStringLiteral("A\nB"));
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
}

// The rewrite changes the common fields of each pupil and keeps every other
// byte: a line of the older layout keeps its shorter ending, a line ended by
// LF alone keeps it.
TEST_F(CommonInputTest, RewriteReplacesOnlyTheCommonFieldsOfEveryPupil) {
    const auto lines = crlfLines(readBytes(fixture("class-35.csv")));
    ASSERT_GE(lines.size(), 13u);
    ASSERT_EQ(fieldsOf(lines[12]).size(), 459);
    const QByteArray data = lines[0] + "\r\n" + lines[12] + "\r\n" + lines[1] + "\n";
    start(QString());
    writeBytes(env->データパス(), data);
    w->リセット();
    ASSERT_EQ(w->lst児童->count(), 3);

    const QString school = QStringLiteral("新しい\"学校\"");
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        retype(d.txt学校名, school);
        retype(d.txt分校名, QString());
        retype(d.txt入学YMD[0], QStringLiteral("21"));
        retype(d.txt卒業YMD[1], QStringLiteral("12"));
        choose(d.cbo学年, 3);
        typeLines(d.txt観点, {QStringLiteral("六年"), QStringLiteral("の観点")});
        tick(d.chk共通設定オプション);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
    }));
    EXPECT_TRUE(messages().empty());

    std::map<int, QByteArray> replaced{{30, "新しい&Wquate&学校&Wquate&"},
                                       {31, "翠川県鈴鳴市ほたる川町三丁目1番1号"},
                                       {32, ""},
                                       {33, "翠川県鈴鳴市奥沢字上ノ平1200番地"},
                                       {34, "21"},
                                       {35, "4"},
                                       {36, "7"},
                                       {59, "26"},
                                       {60, "12"},
                                       {61, "19"}};
    for (int y = 3; y <= 6; ++y) {
        replaced[学習活動欄(y)] = value("様式2", QStringLiteral("学習活動 %1学年").arg(y)).toUtf8();
        replaced[観点欄(y)] = value("様式2", QStringLiteral("観点 %1学年").arg(y)).toUtf8();
    }
    replaced[観点欄(6)] = "六年&vbCrLf&の観点";
    QByteArray expected;
    for (const QByteArray& line : {lines[0], lines[12], lines[1]}) {
        QList<QByteArray> f = fieldsOf(line);
        for (const auto& [n, v] : replaced) f[n - 1] = sjis(QString::fromUtf8(v));
        expected += lineOf(f) + (line == lines[1] ? "\n" : "\r\n");
    }
    const QByteArray got = readBytes(env->データパス());
    const auto gotLines = got.split('\n');
    const auto wantLines = expected.split('\n');
    ASSERT_EQ(gotLines.size(), wantLines.size());
    for (qsizetype i = 0; i < gotLines.size(); ++i)
        EXPECT_EQ(gotLines[i], wantLines[i]) << "line " << i + 1;
}

// The rewrite of a data file that is empty or gone: the empty file stays
// empty; a missing one is reported, the dialog stays open, and the common
// input file already holds the new values.
TEST_F(CommonInputTest, RewriteOfAnEmptyOrMissingDataFile) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        start(QString());
        writeBytes(env->データパス(), QByteArray());
        w->リセット();
        if (missing) QFile::remove(env->データパス());
        EXPECT_TRUE(open([&](frm共通入力設定& d) {
            retype(d.txt学校名, QStringLiteral("みずなら小学校"));
            tick(d.chk共通設定オプション);
            QTest::mouseClick(d.cmd登録, Qt::LeftButton);
            EXPECT_EQ(d.isVisible(), missing);
            if (missing) {
                ASSERT_EQ(messages().size(), 1u);
                EXPECT_EQ(messages()[0].種類, "警告");
                EXPECT_TRUE(messages()[0].本文.startsWith(
                    QStringLiteral("共通入力設定の反映に失敗しました。\r")));
                EXPECT_GT(messages()[0].本文.size(), 20);
                QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
            }
        }));
        if (!missing) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(readBytes(env->データパス()), QByteArray());
        }
        EXPECT_EQ(value("様式1", "学校名"), QStringLiteral("みずなら小学校"));
        EXPECT_EQ(QFileInfo::exists(env->データパス()), !missing);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        env.reset();
    }
}

// A value the file could not give back whole, or could not hold at all, is
// refused at 登録 with its field named; nothing is written.
TEST_F(CommonInputTest, ValuesTheFileCannotGiveBackWholeAreRefused) {
    const QString longLine(1023, u'a');
    const struct {
        const char* name;
        std::function<void(frm共通入力設定&)> edit;
        QString said;  // "" when the value is accepted
    } cases[] = {
        {"1023 bytes fit", [&](auto& d) { retype(d.txt学校名, longLine); }, QString()},
        {"1024 bytes", [&](auto& d) { retype(d.txt学校名, longLine + u'b'); },
         QStringLiteral(
             "「学校名」が長すぎます。1023バイトまでのところ1024バイトあり、1バイト超えています")},
        {"two-byte characters and line breaks",
         [&](auto& d) {
             choose(d.cbo学年, 2);
             typeLines(d.txt観点, {QString(250, u'あ'), QString(250, u'い'), QString(10, u'う')});
         },
         QStringLiteral("「5学年の観点」が長すぎます。")},
        {"not in code page 932",
         [&](auto& d) { retype(d.txt学校所在地, QStringLiteral("𠮷野町")); },
         QStringLiteral("「学校の所在地」に保存できない文字があります")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start();
        const QByteArray common = readBytes(共通パス());
        QByteArray data;
        QString excess;
        EXPECT_TRUE(open([&](frm共通入力設定& d) {
            data = readBytes(env->データパス());
            k.edit(d);
            tick(d.chk共通設定オプション);
            if (k.name == std::string("two-byte characters and line breaks")) {
                // The lines as the box shows them, each break counted as its marker.
                QString shown = uikit::折返し読取り(d.txt観点);
                shown.replace(QStringLiteral("\r\n"), QStringLiteral("&vbCrLf&"));
                excess = QStringLiteral("%1バイト超えています").arg(sjis(shown).size() - 1023);
            }
            QTest::mouseClick(d.cmd登録, Qt::LeftButton);
            EXPECT_EQ(d.isVisible(), !k.said.isEmpty());
            if (d.isVisible()) QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        if (k.said.isEmpty()) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(value("様式1", "学校名"), longLine);
        } else {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_TRUE(messages()[0].本文.contains(k.said)) << messages()[0].本文.toStdString();
            if (!excess.isEmpty()) {
                EXPECT_TRUE(messages()[0].本文.contains(excess));
            }
            EXPECT_EQ(readBytes(共通パス()), common);
            EXPECT_EQ(readBytes(env->データパス()), data);
        }
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        env.reset();
    }
}

// A value the file holds longer than its reader gives back (観点 6学年 of the
// fixture, 1121 bytes) is named when the dialog opens and shown whole; left
// as it is, 登録 keeps its bytes in the file and the rewrite gives every pupil
// the whole text. Changed, it must fit.
TEST_F(CommonInputTest, AValueLongerThanTheReaderGivesBackIsKeptWhole) {
    start();
    const auto keyLine = [&] {
        for (const QByteArray& line : crlfLines(readBytes(共通パス())))
            if (line.startsWith(sjis(QStringLiteral("観点 6学年=")))) return line;
        return QByteArray();
    };
    const QByteArray before = keyLine();
    const QByteArray whole = before.mid(sjis(QStringLiteral("観点 6学年=")).size());
    ASSERT_GT(whole.size(), 1023);
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        ASSERT_EQ(開いた時.size(), 1u);
        EXPECT_EQ(開いた時[0].種類, "注意");
        EXPECT_TRUE(
            開いた時[0].本文.contains(QStringLiteral("6学年の観点（%1バイト）").arg(whole.size())));
        choose(d.cbo学年, 3);
        QString shown = d.txt観点->toPlainText();
        shown.replace(u'\n', QStringLiteral("&vbCrLf&"));
        EXPECT_EQ(sjis(shown), whole);
        retype(d.txt学校名, QStringLiteral("あおば小学校"));
        d.chk共通設定オプション->setFocus();
        QTest::keyClick(d.chk共通設定オプション, Qt::Key_Space);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(keyLine(), before);
    EXPECT_EQ(value("様式1", "学校名"), QStringLiteral("あおば小学校"));
    for (const QByteArray& line : crlfLines(readBytes(env->データパス())))
        EXPECT_EQ(fieldsOf(line).value(観点欄(6) - 1), whole);

    // Changed, the value is checked as any typed one: refused, the box shown.
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        ASSERT_EQ(開いた時.size(), 1u);
        choose(d.cbo学年, 3);
        d.txt観点->setFocus();
        d.txt観点->moveCursor(QTextCursor::End);
        入力(d.txt観点, QStringLiteral("追記"));
        choose(d.cbo学年, 0);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        ASSERT_TRUE(d.isVisible());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("「6学年の観点」が長すぎます。")));
        EXPECT_EQ(d.表示学年(), 6);
        EXPECT_EQ(QApplication::focusWidget(), d.txt観点);
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    EXPECT_EQ(keyLine(), before);
}

// A character the file cannot hold is refused with the focus and the caret
// on it, in the year whose box holds it.
TEST_F(CommonInputTest, ARefusedCharacterGetsTheFocusAndTheCaret) {
    const struct {
        const char* name;
        int year;  // 0: a box of 様式1
    } cases[] = {{"address", 0}, {"year 5 viewpoint", 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start(QStringLiteral("class-35.csv"), QStringLiteral("3"));
        const QByteArray common = readBytes(共通パス());
        EXPECT_TRUE(open([&](frm共通入力設定& d) {
            QWidget* box = d.txt学校所在地;
            if (k.year) {
                choose(d.cbo学年, k.year - 3);
                box = d.txt観点;
            }
            retype(box, QStringLiteral("𠮷野の町"));
            choose(d.cbo学年, 0);
            QTest::mouseClick(d.cmd登録, Qt::LeftButton);
            ASSERT_TRUE(d.isVisible());
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_TRUE(messages()[0].本文.contains(QStringLiteral("保存できない文字")));
            EXPECT_EQ(QApplication::focusWidget(), box);
            if (k.year) {
                EXPECT_EQ(d.表示学年(), k.year);
                EXPECT_EQ(d.txt観点->textCursor().position(), 0);
                EXPECT_EQ(d.txt観点->toPlainText(), QStringLiteral("𠮷野の町"));
            } else {
                EXPECT_EQ(d.txt学校所在地->cursorPosition(), 0);
            }
            QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        EXPECT_EQ(readBytes(共通パス()), common);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        env.reset();
    }
}

// 登録 writes every key in one replacement of the file: a write that fails
// (the disk full as the file grows) leaves the old file whole, never the
// first keys new and the rest old.
TEST_F(CommonInputTest, AFailedWriteLeavesTheCommonInputFileWhole) {
    start();
    const QByteArray common = readBytes(共通パス());
    const auto files = [&] {
        return QDir(env->app.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    };
    const QStringList before = files();
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        retype(d.txt学校名, QStringLiteral("鈴鳴市立ほたる川小学校第二"));
        choose(d.cbo学年, 0);
        retype(d.txt観点, QString(100, u'あ'));
        {
            // Room for the new school name alone, not for the viewpoint too.
            ファイル上限 full(static_cast<rlim_t>(common.size() + 40));
            QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        }
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(
            messages()[0].本文.startsWith(QStringLiteral("共通入力設定の反映に失敗しました。\r")));
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    EXPECT_EQ(readBytes(共通パス()), common);
    EXPECT_EQ(files(), before);
}

// Blanks at the ends of a value and quotes around it are the teacher's text:
// the file gives them back as typed, to the dialog and to every pupil.
TEST_F(CommonInputTest, BlanksAndQuotesAtTheEndsComeBackAsTyped) {
    start(QStringLiteral("class-35.csv"), QStringLiteral("3"));
    const QString school = QStringLiteral("  ほたる川小学校 ");
    const QString address = QStringLiteral("\"本町一丁目\"");
    const QString branch = QStringLiteral("'やまびこ'");
    const QString branchAddress = QStringLiteral(" ");
    const QString year = QStringLiteral("20\t");
    const QStringList theme = {QStringLiteral(" 町の川"), QStringLiteral("調べ学習 ")};
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        retype(d.txt学校名, school);
        retype(d.txt学校所在地, address);
        retype(d.txt分校名, branch);
        retype(d.txt分校所在地, branchAddress);
        retype(d.txt入学YMD[0], year);
        typeLines(d.txt学習活動, theme);
        tick(d.chk共通設定オプション);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w->page1->txt学校名->text(), school);
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        EXPECT_EQ(d.txt学校名->text(), school);
        EXPECT_EQ(d.txt学校所在地->text(), address);
        EXPECT_EQ(d.txt分校名->text(), branch);
        EXPECT_EQ(d.txt分校所在地->text(), branchAddress);
        EXPECT_EQ(d.txt入学YMD[0]->text(), year);
        EXPECT_EQ(d.txt学習活動->toPlainText(), theme.join(u'\n'));
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    for (const QByteArray& line : crlfLines(readBytes(env->データパス()))) {
        EXPECT_EQ(fieldsOf(line).value(29), sjis(school));
        EXPECT_EQ(fieldsOf(line).value(学習活動欄(3) - 1), sjis(theme.join("&vbCrLf&")));
    }
    // A pupil added now is filled from the file with the same texts.
    w->児童追加ダイアログ = [this] {
        frm児童追加 d(
            *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 0)); }, w);
        d.show();
        入力(d.txt児童_氏名, QStringLiteral("新入 児童"));
        QTest::mouseClick(d.cmd児童追加, Qt::LeftButton);
    };
    w->cmd児童追加->click();
    ASSERT_EQ(w->page1->txt児童_氏名->text(), QStringLiteral("新入 児童"));
    EXPECT_EQ(w->page1->txt学校名->text(), school);
    EXPECT_EQ(w->page1->txt学校所在地->text(), address);
    EXPECT_EQ(w->page1->txt分校名->text(), branch);
    EXPECT_EQ(w->page1->txt分校所在地->text(), branchAddress);
    EXPECT_EQ(fieldsOf(crlfLines(readBytes(env->データパス())).back()).value(学習活動欄(3) - 1),
              sjis(theme.join("&vbCrLf&")));
}

// A common input file that cannot be written is reported; the dialog stays
// open and neither file changes.
TEST_F(CommonInputTest, ACommonInputFileThatCannotBeWrittenIsReported) {
    start();
    QByteArray data;
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        data = readBytes(env->データパス());
        // A folder where the file should be: it exists and cannot be read.
        ASSERT_TRUE(QFile::remove(共通パス()));
        ASSERT_TRUE(QDir(env->app.path()).mkdir(共通));
        retype(d.txt学校名, QStringLiteral("あおば小学校"));
        tick(d.chk共通設定オプション);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(
            messages()[0].本文.startsWith(QStringLiteral("共通入力設定の反映に失敗しました。\r")));
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    EXPECT_TRUE(QFileInfo(共通パス()).isDir());
    EXPECT_EQ(readBytes(env->データパス()), data);
}

// The pupil on screen is written back before the dialog and read again after
// it: what was typed reaches the file, and the new common values show at once.
TEST_F(CommonInputTest, TheOpenerWritesBackAndReloadsThePupil) {
    start();
    ASSERT_GE(w->LoadedPupilIndex, 0);
    const int shown = w->LoadedPupilIndex;
    retype(w->page1->txt進学先, QStringLiteral("みずなら中学校"));
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        EXPECT_TRUE(
            readBytes(env->データパス()).contains(sjis(QStringLiteral("\"みずなら中学校\""))));
        retype(d.txt学校名, QStringLiteral("あおば小学校"));
        tick(d.chk共通設定オプション);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(w->LoadedPupilIndex, shown);
    EXPECT_EQ(w->選択行(), shown);
    EXPECT_EQ(w->page1->txt学校名->text(), QStringLiteral("あおば小学校"));
    EXPECT_EQ(w->page1->txt進学先->text(), QStringLiteral("みずなら中学校"));
    EXPECT_EQ(env->c->児童.学校名, QStringLiteral("あおば小学校"));
}

// The blue captions open the per-item dialog: with the "共通設定 " prefix and
// the year shown for the two yearly items, and the font chosen there goes to
// this dialog's box, fractions of a point included.
TEST_F(CommonInputTest, CaptionsOpenThePrintSettingsOfTheirItems) {
    start();
    const struct {
        int index;
        QString item;
        QString size;  // chosen before OK; empty: cancelled
    } cases[] = {{0, "学校名", ""},
                 {3, "分校の所在地", ""},
                 {8, "卒業年月日の月", ""},
                 {10, "学習活動 4学年", "20"},
                 {11, "観点 4学年", "9.75"}};
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        for (const auto& k : cases) {
            SCOPED_TRACE(k.item.toStdString());
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* p = dynamic_cast<frm印刷設定*>(QApplication::activeModalWidget());
                if (!p) return;
                seen = true;
                EXPECT_EQ(env->c->EditedPrintItem, k.item);
                EXPECT_EQ(p->共通入力から(), k.index >= 10);
                if (!k.size.isEmpty()) {
                    p->cboFontSize->setCurrentText(k.size);
                    p->cboFontSize_LostFocus();
                    p->cmdOK_Click();
                } else {
                    p->cmdキャンセル_Click();
                }
            });
            d.lbl出力設定[k.index]->setFocus();
            QTest::keyClick(d.lbl出力設定[k.index], Qt::Key_Space);
            EXPECT_TRUE(seen);
        }
        EXPECT_EQ(d.txt学習活動->font().pointSize(), 20);
        EXPECT_DOUBLE_EQ(d.txt観点->font().pointSizeF(), 9.75);
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
}

// Every control carries a name a screen reader says, and Tab reaches every
// one that takes input.
TEST_F(CommonInputTest, EveryControlIsNamedAndReachedByTab) {
    start();
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        std::vector<QWidget*> order;
        for (int i = 0; i < 3; ++i)
            order.insert(order.end(), {d.txt入学YMD[i], d.lbl出力設定[4 + i]});
        for (int i = 0; i < 3; ++i)
            order.insert(order.end(), {d.txt卒業YMD[i], d.lbl出力設定[7 + i]});
        order.insert(order.end(), {d.lbl出力設定[0], d.txt学校名, d.lbl出力設定[1], d.txt学校所在地,
                                   d.lbl出力設定[2], d.txt分校名, d.lbl出力設定[3], d.txt分校所在地,
                                   d.cbo令和入学年号, d.txt令和入学YMD[0], d.txt令和入学YMD[1],
                                   d.txt令和入学YMD[2], d.cbo令和卒業年号, d.txt令和卒業YMD[0],
                                   d.txt令和卒業YMD[1], d.txt令和卒業YMD[2]});
        for (int y = 0; y < 6; ++y)
            order.insert(order.end(), {d.cbo年度年号[y], d.txt年度[y], d.txt校長氏名[y],
                                       d.txt学級担任者氏名[y]});
        order.insert(order.end(), {d.cbo学年, d.lbl出力設定[10], d.lbl出力設定[11], d.txt学習活動,
                                   d.txt観点, d.chk共通設定オプション, d.cmd登録, d.cmdキャンセル});
        order.front()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> seen{QApplication::focusWidget()};
        for (size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(seen, order);
        for (QWidget* c : order) {
            EXPECT_FALSE(c->objectName().isEmpty());
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
        }
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
}

// The rewrite on its own, on lines made here: the bytes it must keep and the
// lines it must refuse.
TEST(CommonInputRewrite, KeepsEveryByteButTheCommonFields) {
    共通入力値 v;
    v.学校名 = QStringLiteral("新校");
    v.学習活動[0] = QStringLiteral("A\r\nB");
    // A line of n fields "f1" … "fn", field 40 unquoted with blanks around it,
    // the dates of 編入, 転入, 転学 and 退学等 empty unless own says which
    // of them the pupil has.
    auto line = [](int n, bool blanks, std::initializer_list<int> own = {}) {
        QList<QByteArray> f;
        for (int i = 1; i <= n; ++i) f << "\"f" + QByteArray::number(i) + '"';
        if (blanks) f[39] = "  f40  ";
        for (int i : {37, 38, 39, 41, 42, 43, 47, 48, 49, 56, 57, 58})
            if (std::find(own.begin(), own.end(), i) == own.end()) f[i - 1] = "\"\"";
        return f.join(',');
    };
    // A pupil who came by 編入 or 転入 keeps its own admission date, one who
    // left by 転学 or 退学等 its own graduation date.
    auto want = [&](int n, bool blanks, std::initializer_list<int> own = {}) {
        QList<QByteArray> f = line(n, blanks, own).split(',');
        const auto has = [&](std::initializer_list<int> fields) {
            for (int i : fields)
                if (std::find(own.begin(), own.end(), i) != own.end()) return true;
            return false;
        };
        for (int i = 30; i <= 33; ++i) f[i - 1] = "\"\"";
        if (!has({37, 38, 39, 41, 42, 43}))
            for (int i = 34; i <= 36; ++i) f[i - 1] = "\"\"";
        if (!has({47, 48, 49, 56, 57, 58}))
            for (int i = 59; i <= 61; ++i) f[i - 1] = "\"\"";
        f[29] = '"' + sjis(QStringLiteral("新校")) + '"';
        for (int y = 3; y <= 6; ++y) f[学習活動欄(y) - 1] = f[観点欄(y) - 1] = "\"\"";
        f[学習活動欄(3) - 1] = "\"A&vbCrLf&B\"";
        return f.join(',');
    };
    struct 件 {
        const char* name;
        QByteArray in, out;
        QString error;
    };
    std::vector<件> cases = {
        {"empty file", "", "", {}},
        {"blank lines and line ends kept",
         line(461, true) + "\r\n  \r\n" + line(459, false) + "\n" + line(461, false),
         want(461, true) + "\r\n  \r\n" + want(459, false) + "\n" + want(461, false),
         {}},
        {"a pupil's own dates",
         line(461, false, {42}) + "\r\n" + line(461, false, {39, 57}) + "\r\n" +
             line(461, false, {47}) + "\r\n",
         want(461, false, {42}) + "\r\n" + want(461, false, {39, 57}) + "\r\n" +
             want(461, false, {47}) + "\r\n",
         {}},
        {"a line that ends before the last common field",
         line(461, false) + "\r\n" + line(300, false),
         {},
         QStringLiteral("2行目は301番目の項目までありません。")},
    };
    // A class long enough that its lines straddle the pieces the file is read in.
    QByteArray many, manyWant;
    for (int i = 0; i < 300; ++i) {
        many += line(461, i % 2 == 0) + (i % 3 ? "\r\n" : "\n");
        manyWant += want(461, i % 2 == 0) + (i % 3 ? "\r\n" : "\n");
    }
    cases.push_back({"a class read in pieces", many, manyWant, {}});
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QString error;
        const auto out = 共通入力書換え(k.in, v, &error);
        if (k.error.isEmpty()) {
            ASSERT_TRUE(out) << error.toStdString();
            EXPECT_EQ(*out, k.out);
        } else {
            EXPECT_FALSE(out);
            EXPECT_EQ(error, k.error);
        }
        // The same through the file, streamed line by line into its replacement.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
        writeBytes(path, k.in);
        データ版 version = データ版::内容から(k.in);
        QString fileError;
        EXPECT_EQ(共通入力反映(path, v, &version, &fileError), k.error.isEmpty());
        EXPECT_EQ(fileError, k.error);
        EXPECT_EQ(readBytes(path), k.error.isEmpty() ? k.out : k.in);
        if (k.error.isEmpty()) {
            EXPECT_TRUE(version.同じ内容(k.out));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// A disk that fills up half-way through the rewrite leaves the class as it was.
TEST(CommonInputRewrite, AFullDiskLeavesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
    QByteArray in;
    for (int i = 0; i < 200; ++i) {
        QList<QByteArray> f;
        for (int n = 1; n <= 461; ++n) f << "\"" + QByteArray::number(n) + '"';
        in += f.join(',') + "\r\n";
    }
    writeBytes(path, in);
    共通入力値 v;
    v.学校名 = QStringLiteral("新校");
    QString error;
    {
        ファイル上限 full(static_cast<rlim_t>(in.size() / 2));
        EXPECT_FALSE(共通入力反映(path, v, nullptr, &error));
    }
    EXPECT_EQ(error, QStringLiteral("ファイルが大きすぎます。"));
    EXPECT_EQ(readBytes(path), in);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A data file another program changed since the window read it is left as
// it is.
TEST(CommonInputRewrite, RefusesAFileChangedElsewhere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
    writeBytes(path, "");
    データ版 version = データ版::内容から("\"x\"\r\n");
    QString error;
    EXPECT_FALSE(共通入力反映(path, 共通入力値{}, &version, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ほかのプログラム")));
    EXPECT_EQ(readBytes(path), QByteArray());
}

}  // namespace

// Enter in a box does not press 登録: with the rewrite ticked, one Enter
// would overwrite every pupil of the class.
TEST_F(CommonInputTest, EnterInABoxRegistersNothing) {
    start();
    const QByteArray data = readBytes(env->データパス());
    const QByteArray common = readBytes(共通パス());
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        tick(d.chk共通設定オプション);
        retype(d.txt学校名, QStringLiteral("途中まで"));
        QTest::keyClick(d.txt学校名, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.reject();
    }));
    EXPECT_EQ(readBytes(共通パス()), common);
    EXPECT_EQ(crlfLines(readBytes(env->データパス())).size(), crlfLines(data).size());
    EXPECT_FALSE(readBytes(env->データパス()).contains(*cp932::encode(u"途中まで")));
}

// On a first start the common input file is empty: 登録 with the rewrite
// ticked shows, value by value, what the class would gain and lose, and
// empties no pupil's value the teacher did not tick. Pupils who came by
// 転入 keep their own empty admission date, the one who left by 転学 his own
// empty graduation date. Every field of every line is compared.
TEST_F(CommonInputTest, TheRewriteShowsWhatChangesAndEmptiesOnlyWhatIsTicked) {
    start();
    writeBytes(共通パス(), QByteArray());
    const QByteArray data = readBytes(env->データパス());
    const auto lines = crlfLines(data);
    ASSERT_EQ(lines.size(), 35u);
    const auto fill = [&](frm共通入力設定& d) {
        EXPECT_EQ(d.txt学校名->text(), QString());
        retype(d.txt学校名, QStringLiteral("みずなら小学校"));
        retype(d.txt卒業YMD[0], QStringLiteral("26"));
        retype(d.txt卒業YMD[1], QStringLiteral("3"));
        retype(d.txt卒業YMD[2], QStringLiteral("19"));
        tick(d.chk共通設定オプション);
    };

    // Cancelled in the preview: nothing is written, the dialog stays.
    確認->答え = [](frm共通入力反映確認& c) { QTest::mouseClick(c.cmdキャンセル, Qt::LeftButton); };
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        fill(d);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    EXPECT_EQ(確認->回数, 1);
    EXPECT_EQ(readBytes(env->データパス()), data);
    EXPECT_EQ(readBytes(共通パス()), QByteArray());

    // Taken as it stands: the new values go in, the empty ones empty nothing.
    const struct {
        int item;
        bool ticked;
        const char* said;
    } shown[] = {
        {0, true, "35人を新しい値にする"},
        {1, false, "35人の値を空にする"},
        {4, false, "32人の値を空にする（転入・編入の3人は本人の日付のまま）"},
        {7, true, "33人を新しい値にする（転学・退学等の1人は本人の日付のまま）"},
        {12, false, "1人の値を空にする"},  // 学習活動 5学年 of the pupil added last
    };
    確認->答え = [&](frm共通入力反映確認& c) {
        for (const auto& k : shown) {
            SCOPED_TRACE(k.item);
            ASSERT_NE(c.chk反映[k.item], nullptr);
            EXPECT_EQ(c.chk反映[k.item]->isChecked(), k.ticked);
            auto* said = c.findChild<QLabel*>(QStringLiteral("lbl変更(%1)").arg(k.item));
            ASSERT_NE(said, nullptr);
            EXPECT_EQ(said->text(), QString::fromUtf8(k.said));
            // Read whole, without scrolling sideways.
            auto* area = c.findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            EXPECT_LE(said->mapTo(area->viewport(), QPoint(said->sizeHint().width(), 0)).x(),
                      area->viewport()->width());
        }
    };
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        fill(d);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_EQ(確認->回数, 2);
    EXPECT_TRUE(messages().empty());
    const auto after = crlfLines(readBytes(env->データパス()));
    ASSERT_EQ(after.size(), lines.size());
    constexpr int k松尾 = 7;  // left by 転学 in grade 4
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        QList<QByteArray> want = fieldsOf(lines[i]);
        want[29] = sjis(QStringLiteral("みずなら小学校"));
        if (i != k松尾) {
            want[58] = "26";
            want[59] = "3";
            want[60] = "19";
        }
        const QList<QByteArray> got = fieldsOf(after[i]);
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype n = 0; n < want.size(); ++n) EXPECT_EQ(got[n], want[n]) << "field " << n + 1;
    }

    // An empty value ticked in the preview empties that value only.
    確認->答え = [](frm共通入力反映確認& c) {
        EXPECT_EQ(c.chk反映[0], nullptr);  // the school name changes nothing now: not asked
        // Clicked on its box, at the left of its row.
        QTest::mouseClick(c.chk反映[2], Qt::LeftButton, {}, QPoint(8, c.chk反映[2]->height() / 2));
        EXPECT_TRUE(c.chk反映[2]->isChecked());
    };
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        tick(d.chk共通設定オプション);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
    }));
    const auto last = crlfLines(readBytes(env->データパス()));
    for (size_t i = 0; i < lines.size(); ++i) {
        QList<QByteArray> want = fieldsOf(after[i]);
        want[31] = "";
        const QList<QByteArray> got = fieldsOf(last[i]);
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype n = 0; n < want.size(); ++n)
            EXPECT_EQ(got[n], want[n]) << "line " << i + 1 << " field " << n + 1;
    }
}

// A common input file that is not code page 932 text is refused by name
// wherever it is read: the dialog does not open on it as if it were empty,
// a new pupil is not added with its values garbled, and neither file changes.
TEST_F(CommonInputTest, ACommonInputFileInAnotherEncodingIsRefusedByName) {
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> make;
        const char* said;
    } cases[] = {
        {"UTF-8", [](const QByteArray& cp932) { return recode(cp932, "UTF-8"); }, "UTF-8"},
        {"binary",
         [](const QByteArray& cp932) { return cp932.left(40) + QByteArray("\0\x89PNG\xff\0", 8); },
         "読めません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start();
        const QByteArray common = k.make(readBytes(共通パス()));
        writeBytes(共通パス(), common);
        const QByteArray data = readBytes(env->データパス());
        messages().clear();
        EXPECT_FALSE(open([](frm共通入力設定&) { ADD_FAILURE() << "the dialog opened"; }));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].種類, "警告");
        EXPECT_TRUE(messages()[0].本文.contains(共通パス())) << messages()[0].本文.toStdString();
        EXPECT_TRUE(messages()[0].本文.contains(QString::fromUtf8(k.said)));

        messages().clear();
        w->児童追加ダイアログ = [this] {
            frm児童追加 d(
                *env->c, env->対話先, [] { return QDateTime(QDate(2024, 4, 5), QTime(9, 0)); }, w);
            d.show();
            入力(d.txt児童_氏名, QStringLiteral("新入 児童"));
            QTest::mouseClick(d.cmd児童追加, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            d.reject();
        };
        w->cmd児童追加->click();
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(
            messages()[0].本文.startsWith(QStringLiteral("児童データ新規登録に失敗しました。")));
        EXPECT_TRUE(messages()[0].本文.contains(共通パス()));
        EXPECT_EQ(readBytes(env->データパス()), data);
        EXPECT_EQ(readBytes(共通パス()), common);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
        env.reset();
    }
}

// A new pupil gets at most 1023 bytes of a value, cut at a character and
// never inside a line break marker, which would be printed as it stands.
TEST(CommonInputNewPupil, AValueIsCutAtACharacterAndNeverInsideAMarker) {
    const QString a510(510, u'あ');  // 1020 bytes
    const struct {
        const char* name;
        QString value, got;
    } cases[] = {
        {"a marker across byte 1023", a510 + QStringLiteral("&vbCrLf&b"), a510},
        {"a marker ending at byte 1023", a510.left(507) + QStringLiteral("a&vbCrLf&x"),
         a510.left(507) + QStringLiteral("a&vbCrLf&")},
        {"a character across byte 1023", QStringLiteral("a") + a510 + QStringLiteral("い"),
         QStringLiteral("a") + a510 + QStringLiteral("い")},
        {"a character past it", QStringLiteral("ab") + a510 + QStringLiteral("い"),
         QStringLiteral("ab") + a510},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QTemporaryDir dir;
        const QString cfg = dir.filePath(QStringLiteral("共通入力.cfg"));
        writeBytes(cfg, sjis(QStringLiteral("[様式2]\r\n学習活動 3学年=") + k.value + "\r\n"));
        CIniFile common(true);
        common.setFile(cfg);
        記録報告 報告;
        const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
        ASSERT_TRUE(PupilDataFile(path, 報告).児童データ新規登録("20240405090000新", "新", common))
            << (報告.件数.empty() ? std::string() : 報告.件数[0].本文.toStdString());
        EXPECT_EQ(fieldsOf(crlfLines(readBytes(path))[0]).value(学習活動欄(3) - 1), sjis(k.got));
    }
}

// A value longer than a line box holds (32,767 characters), left as it is,
// does not stop 登録: the file keeps it whole.
TEST_F(CommonInputTest, AValueLongerThanALineBoxHoldsLeftAsItIsIsKept) {
    start();
    const QByteArray common = readBytes(共通パス());
    QByteArray longer = common;
    const QByteArray name = sjis(QStringLiteral("学校名=鈴鳴市立ほたる川小学校"));
    const QByteArray whole(40000, 'a');
    longer.replace(name, sjis(QStringLiteral("学校名=")) + whole);
    writeBytes(共通パス(), longer);
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        EXPECT_EQ(d.txt学校名->text().size(), 32767);
        retype(d.txt分校所在地, QStringLiteral("奥沢"));
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(readBytes(共通パス()).contains(sjis(QStringLiteral("学校名=")) + whole + "\r\n"));
    EXPECT_EQ(value("様式1", "分校所在地"), QStringLiteral("奥沢"));
}

namespace {

// A line of the current forms by field number: "r<n>" in field n, the
// edition marker in 461, the end marker last, and own dates (編入, 転入,
// 転学, 退学等) only where own says.
QByteArray 令和の行(std::initializer_list<int> own = {}) {
    QList<QByteArray> f;
    for (int n = 1; n <= 679; ++n) f << "r" + QByteArray::number(n);
    f[460] = sjis(QStringLiteral("令和"));
    f[678] = sjis(QStringLiteral("最終カラム"));
    for (int i : {37, 38, 39, 41, 42, 43, 47, 48, 49, 56, 57, 58})
        if (std::find(own.begin(), own.end(), i) == own.end()) f[i - 1] = "";
    return lineOf(f);
}

}  // namespace

// A class of both editions: each line takes its own edition's dates, the
// current forms' lines their school years too, and nothing else moves.
TEST(CommonInputRewrite, EachEditionTakesItsOwnValues) {
    const QByteArray heisei = crlfLines(readBytes(fixture("class-35.csv")))[0];
    ASSERT_EQ(fieldsOf(heisei).size(), 461);
    共通入力値 v;
    v.学校名 = QStringLiteral("新校");
    v.入学YMD = {QStringLiteral("31"), QStringLiteral("4"), QStringLiteral("8")};
    v.卒業YMD = {QStringLiteral("37"), QStringLiteral("3"), QStringLiteral("19")};
    v.令和入学YMD = {QStringLiteral("2020"), QStringLiteral("4"), QStringLiteral("7")};
    v.令和卒業YMD = {QStringLiteral("2026"), QStringLiteral("3"), QStringLiteral("19")};
    for (int g = 0; g < 6; ++g) {
        v.年度[g] = QString::number(2020 + g);
        v.校長氏名[g] = QStringLiteral("校長%1").arg(g + 1);
        v.学級担任者氏名[g] = QStringLiteral("担任%1").arg(g + 1);
    }
    v.学習活動 = {QStringLiteral("調べ学習"), QString(), QString(), QString()};
    v.観点 = {};
    const QByteArray content =
        heisei + "\r\n" + 令和の行() + "\n" + 令和の行({42}) + "\r\n" + 令和の行({57});

    // The 平成 line as before, the 平成 values only.
    QList<QByteArray> h = fieldsOf(heisei);
    h[29] = sjis(v.学校名);
    h[30] = h[31] = h[32] = "";
    for (int i = 0; i < 3; ++i) {
        h[33 + i] = sjis(v.入学YMD[i]);
        h[58 + i] = sjis(v.卒業YMD[i]);
    }
    for (int y = 3; y <= 6; ++y) h[学習活動欄(y) - 1] = h[観点欄(y) - 1] = "";
    h[学習活動欄(3) - 1] = sjis(v.学習活動[0]);
    // The lines of the current forms: Western dates, fields 463 to 480.
    const auto reiwa = [&](std::initializer_list<int> own, bool keepsAdmission,
                           bool keepsGraduation) {
        QList<QByteArray> f = fieldsOf(令和の行(own));
        f[29] = sjis(v.学校名);
        f[30] = f[31] = f[32] = "";
        for (int i = 0; i < 3; ++i) {
            if (!keepsAdmission) f[33 + i] = sjis(v.令和入学YMD[i]);
            if (!keepsGraduation) f[58 + i] = sjis(v.令和卒業YMD[i]);
        }
        for (int y = 3; y <= 6; ++y) f[学習活動欄(y) - 1] = f[観点欄(y) - 1] = "";
        f[学習活動欄(3) - 1] = sjis(v.学習活動[0]);
        for (int g = 0; g < 6; ++g) {
            f[462 + g] = sjis(v.年度[g]);
            f[468 + g] = sjis(v.校長氏名[g]);
            f[474 + g] = sjis(v.学級担任者氏名[g]);
        }
        return lineOf(f);
    };
    const QByteArray want = lineOf(h) + "\r\n" + reiwa({}, false, false) + "\n" +
                            reiwa({42}, true, false) + "\r\n" + reiwa({57}, false, true);
    QString error;
    const auto out = 共通入力書換え(content, v, &error);
    ASSERT_TRUE(out) << error.toStdString();
    const auto gotLines = out->split('\n'), wantLines = want.split('\n');
    ASSERT_EQ(gotLines.size(), wantLines.size());
    for (qsizetype i = 0; i < gotLines.size(); ++i) {
        const auto g = fieldsOf(gotLines[i].endsWith('\r') ? gotLines[i].chopped(1) : gotLines[i]);
        const auto w =
            fieldsOf(wantLines[i].endsWith('\r') ? wantLines[i].chopped(1) : wantLines[i]);
        ASSERT_EQ(g.size(), w.size()) << "line " << i + 1;
        for (qsizetype n = 0; n < w.size(); ++n)
            EXPECT_EQ(g[n], w[n]) << "line " << i + 1 << " field " << n + 1;
    }
    EXPECT_EQ(*out, want);

    // The preview counts each value on the lines of its edition only.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("児童データ.csv"));
    writeBytes(path, content);
    const auto changes = 共通入力変更数(path, v, &error);
    ASSERT_TRUE(changes) << error.toStdString();
    const struct {
        const char* key;
        int 新しい値, 本人の日付;
    } counts[] = {{"学校名", 4, 0},         {"入学YMD0", 1, 0},
                  {"卒業YMD2", 1, 0},       {"令和入学YMD0", 2, 1},
                  {"令和卒業YMD1", 2, 1},   {"年度 1学年", 3, 0},
                  {"校長氏名 6学年", 3, 0}, {"学級担任者氏名 4学年", 3, 0}};
    for (const auto& k : counts) {
        SCOPED_TRACE(k.key);
        int i = 0;
        while (i < 共通項目数 && 共通項目キー(i) != QString::fromUtf8(k.key)) ++i;
        ASSERT_LT(i, 共通項目数);
        EXPECT_EQ((*changes)[i].新しい値, k.新しい値);
        EXPECT_EQ((*changes)[i].本人の日付, k.本人の日付);
    }

    // A line of the current forms that ends before its school years is refused.
    QList<QByteArray> cut = fieldsOf(令和の行());
    cut = cut.mid(0, 470);
    EXPECT_FALSE(共通入力書換え(heisei + "\r\n" + lineOf(cut) + "\r\n", v, &error));
    EXPECT_EQ(error, QStringLiteral("2行目は471番目の項目までありません。"));
}

// The current forms' dates are typed with their era, or as a Western year,
// and stored as Western years; a day its era does not have is refused with
// the reason and nothing is stored.
TEST_F(CommonInputTest, CurrentFormsDatesAreStoredAsWesternYears) {
    start();
    const struct {
        const char* name;
        int era;  // 0 平成, 1 令和
        const char *year, *month, *day;
        const char* stored;  // nothing when refused
        const char* said;
    } cases[] = {
        {"元年", 1, "元", "5", "1", "2019", nullptr},
        {"Western year, era ignored", 0, "2019", "5", "7", "2019", nullptr},
        {"平成31年", 0, "31", "4", "8", "2019", nullptr},
        {"令和元年4月 does not exist", 1, "元", "4", "1", nullptr, "令和元年4月1日はありません"},
        {"平成32年 does not exist", 0, "32", "4", "1", nullptr, "平成32年はありません"},
        {"half typed", 1, "3", "", "1", nullptr, "年・月・日をすべて入力してください"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QByteArray before = readBytes(共通パス());
        EXPECT_TRUE(open([&](frm共通入力設定& d) {
            choose(d.cbo令和入学年号, k.era);
            retype(d.txt令和入学YMD[0], QString::fromUtf8(k.year));
            retype(d.txt令和入学YMD[1], QString::fromUtf8(k.month));
            retype(d.txt令和入学YMD[2], QString::fromUtf8(k.day));
            choose(d.cbo年度年号[0], 1);
            retype(d.txt年度[0], QStringLiteral("元"));
            retype(d.txt校長氏名[0], QStringLiteral("水野 一郎"));
            QTest::mouseClick(d.cmd登録, Qt::LeftButton);
            if (k.stored) {
                EXPECT_FALSE(d.isVisible());
                return;
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), d.txt令和入学YMD[0]);
            QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        if (k.stored) {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(value("様式1", QStringLiteral("令和入学YMD0")), QString::fromUtf8(k.stored));
            EXPECT_EQ(value("様式1", QStringLiteral("令和入学YMD1")), QString::fromUtf8(k.month));
            EXPECT_EQ(value("様式1", QStringLiteral("年度 1学年")), QStringLiteral("2019"));
            EXPECT_EQ(value("様式1", QStringLiteral("校長氏名 1学年")),
                      QStringLiteral("水野 一郎"));
        } else {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_TRUE(messages()[0].本文.contains(QString::fromUtf8(k.said)))
                << messages()[0].本文.toStdString();
            EXPECT_EQ(readBytes(共通パス()), before);
            messages().clear();
        }
    }
    // Opened again, a stored date shows in its era.
    EXPECT_TRUE(open([&](frm共通入力設定& d) {
        EXPECT_EQ(d.cbo令和入学年号->currentText(), QStringLiteral("平成"));
        EXPECT_EQ(d.txt令和入学YMD[0]->text(), QStringLiteral("31"));
        EXPECT_EQ(d.cbo年度年号[0]->currentText(), QStringLiteral("令和"));
        EXPECT_EQ(d.txt年度[0]->text(), QStringLiteral("元"));
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
}
