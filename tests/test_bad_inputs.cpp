// Whatever arrives as a data file, every entry point either reads it
// correctly or refuses it with a message, and no file loses its content.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QStringDecoder>
#include <csignal>
#include <functional>
#include <optional>

#include "AppContext.h"
#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "PupilDataFile.h"
#include "Startup.h"
#include "TestUtil.h"
#include "ToolCommands.h"

namespace {

enum 結果 { 読める, 拒否, 対象外 };

// The three pupils of the old-layout fixture, all in the full layout.
std::vector<QByteArray> baseLines() { return crlfLines(readBytes(fixture("edge/lf-only.csv"))); }

QByteArray join(const std::vector<QByteArray>& lines, const QByteArray& end = "\r\n") {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + end;
    return out;
}

QByteArray withLine2(const std::function<QByteArray(QByteArray)>& change) {
    auto lines = baseLines();
    lines[1] = change(lines[1]);
    return join(lines);
}

QByteArray dropField(const QByteArray& line, int field) {  // field from 1
    QList<QByteArray> parts = line.split(',');
    parts.removeAt(field - 1);
    return parts.join(',');
}

QByteArray setField(const QByteArray& line, int field, const QByteArray& value) {
    QList<QByteArray> parts = line.split(',');
    parts[field - 1] = '"' + value + '"';
    return parts.join(',');
}

QByteArray key2() {
    const QByteArray line = baseLines()[1];
    行走査 s(line);
    return s.次()->toByteArray();
}

struct Case {
    const char* 名前;
    QByteArray 内容;
    結果 list, load, update, remove, append;
    const char* check;  // what mizorea-tool check must say ("" for no problem)
    std::optional<記録版> 版 = std::nullopt;  // what the list takes line 2 for
};

// Line 2 of the base as a line of the current forms (the pupil of the mixed
// class under line 2's key), changed by the function.
QByteArray reiwaLine2(const std::function<QByteArray(QByteArray)>& change = {}) {
    const auto mixed = crlfLines(readBytes(testData("mixed-class.csv")));
    const QByteArray line = setField(mixed.at(1), 1, key2());
    return withLine2([&](QByteArray) { return change ? change(line) : line; });
}

QByteArray insertField(const QByteArray& line, int field, const QByteArray& value) {
    QList<QByteArray> parts = line.split(',');
    parts.insert(field - 1, '"' + value + '"');
    return parts.join(',');
}

std::vector<Case> cases() {
    const auto base = baseLines();
    QByteArray cut = base[1];
    {
        // Cut right after the lead byte of a double-byte character, well
        // past the fields the list reads.
        qsizetype p = 0;
        while (p < cut.size() && (p < cut.size() / 2 || !cp932::isLeadByte(cut[p])))
            p += cp932::isLeadByte(cut[p]) ? 2 : 1;
        cut = cut.left(p + 1);
    }
    const QByteArray utf8 = cp932::decode(join(base)).toUtf8();
    QByteArray big = base[1];
    big = setField(big, 63 + 61, QByteArray(10 * 1024 * 1024, 'a'));
    const QByteArray marker = '"' + *cp932::encode(u"最終カラム") + '"';
    return {
        {"0 バイト", "", 読める, 対象外, 対象外, 対象外, 読める, ""},
        {"CR LF だけ", "\r\n", 読める, 対象外, 対象外, 対象外, 読める, "空の行"},
        {"LF だけの行末", join(base, "\n"), 読める, 読める, 読める, 読める, 読める, "LF だけ"},
        // A CR alone ends no line: the pupils run together into one line,
        // which the list refuses rather than show as its first pupil.
        {"CR だけの行末", join(base, "\r"), 拒否, 対象外, 対象外, 対象外, 読める, "CR だけ"},
        {"項目の中の CR", withLine2([](QByteArray l) { return setField(l, 24, "a\rb\r"); }), 読める,
         読める, 読める, 読める, 読める, ""},
        {"UTF-8", utf8, 拒否, 拒否, 拒否, 拒否, 拒否, "UTF-8"},
        {"UTF-8 BOM付き", "\xEF\xBB\xBF" + utf8, 拒否, 拒否, 拒否, 拒否, 拒否, "UTF-8"},
        {"二バイト文字の途中で切れた行", join({base[0], cut, base[2]}), 読める, 拒否, 対象外,
         読める, 読める, "最終カラム」がありません"},
        {"460 項目", withLine2([](QByteArray l) { return dropField(l, 460); }), 読める, 読める,
         読める, 読める, 読める, "項目数が 460"},
        {"462 項目",
         withLine2([&](QByteArray l) { return l.chopped(marker.size()) + "\"x\"," + marker; }),
         読める, 拒否, 対象外, 読める, 読める, "項目数が 462"},
        {"最終カラムなし", withLine2([&](QByteArray l) { return l.chopped(marker.size() + 1); }),
         読める, 読める, 読める, 読める, 読める, "最終カラム」がありません"},
        {"NUL バイト",
         withLine2([](QByteArray l) { return setField(l, 24, QByteArray("a\0b", 3)); }), 読める,
         読める, 読める, 読める, 読める, "NUL バイト"},
        {"10 MB の行", join({base[0], big, base[2]}), 読める, 読める, 読める, 読める, 読める, ""},
        {"整理番号 1.2.3", withLine2([](QByteArray l) { return setField(l, 19, "1.2.3"); }), 拒否,
         読める, 読める, 読める, 読める, "19番目の項目 整理番号（4学年） が数値ではありません"},
        // Read as the number it begins with (0) and written back as it was.
        {"出欠 abc", withLine2([](QByteArray l) { return setField(l, 63 + 66 * 3 + 62, "abc"); }),
         読める, 読める, 読める, 読める, 読める, "が数値ではありません: 「abc」"},
        {"令和の行", reiwaLine2(), 読める, 読める, 読める, 読める, 読める, "", 記録版::令和},
        {"令和の行 途中で切れた", reiwaLine2([](QByteArray l) {
             return l.left(l.indexOf(",\"\",\"\",", l.size() * 3 / 4));
         }),
         読める, 拒否, 対象外, 読める, 読める, "最終カラム」がありません", 記録版::令和},
        {"令和の行 678 項目", reiwaLine2([](QByteArray l) { return dropField(l, 600); }), 読める,
         読める, 読める, 読める, 読める, "項目数が 678", 記録版::令和},
        {"令和の行 680 項目", reiwaLine2([](QByteArray l) { return insertField(l, 679, "x"); }),
         読める, 拒否, 対象外, 読める, 読める, "項目数が 680", 記録版::令和},
        // One field too many before it puts the marker at 462: a 平成 line
        // of 680 fields, which no reader takes for a 令和 one.
        {"令和の印が462番目", reiwaLine2([](QByteArray l) { return insertField(l, 300, ""); }),
         読める, 拒否, 対象外, 読める, 読める, "項目数が 680", 記録版::平成},
        // Where a 平成 line ends in 最終カラム.
        {"令和の印だけで終わる行", withLine2([&](QByteArray l) {
             return l.chopped(marker.size()) + '"' + *cp932::encode(u"令和") + '"';
         }),
         読める, 拒否, 対象外, 読める, 読める, "最終カラム」がありません"},
        {"平成の行 退学等_備考が「令和」",
         withLine2([](QByteArray l) { return setField(l, 460, *cp932::encode(u"令和")); }), 読める,
         読める, 読める, 読める, 読める, "", 記録版::平成},
        {"令和の行 2月30日",
         reiwaLine2([](QByteArray l) { return setField(setField(l, 35, "2"), 36, "30"); }), 読める,
         読める, 読める, 読める, 読める, "34〜36番目の項目 入学YMD の日付がありません",
         記録版::令和},
    };
}

struct Outcome {
    結果 r = 対象外;
    QString message;
};

// Runs one entry point on a fresh copy; a refusal must leave the file as it was.
struct Runner {
    QTemporaryDir dir;
    QString path = dir.filePath("児童データ.csv");
    記録報告 報告;
    CIniFile none;

    Outcome list(const QByteArray& content) {
        writeBytes(path, content);
        読込みエラー why;
        const auto l = PupilDataFile(path, 報告).児童リスト読込み(&why);
        return {l ? 読める : 拒否, why.文()};
    }
    // The pupil of line 2 found by its key, as the window would after a list.
    児童リスト listFor() {
        PupilListEntry e;
        e.児童キー = 項目文字列(key2(), false);
        return {e, {}};
    }
    Outcome load(const QByteArray& content, PupilRecord* out = nullptr) {
        writeBytes(path, content);
        報告.件数.clear();
        PupilRecord r;
        const bool ok = PupilDataFile(path, 報告).児童データ検索(listFor(), 0, r);
        if (out) *out = r;
        return {ok ? 読める : 拒否, 報告.件数.empty() ? QString() : 報告.件数[0].本文};
    }
    Outcome update(const QByteArray& content) {
        PupilRecord r;
        if (load(content, &r).r != 読める) return {拒否, {}};
        auto l = listFor();
        l[0].児童_氏名 = r.見出し.児童_氏名;
        l[0].児童_性別 = r.見出し.児童_性別;
        l[0].児童_ふりがな = r.見出し.児童_ふりがな;
        l[0].児童_生年月日 = r.見出し.児童_生年月日;
        l[0].児童_現住所 = r.見出し.児童_現住所;
        報告.件数.clear();
        const bool ok = PupilDataFile(path, 報告).児童データ更新(l, 0, r);
        return {ok ? 読める : 拒否, 報告.件数.empty() ? QString() : 報告.件数[0].本文};
    }
    Outcome remove(const QByteArray& content) {
        writeBytes(path, content);
        報告.件数.clear();
        const bool ok = PupilDataFile(path, 報告).児童データ削除(listFor(), 0);
        return {ok ? 読める : 拒否, 報告.件数.empty() ? QString() : 報告.件数[0].本文};
    }
    Outcome append(const QByteArray& content) {
        writeBytes(path, content);
        報告.件数.clear();
        const bool ok =
            PupilDataFile(path, 報告).児童データ新規登録("20260401000000新", "新", none);
        return {ok ? 読める : 拒否, 報告.件数.empty() ? QString() : 報告.件数[0].本文};
    }
    QStringList leftovers() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

const char* name(結果 r) { return r == 読める ? "read" : r == 拒否 ? "refused" : "n/a"; }

}  // namespace

TEST(BadInputs, EveryEntryPointReadsOrRefusesAndLosesNothing) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.名前);
        Runner run;

        // Start-up takes any regular file as it is.
        {
            QTemporaryDir app, config;
            writeBytes(run.path, c.内容);
            AppSettings(config.path()).保存("FileData", run.path);
            アプリ文脈 ctx(app.path(), config.path());
            起動ロック lock;
            ASSERT_EQ(起動処理(ctx, lock, run.報告), 起動結果::成功);
            EXPECT_EQ(ctx.データパス, run.path);
            EXPECT_EQ(readBytes(run.path), c.内容);
        }

        Outcome o = run.list(c.内容);
        EXPECT_EQ(name(o.r), name(c.list)) << o.message.toStdString();
        if (c.版 && o.r == 読める) {
            const auto list = PupilDataFile(run.path, run.報告).児童リスト読込み();
            ASSERT_TRUE(list && list->size() > 2);
            EXPECT_EQ(list->at(1).版, *c.版);
        }
        if (o.r == 拒否) {
            EXPECT_FALSE(o.message.isEmpty());
        }
        EXPECT_EQ(readBytes(run.path), c.内容);

        if (c.load != 対象外) {
            o = run.load(c.内容);
            EXPECT_EQ(name(o.r), name(c.load)) << o.message.toStdString();
            if (o.r == 拒否) {
                EXPECT_TRUE(o.message.startsWith("児童データ検索に失敗しました。\r"))
                    << o.message.toStdString();
            }
            EXPECT_EQ(readBytes(run.path), c.内容);
        }

        if (c.update != 対象外) {
            o = run.update(c.内容);
            EXPECT_EQ(name(o.r), name(c.update)) << o.message.toStdString();
            const QByteArray after = readBytes(run.path);
            if (o.r == 拒否) {
                EXPECT_EQ(after, c.内容);
            } else {
                // Written back, the pupil loads again with the same record.
                PupilRecord before, again;
                run.load(c.内容, &before);
                writeBytes(run.path, after);
                EXPECT_EQ(run.load(after, &again).r, 読める);
                EXPECT_EQ(PupilDataFile::行本体作成(again.見出し, again),
                          PupilDataFile::行本体作成(before.見出し, before));
                EXPECT_EQ(行分割(after).size(), 行分割(c.内容).size());
            }
        }

        if (c.remove != 対象外) {
            o = run.remove(c.内容);
            EXPECT_EQ(name(o.r), name(c.remove)) << o.message.toStdString();
            const auto after = crlfLines(readBytes(run.path));
            if (o.r == 拒否) {
                EXPECT_EQ(readBytes(run.path), c.内容);
            } else {
                EXPECT_EQ(after.size(), 2u);
            }
        }

        o = run.append(c.内容);
        EXPECT_EQ(name(o.r), name(c.append)) << o.message.toStdString();
        const QByteArray after = readBytes(run.path);
        if (o.r == 拒否) {
            EXPECT_EQ(after, c.内容);
        } else {
            EXPECT_TRUE(after.startsWith(c.内容));
            const auto list = PupilDataFile(run.path, run.報告).児童リスト読込み();
            if (c.list == 読める) {
                ASSERT_TRUE(list);
                EXPECT_EQ(list->at(list->size() - 2).児童_氏名, "新");
            }
        }
        EXPECT_EQ(run.leftovers(), QStringList{"児童データ.csv"});  // no temp file stays

        writeBytes(run.path, c.内容);
        QString out, err;
        QTextStream os(&out), es(&err);
        const int status = ツール実行({"check", run.path}, os, es);
        os.flush();
        es.flush();
        if (QByteArray(c.check).isEmpty()) {
            EXPECT_EQ(status, 0) << out.toStdString();
        } else {
            // A file no command reads is refused on stderr, a problem of a line reported on stdout.
            EXPECT_EQ(status, 1);
            EXPECT_TRUE((out + err).contains(QString::fromUtf8(c.check))) << out.toStdString();
        }
    }
}

namespace {

// Runs fn as an ordinary user: root may read and write anything, so
// permissions only mean something below it. Returns fn's result.
int asOrdinaryUser(const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace

TEST(BadInputs, FilesThatCannotBeReadOrWrittenAreRefusedWithTheirReason) {
    Runner run;
    ::chmod(QFile::encodeName(run.dir.path()).constData(), 0777);
    const QByteArray content = join(baseLines());
    struct Step {
        const char* name;
        mode_t mode;
        std::function<bool(Runner&)> op;
    };
    const Step steps[] = {
        {"list, unreadable", 0200,
         [](Runner& r) {
             読込みエラー why;
             return !PupilDataFile(r.path, r.報告).児童リスト読込み(&why) &&
                    why.文() == "ファイルへのアクセスが拒否されました。";
         }},
        {"load, unreadable", 0200,
         [](Runner& r) {
             PupilRecord rec;
             return !PupilDataFile(r.path, r.報告).児童データ検索(r.listFor(), 0, rec) &&
                    r.報告.件数.back().本文.endsWith("ファイルへのアクセスが拒否されました。");
         }},
        {"update, read-only", 0444,
         [](Runner& r) {
             PupilRecord rec;
             PupilDataFile f(r.path, r.報告);
             return f.児童データ検索(r.listFor(), 0, rec) &&
                    !f.児童データ更新(r.listFor(), 0, rec) &&
                    r.報告.件数.back().本文 ==
                        "児童データ更新に失敗しました。\rファイルへのアクセスが拒否されました。";
         }},
        {"delete, read-only", 0444,
         [](Runner& r) { return !PupilDataFile(r.path, r.報告).児童データ削除(r.listFor(), 0); }},
        {"append, read-only", 0444,
         [](Runner& r) {
             return !PupilDataFile(r.path, r.報告).児童データ新規登録("k", "n", r.none);
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        writeBytes(run.path, content);
        ::chmod(QFile::encodeName(run.path).constData(), s.mode);
        EXPECT_EQ(asOrdinaryUser([&] { return s.op(run) ? 0 : 1; }), 0);
        ::chmod(QFile::encodeName(run.path).constData(), 0644);
        EXPECT_EQ(readBytes(run.path), content);
        EXPECT_EQ(run.leftovers(), QStringList{"児童データ.csv"});
    }

    // A folder where the file should be.
    QDir().mkpath(run.dir.filePath("フォルダ.csv"));
    PupilDataFile folder(run.dir.filePath("フォルダ.csv"), run.報告);
    読込みエラー why;
    EXPECT_FALSE(folder.児童リスト読込み(&why));
    EXPECT_EQ(why.文(), "ファイルではなくフォルダです。");
    EXPECT_FALSE(folder.児童データ新規登録("k", "n", run.none));
    EXPECT_TRUE(QFileInfo(run.dir.filePath("フォルダ.csv")).isDir());
}

// A full disk while the file is rewritten: the write fails, the file stays.
TEST(BadInputs, AFullDiskLeavesTheFileAsItWas) {
    Runner run;
    const QByteArray content = readBytes(fixture("class-35.csv"));
    writeBytes(run.path, content);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{50000, 50000};  // the file is about 100 KB
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PupilDataFile f(run.path, run.報告);
        auto list = *f.児童リスト読込み();
        PupilRecord r;
        f.児童データ検索(list, 3, r);
        r.総合所見[0] = "changed";
        const bool refused =
            !f.児童データ更新(list, 3, r) &&
            run.報告.件数.back().本文 == "児童データ更新に失敗しました。\rファイルが大きすぎます。";
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(run.path), content);
    EXPECT_EQ(run.leftovers(), QStringList{"児童データ.csv"});
}

TEST(BadInputs, IniAndSettingsFilesOfEveryShape) {
    QTemporaryDir dir;
    const QString path = dir.filePath("印刷設定.ini");
    CIniFile ini;
    ini.setFile(path);

    // A section line without "]": no section; the lines after it belong to the one before.
    writeBytes(path, "[a]\r\n[b\r\nk=1\r\n");
    EXPECT_EQ(ini.GetString("k", "", "a"), "1");
    EXPECT_EQ(ini.GetString("k", "none", "b"), "none");
    ASSERT_TRUE(ini.SetString("k", "2", "b"));
    EXPECT_EQ(readBytes(path), "[a]\r\n[b\r\nk=1\r\n[b]\r\nk=2\r\n");

    // 100,000 sections: the last one reads, and a write changes one line.
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "[s" + QByteArray::number(i) + "]\r\nFont=x" + QByteArray::number(i) + "\r\n";
    writeBytes(path, many);
    EXPECT_EQ(ini.GetString("font", "", "S99999"), "x99999");
    ASSERT_TRUE(ini.SetString("Font", "y", "s50000"));
    QByteArray expected = many;
    expected.replace("[s50000]\r\nFont=x50000\r\n", "[s50000]\r\nFont=y\r\n");
    EXPECT_EQ(readBytes(path), expected);

    // A value of 5,000 bytes reads as its first 1,023 and stays whole on disk.
    writeBytes(path, "[s]\r\nv=" + QByteArray(5000, 'v') + "\r\n");
    EXPECT_EQ(ini.GetString("v", "", "s").size(), 1023);
    ASSERT_TRUE(ini.SetString("w", "1", "s"));
    EXPECT_TRUE(readBytes(path).contains(QByteArray(5000, 'v')));

    // A settings file that is not UTF-8: start-up still runs, and the bytes
    // it does not rewrite stay as they were.
    QTemporaryDir app, config;
    writeBytes(config.filePath("Mizorea.ini"),
               "[Mizorea]\r\nDefFont=\xff\xfe\x82\xa0\r\nDefGakunen=3\r\n");
    アプリ文脈 c(app.path(), config.path());
    起動ロック lock;
    記録報告 報告;
    ASSERT_EQ(起動処理(c, lock, 報告), 起動結果::成功);
    EXPECT_EQ(c.既定学年, 3);
    EXPECT_TRUE(readBytes(config.filePath("Mizorea.ini"))
                    .startsWith("[Mizorea]\r\nDefFont=\xff\xfe\x82\xa0\r\n"));
}
