#include <gtest/gtest.h>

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
    auto* prompt = new frm個人認証(s, 対話先, [&] { ++opened; });
    prompt->show();
    EXPECT_TRUE(prompt->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(prompt->txt個人認証パス->echoMode(), QLineEdit::Password);

    入力(prompt->txt個人認証パス, QStringLiteral("サクラ"));
    QTest::keyClick(prompt->txt個人認証パス, Qt::Key_Return);
    EXPECT_EQ(prompt->focusWidget(), prompt->cmdOK);  // Enter moves on to OK
    EXPECT_EQ(opened, 0);
    QTest::keyClick(prompt->cmdOK, Qt::Key_Return);  // and Enter on OK submits
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(対話先.件数.size(), 1u);
    EXPECT_EQ(対話先.件数[0].題, "警告");
    EXPECT_EQ(対話先.件数[0].本文, "個人認証パスが違います。");
    EXPECT_EQ(prompt->txt個人認証パス->selectedText(), "サクラ");

    prompt->txt個人認証パス->setText(QStringLiteral("さくら"));
    prompt->cmdOK->click();
    EXPECT_EQ(opened, 1);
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
        d.cmd登録->click();
        ASSERT_EQ(対話先.件数.size(), 1u);
        EXPECT_EQ(対話先.件数[0].題, "記入漏れがあります");
        EXPECT_EQ(対話先.件数[0].本文, "[個人認証パスワード]が入力されていません。");
        EXPECT_TRUE(d.isVisible());
        入力(d.txt個人認証パス, QStringLiteral("ひみつ"));
        d.cmd登録->click();
        EXPECT_EQ(対話先.件数.back().本文, "個人認証パスワードが変更されました。");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
    EXPECT_FALSE(個人認証パス照合(QString(), s));
    frm個人認証パスワード変更 again(s, 対話先);
    EXPECT_EQ(again.txt個人認証パス->text(), "");
    again.cmdキャンセル->click();
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
}
