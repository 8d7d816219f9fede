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

namespace {

// The peak resident memory of this process since the last reset, in bytes.
qint64 最大常駐() {
    for (const QByteArray& line : readBytes("/proc/self/status").split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}
qint64 現在常駐() {
    for (const QByteArray& line : readBytes("/proc/self/status").split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ')[0].toLongLong() * 1024;
    return -1;
}
void 最大常駐を戻す() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace

// A hand-edited hash can ask for minutes of work or gigabytes of memory on the
// window's thread; what this program never sets is refused before it runs.
TEST(Password, AStoredHashAskingForFarMoreWorkThanOursIsRefusedWithoutRunningIt) {
    QTemporaryDir dir;
    AppSettings s(dir.path());
    const QString refused =
        QStringLiteral("保存されている個人認証パスワードの形式が正しくありません。");
    struct Case {
        const char* stored;
        bool opens;
    };
    const Case cases[] = {
        // Both hash "ひみつ"; four times the work the program sets is the most
        // we run.
        {"$argon2id$v=19$m=8,t=8,p=1$kpae49dGNY7XwmqlVKibVg$"
         "udpKUH0KMCh+DssrMNsWT9VTX8B+g7SvCShCL8W9JxQ",
         true},
        {"$argon2id$v=19$m=8,t=9,p=1$A61Kml7tbUJyrABtDzP07w$"
         "aSnupb2/yGAW5fN7cFUJ1lDfwMAV0v14bsHHNFdn1BI",
         false},
        // Just over four times the memory the program sets: 256 MiB would be filled.
        {"$argon2id$v=19$m=262145,t=1,p=1$rDlXqF4OWF0sog1wYMZ8jg$"
         "crfI2mS5q+O9p6Md47kBQm5rp5PudDbB0o5GLNDUIL0",
         false},
        {"$argon2id$v=19$m=8,t=2,p=64$rDlXqF4OWF0sog1wYMZ8jg$"
         "crfI2mS5q+O9p6Md47kBQm5rp5PudDbB0o5GLNDUIL0",
         false},
        {"$argon2id$v=19$m=lots,t=2,p=1$rDlXqF4OWF0sog1wYMZ8jg$"
         "crfI2mS5q+O9p6Md47kBQm5rp5PudDbB0o5GLNDUIL0",
         false},
        {"$argon2id$v=19$t=2,m=8,p=1$rDlXqF4OWF0sog1wYMZ8jg$"
         "crfI2mS5q+O9p6Md47kBQm5rp5PudDbB0o5GLNDUIL0",
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(s.保存("UserPass", QString::fromLatin1(c.stored)));
        const qint64 before = 現在常駐();
        最大常駐を戻す();
        QString why;
        EXPECT_EQ(個人認証パス照合(QStringLiteral("ひみつ"), s, &why), c.opens) << c.stored;
        EXPECT_EQ(why, c.opens ? QString() : refused) << c.stored;
        EXPECT_LT(最大常駐() - before, 64 << 20) << c.stored;
    }
}
