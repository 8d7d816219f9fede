// The current forms on paper: every item where its layout table puts it in
// both ways, the drawn form's lines, dates in their eras, texts shrunk or
// cut to their boxes, the per-item settings, and a class of both editions.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include "CIniFile.h"
#include "ItemCaption.h"
#include "PainterSurface.h"
#include "PdfOutput.h"
#include "PdfRead.h"
#include "PrintRun.h"
#include "PrinterArea.h"
#include "TestUtil.h"
#include "TextWrap.h"
#include "令和印刷.h"
#include "令和様式.h"
#include "収まり表示.h"

namespace {

using namespace 令和様式;
constexpr 印刷パターン kPatterns[] = {印刷パターン::様式1, 印刷パターン::様式2表,
                                      印刷パターン::様式2裏};
constexpr 印刷方式 kWays[] = {印刷方式::様式ごと, 印刷方式::文字だけ};
// A4 less 5 mm on every side.
const QSizeF kArea(11906 - 2 * 283.5, 16838 - 2 * 283.5);
// Where that printer's printable area begins on the sheet.
const QPointF kOrigin(283.5, 283.5);

QString 行(const QString& unit, int chars) {
    QString s;
    while (s.size() < chars) s += unit;
    return s.left(chars);
}
QString 行々(const QString& unit, int lines, int chars) {
    QStringList l;
    for (int i = 0; i < lines; ++i) l << 行(unit, chars);
    return l.join(QStringLiteral("\r\n"));
}

// Every field of a pupil of the current forms, in the grades that have it;
// the written ones as long as the layouts promise room for.
void 全部埋める(PupilRecord& r) {
    PupilListEntry& h = r.見出し;
    h.児童_性別 = QStringLiteral("女");
    h.児童_ふりがな = QStringLiteral("れいわ はなこ");
    h.児童_氏名 = QStringLiteral("令和 花子");
    h.児童_生年月日 = {QStringLiteral("2019"), QStringLiteral("6"), QStringLiteral("10")};
    h.児童_現住所 = QStringLiteral("翠川県鈴鳴市大鷺二丁目7番20号");
    for (int g = 0; g < 学年数; ++g) {
        r.学級[g] = QString::number(g + 1);
        r.整理番号[g] = QString::number(g + 11);
        r.年度[g] = QString::number(2025 + g);
        r.校長氏名[g] = QStringLiteral("校長 %1郎").arg(g + 1);
        r.学級担任者氏名[g] = QStringLiteral("担任 %1子").arg(g + 1);
        for (int s = 0; s < 令和教科数; ++s)
            if (令和教科あり(g, s))
                for (int v = 0; v < 令和観点数; ++v)
                    r.観点別学習状況[g][3 * s + v] = QString(QChar(u'A' + (s + v + g) % 3));
        for (int k = 0; k < 評定数; ++k)
            if (評定あり(g, k)) r.評定[g][k] = QString::number(1 + (k + g) % 3);
        if (外国語評定あり(g)) r.外国語評定[g] = QStringLiteral("3");
        r.道徳[g] = 行々(QStringLiteral("道徳の時間に友達の考えを聞き"), 3, 45);
        if (外国語活動あり(g)) r.外国語活動[g] = 行々(QStringLiteral("英語の歌を楽しんで"), 3, 45);
        if (g >= 2) {
            r.学習活動[g] = 行々(QStringLiteral("地域の川を調べる"), 4, 16);
            r.観点[g] = 行々(QStringLiteral("課題を設定する力"), 4, 16);
            r.評価[g] = 行々(QStringLiteral("進んで調べまとめた"), 4, 16);
        }
        for (int m = 0; m < 特別活動数; ++m)
            if (m != 2 || g >= 3) r.特別活動[g][m] = QStringLiteral("○");
        for (int n = 0; n < 行動記録数; ++n) r.行動記録[g][n] = QStringLiteral("○");
        r.総合所見[g] = 行々(QStringLiteral("学習に進んで取り組み、友達と協力した。"), 6, 45);
        r.出欠の記録[g] = {200.0 + g, 2, 3};
        r.備考[g] = QStringLiteral("忌引 2日");
    }
    r.保護者_ふりがな = QStringLiteral("れいわ たろう");
    r.保護者_氏名 = QStringLiteral("令和 太郎");
    r.保護者_現住所 = QStringLiteral("児童の欄に同じ");
    r.入学前の経歴_YY_S = QStringLiteral("2019");
    r.入学前の経歴_MM_S = QStringLiteral("4");
    r.入学前の経歴_YY_E = QStringLiteral("2025");
    r.入学前の経歴_MM_E = QStringLiteral("3");
    r.入学前の経歴 = QStringLiteral("鈴鳴市立ひばり保育園\r\n鈴鳴市立ほたる川幼稚園");
    r.学校名 = QStringLiteral("鈴鳴市立ほたる川小学校");
    r.学校所在地 = QStringLiteral("翠川県鈴鳴市ほたる川町三丁目1番1号");
    r.分校名 = QStringLiteral("鈴鳴市立ほたる川小学校 山の分校");
    r.分校所在地 = QStringLiteral("翠川県鈴鳴市山町1番");
    r.入学YMD = {QStringLiteral("2025"), QStringLiteral("4"), QStringLiteral("7")};
    r.編入YMD = {QStringLiteral("2025"), QStringLiteral("5"), QStringLiteral("1")};
    r.編入_学年 = QStringLiteral("1");
    r.編入学_備考 = QStringLiteral("保護者の転勤による。\r\n前の学校で第１学年に在学。");
    r.転入YMD = {QStringLiteral("2026"), QStringLiteral("4"), QStringLiteral("6")};
    r.転入_学年 = QStringLiteral("2");
    r.転入前在学校名 = QStringLiteral("鈴鳴市立みなと小学校");
    r.転入前在学校所在地 = QStringLiteral("翠川県鈴鳴市みなと町2番");
    r.転学YMD = {QStringLiteral("2027"), QStringLiteral("3"), QStringLiteral("25")};
    r.転学先YMD = {QStringLiteral("2027"), QStringLiteral("4"), QStringLiteral("5")};
    r.転学先学校名 = QStringLiteral("鈴鳴市立やまびこ小学校");
    r.転学先学校所在地 = QStringLiteral("翠川県鈴鳴市やまびこ台3番");
    r.転学_学年 = QStringLiteral("3");
    r.退学等YMD = {QStringLiteral("2027"), QStringLiteral("3"), QStringLiteral("26")};
    r.退学等_備考 = QStringLiteral("家庭の事情による。\r\n連絡先は保護者の勤務先。");
    r.卒業YMD = {QStringLiteral("2031"), QStringLiteral("3"), QStringLiteral("19")};
    r.進学先 = QStringLiteral("鈴鳴市立ほたる川中学校");
}

// A class of both editions (the project's fixture), the 令和 pupil of line 1
// filled in everywhere.
struct ReiwaPrint : ::testing::Test {
    QTemporaryDir dir;
    記録報告 報告;
    QString data = [this] {
        const QString to = dir.filePath("児童データ.csv");
        writeBytes(to, readBytes(testData("mixed-class.csv")));
        return to;
    }();
    PupilDataFile file{data, 報告};
    児童リスト list = *file.児童リスト読込み();
    CIniFile ini;
    PupilRecord record;
    ReiwaPrint() {
        ini.setFile(dir.filePath("印刷設定.ini"));
        PupilRecord r;
        file.児童データ検索(list, 1, r);
        全部埋める(r);
        見出しを置く(1, r);
        EXPECT_TRUE(file.児童データ更新(list, 1, r));
        for (const auto& [題, 本文] : 報告.件数) ADD_FAILURE() << 本文.toStdString();
        list = *file.児童リスト読込み();
    }
    // The header is written from the list's line (by its key).
    void 見出しを置く(int line, const PupilRecord& r) {
        PupilListEntry& e = list[static_cast<size_t>(line)];
        const QString key = e.児童キー;
        const QByteArray raw = e.キー生;
        e = r.見出し;
        e.児童キー = key;
        e.キー生 = raw;
    }
    印刷文脈 context(double xx = 0, double yy = 0) {
        return 印刷文脈{ini, 印刷既定値{}, 6, xx, yy, record};
    }
    記録面 recorded(印刷パターン pattern, 印刷方式 way, std::vector<int> lines = {1}, double xx = 0,
                    double yy = 0) {
        記録面 page;
        印刷文脈 c = context(xx, yy);
        印刷実行(page, c, record, file, list, lines, pattern, way);
        return page;
    }
    QString pdf(印刷パターン pattern, 印刷方式 way, std::vector<int> lines = {1}) {
        const QString out = dir.filePath(QStringLiteral("out-%1-%2.pdf")
                                             .arg(static_cast<int>(pattern))
                                             .arg(static_cast<int>(way)));
        const auto why = PDF保存(out, {}, [&](PrintSurface& s) {
            印刷文脈 c = context();
            印刷実行(s, c, record, file, list, lines, pattern, way);
        });
        EXPECT_EQ(why, std::nullopt);
        return out;
    }
    void set(const QString& section, const QString& key, const QString& value) {
        ini.SetString(key, value, section);
    }
};

// Where the table puts a cell's first line: (left, top, centre x, right) in twips.
struct 期待位置 {
    double left, top, centre, right;
};
期待位置 位置(const 項目& i, QRectF cell, 印刷方式 way) {
    const double size = i.サイズ;
    const double lh = PrintSurface::行の高さ(i.フォント, size);
    // The PDF's printable area is the whole sheet: the table's place on it
    // lies 5 mm in.
    cell.translate(用紙余白, 用紙余白);
    double left = cell.left() + 内余白;
    if (way == 印刷方式::文字だけ && i.年号の後) left += 2 * size * 20;
    const double top = i.kind == 種別::複数行 ? cell.top() + 縦余白 : cell.center().y() - lh / 2;
    return {left, top, cell.center().x(), cell.right() - 内余白};
}

}  // namespace

// Every item of the three layouts, filled, lies on the PDF where its table
// puts it (within half a point), in both ways; nothing of the filled pupil
// is listed as too long: the boxes hold what the layouts promise.
TEST_F(ReiwaPrint, EveryItemLiesWhereItsTableSaysInBothWays) {
    for (const 印刷方式 way : kWays) {
        for (const 印刷パターン pattern : kPatterns) {
            const 様式& f = 様式表(pattern);
            SCOPED_TRACE(f.名前.toStdString() + " " + 印刷方式名(way).toStdString());
            印刷文脈 c = context();
            const auto listed = 印刷前検査(c, record, file, list, {1}, pattern, kArea, way, kOrigin);
            EXPECT_TRUE(listed.empty()) << 収まらない一覧(listed).toStdString();
            const 記録面 page = recorded(pattern, way);
            const auto words = wordsByPage(pdf(pattern, way));
            ASSERT_EQ(words.size(), 1u);
            for (const 項目& i : f.項目一覧) {
                if (i.年号 && way == 印刷方式::様式ごと) continue;
                // The cells of the item that hold a text, as the recording has them.
                int found = 0;
                for (int row = 0; row < i.段; ++row)
                    for (int col = 0; col < i.列; ++col) {
                        const 文 t = i.値(record, row, col);
                        QString text = way == 印刷方式::文字だけ && i.年号の後 ? t.本体 : t.全体();
                        if (text.isEmpty()) continue;
                        const QString first = text.section(QStringLiteral("\r\n"), 0, 0);
                        const QString token = first.section(u' ', 0, 0);
                        const 期待位置 e = 位置(i, i.セル(row, col), way);
                        const 語* w = nullptr;
                        for (const 語& o : words[0]) {
                            if (o.text != token || std::abs(o.y - e.top / 20) > 0.5) continue;
                            const double x = i.寄せ == 揃え::左   ? o.x - e.left / 20
                                             : i.寄せ == 揃え::右 ? o.xMax - e.right / 20
                                             : first == token ? (o.x + o.xMax) / 2 - e.centre / 20
                                                              : 99;
                            if (std::abs(x) <= 0.5) w = &o;
                        }
                        EXPECT_NE(w, nullptr) << i.名前.toStdString() << " [" << row << "," << col
                                              << "] " << token.toStdString();
                        ++found;
                    }
                EXPECT_GT(found, 0) << i.名前.toStdString() << " printed nothing";
                // The recording names the item of every text it placed.
                EXPECT_TRUE(std::any_of(page.記録.begin(), page.記録.end(), [&](const auto& t) {
                    return t.項目 == i.名前;
                })) << i.名前.toStdString();
            }
        }
    }
}

// The drawn form is vector lines and text: lines on the recording, no image
// in the PDF, ink along the frame; the texts alone draw no line.
TEST_F(ReiwaPrint, TheDrawnFormIsLinesNotAnImage) {
    for (const 印刷パターン pattern : kPatterns) {
        const 様式& f = 様式表(pattern);
        const 記録面 drawn = recorded(pattern, 印刷方式::様式ごと);
        EXPECT_EQ(drawn.線.size(), f.線.size()) << f.名前.toStdString();
        EXPECT_GT(drawn.線.size(), 50u);
        EXPECT_TRUE(drawn.画像記録.empty());
        EXPECT_TRUE(recorded(pattern, 印刷方式::文字だけ).線.empty());
        // Every line and caption keeps inside the printable area.
        for (const 罫線& l : f.線)
            for (const QPointF end : {QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)})
                EXPECT_TRUE(end.x() >= 0 && end.y() >= 0 && end.x() <= kArea.width() &&
                            end.y() <= kArea.height())
                    << f.名前.toStdString() << " " << end.x() << "," << end.y();
        const QString out = pdf(pattern, 印刷方式::様式ごと);
        EXPECT_TRUE(imagesOf(out).empty());
        const QString stream = QString::fromLatin1(readBytes(out));
        EXPECT_FALSE(stream.contains(QStringLiteral("/Subtype /Image")));
        // The first line of the table: ink on it, half way along.
        const 罫線& l = f.線.front();
        const int dpi = 150;
        const QImage image = pageImage(out, 1, dpi);
        const QPointF mid(((l.x1 + l.x2) / 2 + 用紙余白) / 20 * dpi / 72,
                          ((l.y1 + l.y2) / 2 + 用紙余白) / 20 * dpi / 72);
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            darkest = std::min(darkest, qGray(image.pixel(qRound(mid.x()), qRound(mid.y()) + dy)));
        EXPECT_LT(darkest, 128) << f.名前.toStdString();
    }
}

// Dates print in the era of their day, 元年 for the first year; the texts
// alone print the era as an item of its own, which a board's printed form
// can leave out.
TEST_F(ReiwaPrint, DatesPrintInTheirEraAndTheEraIsAnItemOfItsOwnOnTheTextsAlone) {
    struct 例 {
        QString y, m, d;
        QString era, rest;
    };
    const 例 cases[] = {
        {"2019", "4", "30", "平成", "31年4月30日"},
        {"2019", "5", "1", "令和", "元年5月1日"},
        {"2020", "1", "15", "令和", "2年1月15日"},
    };
    const QString item = QStringLiteral("令和 児童 生年月日");
    for (const 例& e : cases) {
        PupilRecord r;
        file.児童データ検索(list, 1, r);
        r.見出し.児童_生年月日 = {e.y, e.m, e.d};
        見出しを置く(1, r);
        ASSERT_TRUE(file.児童データ更新(list, 1, r));
        list = *file.児童リスト読込み();
        set(item + QStringLiteral(" 年号"), QStringLiteral("Print"), QStringLiteral("1"));
        const auto onPaper = [&](印刷方式 way) {
            QStringList texts;
            const auto pages = wordsByPage(pdf(印刷パターン::様式1, way));
            for (const 語& w : pages.at(0)) texts << w.text;
            return texts;
        };
        EXPECT_TRUE(onPaper(印刷方式::様式ごと).contains(e.era + e.rest)) << e.rest.toStdString();
        QStringList alone = onPaper(印刷方式::文字だけ);
        EXPECT_TRUE(alone.contains(e.rest) && alone.contains(e.era)) << e.rest.toStdString();
        // Print=0 on the era leaves it out of the texts alone, not of the drawn form.
        set(item + QStringLiteral(" 年号"), QStringLiteral("Print"), QStringLiteral("0"));
        const 記録面 page = recorded(印刷パターン::様式1, 印刷方式::文字だけ);
        EXPECT_FALSE(std::any_of(page.記録.begin(), page.記録.end(), [&](const auto& t) {
            return t.項目 == item + QStringLiteral(" 年号");
        }));
        alone = onPaper(印刷方式::文字だけ);
        EXPECT_TRUE(alone.contains(e.rest));
        EXPECT_TRUE(onPaper(印刷方式::様式ごと).contains(e.era + e.rest));
    }
    // 年度 in its era too, the first 令和 year as 元年度.
    PupilRecord r;
    file.児童データ検索(list, 1, r);
    r.年度[0] = QStringLiteral("2019");
    r.年度[1] = QStringLiteral("2018");
    ASSERT_TRUE(file.児童データ更新(list, 1, r));
    list = *file.児童リスト読込み();
    QStringList texts;
    for (const auto& t : recorded(印刷パターン::様式1, 印刷方式::様式ごと).記録) texts << t.内容;
    EXPECT_TRUE(texts.contains(QStringLiteral("令和元年度")));
    EXPECT_TRUE(texts.contains(QStringLiteral("平成30年度")));
}

// A text too long for its box prints smaller, down to the smallest size, and
// what still does not fit ends with "…" inside the box.
TEST(ReiwaFit, TextsShrinkThenEndWithAnEllipsisInsideTheirBox) {
    const QString font = QStringLiteral("ＭＳ 明朝");
    const double em = PrintSurface::文字幅(font, 9, QStringLiteral("あ"));
    ASSERT_NEAR(em, 180, 5);
    struct 例 {
        const char* what;
        QString text;
        QSizeF room;
        bool multi;
        bool shrunk, cut;
    };
    const QSizeF oneLine(20 * em, 200);
    const QSizeF sixLines(45 * em + 120, 6 * PrintSurface::行の高さ(font, 9) + 5);
    const 例 cases[] = {
        {"fits", 行(QStringLiteral("あ"), 20), oneLine, false, false, false},
        {"a little long shrinks", 行(QStringLiteral("あ"), 24), oneLine, false, true, false},
        {"far too long is cut", 行(QStringLiteral("あ"), 60), oneLine, false, true, true},
        {"six lines of 45 fit", 行々(QStringLiteral("い"), 6, 45), sixLines, true, false, false},
        {"seven lines shrink", 行々(QStringLiteral("い"), 7, 45), sixLines, true, true, false},
        {"a long line wraps and shrinks", 行(QStringLiteral("う"), 300), sixLines, true, true,
         false},
        {"thirty lines are cut", 行々(QStringLiteral("え"), 30, 45), sixLines, true, true, true},
    };
    for (const 例& c : cases) {
        const 収め結果 r = 収める(c.text, font, 9, c.room, c.multi);
        EXPECT_EQ(r.縮小, c.shrunk) << c.what;
        EXPECT_EQ(r.切断, c.cut) << c.what;
        EXPECT_GE(r.サイズ, 最小サイズ) << c.what;
        EXPECT_EQ(r.サイズ < 9, c.shrunk) << c.what;
        const double lh = PrintSurface::行の高さ(font, r.サイズ);
        EXPECT_LE(r.行.size() * lh, c.multi ? c.room.height() + lh * 0.1 : 1e9) << c.what;
        for (const QString& l : r.行)
            EXPECT_LE(PrintSurface::文字幅(font, r.サイズ, l), c.room.width()) << c.what;
        EXPECT_EQ(r.行.last().endsWith(u'…'), c.cut) << c.what;
        if (!c.cut) {
            EXPECT_EQ(r.行.join(QString()), QString(c.text).remove(QStringLiteral("\r\n")))
                << c.what;
        }
    }
}

// On paper: an address, a school and a 所見 too long for their boxes are listed before
// the run and print shrunk or cut, never past their box.
TEST_F(ReiwaPrint, TooLongTextsAreListedAndKeptInTheirBoxes) {
    PupilRecord r;
    file.児童データ検索(list, 1, r);
    r.保護者_現住所 = 行(QStringLiteral("長い住所"), 80);
    r.総合所見[2] = 行々(QStringLiteral("長い所見"), 9, 45);
    r.進学先 = 行(QStringLiteral("進学先"), 90);
    ASSERT_TRUE(file.児童データ更新(list, 1, r));
    list = *file.児童リスト読込み();
    for (const 印刷方式 way : kWays) {
        for (const 印刷パターン pattern : {印刷パターン::様式1, 印刷パターン::様式2裏}) {
            印刷文脈 c = context();
            const auto listed = 印刷前検査(c, record, file, list, {1}, pattern, kArea, way, kOrigin);
            QStringList items;
            for (const auto& f : listed) items << f.項目;
            const 記録面 page = recorded(pattern, way);
            for (const 項目& i : 様式表(pattern).項目一覧) {
                for (const auto& t : page.記録) {
                    if (t.項目 != i.名前) continue;
                    // These items are one cell; the recording's printable area is the sheet.
                    const QRectF box = i.枠.translated(用紙余白, 用紙余白);
                    const QRectF ink(t.x, t.y, PrintSurface::文字幅(t.フォント, t.サイズ, t.内容),
                                     PrintSurface::行の高さ(t.フォント, t.サイズ));
                    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink) || i.段 * i.列 > 1)
                        << i.名前.toStdString();
                }
            }
            if (pattern == 印刷パターン::様式1) {
                EXPECT_TRUE(items.contains(QStringLiteral("令和 保護者 現住所")));
                EXPECT_TRUE(items.contains(QStringLiteral("令和 進学先")));
            } else {
                EXPECT_TRUE(items.contains(QStringLiteral("令和 総合所見 3学年")));
                EXPECT_TRUE(収まらない一覧(listed).contains(QStringLiteral("「総合所見 3学年」")));
            }
        }
    }
}

// The per-item settings: in the texts alone the item's shift (once, grids
// too) and pitches move its texts; on the drawn form only the overall shift
// moves, lines with texts. Font, size and the switch apply in both; a 平成
// section never reaches an item of the current forms.
TEST_F(ReiwaPrint, ItemSettingsMoveTheTextsAloneAndTheOverallShiftMovesTheWholeForm) {
    const auto at = [](const 記録面& page, const QString& item) {
        std::vector<記録面::文字列> out;
        for (const auto& t : page.記録)
            if (t.項目 == item) out.push_back(t);
        return out;
    };
    const QString name = QStringLiteral("令和 児童 氏名"), klass = QStringLiteral("令和 学級");
    const QString marks = QStringLiteral("令和 観点別学習状況 国語");
    const auto base = [&](印刷方式 way, 印刷パターン p = 印刷パターン::様式1) {
        return recorded(p, way);
    };
    const 記録面 drawn0 = base(印刷方式::様式ごと), alone0 = base(印刷方式::文字だけ);
    const 記録面 marks0 = base(印刷方式::文字だけ, 印刷パターン::様式2表);
    set(name, "Shift_X", "100");
    set(name, "Shift_Y", "-50");
    set(klass, "項目間隔_X", "900");
    set(klass, "項目間隔_Y", "0");
    set(marks, "Shift_X", "40");
    set(marks, "FontSize", "11");
    set(QStringLiteral("児童の氏名"), "Print", "0");  // the 平成 item's section
    const 記録面 drawn = base(印刷方式::様式ごと), alone = base(印刷方式::文字だけ);
    const 記録面 marks1 = base(印刷方式::文字だけ, 印刷パターン::様式2表);
    ASSERT_EQ(at(alone, name).size(), 1u);
    EXPECT_EQ(at(alone, name)[0].x, at(alone0, name)[0].x + 100);
    EXPECT_EQ(at(alone, name)[0].y, at(alone0, name)[0].y - 50);
    EXPECT_EQ(at(drawn, name)[0].x, at(drawn0, name)[0].x);
    EXPECT_EQ(at(alone, klass)[5].x - at(alone, klass)[0].x, 5 * 900);
    EXPECT_EQ(at(drawn, klass)[5].x - at(drawn, klass)[0].x,
              at(drawn0, klass)[5].x - at(drawn0, klass)[0].x);
    // A grid counts its shift once and prints in its own size.
    const auto m0 = at(marks0, marks), m1 = at(marks1, marks);
    ASSERT_EQ(m0.size(), m1.size());
    EXPECT_EQ(m1[0].サイズ, 11);
    EXPECT_NEAR(m1[0].x + PrintSurface::文字幅(m1[0].フォント, 11, m1[0].内容) / 2,
                m0[0].x + PrintSurface::文字幅(m0[0].フォント, m0[0].サイズ, m0[0].内容) / 2 + 40,
                1);

    // Font, size and the switch apply on the drawn form as well.
    set(name, "Font", "ＭＳ ゴシック");
    set(name, "FontSize", "12");
    EXPECT_EQ(at(base(印刷方式::様式ごと), name)[0].フォント, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(at(base(印刷方式::様式ごと), name)[0].サイズ, 12);
    set(name, "Print", "0");
    EXPECT_TRUE(at(base(印刷方式::様式ごと), name).empty());
    EXPECT_TRUE(at(base(印刷方式::文字だけ), name).empty());

    // The overall shift moves lines, captions and texts together.
    const 記録面 moved = recorded(印刷パターン::様式1, 印刷方式::様式ごと, {1}, 200, 100);
    ASSERT_EQ(moved.線.size(), drawn0.線.size());
    EXPECT_EQ(moved.線[0].x1, drawn0.線[0].x1 + 200);
    EXPECT_EQ(moved.線[0].y1, drawn0.線[0].y1 + 100);
    EXPECT_EQ(at(moved, klass)[0].x, at(drawn0, klass)[0].x + 200);
    EXPECT_EQ(moved.記録[0].x, drawn0.記録[0].x + 200);  // a caption

    // The defaults of an item come from its table; a bad value names it by
    // its caption.
    const PrintItemSettings d = 印刷設定取得(ini, QStringLiteral("令和 評定"), 印刷既定値{});
    EXPECT_EQ(d.フォントサイズ, 項目検索(QStringLiteral("令和 評定"))->サイズ);
    EXPECT_EQ(d.間隔X, 項目検索(QStringLiteral("令和 評定"))->間隔X);
    EXPECT_TRUE(間隔グループ(QStringLiteral("令和 評定")));
    EXPECT_FALSE(間隔グループ(name));
    EXPECT_EQ(シフトの倍率(marks), std::make_pair(1, 1));
    set(QStringLiteral("令和 評定"), "FontSize", "x");
    try {
        印刷設定取得(ini, QStringLiteral("令和 評定"), 印刷既定値{});
        FAIL();
    } catch (const 実行エラー& e) {
        EXPECT_TRUE(
            e.説明.startsWith(QStringLiteral("「評定」（令和の様式２（指導に関する記録）表面）")))
            << e.説明.toStdString();
    }
}

// A class of both editions: each pupil on a page of its own layout; the 平成
// pupils' pages exactly as they print alone.
TEST_F(ReiwaPrint, AClassOfBothEditionsPrintsEachPupilInItsOwnLayout) {
    for (const 印刷パターン pattern : kPatterns) {
        for (const 印刷方式 way : kWays) {
            const 記録面 mixed = recorded(pattern, way, {0, 1, 2, 3});
            const auto onPage = [](const 記録面& r, int page) {
                std::vector<std::tuple<double, double, QString, double, QString, QString>> out;
                for (const auto& t : r.記録)
                    if (t.ページ == page)
                        out.emplace_back(t.x, t.y, t.フォント, t.サイズ, t.内容, t.項目);
                return out;
            };
            const auto reiwaItems = [&](int page) {
                bool any = false, all = true;
                for (const auto& t : mixed.記録)
                    if (t.ページ == page && !t.項目.isEmpty()) {
                        const bool r = 令和項目か(t.項目);
                        any = any || r;
                        all = all && r;
                    }
                return std::make_pair(any, all);
            };
            EXPECT_EQ(reiwaItems(1), std::make_pair(false, false));
            EXPECT_EQ(reiwaItems(2), std::make_pair(true, true));
            EXPECT_EQ(reiwaItems(3), std::make_pair(false, false));
            EXPECT_EQ(reiwaItems(4), std::make_pair(true, true));
            EXPECT_EQ(onPage(mixed, 1), onPage(recorded(pattern, way, {0}), 1));
            EXPECT_EQ(onPage(mixed, 3), onPage(recorded(pattern, way, {2}), 1));
            // Lines only on the pages of the current forms, drawn.
            for (const auto& l : mixed.線) EXPECT_TRUE(l.ページ == 2 || l.ページ == 4);
        }
    }
}

// The three sheets of a filled pupil as the preview shows them, as PNG
// pictures (100 dpi). With MIZOREA_FORMS_PNG set to a folder they are kept
// there (the pictures under docs/forms are made so).
TEST_F(ReiwaPrint, TheDrawnSheetsRenderAsPictures) {
    const QString keep = qEnvironmentVariable("MIZOREA_FORMS_PNG");
    for (const 印刷パターン pattern : kPatterns) {
        const QString out = pdf(pattern, 印刷方式::様式ごと);
        const QString base = dir.filePath(様式表(pattern).名前);
        QProcess p;
        p.start("pdftoppm", {"-r", "100", "-png", "-singlefile", out, base});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QImage image(base + ".png");
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(image.width(), 827, 2);  // A4 at 100 dpi
        if (!keep.isEmpty()) {
            QFile::remove(keep + u'/' + 様式表(pattern).名前 + ".png");
            EXPECT_TRUE(QFile::copy(base + ".png", keep + u'/' + 様式表(pattern).名前 + ".png"));
        }
    }
}

// A pupil of the current forms through a real CUPS queue: the texts where the
// program's own PDF has them, and the ruled lines with them.
// Its own name: the queue's folder is shared with the other tests of the
// queue, which run one at a time.
struct CupsPrintingReiwa : ReiwaPrint {};
TEST_F(CupsPrintingReiwa, TheDrawnFormWithItsTexts) {
    const QString queue = qEnvironmentVariable("MIZOREA_CUPS_QUEUE");
    if (queue.isEmpty() && qEnvironmentVariable("CI") == u"true")
        GTEST_FAIL() << "no CUPS queue under CI (MIZOREA_CUPS_QUEUE is unset)";
    if (queue.isEmpty()) GTEST_SKIP() << "no CUPS queue (the test command sets one up)";
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue));
    const QString folder = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir) + "/PDF";
    for (const QString& old : QDir(folder).entryList({"Mizorea*.pdf"}))
        QFile::remove(folder + "/" + old);
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    印字域に合わせる(printer);  // as the print dialog sets it
    printer.setDocName(QStringLiteral("Mizorea"));
    {
        PainterSurface surface(&printer, [&] { printer.abort(); });
        印刷文脈 c = context();
        印刷実行(surface, c, record, file, list, {1}, 印刷パターン::様式2裏, 印刷方式::様式ごと);
    }
    QString made;
    for (int i = 0; i < 300 && made.isEmpty(); ++i) {
        const QStringList found = QDir(folder).entryList({"Mizorea*.pdf"});
        if (!found.isEmpty()) made = folder + "/" + found.first();
        QThread::msleep(100);
    }
    ASSERT_FALSE(made.isEmpty()) << "cups-pdf made no file";
    QThread::msleep(500);
    const QMarginsF m = 印字域余白(queue);
    const auto pages = wordsByPage(made);
    ASSERT_EQ(pages.size(), 1u);
    // The 授業日数 of every grade, each on the line of its row.
    const 項目* days = 項目検索(QStringLiteral("令和 授業日数"));
    for (int g = 0; g < 学年数; ++g) {
        const QRectF cell = days->セル(g, 0);
        bool found = false;
        for (const 語& w : pages[0])
            // On the sheet where the table puts it, whatever the printer's margins.
            if (std::abs(w.xMax - (cell.right() - 内余白 + 用紙余白) / 20) < 0.6 &&
                w.y < (cell.bottom() + 用紙余白) / 20 && w.yMax > (cell.top() + 用紙余白) / 20)
                found = true;
        EXPECT_TRUE(found) << "grade " << g + 1;
    }
    // The ink of the page: where the program's own PDF for that printer has
    // it, the ruled frame included.
    const QString own = dir.filePath("own.pdf");
    ASSERT_EQ(PDF保存(
                  own, {},
                  [&](PrintSurface& s) {
                      印刷文脈 c = context();
                      印刷実行(s, c, record, file, list, {1}, 印刷パターン::様式2裏,
                               印刷方式::様式ごと);
                  },
                  m),
              std::nullopt);
    const int dpi = 288;
    const QRectF ownInk = inkBox(pageImage(own, 1, dpi), dpi);
    const QRectF cupsInk = inkBox(pageImage(made, 1, dpi), dpi);
    double left = 1e9, right = 0;
    for (const auto& l : 様式表(印刷パターン::様式2裏).線)
        left = std::min({left, l.x1, l.x2}), right = std::max({right, l.x1, l.x2});
    EXPECT_NEAR(ownInk.left(), (left + 用紙余白) / 20, 1);
    EXPECT_NEAR(ownInk.right(), (right + 用紙余白) / 20, 1);
    EXPECT_NEAR(cupsInk.left(), ownInk.left(), 0.5);
    EXPECT_NEAR(cupsInk.top(), ownInk.top(), 0.5);
    EXPECT_NEAR(cupsInk.right(), ownInk.right(), 0.5);
    EXPECT_NEAR(cupsInk.bottom(), ownInk.bottom(), 0.5);
    QFile::remove(made);
}

// What a screen box takes from the paper: the font and size of its item and
// a width at which it wraps where the paper does, so a line of 45
// characters of 9 points stays one line on the screen as on paper.
TEST(ReiwaScreenBoxes, FontSizeAndWidthComeFromTheLayoutTable) {
    const QString line = 行(QStringLiteral("思"), 45);
    for (const char16_t* name : {u"令和 総合所見 1学年", u"令和 特別の教科 道徳 6学年",
                                 u"令和 外国語活動 3学年", u"令和 出欠の記録 備考 2学年"}) {
        const QString item = QString::fromUtf16(name);
        const auto box = 画面用寸法(item);
        ASSERT_TRUE(box) << item.toStdString();
        const 項目* i = 項目検索(item);
        EXPECT_EQ(box->フォント, i->フォント);
        EXPECT_EQ(box->サイズ, i->サイズ);
        // The screen's wrap width is the paper's.
        EXPECT_NEAR(折返し::行幅(box->幅), 折返し幅(i->枠.width()), 1e-9) << item.toStdString();
        if (item.contains(u"備考")) continue;
        EXPECT_EQ(折返し::行分け(line, box->フォント, box->サイズ, 折返し::行幅(box->幅)).size(), 1)
            << item.toStdString();
    }
    const auto name = 画面用寸法(QStringLiteral("令和 児童 氏名"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->幅, 項目検索(QStringLiteral("令和 児童 氏名"))->枠.width());
    EXPECT_FALSE(画面用寸法(QStringLiteral("児童の氏名")));  // a 平成 item has no such box
}

// A run for one school year prints that year's cells and the items of no
// year; the drawn form stays whole.
TEST_F(ReiwaPrint, OneSchoolYearPrintsItsOwnCellsAndTheWholeForm) {
    for (const 印刷方式 way : kWays) {
        記録面 page;
        印刷文脈 c{ini, 印刷既定値{}, 3, 0, 0, record};
        印刷実行(page, c, record, file, list, {1}, 印刷パターン::様式2裏, way);
        const auto texts = [&](const QString& item) {
            QStringList out;
            for (const auto& t : page.記録)
                if (t.項目 == item) out << t.内容;
            return out;
        };
        EXPECT_EQ(texts(QStringLiteral("令和 授業日数")), QStringList{QStringLiteral("203")});
        EXPECT_EQ(texts(QStringLiteral("令和 出席日数")), QStringList{QStringLiteral("198")});
        EXPECT_EQ(texts(QStringLiteral("令和 行動の記録")).size(), 行動記録数);
        EXPECT_EQ(texts(QStringLiteral("令和 総合所見 4学年")).size(), 6);
        EXPECT_TRUE(texts(QStringLiteral("令和 総合所見 3学年")).isEmpty());
        EXPECT_EQ(texts(QStringLiteral("令和 様式2裏 児童氏名")).size(), 1);
        EXPECT_EQ(page.線.size(),
                  way == 印刷方式::様式ごと ? 様式表(印刷パターン::様式2裏).線.size() : 0u);
    }
}

// The computed attendance columns come from the school days: a row typed in
// part prints what was typed and no count below zero.
TEST_F(ReiwaPrint, AttendanceTypedInPartPrintsNoMadeUpCounts) {
    struct Case {
        std::array<double, 3> typed;  // 授業日数, 出席停止・忌引等, 欠席日数
        QStringList printed;          // the five columns, blank ones left out
    } cases[] = {
        {{200, 2, 3}, {"200", "2", "198", "3", "195"}},
        {{0, 0, 2}, {"0", "0", "2"}},        // absences typed before the school days
        {{10, 12, 0}, {"10", "12", "0"}},    // more days off than school days
        {{10, 0, 12}, {"10", "0", "10", "12"}},
        {{0, 0, 0}, {}},
    };
    const QString names[] = {"令和 授業日数", "令和 出席停止・忌引等の日数",
                             "令和 出席しなければならない日数", "令和 欠席日数", "令和 出席日数"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed[0]);
        PupilRecord r;
        ASSERT_TRUE(file.児童データ検索(list, 1, r));
        r.出欠の記録[0] = k.typed;
        ASSERT_TRUE(file.児童データ更新(list, 1, r));
        list = *file.児童リスト読込み();
        記録面 page;
        印刷文脈 c = context();
        印刷実行(page, c, record, file, list, {1}, 印刷パターン::様式2裏, 印刷方式::様式ごと);
        QStringList printed;
        for (const QString& n : names)
            for (const auto& t : page.記録)
                if (t.項目 == n && t.y < 項目検索(n)->セル(1, 0).top() + 用紙余白)  // grade 1's row
                    printed << t.内容;
        EXPECT_EQ(printed, k.printed);
    }
}

// A printer whose margins are wider than the drawn form leaves is told before
// printing; one whose margins it clears is not, and the form lies at the
// same place on the sheet for both.
TEST_F(ReiwaPrint, ADrawnFormThatAPrinterWouldCutIsToldBeforePrinting) {
    const QSizeF sheet(11906, 16838);
    struct Case {
        double margin;  // twips on every side
        bool told;
    } cases[] = {{0, false}, {250, false}, {567, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.margin);
        印刷文脈 c = context();
        const QSizeF area(sheet.width() - 2 * k.margin, sheet.height() - 2 * k.margin);
        const auto found = 印刷前検査(c, record, file, list, {1}, 印刷パターン::様式2表, area,
                                      印刷方式::様式ごと, QPointF(k.margin, k.margin));
        const bool told = std::any_of(found.begin(), found.end(), [](const 収まらない文& f) {
            return f.項目 == QStringLiteral("様式の罫線");
        });
        EXPECT_EQ(told, k.told) << 収まらない一覧(found).toStdString();
        記録面 page;
        page.原点位置 = QPointF(k.margin, k.margin);
        印刷文脈 run = context();
        印刷実行(page, run, record, file, list, {1}, 印刷パターン::様式2表, 印刷方式::様式ごと);
        ASSERT_FALSE(page.線.empty());
        EXPECT_NEAR(page.線[0].x1 + k.margin, 様式表(印刷パターン::様式2表).線[0].x1 + 用紙余白, 0.01);
    }
}

// The list's mark and the paper agree: a text the screen marks as more than
// its box holds is the one that prints smaller or ends in "…", and a text
// that just fits prints as typed.
TEST_F(ReiwaPrint, TheFitMarkIsWhatThePaperShrinks) {
    using Setter = void (*)(PupilRecord&, const QString&);
    struct 欄 {
        const char* item;
        印刷パターン pattern;
        Setter set;
    };
    const 欄 boxes[] = {
        {"令和 特別の教科 道徳 3学年", 印刷パターン::様式2表,
         [](PupilRecord& r, const QString& t) { r.道徳[2] = t; }},
        {"令和 総合所見 3学年", 印刷パターン::様式2裏,
         [](PupilRecord& r, const QString& t) { r.総合所見[2] = t; }},
        {"令和 進学先", 印刷パターン::様式1, [](PupilRecord& r, const QString& t) { r.進学先 = t; }},
        {"令和 保護者 現住所", 印刷パターン::様式1,
         [](PupilRecord& r, const QString& t) { r.保護者_現住所 = t; }},
    };
    for (const 欄& b : boxes) {
        const QString item = QString::fromUtf8(b.item);
        SCOPED_TRACE(b.item);
        const auto dims = 画面用寸法(item);
        ASSERT_TRUE(dims);
        auto over = [&](const QString& text) {
            return 収まり::判定(item, text, dims->フォント, dims->サイズ)->超過;
        };
        // The texts at the edge: the most the box takes, and one more.
        const bool multi = 収まり::判定(item, QString(), dims->フォント, dims->サイズ)->複数行;
        auto text = [&](int n) {
            return multi ? 行々(QStringLiteral("道徳の記録"), n, 5) : 行(QStringLiteral("校"), n);
        };
        int most = 1;
        while (!over(text(most + 1))) ++most;
        ASSERT_LT(most, 400);
        const QString longLine =
            multi ? 行々(QStringLiteral("学習に進んで取り組み、友達と協力した。"), 1, 400) : QString();
        struct Case {
            const char* what;
            QString text;
        } cases[] = {{"exactly full", text(most)},
                     {"one over", text(most + 1)},
                     {"a line wrapped over", multi ? longLine : text(most + 3)}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PupilRecord r;
            file.児童データ検索(list, 1, r);
            b.set(r, c.text);
            ASSERT_TRUE(file.児童データ更新(list, 1, r));
            list = *file.児童リスト読込み();
            bool shrunk = false, seen = false;
            const 記録面 page = recorded(b.pattern, 印刷方式::様式ごと);
            for (const auto& t : page.記録) {
                if (t.項目 != item) continue;
                seen = true;
                shrunk = shrunk || t.サイズ < dims->サイズ - 0.01 || t.内容.endsWith(u'…');
            }
            ASSERT_TRUE(seen);
            EXPECT_EQ(shrunk, over(c.text));
        }
    }
}
