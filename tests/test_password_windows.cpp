/*
 * Checks the password prompt and the password change dialog through their real widgets, with
 * settings kept in a temporary directory. Most tests pass a 記録対話 to record messages instead of
 * showing them, and check its entries. One builds the prompt without it and catches the real
 * QMessageBox with a timer. The prompt's callback counts how often the main window would open. A
 * last test checks that Qt's standard buttons show Japanese text.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTimer>

#include "UiTestUtil.h"
#include "frm個人認証.h"
#include "frm個人認証パスワード変更.h"
#include "個人認証.h"

TEST(PasswordPrompt, OpensTheMainWindowOnlyForTheRightPassword) {
    QTemporaryDir config;
    AppSettings s(config.path());
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("さくら"), s));
    記録対話 対話先;
    int opened = 0;
    // The callback is the only way the prompt opens the main window, so opened counts successful
    // entries.
    auto* prompt = new frm個人認証(s, 対話先, [&] { ++opened; });
    prompt->show();
    EXPECT_TRUE(prompt->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(prompt->txt個人認証パス->echoMode(), QLineEdit::Password);

    入力(prompt->txt個人認証パス, QStringLiteral("サクラ"));
    // Enter in the password box only moves focus to OK; the count stays 0 until Enter is pressed
    // on OK.
    QTest::keyClick(prompt->txt個人認証パス, Qt::Key_Return);
    EXPECT_EQ(prompt->focusWidget(), prompt->cmdOK);  // Enter moves on to OK
    EXPECT_EQ(opened, 0);
    QTest::keyClick(prompt->cmdOK, Qt::Key_Return);  // and Enter on OK submits
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(対話先.件数.size(), 1u);
    EXPECT_EQ(対話先.件数[0].題, "警告");
    EXPECT_EQ(対話先.件数[0].本文, "個人認証パスが違います。");
    // The wrong entry is left selected, so whatever is typed next replaces it.
    EXPECT_EQ(prompt->txt個人認証パス->selectedText(), "サクラ");

    // setText and click skip the keystrokes; only the text matters for checking the password.
    prompt->txt個人認証パス->setText(QStringLiteral("さくら"));
    prompt->cmdOK->click();
    EXPECT_EQ(opened, 1);
    // The prompt hides itself once the main window is opened.
    EXPECT_FALSE(prompt->isVisible());
    QApplication::processEvents();
}

TEST(PasswordChange, StoresTheNewPasswordAndKeepsNothingOnScreen) {
    QTemporaryDir config;
    AppSettings s(config.path());
    記録対話 対話先;
    {
        frm個人認証パスワード変更 d(s, 対話先);
        d.show();
        EXPECT_EQ(d.txt個人認証パス->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.txt個人認証パス確認->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.txt個人認証パス確認->accessibleName(), "個人認証パスワード（確認）");
        // Submitting with both boxes empty only reports the missing field and leaves the dialog
        // open.
        d.cmd登録->click();
        ASSERT_EQ(対話先.件数.size(), 1u);
        EXPECT_EQ(対話先.件数[0].題, "記入漏れがあります");
        EXPECT_EQ(対話先.件数[0].本文, "[個人認証パスワード]が入力されていません。");
        EXPECT_TRUE(d.isVisible());
        入力(d.txt個人認証パス, QStringLiteral("ひみつ"));
        入力(d.txt個人認証パス確認, QStringLiteral("ひみつ"));
        // Return in the confirmation box triggers the default 登録 button.
        QTest::keyClick(d.txt個人認証パス確認, Qt::Key_Return);  // the default button
        EXPECT_EQ(対話先.件数.back().本文, "個人認証パスワードが変更されました。");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
    // After the change, an empty entry no longer opens.
    EXPECT_FALSE(個人認証パス照合(QString(), s));
    // A new dialog starts with both boxes empty; the stored password is never shown.
    frm個人認証パスワード変更 again(s, 対話先);
    EXPECT_EQ(again.txt個人認証パス->text(), "");
    EXPECT_EQ(again.txt個人認証パス確認->text(), "");
    // Cancel stores nothing, so the password set above still opens.
    again.cmdキャンセル->click();
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
}

// Both boxes are masked: a slip in either must not become the stored password.
TEST(PasswordChange, ARepetitionThatDiffersStoresNothing) {
    QTemporaryDir config;
    AppSettings s(config.path());
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("もとの"), s));
    const QByteArray stored = readBytes(s.ファイル());
    記録対話 対話先;
    frm個人認証パスワード変更 d(s, 対話先);
    d.show();
    // The bad repetitions are empty, too short, with a trailing space and in katakana; each must
    // be refused.
    for (const QString& again :
         {QString(), QStringLiteral("ひみ"), QStringLiteral("ひみつ "), QStringLiteral("ヒミツ")}) {
        対話先.件数.clear();
        入力(d.txt個人認証パス, QStringLiteral("ひみつ"));
        // The empty case leaves the confirmation box as the last failure cleared it.
        if (!again.isEmpty()) 入力(d.txt個人認証パス確認, again);
        d.cmd登録->click();
        ASSERT_EQ(対話先.件数.size(), 1u) << again.toStdString();
        EXPECT_EQ(対話先.件数[0].種類, "注意");
        EXPECT_EQ(対話先.件数[0].題, "入力の誤り");
        EXPECT_EQ(対話先.件数[0].本文, "確認のために入力したパスワードが一致しません。");
        EXPECT_TRUE(d.isVisible());
        // Nobody can see which box holds the slip: both are typed again.
        EXPECT_EQ(d.txt個人認証パス->text(), "");
        EXPECT_EQ(d.txt個人認証パス確認->text(), "");
        EXPECT_EQ(d.focusWidget(), d.txt個人認証パス);
        // The settings file is compared byte for byte, so even a rewrite with the same content
        // would fail this.
        EXPECT_EQ(readBytes(s.ファイル()), stored);
    }
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("もとの"), s));
}

TEST(PasswordPrompt, OnTheFirstStartItSaysThereIsNoneAndEnterOpens) {
    QTemporaryDir config;
    AppSettings s(config.path());
    記録対話 対話先;
    int opened = 0;
    auto* prompt = new frm個人認証(s, 対話先, [&] { ++opened; });
    prompt->show();
    // Made the active window so that focusWidget names the box that Return goes to.
    QApplication::setActiveWindow(prompt);
    EXPECT_EQ(prompt->Label6->text(),
              "個人認証パスワードはまだ設定されていません。そのまま OK を押してください。");
    // With no password stored, Return opens the main window directly and shows no message.
    QTest::keyClick(prompt->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(対話先.件数.empty());
    QApplication::processEvents();

    // Once one is set, the prompt asks for it as always.
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("さくら"), s));
    // A new prompt built after a password is stored shows the usual request.
    frm個人認証 again(s, 対話先, [&] { ++opened; });
    EXPECT_EQ(again.Label6->text(), "個人認証パスワードを入力してください。");
}

// A settings file that cannot be read holds a password nobody can check: the
// empty entry opens nothing, and the message says which file is at fault.
TEST(PasswordPrompt, UnreadableSettingsOpenNothing) {
    QTemporaryDir config;
    // A folder takes the settings file's path, so the settings cannot be read.
    ASSERT_TRUE(QDir(config.path()).mkdir("Mizorea.ini"));
    AppSettings s(config.path());
    記録対話 対話先;
    int opened = 0;
    frm個人認証 prompt(s, 対話先, [&] { ++opened; });
    prompt.show();
    // An unreadable file is not treated as having no password, so the first-start text is not
    // shown.
    EXPECT_EQ(prompt.Label6->text(), "個人認証パスワードを入力してください。");
    prompt.cmdOK->click();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(対話先.件数.size(), 1u);
    EXPECT_EQ(対話先.件数[0].種類, "警告");
    // The message names the settings file and the reason, with lines separated by \r.
    EXPECT_EQ(対話先.件数[0].本文, "個人認証パスを確かめられません。\r" + s.ファイル() +
                                       "\rファイルではなくフォルダです。");
}

// The prompt stays on top of every window; a message box of another parent
// could open behind it, out of the teacher's reach.
TEST(PasswordPrompt, TheWrongPasswordMessageBelongsToThePrompt) {
    QTemporaryDir config;
    AppSettings s(config.path());
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("さくら"), s));
    // Built without 記録対話, so the message is a real QMessageBox.
    auto* prompt = new frm個人認証(s, [] {});
    prompt->show();
    入力(prompt->txt個人認証パス, QStringLiteral("さくろ"));
    QWidget* parent = nullptr;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Runs inside the message box's modal loop, records what it shows and clicks OK so that
    // cmdOK->click returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If no box is open, the values stay empty and the checks below fail.
        if (!box) return;
        parent = box->parentWidget();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    prompt->cmdOK->click();
    EXPECT_EQ(parent, prompt);
    EXPECT_EQ(text, "個人認証パスが違います。");
    EXPECT_EQ(icon, QMessageBox::Critical);
    prompt->close();
    QApplication::processEvents();
}

// Qt's own buttons speak Japanese like the rest of the program.
TEST(QtTranslations, StandardButtonsAreInJapanese) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("題"), QStringLiteral("本文"),
                    QMessageBox::Yes | QMessageBox::No);
    // startsWith allows for text added after はい on the Yes button.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "キャンセル");
}
