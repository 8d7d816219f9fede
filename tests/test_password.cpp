#include <gtest/gtest.h>

#include "AppSettings.h"
#include "CBase64.h"
#include "TestUtil.h"
#include "個人認証.h"

TEST(Password, WithNoneStoredOnlyTheEmptyEntryOpens) {
    QTemporaryDir dir;
    AppSettings s(dir.path());
    EXPECT_TRUE(個人認証パス照合("", s));
    EXPECT_FALSE(個人認証パス照合("a", s));
    EXPECT_FALSE(個人認証パス照合(QStringLiteral("𠮷"), s));  // would encode to "" as well
}

TEST(Password, IsStoredAsASaltedHashAndComparedExactly) {
    QTemporaryDir dir;
    AppSettings s(dir.path());
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("Sakura桜"), s));
    const QString stored = s.値("UserPass");
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_FALSE(readBytes(s.ファイル()).contains("Sakura"));
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("Sakura桜"), s));
    EXPECT_FALSE(個人認証パス照合(QStringLiteral("sakura桜"), s));
    EXPECT_FALSE(個人認証パス照合("", s));
    ASSERT_TRUE(個人認証パス登録(QStringLiteral("Sakura桜"), s));
    EXPECT_NE(s.値("UserPass"), stored);  // salted
}

TEST(Password, TheEarlierReversibleFormIsAcceptedOnceAndReplaced) {
    QTemporaryDir dir;
    AppSettings s(dir.path());
    const QString legacy = CBase64().StrConvBase64(QStringLiteral("ひみつ"), true, true);
    ASSERT_TRUE(s.保存("userpass", legacy));
    EXPECT_FALSE(個人認証パス照合(QStringLiteral("ヒミツ"), s));
    EXPECT_EQ(s.値("UserPass"), legacy);  // a wrong entry changes nothing
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
    EXPECT_TRUE(s.値("UserPass").startsWith("$argon2id$"));
    EXPECT_TRUE(個人認証パス照合(QStringLiteral("ひみつ"), s));
    EXPECT_FALSE(個人認証パス照合(QStringLiteral("ヒミツ"), s));
}
