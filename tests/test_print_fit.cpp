// The wrap rule of multi-line items, the check a run makes before it prints
// (texts that will not fit, print settings that cannot be used) and the
// marks the preview gets.
#include <gtest/gtest.h>

#include <QTextLayout>

#include "CIniFile.h"
#include "DataLine.h"
#include "FontNames.h"
#include "ItemCaption.h"
#include "Layouts.h"
#include "PrintRun.h"
#include "PrintSurface.h"
#include "TestUtil.h"
#include "TextWrap.h"

namespace {

const QString kFont = QStringLiteral("ＭＳ ゴシック");

double 幅(const QString& text, double size = 10) { return PrintSurface::文字幅(kFont, size, text); }

}  // namespace

TEST(WrapRule, LongLinesBreakAtTheWidthAndLinesThatFitStayAsStored) {
    const QString line = QStringLiteral("あいうえおかきくけこさしすせそたちつてと");  // 20 wide
    const double one = 幅(QStringLiteral("あ"));
    ASSERT_GT(one, 150);  // a full-width character of 10 points is about 200 twips
    struct 例 {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    };
    const 例 cases[] = {
        {"fits", line, one * 21, {line}},
        {"a hair over stays one line", line, one * 20 - 50, {line}},
        {"over by more than the tolerance breaks",
         line,
         one * 10 + 1,
         {line.left(10), line.mid(10)}},
        {"stored breaks kept, the long line broken",
         QStringLiteral("短い\r\n") + line + QStringLiteral("&vbCrLf&\r\n"),
         one * 15 + 1,
         {QStringLiteral("短い"), line.left(15), line.mid(15), QString(), QString()}},
        {"no width breaks nothing", line + QStringLiteral("\r\nb"), 0, {line, QStringLiteral("b")}},
    };
    for (const 例& c : cases)
        EXPECT_EQ(折返し::行分け(c.text, kFont, 10, c.width), c.lines) << c.what;

    // A line of words breaks between them, and no broken line is wider than
    // the width.
    const QString words = QStringLiteral("Tom and Mary walked to the river every morning");
    const double w = 幅(words) / 3;
    const QStringList broken = 折返し::行分け(words, kFont, 10, w);
    EXPECT_GE(broken.size(), 3);
    EXPECT_EQ(broken.join(QString()), words);
    for (const QString& l : broken) EXPECT_LE(幅(l.trimmed()), w) << l.toStdString();
}

namespace {

// The wrap rule said plainly: a stored line that measures within width +
// 許容 stays; else it is laid out at the width, and stays when its parts
// reach within width + 許容 together.
QStringList 素直な行分け(const QString& text, const QString& font, double size, double width) {
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("&vbCrLf&"));
    QFont f(実フォント名(font));
    f.setPointSizeF(size);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& line : all.split(QStringLiteral("&vbCrLf&"))) {
        if (PrintSurface::文字幅(font, size, line) <= width + 折返し::許容) {
            lines << line;
            continue;
        }
        QTextLayout layout(line, f, &折返し::ツイップ面());
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList parts;
        double whole = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            parts << line.mid(l.textStart(), l.textLength());
            whole += l.horizontalAdvance();
        }
        layout.endLayout();
        lines << (parts.size() <= 1 || whole <= width + 折返し::許容 ? QStringList{line} : parts);
    }
    return lines;
}

}  // namespace

// The rule takes short cuts (it lays out first a line that is surely too
// long, skips the measure where the parts settle it, and keeps what it gave
// for a text): every text of a class, and lines of every length round the
// limits, break as the plain rule breaks them, in each font the forms use.
TEST(WrapRule, TheShortCutsBreakEveryLineAsThePlainRule) {
    QStringList texts;
    const QByteArray content = readBytes(fixture("class-35.csv"));
    for (QByteArrayView line : 行分割(content)) {
        行走査 s(line);
        while (const auto raw = s.次())
            if (raw->size() > 40) texts << 項目文字列(*raw, true);
    }
    ASSERT_GT(texts.size(), 100);
    const QString kana = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの");
    const QString words = QStringLiteral("Tom and Mary walked to the river, ");
    for (int n = 1; n <= 60; ++n) {
        texts << kana.repeated(3).left(n);
        texts << (kana.left(n % 7) + words).repeated(1 + n / 20).left(n * 2);
    }
    for (const char16_t* font :
         {u"ＭＳ ゴシック", u"ＭＳ 明朝", u"ＭＳ Ｐゴシック", u"ＭＳ Ｐ明朝"})
        for (double size : {9.0, 10.5})
            for (double box : {1395.0, 2115.0, 4755.0}) {
                const QString name = QString::fromUtf16(font);
                const double width = 折返し::行幅(box);
                // The second time round, the rule gives what it kept.
                for (int round = 0; round < 2; ++round)
                    for (const QString& text : texts)
                        ASSERT_EQ(折返し::行分け(text, name, size, width),
                                  素直な行分け(text, name, size, width))
                            << name.toStdString() << " " << size << " " << width << " "
                            << text.toStdString();
            }
}

TEST(WrapRule, BoxesOfTheMultiLineItems) {
    EXPECT_EQ(折返し::枠(QStringLiteral("総合所見 3学年")), QSizeF(4755, 3195));
    EXPECT_EQ(折返し::枠(QStringLiteral("備考")), QSizeF(4815, 420));
    EXPECT_EQ(折返し::枠(QStringLiteral("入学前の経歴")), QSizeF(3975, 990));
    EXPECT_FALSE(折返し::枠(QStringLiteral("総合所見")));
    EXPECT_FALSE(折返し::枠(QStringLiteral("総合所見 7学年")));
    EXPECT_FALSE(折返し::枠(QStringLiteral("入学前の経歴の開始年")));
    // The box of 総合所見 holds fifteen lines or so, 備考 two.
    EXPECT_GE(折返し::行数上限(3195, kFont, 10), 14);
    EXPECT_EQ(折返し::行数上限(420, kFont, 10), 2);
}

namespace {
struct FitTest : ::testing::Test {
    QTemporaryDir dir;
    CIniFile ini;
    PupilRecord r;
    記録面 page;
    std::vector<収まらない文> found;
    void SetUp() override { ini.setFile(dir.filePath("印刷設定.ini")); }
    印刷文脈 context(int16_t grade) {
        印刷文脈 c{ini, 印刷既定値{}, grade, 0, 0, r};
        c.収まらない = &found;
        c.印字域 = QSizeF(11000, 16000);
        return c;
    }
};
}  // namespace

TEST_F(FitTest, AnUntouchedLongLinePrintsWrappedInsideItsBox) {
    // A text typed elsewhere: one paragraph, never broken on this screen.
    const QString para =
        QString(QStringLiteral("運動会では応援団長として全校をまとめ、")).repeated(4);
    r.総合所見[2] = para;
    auto c = context(2);
    page.set印を付ける(true);
    様式2裏印刷(c, page);
    QStringList printed;
    double x = -1;
    for (const auto& t : page.記録) {
        if (t.項目 != QStringLiteral("総合所見 3学年")) continue;
        printed << t.内容;
        x = t.x;
        EXPECT_LE(幅(t.内容, t.サイズ), 4755 - 折返し::余白 + 折返し::許容) << t.内容.toStdString();
    }
    EXPECT_EQ(x, 400);
    EXPECT_GE(printed.size(), 4);
    EXPECT_EQ(printed.join(QString()), para);
    EXPECT_EQ(r.総合所見[2], para);  // the stored text is not changed
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(page.印.empty());
}

TEST_F(FitTest, TextsThatWillNotFitAreNotedWithPupilGradeAndCaptionAndMarked) {
    r.備考[4] = QStringLiteral("一行目\r\n二行目\r\n三行目");
    r.総合所見[0] = QStringLiteral("入る");
    r.出欠の記録[4] = {200, 0, 1};
    ini.SetString("Shift_X", "+7000", QStringLiteral("出席日数"));
    auto c = context(6);
    page.set印を付ける(true);
    様式2裏印刷(c, page);
    ASSERT_EQ(found.size(), 1u + 6);  // the remarks, and 出席日数 of every year
    const auto remark = std::find_if(
        found.begin(), found.end(), [](const auto& f) { return f.項目 == QStringLiteral("備考"); });
    ASSERT_NE(remark, found.end());
    EXPECT_EQ(remark->学年, 4);
    EXPECT_EQ(remark->内容, QStringLiteral("一行目"));
    EXPECT_EQ(page.印.size(), found.size());

    // The list the teacher reads names pupil, year and the caption clicked.
    for (auto& f : found) f.児童 = QStringLiteral("青木 悠真");
    const QString list = 収まらない一覧(found);
    EXPECT_TRUE(
        list.contains(QStringLiteral("青木 悠真さん 5学年の「備考」（総合所見・出欠の記録）")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("3行になり、枠（2行まで）に収まりません。")));
    EXPECT_TRUE(収まらない一覧(found, 3).endsWith(QStringLiteral("\rほか4件")));

    // A run that does not check marks nothing and measures nothing.
    記録面 plain;
    印刷文脈 quiet{ini, 印刷既定値{}, 6, 0, 0, r};
    様式2裏印刷(quiet, plain);
    EXPECT_TRUE(plain.印.empty());
    EXPECT_EQ(plain.記録.size(), page.記録.size());
}

TEST_F(FitTest, EveryBadSettingOfTheLayoutIsToldAtOnceByItsCaption) {
    記録報告 報告;
    const QString data = copyFixture(dir, "class-35.csv");
    PupilDataFile file(data, 報告);
    const auto list = *file.児童リスト読込み();
    ini.SetString("FontSize", "abc", QStringLiteral("児童のふりがな"));
    ini.SetString("Shift_Y", "+900000", QStringLiteral("保護者の氏名"));
    ini.SetString("項目間隔_X", "600", QStringLiteral("児童の学級"));
    ini.SetString("Shift_X", "1cm", QStringLiteral("評定"));  // not of this layout
    PupilRecord record;
    印刷文脈 c{ini, 印刷既定値{}, 6, 0, 0, record};
    try {
        印刷前検査(c, record, file, list, {0, 1}, 印刷パターン::様式1, QSizeF(11000, 16000));
        FAIL() << "the check passed";
    } catch (const 実行エラー& e) {
        const QString text = 印刷エラー文(e);
        EXPECT_FALSE(text.contains(QStringLiteral("プリンタ"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("（3項目）"))) << text.toStdString();
        for (const char* says :
             {"「ふりがな」（学籍の記録・児童）の印刷設定で、文字の大きさ（FontSize）の値「abc」",
              "「保護者名」（学籍の記録・保護者）の印字位置",
              "「学級」（学籍の記録）の印刷設定で、縦の間隔（項目間隔_Y）がありません"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << says << "\n"
                                                                << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("評定")));
    }
    // The run itself stops at the first, by the same words.
    記録面 failing;
    try {
        印刷実行(failing, c, record, file, list, {0}, 印刷パターン::様式1);
        FAIL() << "the run printed";
    } catch (const 実行エラー& e) {
        EXPECT_TRUE(e.説明.startsWith(QStringLiteral("「"))) << e.説明.toStdString();
    }
    EXPECT_TRUE(failing.中止);
}

TEST(ItemCaption, ItemsAreNamedByTheCaptionTheTeacherClicks) {
    EXPECT_EQ(項目見出し(QStringLiteral("転学先学校所在地")),
              QStringLiteral("「同上所在地」（学籍の記録・転学・退学等）"));
    EXPECT_EQ(項目見出し(QStringLiteral("観点 4学年")),
              QStringLiteral("「観点」（指導記録 B・総合的な学習の時間の記録）"));
    EXPECT_EQ(項目見出し(QStringLiteral("卒業年月日の月")),
              QStringLiteral("「月」（学籍の記録・卒業・卒業年月日）"));
    EXPECT_EQ(項目見出し(QStringLiteral("未知")), QStringLiteral("「未知」"));
}
