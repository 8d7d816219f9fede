// Files that exist but cannot be read, as an ordinary user meets them. Root
// reads every file whatever its permissions, so when the suite runs as root
// the checks run in a child process that has become "nobody".
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDataStream>
#include <QDirIterator>
#include <QMap>
#include <functional>

#include "AppContext.h"
#include "CIniFile.h"
#include "PupilDataFile.h"
#include "Startup.h"
#include "TestUtil.h"
#include "個人認証.h"
#include "定型文ファイル.h"

namespace {

using 所見 = QMap<QString, QString>;

struct 一般ユーザー {
    bool 切替 = false;  // true when running as root: the child drops to nobody
    uid_t uid = 0;
    gid_t gid = 0;

    一般ユーザー() {
        if (::geteuid() != 0) return;
        const passwd* pw = ::getpwnam("nobody");
        if (!pw) return;
        切替 = true;
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }

    // Hands a folder and everything in it to the user, so that the child
    // may work there as the program would in its own folders.
    void 渡す(const QString& folder) const {
        if (!切替) return;
        (void)::chown(QFile::encodeName(folder).constData(), uid, gid);
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) (void)::chown(QFile::encodeName(it.next()).constData(), uid, gid);
    }

    // Runs 作業 in a child process as this user and returns what it saw;
    // nothing when the child could not become the user or died.
    std::optional<所見> 実行(const std::function<所見()>& 作業) const {
        int fds[2];
        if (::pipe(fds) != 0) return std::nullopt;
        const pid_t pid = ::fork();
        if (pid < 0) return std::nullopt;
        if (pid == 0) {
            ::close(fds[0]);
            if (切替 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(2);
            QByteArray out;
            QDataStream stream(&out, QIODevice::WriteOnly);
            stream << 作業();
            for (qsizetype done = 0; done < out.size();) {
                const ssize_t n = ::write(fds[1], out.constData() + done, out.size() - done);
                if (n <= 0) ::_exit(3);
                done += n;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        QByteArray in;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            in.append(buffer, n);
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        所見 result;
        QDataStream stream(in);
        stream >> result;
        return result;
    }
};

void 権限(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// Unreadable yet writable: nothing but the program's own care keeps a write
// from replacing it.
constexpr mode_t 書込みだけ = 0200;

QString 真偽(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// The settings file holds a password and shifts; its permissions are taken
// away. Start-up must stop and say why, the empty entry must not open the
// program, nothing may be written over it, and once it can be read again it
// reads as it always did.
TEST(UnreadableFiles, SettingsAreNeverTakenAsEmptyNorWrittenOver) {
    QTemporaryDir app, config;
    copyFixture(app, "class-35.csv", "児童データ.csv");
    copyFixture(app, "印刷設定.ini");
    copyFixture(app, "共通入力.cfg");
    {
        アプリ文脈 c(app.path(), config.path());
        起動ロック lock;
        記録報告 報告;
        ASSERT_EQ(起動処理(c, lock, 報告), 起動結果::成功);
        ASSERT_TRUE(c.設定.保存("XX_Shift", "12.5"));
        ASSERT_TRUE(個人認証パス登録(QStringLiteral("ひみつ"), c.設定));
    }
    const QString ini = config.filePath("Mizorea.ini");
    const QByteArray before = readBytes(ini);
    ASSERT_TRUE(before.contains("UserPass=$argon2"));
    const 一般ユーザー user;
    user.渡す(app.path());
    user.渡す(config.path());
    権限(ini, 書込みだけ);

    const auto seen = user.実行([&] {
        所見 r;
        アプリ文脈 c(app.path(), config.path());
        起動ロック lock;
        記録報告 報告;
        r["起動"] = 真偽(起動処理(c, lock, 報告) == 起動結果::設定読込み不可);
        for (const auto& m : 報告.件数) r["報告"] += m.題 + u'|' + m.本文;
        QString why;
        r["空で開く"] = 真偽(個人認証パス照合(QString(), c.設定, &why));
        r["照合の理由"] = why;
        QString error;
        r["保存"] = 真偽(c.設定.保存("XX_Shift", "0", &error));
        r["保存の理由"] = error;
        // Readable again: the failure was not kept.
        権限(ini, 0600);
        r["戻った後の照合"] = 真偽(個人認証パス照合(QStringLiteral("ひみつ"), c.設定));
        r["戻った後の値"] = c.設定.値("XX_Shift");
        // Unreadable once more, just after a read: still no write.
        権限(ini, 書込みだけ);
        r["再び保存"] = 真偽(c.設定.保存("XX_Shift", "0"));
        return r;
    });
    権限(ini, 0600);
    ASSERT_TRUE(seen) << "the child process failed";
    const 所見& r = *seen;
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(r["起動"], "true");
    EXPECT_EQ(r["報告"], "警告|設定ファイルを読み込めないため、起動できません。\r" + ini +
                             "\rファイルへのアクセスが拒否されました。\r"
                             "ファイルを読めるようにしてから、もう一度起動してください。");
    EXPECT_EQ(r["空で開く"], "false");
    EXPECT_EQ(r["照合の理由"], "ファイルへのアクセスが拒否されました。");
    EXPECT_EQ(r["保存"], "false");
    EXPECT_EQ(r["保存の理由"], "ファイルへのアクセスが拒否されました。");
    EXPECT_EQ(r["戻った後の照合"], "true");
    EXPECT_EQ(r["戻った後の値"], "12.5");
    EXPECT_EQ(r["再び保存"], "false");
    // Start-up stopped before it touched the working files.
    EXPECT_EQ(readBytes(app.filePath("印刷設定.ini")), readBytes(fixture("印刷設定.ini")));
}

// The print settings and common input files: a print run still gets the
// defaults, a write is refused with the reason, and nothing empty is kept.
TEST(UnreadableFiles, PrintSettingsGiveTheDefaultAndRefuseWrites) {
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "印刷設定.ini");
    const QByteArray before = readBytes(path);
    const 一般ユーザー user;
    user.渡す(dir.path());
    権限(path, 書込みだけ);

    const auto seen = user.実行([&] {
        所見 r;
        CIniFile ini;
        ini.setFile(path);
        ini.setSection(QStringLiteral("児童の氏名"));
        r["読めない時"] = ini.GetString("Font", "既定");
        r["読めない時の数"] = QString::number(ini.GetValue("FontSize", -1));
        QString error;
        r["書込み"] =
            真偽(ini.SetString("Font", QStringLiteral("ＭＳ ゴシック"), QString(), &error));
        r["書込みの理由"] = error;
        権限(path, 0644);
        r["戻った後"] = ini.GetString("Font", "既定");
        return r;
    });
    権限(path, 0644);
    ASSERT_TRUE(seen) << "the child process failed";
    const 所見& r = *seen;
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(r["読めない時"], "既定");
    EXPECT_EQ(r["読めない時の数"], "-1");
    EXPECT_EQ(r["書込み"], "false");
    EXPECT_EQ(r["書込みの理由"], "ファイルへのアクセスが拒否されました。");
    EXPECT_EQ(r["戻った後"], "ＭＳ 明朝");
}

// A folder where the file should be fails for every user, root included.
TEST(UnreadableFiles, AFolderInPlaceOfAFileIsAnErrorForEveryUser) {
    QTemporaryDir app, config;
    ASSERT_TRUE(QDir(config.path()).mkdir("Mizorea.ini"));
    アプリ文脈 c(app.path(), config.path());
    QString why;
    EXPECT_FALSE(c.設定.読込み可能(&why));
    EXPECT_EQ(why, "ファイルではなくフォルダです。");
    EXPECT_FALSE(個人認証パス照合(QString(), c.設定));
    EXPECT_FALSE(個人認証パス未設定(c.設定));
    起動ロック lock;
    記録報告 報告;
    EXPECT_EQ(起動処理(c, lock, 報告), 起動結果::設定読込み不可);
    ASSERT_EQ(報告.件数.size(), 1u);
    EXPECT_TRUE(報告.件数[0].本文.contains(c.設定.ファイル()));
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files), QStringList());  // nothing made

    CIniFile ini;
    ini.setFile(app.filePath("印刷設定.ini"));
    ASSERT_TRUE(QDir(app.path()).mkdir("印刷設定.ini"));
    QString error;
    EXPECT_EQ(ini.GetString("Font", "既定", "児童の氏名"), "既定");
    EXPECT_FALSE(ini.SetString("Font", "x", "児童の氏名", &error));
    EXPECT_EQ(error, "ファイルではなくフォルダです。");
    // Once the folder gives way to a file, the file is read.
    ASSERT_TRUE(QDir(app.path()).rmdir("印刷設定.ini"));
    copyFixture(app, "印刷設定.ini");
    EXPECT_EQ(ini.GetString("Font", "既定", "児童の氏名"), "ＭＳ 明朝");
}

// Each kind of file is read up to a bound of its own and refused past it,
// with the reason and without being read: settings, print settings, common
// input and phrases 16 MB, class files 1 GB. Nothing is written over them.
TEST(UnreadableFiles, FilesPastTheBoundOfTheirKindAreRefusedUnread) {
    QTemporaryDir dir;
    const auto sparse = [&](const char* name, qint64 size) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return path;
    };
    const qint64 settings = qint64(16) << 20;
    for (const char* name : {"Mizorea.ini", "印刷設定.ini", "共通入力.cfg"}) {
        SCOPED_TRACE(name);
        const QString path = sparse(name, settings + 1);
        CIniFile ini;
        ini.setFile(path);
        QString why;
        EXPECT_FALSE(ini.読込み可能(&why));
        EXPECT_TRUE(why.startsWith(QStringLiteral("ファイルが大きすぎます"))) << why.toStdString();
        EXPECT_FALSE(
            ini.SetString(QStringLiteral("学校名"), QStringLiteral("x"), QStringLiteral("様式1")));
        EXPECT_EQ(QFileInfo(path).size(), settings + 1);
    }
    {
        QString why;
        EXPECT_FALSE(定型文::読込み(sparse("備考1.cfg", settings + 1), &why));
        EXPECT_TRUE(why.startsWith(QStringLiteral("ファイルが大きすぎます"))) << why.toStdString();
    }
    {
        記録報告 報告;
        PupilDataFile data(sparse("児童データ.csv", (qint64(1) << 30) + 1), 報告);
        読込みエラー why;
        EXPECT_FALSE(data.児童リスト読込み(&why));
        EXPECT_TRUE(why.文().startsWith(QStringLiteral("ファイルが大きすぎます")))
            << why.文().toStdString();
    }
    // At its bound a file is read.
    const QByteArray head = "[a]\r\nb=c\r\n";
    const QString full = dir.filePath("full.ini");
    writeBytes(full, head + QByteArray(settings - head.size(), ' '));
    CIniFile ini;
    ini.setFile(full);
    EXPECT_TRUE(ini.読込み可能());
    EXPECT_EQ(ini.GetString(QStringLiteral("b"), QString(), QStringLiteral("a")), "c");
}
