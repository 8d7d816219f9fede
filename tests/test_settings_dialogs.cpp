// The overall print position, the default grade and the About box, each
// opened through its menu entry of the main window.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <functional>
#include <optional>

#include "SettingsTable.h"
#include "UiTestUtil.h"
#include "frmデフォルト学年設定.h"
#include "frmバージョン情報.h"
#include "frmメイン.h"
#include "frm印刷.h"
#include "frm印刷デフォルト.h"

namespace {

void choose(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
}

void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// A main window on a copy of the class file with default grade 4, whose
// menu entries are triggered as the teacher picks them.
struct SettingsDialogsTest : ::testing::Test {
    std::unique_ptr<試験環境> env =
        std::make_unique<試験環境>(QStringLiteral("class-35.csv"), QStringLiteral("4"));
    frmメイン* w = nullptr;

    void SetUp() override {
        w = new frmメイン(*env->c, env->対話先);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override {
        closeWindow();
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    void closeWindow() {
        if (!w) return;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }

    // Triggers the menu entry and runs body on the dialog it opens; body
    // closes it. False when no such dialog opened.
    template <class D>
    bool menu(const char* entry, const std::function<void(D&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* d = dynamic_cast<D*>(modal);
            if (!d) {
                if (modal) modal->close();
                return;
            }
            ran = true;
            // The offscreen platform may leave the window under it active,
            // with the keyboard focus there.
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(d->isModal());
            EXPECT_EQ(d->parentWidget(), w);
            body(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->reject();
            }
        });
        QAction* a = w->findChild<QAction*>(QString::fromUtf8(entry));
        if (!a) return false;
        a->trigger();
        return ran;
    }

    AppSettings& settings() { return env->c->設定; }
    QString stored(const char* key) { return AppSettings(env->config.path()).値(key); }
    void store(const char* key, const char* value) { ASSERT_TRUE(settings().保存(key, value)); }
    QByteArray settingsBytes() const { return readBytes(env->c->設定.ファイル()); }
    // The lines of the settings file whose key is key in any spelling.
    QList<QByteArray> entries(const QByteArray& key) const {
        QList<QByteArray> out;
        for (const QByteArray& line : crlfLines(settingsBytes()))
            if (line.indexOf('=') > 0 &&
                line.left(line.indexOf('=')).compare(key, Qt::CaseInsensitive) == 0)
                out << line;
        return out;
    }
};

// Every control carries a name a screen reader says, and Tab reaches every
// control that takes input, in the order of the rows.
TEST_F(SettingsDialogsTest, EveryControlIsNamedAndReachedByTab) {
    auto walk = [](const std::vector<QWidget*>& order) {
        order.front()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> seen{QApplication::focusWidget()};
        for (size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(seen, order);
        for (QWidget* c : order) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
        }
    };
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        walk({d.cbo上下, d.txt上下, d.cbo左右, d.txt左右, d.cmdOK, d.cmdキャンセル});
        d.reject();
    }));
    EXPECT_TRUE(menu<frmデフォルト学年設定>("mnuデフォルト学年設定", [&](frmデフォルト学年設定& d) {
        walk({d.cbo学年, d.cmd登録, d.cmdキャンセル});
        d.reject();
    }));
    EXPECT_TRUE(menu<frmバージョン情報>("mnuバージョン情報", [&](frmバージョン情報& d) {
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(d.Picture1)->text(QAccessible::Name).isEmpty());
        walk({d.cmdOK});
        d.reject();
    }));
}

// Stored shifts show as a direction and an amount in mm; the in-memory
// shift takes the stored value on the way. What the print run would refuse
// shows as what it is where it is a number (0 where it is none), with a note,
// and stays stored until OK.
TEST_F(SettingsDialogsTest, StoredShiftsShowAsDirectionAndAmount) {
    struct Case {
        const char *x, *y;  // nullptr: no such key
        int lr;
        const char* lrAmount;
        int ud;
        const char* udAmount;
        double memX, memY;
        const char* note;
        const char *storedX, *storedY;  // after opening
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, "0", 0, "0", 0, 0, nullptr, "0", "0"},
        {"-113.4", "+56.7", 2, "2", 2, "1", -113.4, 56.7, nullptr, "-113.4", "+56.7"},
        {"+283.5", "-170.1", 1, "5", 1, "3", 283.5, -170.1, nullptr, "+283.5", "-170.1"},
        {"+0", "-0", 0, "0", 0, "0", 0, 0, nullptr, "+0", "-0"},
        {"1cm", "+56.7", 0, "0", 2, "1", 0, 56.7, "「1cm」は数値ではない", "1cm", "+56.7"},
        {"0", "+40000", 0, "0", 2, "705.467372134039", 0, 0, "「+40000」は印刷できる範囲", "0",
         "+40000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.x ? k.x : "(none)") + " " + (k.y ? k.y : "(none)"));
        QByteArray file = "[Mizorea]\r\nDefGakunen=4\r\n";
        if (k.x) file += QByteArray("XX_Shift=") + k.x + "\r\n";
        if (k.y) file += QByteArray("YY_Shift=") + k.y + "\r\n";
        writeBytes(settings().ファイル(), file);
        env->c->全体シフトX = env->c->全体シフトY = 99;
        EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
            EXPECT_EQ(d.windowTitle(), "全体の印字位置設定画面");
            EXPECT_EQ(d.Frame1->title(), "印字位置");
            EXPECT_EQ(d.cbo左右->currentIndex(), k.lr);
            EXPECT_EQ(d.txt左右->text(), k.lrAmount);
            EXPECT_EQ(d.cbo上下->currentIndex(), k.ud);
            EXPECT_EQ(d.txt上下->text(), k.udAmount);
            EXPECT_TRUE(d.txt左右->isEnabled() && d.txt上下->isEnabled());
            EXPECT_EQ(d.lbl読めない値->isVisible(), k.note != nullptr);
            if (k.note) {
                EXPECT_TRUE(d.lbl読めない値->text().contains(k.note));
            }
            QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        EXPECT_DOUBLE_EQ(env->c->全体シフトX, k.memX);
        EXPECT_DOUBLE_EQ(env->c->全体シフトY, k.memY);
        EXPECT_EQ(stored("XX_Shift"), k.storedX);
        EXPECT_EQ(stored("YY_Shift"), k.storedY);
    }
    EXPECT_TRUE(env->対話先.件数.empty());
}

// OK stores a sign from the direction and the amount in twips; the next
// opening shows what was stored. The in-memory shift keeps its value until
// a print run, which reads the settings again.
TEST_F(SettingsDialogsTest, OkStoresEachDirectionWithItsSignForTheNextPrintRun) {
    struct Case {
        int lr;
        const char* lrAmount;
        int ud;
        const char* udAmount;
        const char *x, *y;
        int lrAgain, udAgain;
        const char *lrShown, *udShown;
    };
    const Case cases[] = {
        {2, "2", 2, "1", "-113.4", "+56.7", 2, 2, "2", "1"},
        {1, "", 1, "3", "+0", "-170.1", 0, 1, "0", "3"},  // +0 opens as the empty entry
        {1, "1.5", 0, "9", "+85.05", "0", 1, 0, "1.5", "0"},
        {0, "7", 2, "0.1", "0", "+5.67", 0, 2, "0", "0.1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
            choose(d.cbo左右, k.lr);
            type(d.txt左右, k.lrAmount);
            choose(d.cbo上下, k.ud);
            type(d.txt上下, k.udAmount);
            const double before[] = {env->c->全体シフトX, env->c->全体シフトY};
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(env->c->全体シフトX, before[0]);
            EXPECT_EQ(env->c->全体シフトY, before[1]);
        }));
        EXPECT_EQ(stored("XX_Shift"), k.x);
        EXPECT_EQ(stored("YY_Shift"), k.y);
        EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
            EXPECT_EQ(d.cbo左右->currentIndex(), k.lrAgain);
            EXPECT_EQ(d.txt左右->text(), k.lrShown);
            EXPECT_EQ(d.cbo上下->currentIndex(), k.udAgain);
            EXPECT_EQ(d.txt上下->text(), k.udShown);
            QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
    }

    // Saved and not yet printed with: memory keeps what the last opening read.
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        choose(d.cbo左右, 2);
        type(d.txt左右, "2");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }));
    EXPECT_EQ(env->c->全体シフトX, 0);
    EXPECT_EQ(env->c->全体シフトY, 5.67);
    frm印刷 print(*env->c, env->対話先);
    print.lst児童->item(1)->setSelected(true);
    QTemporaryDir out;
    print.PDF保存先 = [&] { return out.filePath("x.pdf"); };
    print.cmdPDF保存_Click();
    EXPECT_TRUE(QFile::exists(out.filePath("x.pdf")));
    EXPECT_EQ(env->c->全体シフトX, -113.4);
    EXPECT_EQ(env->c->全体シフトY, 5.67);
    EXPECT_TRUE(env->対話先.保存の知らせ以外().empty());
}

// キャンセル and the close box store nothing, whatever was chosen.
TEST_F(SettingsDialogsTest, CancelAndTheCloseBoxStoreNoShift) {
    store("XX_Shift", "-113.4");
    store("YY_Shift", "1cm");
    const QByteArray before = settingsBytes();
    for (bool closeBox : {false, true}) {
        EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
            choose(d.cbo左右, 1);
            type(d.txt左右, "4");
            choose(d.cbo上下, 2);
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
        }));
        EXPECT_EQ(settingsBytes(), before);
    }
}

// An amount past what the print run accepts would stop every print run: OK
// says so and stores nothing, the dialog stays open.
TEST_F(SettingsDialogsTest, AnAmountBeyondThePageIsRefused) {
    const QByteArray before = settingsBytes();
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        choose(d.cbo上下, 1);
        type(d.txt上下, "600");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.txt上下);
        type(d.txt上下, "577.9");
        QTest::keyClick(d.txt上下, Qt::Key_Return);  // Enter in the box is OK
        EXPECT_FALSE(d.isVisible());
    }));
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(env->対話先.件数[0].本文,
              "全体の縦の印字位置を↑上に 600 mm ずらすと、印刷できる範囲を超えます。\r"
              "577.9 mm までの値にしてください。");
    EXPECT_EQ(stored("YY_Shift"), "-32766.93");
    EXPECT_NE(settingsBytes(), before);
}

// An amount is read by the number it begins with, as typed: "1.2.3" is 1.2 mm.
TEST_F(SettingsDialogsTest, AnAmountReadsByTheNumberItBeginsWith) {
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        choose(d.cbo上下, 1);
        type(d.txt上下, "1.2.3");
        EXPECT_EQ(d.txt上下->text(), "1.2.3");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }));
    EXPECT_EQ(stored("YY_Shift"), "-68.04");
}

// A settings file that cannot be read or written: the dialog opens on 0 and
// says so; OK reports the file and stays open, and a half-done OK is undone.
TEST_F(SettingsDialogsTest, ASettingsWriteThatFailsIsReportedAndTheDialogStays) {
    const QString file = settings().ファイル();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        EXPECT_EQ(d.cbo左右->currentIndex(), 0);
        EXPECT_EQ(d.txt左右->text(), "0");
        EXPECT_TRUE(d.lbl読めない値->isVisible());
        EXPECT_TRUE(d.lbl読めない値->text().contains(file));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(env->対話先.件数[0].題, "警告");
    EXPECT_TRUE(env->対話先.件数[0].本文.startsWith("全体の印字位置を保存できませんでした。\r" +
                                                    file + "\r"));
    ASSERT_TRUE(QDir().rmdir(file));
    env->対話先.件数.clear();

    // The horizontal shift is written, the vertical one no longer fits.
    store("XX_Shift", "0");
    store("YY_Shift", "0");
    const QByteArray before = settingsBytes();
    EXPECT_TRUE(menu<frm印刷デフォルト>("mnu全体の印字位置", [&](frm印刷デフォルト& d) {
        choose(d.cbo左右, 1);
        type(d.txt左右, "2");
        choose(d.cbo上下, 2);
        type(d.txt上下, "2");
        {
            ファイル上限 full(static_cast<rlim_t>(before.size() + QByteArray("+113.4").size() - 1));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        }
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(env->対話先.件数[0].題, "警告");
    EXPECT_EQ(settingsBytes(), before);
}

// The default grade opens on the one in memory; 登録 stores it in the one
// entry start-up reads, however that entry is spelled, and sets memory, while
// the window keeps its grades until they are reset.
TEST_F(SettingsDialogsTest, TheDefaultGradeIsStoredInOneEntryForWhatOpensNext) {
    for (const char* spelling : {"DefGakunen", "defGakunen", "DEFGAKUNEN"}) {
        SCOPED_TRACE(spelling);
        writeBytes(settings().ファイル(),
                   QByteArray("[Mizorea]\r\nXX_Shift=0\r\n") + spelling + "=4\r\nYY_Shift=0\r\n");
        env->c->既定学年 = 4;
        EXPECT_TRUE(
            menu<frmデフォルト学年設定>("mnuデフォルト学年設定", [&](frmデフォルト学年設定& d) {
                EXPECT_EQ(d.windowTitle(), "デフォルト学年設定画面");
                EXPECT_EQ(d.fraデフォルト学年設定->title(), "デフォルト学年を選択して下さい");
                EXPECT_EQ(d.cbo学年->count(), 6);
                EXPECT_EQ(d.cbo学年->currentText(), "4");
                choose(d.cbo学年, 5);
                QTest::mouseClick(d.cmd登録, Qt::LeftButton);
                EXPECT_FALSE(d.isVisible());
            }));
        EXPECT_EQ(entries("defgakunen"), QList<QByteArray>{QByteArray(spelling) + "=6"});
        EXPECT_EQ(env->c->既定学年, 6);
    }
    EXPECT_EQ(w->cbo学年選択->currentText(), "4");
    EXPECT_EQ(w->cboソート学年選択->currentText(), "4");
    frm印刷 print(*env->c, env->対話先);
    EXPECT_EQ(print.cbo印刷学年->currentText(), "6");
    EXPECT_TRUE(env->対話先.件数.empty());

    // The next start opens on it.
    const QString app = env->app.path(), config = env->config.path();
    env->app.setAutoRemove(false);
    env->config.setAutoRemove(false);
    struct 後片付け {
        QString a, b;
        ~後片付け() {
            QDir(a).removeRecursively();
            QDir(b).removeRecursively();
        }
    } cleanup{app, config};
    closeWindow();
    env.reset();
    アプリ文脈 next(app, config);
    起動ロック lock;
    記録対話 quiet;
    ASSERT_EQ(起動処理(next, lock, quiet), 起動結果::成功);
    auto* again = new frmメイン(next, quiet);
    EXPECT_EQ(again->cboソート学年選択->currentText(), "6");
    EXPECT_EQ(again->cbo学年選択->currentText(), "6");
    again->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// キャンセル and the close box after another grade was chosen change
// nothing; a store that cannot be written is reported, memory untouched.
TEST_F(SettingsDialogsTest, TheDefaultGradeChangesOnlyByARegistrationThatWorked) {
    const QByteArray before = settingsBytes();
    for (bool closeBox : {false, true}) {
        EXPECT_TRUE(
            menu<frmデフォルト学年設定>("mnuデフォルト学年設定", [&](frmデフォルト学年設定& d) {
                choose(d.cbo学年, 1);
                if (closeBox)
                    d.close();
                else
                    QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
            }));
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_EQ(env->c->既定学年, 4);
    }
    const QString file = settings().ファイル();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_TRUE(menu<frmデフォルト学年設定>("mnuデフォルト学年設定", [&](frmデフォルト学年設定& d) {
        choose(d.cbo学年, 1);
        QTest::mouseClick(d.cmd登録, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdキャンセル, Qt::LeftButton);
    }));
    EXPECT_EQ(env->c->既定学年, 4);
    ASSERT_EQ(env->対話先.件数.size(), 1u);
    EXPECT_EQ(env->対話先.件数[0].題, "警告");
    EXPECT_TRUE(env->対話先.件数[0].本文.startsWith("デフォルト学年を保存できませんでした。\r" +
                                                    file + "\r"));
}

TEST(VersionText, MinorAndRevisionRunTogether) {
    const std::pair<版番号, const char*> cases[] = {
        {{1, 1, 2}, "Version 1.12"},
        {{2, 0, 15}, "Version 2.015"},
        {{10, 20, 0}, "Version 10.200"},
        {{0, 0, 0}, "Version 0.00"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(版表示(v), text);
}

TEST_F(SettingsDialogsTest, TheAboutBoxShowsNameVersionAndLogo) {
    EXPECT_TRUE(menu<frmバージョン情報>("mnuバージョン情報", [&](frmバージョン情報& d) {
        EXPECT_EQ(d.windowTitle(), "バージョン情報");
        EXPECT_EQ(d.Label3->text(), "Mizorea");
        EXPECT_EQ(d.lblVersion->text(), "Version 1.12");
        EXPECT_EQ(d.Picture1->pixmap().size(), QSize(51, 53));
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
        const QImage logo = d.Picture1->pixmap().toImage();
        EXPECT_GT(logo.pixelColor(25, 30).alpha(), 0);  // something is drawn
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }));
}

}  // namespace
