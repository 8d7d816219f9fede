// The edition of a pupil from the window: the add dialog's choice, and the
// commands that move pupils of the 平成 forms onto the current forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "frm児童追加.h"
#include "バックアップ.h"
#include "学籍ページ.h"
#include "所見ページ.h"

namespace {

struct EditionTest : EditTest {
    // The window over a copy of data, changed by prepare before it opens.
    void start(const QString& data = QStringLiteral("class-35.csv"),
               const std::function<void(const QString& path)>& prepare = {}) {
        env = std::make_unique<試験環境>(data, QStringLiteral("4"));
        if (prepare) prepare(env->データパス());
        w = new frmメイン(*env->c, env->対話先);
        w->印刷ダイアログ = [] {};
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    void run(const char* action) {
        auto* a = w->findChild<QAction*>(QString::fromUtf8(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    std::vector<記録対話::件>& messages() { return env->対話先.件数; }
    const 記録対話::件* message(const char* kind) {
        for (const auto& m : messages())
            if (m.種類 == QString::fromUtf8(kind)) return &m;
        return nullptr;
    }
    // The lines of the data file by pupil key.
    std::map<QString, QByteArray> linesByKey() const {
        std::map<QString, QByteArray> lines;
        for (const QByteArray& line : crlfLines(bytes())) {
            const qsizetype end = line.indexOf("\",");
            lines[cp932::decode(line.mid(1, end - 1))] = line;
        }
        return lines;
    }
    int copiesOf(const QString& what) const {
        int n = 0;
        for (const バックアップ::項目& copy : バックアップ::一覧(env->データパス()))
            if (copy.操作 == what) ++n;
        return n;
    }
};

// The pupil's admission in 平成32, a year the box always allowed and no
// 平成 day has.
void 平成32年入学(const QString& path) {
    記録報告 quiet;
    PupilDataFile file(path, quiet);
    auto list = file.児童リスト読込み();
    ASSERT_TRUE(list);
    for (size_t i = 0; i + 1 < list->size(); ++i) {
        if ((*list)[i].児童キー != QString::fromUtf8(kAoki)) continue;
        PupilRecord r;
        ASSERT_TRUE(file.児童データ検索(*list, static_cast<int>(i), r));
        r.入学YMD = {QStringLiteral("32"), QStringLiteral("4"), QStringLiteral("1")};
        ASSERT_TRUE(file.児童データ更新(*list, static_cast<int>(i), r));
    }
}

// The add dialog offers the edition the class gives a new pupil, marked as
// the class's; the pupil is written in the edition chosen, with its defaults
// and its common input values.
TEST_F(EditionTest, TheAddDialogWritesTheChosenEdition) {
    struct Case {
        const char* name;
        QString data;
        記録版 offered;
        std::optional<記録版> chosen;  // none: as offered
    } cases[] = {
        {"a 平成 class, as offered", "class-35.csv", 記録版::平成, std::nullopt},
        {"a 平成 class, the current forms chosen", "class-35.csv", 記録版::平成, 記録版::令和},
        {"an empty class", "edge/empty.csv", 記録版::令和, std::nullopt},
        {"an empty class, 平成 chosen", "edge/empty.csv", 記録版::令和, 記録版::平成},
    };
    const QString name = QStringLiteral("新入 児童");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        start(k.data);
        CIniFile& common = env->c->CommonInputFile;
        ASSERT_TRUE(common.SetStrings(
            {{QStringLiteral("令和入学YMD0"), QStringLiteral("2024")},
             {QStringLiteral("令和入学YMD1"), QStringLiteral("4")},
             {QStringLiteral("令和入学YMD2"), QStringLiteral("8")},
             {QStringLiteral("令和卒業YMD0"), QStringLiteral("2030")},
             {QStringLiteral("年度 1学年"), QStringLiteral("2024")},
             {QStringLiteral("校長氏名 1学年"), QStringLiteral("校長 一郎")},
             {QStringLiteral("学級担任者氏名 3学年"), QStringLiteral("担任 花子")}},
            QStringLiteral("様式1")));
        w->児童追加ダイアログ = [&] {
            frm児童追加 d(
                *env->c, env->対話先, [] { return QDateTime(QDate(2026, 4, 6), QTime(9, 0)); }, w);
            d.show();
            QRadioButton* given = k.offered == 記録版::令和 ? d.opt令和 : d.opt平成;
            QRadioButton* other = given == d.opt令和 ? d.opt平成 : d.opt令和;
            EXPECT_TRUE(given->isChecked());
            EXPECT_TRUE(given->text().endsWith(QStringLiteral("（このクラスの既定）")));
            EXPECT_FALSE(other->text().contains(QStringLiteral("既定")));
            // On the button's circle: a radio button laid out wider than its
            // caption takes no click past the caption's end.
            if (QRadioButton* b = k.chosen == k.offered ? given : other; k.chosen)
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            入力(d.txt児童_氏名, name);
            QTest::mouseClick(d.cmd児童追加, Qt::LeftButton);
        };
        w->cmd児童追加->click();
        EXPECT_TRUE(messages().empty());
        const PupilRecord r = stored(QStringLiteral("20260406090000") + name);
        const 記録版 expected = k.chosen.value_or(k.offered);
        ASSERT_EQ(r.版, expected);
        EXPECT_EQ(r.学校名, QStringLiteral("鈴鳴市立ほたる川小学校"));
        if (expected == 記録版::令和) {
            EXPECT_EQ(r.入学YMD, (年月日{"2024", "4", "8"}));
            EXPECT_EQ(r.卒業YMD[0], "2030");
            EXPECT_EQ(r.年度[0], "2024");
            EXPECT_EQ(r.校長氏名[0], "校長 一郎");
            EXPECT_EQ(r.学級担任者氏名[2], "担任 花子");
            EXPECT_EQ(r.観点別学習状況[0][0], "B");  // 国語 in grade 1
            EXPECT_EQ(r.外国語評定[4], "2");
            EXPECT_EQ(r.外国語評定[3], "");
        } else {
            EXPECT_EQ(r.入学YMD, (年月日{"20", "4", "7"}));
            EXPECT_EQ(r.卒業YMD[0], "26");
            EXPECT_EQ(r.年度[0], "");
            EXPECT_EQ(r.校長氏名[0], "");
        }
        // The new pupil is the one shown.
        EXPECT_EQ(w->page1->txt児童_氏名->text(), name);
        closeWindow();
    }
}

// Converting from the window: the question says what stays behind, a date
// no 平成 day has is listed and converted only when the teacher leaves it
// empty, a copy comes first, the list and the pupil are read again.
TEST_F(EditionTest, ConvertingFromTheWindow) {
    struct Case {
        const char* name;
        const char* action;
        bool yes;
        std::optional<int> choose;  // the answer to the bad date's question
        bool converts;
    } cases[] = {
        {"the class, the bad date left empty", "mnu令和変換_全員", true, 0, true},
        {"the class, the bad date kept", "mnu令和変換_全員", true, 1, false},
        {"the pupil shown, what was typed kept", "mnu令和変換_児童", true, 0, true},
        {"the question answered No", "mnu令和変換_児童", false, std::nullopt, false},
    };
    const QString aoki = QString::fromUtf8(kAoki);
    const QString typed = QStringLiteral("変換の前に書いた所見");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        start(QStringLiteral("class-35.csv"), 平成32年入学);
        const bool one = QByteArray(k.action).endsWith("児童");
        click(lineOf(QStringLiteral("青木 悠真")));
        if (one && k.yes) {
            tab(4);
            grade(4);
            w->page4->txt総合所見->selectAll();
            入力(w->page4->txt総合所見, typed);
        }
        const int pupils = w->lst児童->count();
        const auto before = linesByKey();
        env->対話先.答え = {k.yes};
        if (k.choose) env->対話先.選ぶ = {*k.choose};
        run(k.action);

        const auto* question = message("確認");
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->本文.contains(
            QStringLiteral("%1人の児童を令和の様式に変換します").arg(one ? 1 : pupils)))
            << question->本文.toStdString();
        EXPECT_TRUE(question->本文.contains(QStringLiteral("変換後の記録には残りません")));
        EXPECT_EQ(question->本文.contains(QStringLiteral("対象の児童: 青木 悠真")), one);
        if (k.choose) {
            const auto* listed = message("選択");
            ASSERT_NE(listed, nullptr);
            EXPECT_TRUE(listed->本文.contains(QStringLiteral("青木 悠真（キー %1）の入学年月日"
                                                             "「平成32年4月1日」")
                                                  .arg(aoki)))
                << listed->本文.toStdString();
            EXPECT_EQ(env->対話先.ボタン, QStringList({QStringLiteral("空欄にして変換"),
                                                       QStringLiteral("変換しない")}));
        }
        const auto after = linesByKey();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(copiesOf(QStringLiteral("変換")), k.converts ? 1 : 0);
        if (!k.converts) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(message("情報"), nullptr);
        } else {
            const PupilRecord r = stored(aoki);
            EXPECT_EQ(r.版, 記録版::令和);
            EXPECT_EQ(r.入学YMD, (年月日{"", "", ""}));
            EXPECT_EQ(r.総合所見[3] == typed, one);
            const auto* told = message("情報");
            ASSERT_NE(told, nullptr);
            EXPECT_TRUE(told->本文.startsWith(
                QStringLiteral("%1人を令和の様式に変換しました。").arg(one ? 1 : pupils)))
                << told->本文.toStdString();
            EXPECT_TRUE(told->本文.contains(QStringLiteral("平成32年4月1日")));
            for (const auto& [key, line] : after) {
                if (key == aoki) continue;
                // The others converted, or as they were to the byte.
                if (one)
                    EXPECT_EQ(line, before.at(key)) << key.toStdString();
                else
                    EXPECT_EQ(stored(key).版, 記録版::令和) << key.toStdString();
            }
        }
        // Read again: the list knows each pupil's edition, and the teacher's
        // pupil is still the one shown.
        ASSERT_EQ(w->lst児童->count(), pupils);
        for (int i = 0; i < pupils; ++i) {
            const PupilListEntry& e = env->c->リスト[static_cast<size_t>(i)];
            const bool converted = k.converts && (!one || e.児童キー == aoki);
            EXPECT_EQ(e.版, converted ? 記録版::令和 : 記録版::平成) << e.児童キー.toStdString();
        }
        EXPECT_EQ(w->選択行(), lineOf(QStringLiteral("青木 悠真")));
        EXPECT_EQ(env->c->児童.版, k.converts ? 記録版::令和 : 記録版::平成);
        closeWindow();
    }
}

// A pupil of the current forms is not converted again; the teacher is told.
TEST_F(EditionTest, ThePupilShownIsOfTheCurrentFormsAlready) {
    start(QStringLiteral("class-35.csv"), [](const QString& path) {
        writeBytes(path, readBytes(testData(QStringLiteral("mixed-class.csv"))));
    });
    click(lineOf(QStringLiteral("令和 花子")));
    const QByteArray data = bytes();
    run("mnu令和変換_児童");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].種類, "情報");
    EXPECT_EQ(messages()[0].本文, "令和 花子は令和の様式の児童です。");
    EXPECT_EQ(bytes(), data);
}

}  // namespace
