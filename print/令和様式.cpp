#include "令和様式.h"

#include <QDate>
#include <QHash>

#include "NumberText.h"
#include "PrintRun.h"
#include "TextWrap.h"
#include "和暦.h"

namespace 令和様式 {
namespace {

// The forms' paper is A4 portrait; the printable area of an ordinary printer
// leaves about 5 mm on every side, so the form keeps within these edges.
constexpr double 左端 = 120, 右端 = 11220, 上端 = 100;
constexpr double 全幅 = 右端 - 左端;

constexpr double 細線 = 10, 太線 = 24;  // twips
constexpr double 見出し寸 = 8;         // the size of most captions

const QString 明朝 = QStringLiteral("ＭＳ 明朝");
const QString ゴシック = QStringLiteral("ＭＳ ゴシック");

// A box's height for lines of a size: the lines and a small margin above
// and below. A line of the fonts in use is a little more than an em high.
constexpr double 行送り = 1.105;
constexpr double 行の箱(int lines, double size) {
    return lines * size * 20 * 行送り + 2 * 縦余白 + 10;
}

QString 文字(double v) { return 数値::数値文字列(v); }

// The texts of dates, each with the era of its own day.
文 日付文(const 年月日& d) {
    if (d[0].isEmpty() && d[1].isEmpty() && d[2].isEmpty()) return {};
    if (const auto day = 和暦::保存日付(d[0], d[1], d[2]))
        if (const auto era = 和暦::日の年号(*day))
            return {era->年号, QStringLiteral("%1年%2月%3日")
                                   .arg(和暦::年の表記(era->年))
                                   .arg(day->month())
                                   .arg(day->day())};
    return {QString(), QStringLiteral("%1年%2月%3日").arg(d[0], d[1], d[2])};
}
文 年月文(const QString& y, const QString& m) {
    if (y.isEmpty() && m.isEmpty()) return {};
    bool yOk = false, mOk = false;
    const int year = y.toInt(&yOk), month = m.toInt(&mOk);
    if (yOk && mOk && month >= 1 && month <= 12)
        if (const auto era = 和暦::年月の年号(year, month))
            return {era->年号,
                    QStringLiteral("%1年%2月").arg(和暦::年の表記(era->年)).arg(month)};
    return {QString(), QStringLiteral("%1年%2月").arg(y, m)};
}
文 年度文(const QString& y) {
    if (y.isEmpty()) return {};
    bool ok = false;
    const int year = y.toInt(&ok);
    if (ok)
        if (const auto era = 和暦::年度の年号(year))
            return {era->年号, QStringLiteral("%1年度").arg(和暦::年の表記(era->年))};
    return {QString(), y + QStringLiteral("年度")};
}
文 ただの(const QString& s) { return {QString(), s}; }

// Builds a layout: items, lines and captions from a few row and column
// positions, so that a board's variant changes a constant, not a hundred.
struct 作図 {
    様式 f;

    void 横(double x1, double x2, double y, double w = 細線) { f.線.push_back({x1, y, x2, y, w}); }
    void 縦(double x, double y1, double y2, double w = 細線) { f.線.push_back({x, y1, x, y2, w}); }
    void 枠線(const QRectF& r, double w = 細線) {
        横(r.left(), r.right(), r.top(), w);
        横(r.left(), r.right(), r.bottom(), w);
        縦(r.left(), r.top(), r.bottom(), w);
        縦(r.right(), r.top(), r.bottom(), w);
    }
    // A cell that does not exist in its grade, struck through.
    void 斜線(const QRectF& r) { f.線.push_back({r.left(), r.bottom(), r.right(), r.top(), 細線}); }
    void 字(const QRectF& r, const QString& text, double size = 見出し寸, 揃え a = 揃え::中央) {
        f.見出し一覧.push_back({r, text, size, a});
    }
    // A caption written downwards, a character a line.
    void 縦字(const QRectF& r, const QString& text, double size = 見出し寸) {
        QStringList chars;
        for (QChar c : text) chars << QString(c);
        字(r, chars.join(u'\n'), size);
    }
    項目& 追加(項目 i) {
        if (!i.学年) i.学年 = [](int, int) { return -1; };
        f.項目一覧.push_back(std::move(i));
        return f.項目一覧.back();
    }
    // One line in a box; a fixed grade when the item is one a grade.
    void 一行(const QString& name, const QRectF& box,
              std::function<QString(const PupilRecord&)> text, double size = 9,
              揃え a = 揃え::左, int grade = -1) {
        項目 i;
        i.名前 = name;
        i.枠 = box;
        i.フォント = 明朝;
        i.サイズ = size;
        i.寄せ = a;
        i.学年 = [grade](int, int) { return grade; };
        i.値 = [text](const PupilRecord& r, int, int) { return ただの(text(r)); };
        追加(std::move(i));
    }
    void 複数行(const QString& name, const QRectF& box, int lines,
                std::function<QString(const PupilRecord&)> text, int grade = -1) {
        項目 i;
        i.名前 = name;
        i.枠 = box;
        i.フォント = 明朝;
        i.サイズ = 9;
        i.kind = 種別::複数行;
        i.行数 = lines;
        i.学年 = [grade](int, int) { return grade; };
        i.値 = [text](const PupilRecord& r, int, int) { return ただの(text(r)); };
        追加(std::move(i));
    }
    // A date in its box, and its era as an item of its own.
    void 日付(const QString& name, const QRectF& box, std::function<文(const PupilRecord&)> text,
              double size = 9) {
        項目 era;
        era.名前 = name + QStringLiteral(" 年号");
        era.枠 = QRectF(box.left(), box.top(), 2 * 内余白 + 2 * size * 20, box.height());
        era.フォント = 明朝;
        era.サイズ = size;
        era.年号 = true;
        era.日付項目 = name;
        era.値 = [text](const PupilRecord& r, int, int) { return ただの(text(r).年号); };
        項目 date;
        date.名前 = name;
        date.枠 = box;
        date.フォント = 明朝;
        date.サイズ = size;
        date.年号の後 = true;
        date.値 = [text](const PupilRecord& r, int, int) { return text(r); };
        追加(std::move(date));
        追加(std::move(era));
    }
    // A row of six cells, one a grade, stepped by the cell's width.
    void 学年行(const QString& name, const QRectF& first, std::function<文(const PupilRecord&, int)> text,
                揃え a = 揃え::中央, double size = 9) {
        項目 i;
        i.名前 = name;
        i.枠 = first;
        i.フォント = 明朝;
        i.サイズ = size;
        i.kind = 種別::格子;
        i.列 = 学年数;
        i.間隔X = first.width();
        i.寄せ = a;
        i.学年 = [](int, int column) { return column; };
        i.値 = [text](const PupilRecord& r, int, int column) { return text(r, column); };
        追加(std::move(i));
    }
    // A grid of marks.
    void 印(const QString& name, const QRectF& first, int rows, int columns,
            std::function<int(int, int)> grade,
            std::function<QString(const PupilRecord&, int, int)> text) {
        項目 i;
        i.名前 = name;
        i.枠 = first;
        i.フォント = ゴシック;
        i.サイズ = 8;
        i.kind = 種別::印;
        i.段 = rows;
        i.列 = columns;
        i.間隔X = first.width();
        i.間隔Y = first.height();
        i.寄せ = 揃え::中央;
        i.学年 = std::move(grade);
        i.値 = [text](const PupilRecord& r, int row, int column) {
            return ただの(text(r, row, column));
        };
        追加(std::move(i));
    }
};

// The table of classes and numbers by grade, at the top right of every
// sheet of the forms.
void 区分表(作図& d, const QString& prefix, double top) {
    constexpr double 見出し幅 = 900, 欄幅 = 800, 見出し高 = 260, 欄高 = 300;
    const double x0 = 右端 - 見出し幅 - 学年数 * 欄幅;
    const double xs = x0 + 見出し幅;
    d.枠線(QRectF(x0, top, 右端 - x0, 見出し高 + 2 * 欄高), 太線);
    d.横(x0, 右端, top + 見出し高);
    d.横(x0, 右端, top + 見出し高 + 欄高);
    for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 欄幅, top, top + 見出し高 + 2 * 欄高);
    d.f.線.push_back({x0, top, xs, top + 見出し高, 細線});
    d.字(QRectF(x0, top, 見出し幅 / 2 + 100, 見出し高), QStringLiteral("区分"), 6, 揃え::左);
    d.字(QRectF(xs - 見出し幅 / 2, top + 見出し高 / 2 - 30, 見出し幅 / 2, 見出し高 / 2 + 30),
         QStringLiteral("学年"), 6);
    for (int g = 0; g < 学年数; ++g)
        d.字(QRectF(xs + g * 欄幅, top, 欄幅, 見出し高), QString::number(g + 1));
    d.字(QRectF(x0, top + 見出し高, 見出し幅, 欄高), QStringLiteral("学級"));
    d.字(QRectF(x0, top + 見出し高 + 欄高, 見出し幅, 欄高), QStringLiteral("整理番号"));
    d.学年行(prefix + QStringLiteral("学級"), QRectF(xs, top + 見出し高, 欄幅, 欄高),
             [](const PupilRecord& r, int g) { return ただの(r.学級[g]); });
    d.学年行(prefix + QStringLiteral("整理番号"), QRectF(xs, top + 見出し高 + 欄高, 欄幅, 欄高),
             [](const PupilRecord& r, int g) { return ただの(r.整理番号[g]); });
}

// 様式1: 学籍に関する記録.
様式 様式1() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式1");
    d.f.表題 = QStringLiteral("令和の様式１（学籍に関する記録）");
    d.字(QRectF(左端, 上端, 5000, 320), QStringLiteral("様式１（学籍に関する記録）"), 10,
         揃え::左);
    区分表(d, QStringLiteral("令和 "), 上端);
    d.字(QRectF(左端, 1000, 全幅, 340), QStringLiteral("学　籍　の　記　録"), 12);

    // Three columns: the block's caption, the row's caption, the value.
    constexpr double 大見出し = 700, 小見出し = 1100;
    const double xa = 左端, xb = 左端 + 大見出し, xv = xb + 小見出し;
    const double 値幅 = 右端 - xv;
    constexpr double 行 = 360, 名前行 = 560, 住所行 = 480;
    double y = 1380;
    const double 表上 = y;
    // A block: its caption downwards in the first column, its rows after.
    auto ブロック = [&](const QString& caption, double height, bool downwards = true) {
        const QRectF r(xa, y, 大見出し, height);
        if (downwards)
            d.縦字(r, caption);
        else
            d.字(r, caption);
        d.縦(xb, y, y + height);
        d.横(xa, 右端, y + height);
    };
    auto 小 = [&](const QString& caption, double top, double height, double right = 右端) {
        d.字(QRectF(xb, top, 小見出し, height), caption);
        d.縦(xv, top, top + height);
        d.横(xb, right, top + height);
    };
    const QString p = QStringLiteral("令和 ");

    // 児童
    {
        const double top = y, h = 行 + 名前行 + 行 + 住所行;
        ブロック(QStringLiteral("児童"), h);
        小(QStringLiteral("ふりがな"), y, 行, 右端 - 1500);
        d.一行(p + QStringLiteral("児童 ふりがな"), QRectF(xv, y, 値幅 - 1500, 行),
               [](const PupilRecord& r) { return r.見出し.児童_ふりがな; }, 8);
        y += 行;
        小(QStringLiteral("氏名"), y, 名前行);
        d.一行(p + QStringLiteral("児童 氏名"), QRectF(xv, y, 値幅 - 1500, 名前行),
               [](const PupilRecord& r) { return r.見出し.児童_氏名; }, 14);
        // 性別 beside the name, over both rows.
        const double xs = 右端 - 1500;
        d.縦(xs, top, y + 名前行);
        d.縦(xs + 700, top, y + 名前行);
        d.字(QRectF(xs, top, 700, 行 + 名前行), QStringLiteral("性別"));
        d.一行(p + QStringLiteral("児童 性別"), QRectF(xs + 700, top, 800, 行 + 名前行),
               [](const PupilRecord& r) { return r.見出し.児童_性別; }, 11, 揃え::中央);
        y += 名前行;
        小(QStringLiteral("生年月日"), y, 行);
        d.日付(p + QStringLiteral("児童 生年月日"), QRectF(xv, y, 4200, 行), [](const PupilRecord& r) {
            return 日付文(r.見出し.児童_生年月日);
        });
        d.字(QRectF(xv + 4200, y, 400, 行), QStringLiteral("生"), 9, 揃え::左);
        y += 行;
        小(QStringLiteral("現住所"), y, 住所行);
        d.一行(p + QStringLiteral("児童 現住所"), QRectF(xv, y, 値幅, 住所行),
               [](const PupilRecord& r) { return r.見出し.児童_現住所; });
        y += 住所行;
    }
    // 保護者
    {
        ブロック(QStringLiteral("保護者"), 行 + 名前行 + 住所行);
        小(QStringLiteral("ふりがな"), y, 行);
        d.一行(p + QStringLiteral("保護者 ふりがな"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.保護者_ふりがな; }, 8);
        y += 行;
        小(QStringLiteral("氏名"), y, 名前行);
        d.一行(p + QStringLiteral("保護者 氏名"), QRectF(xv, y, 値幅, 名前行),
               [](const PupilRecord& r) { return r.保護者_氏名; }, 12);
        y += 名前行;
        小(QStringLiteral("現住所"), y, 住所行);
        d.一行(p + QStringLiteral("保護者 現住所"), QRectF(xv, y, 値幅, 住所行),
               [](const PupilRecord& r) { return r.保護者_現住所; });
        y += 住所行;
    }
    // 入学前の経歴: the period, then the text.
    {
        const double h = 行 + 行の箱(3, 9);
        d.字(QRectF(xa, y, 大見出し + 小見出し, h), QStringLiteral("入学前の経歴"));
        d.縦(xv, y, y + h);
        d.横(xa, 右端, y + h);
        constexpr double 期間 = 2800;
        d.日付(p + QStringLiteral("入学前の経歴 開始"), QRectF(xv, y, 期間, 行),
               [](const PupilRecord& r) {
                   return 年月文(r.入学前の経歴_YY_S, r.入学前の経歴_MM_S);
               });
        d.字(QRectF(xv + 期間, y, 500, 行), QStringLiteral("から"), 9);
        d.日付(p + QStringLiteral("入学前の経歴 終了"), QRectF(xv + 期間 + 500, y, 期間, 行),
               [](const PupilRecord& r) {
                   return 年月文(r.入学前の経歴_YY_E, r.入学前の経歴_MM_E);
               });
        d.字(QRectF(xv + 2 * 期間 + 500, y, 500, 行), QStringLiteral("まで"), 9);
        d.横(xv, 右端, y + 行);
        d.複数行(p + QStringLiteral("入学前の経歴"), QRectF(xv, y + 行, 値幅, 行の箱(3, 9)), 3,
                 [](const PupilRecord& r) { return r.入学前の経歴; });
        y += h;
    }
    constexpr double 日付幅 = 3200, 学年見出し = 1400;
    // 入学・編入学
    {
        const double 事由 = 行の箱(2, 9);
        ブロック(QStringLiteral("入学・\n編入学"), 2 * 行 + 事由, false);
        小(QStringLiteral("入学"), y, 行);
        d.日付(p + QStringLiteral("入学"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.入学YMD); });
        d.字(QRectF(xv + 日付幅, y, 2400, 行), QStringLiteral("第１学年　入学"), 9, 揃え::左);
        y += 行;
        小(QStringLiteral("編入学"), y, 行);
        d.日付(p + QStringLiteral("編入学"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.編入YMD); });
        d.縦(xv + 日付幅, y, y + 行);
        d.字(QRectF(xv + 日付幅, y, 学年見出し, 行), QStringLiteral("編入学の学年"));
        d.縦(xv + 日付幅 + 学年見出し, y, y + 行);
        d.一行(p + QStringLiteral("編入学 学年"), QRectF(xv + 日付幅 + 学年見出し, y, 1200, 行),
               [](const PupilRecord& r) { return r.編入_学年; }, 9, 揃え::中央);
        d.縦(xv + 日付幅 + 学年見出し + 1200, y, y + 行);
        y += 行;
        小(QStringLiteral("事由等"), y, 事由);
        d.複数行(p + QStringLiteral("入学・編入学 事由等"), QRectF(xv, y, 値幅, 事由), 2,
                 [](const PupilRecord& r) { return r.編入学_備考; });
        y += 事由;
    }
    // 転入学
    {
        ブロック(QStringLiteral("転入学"), 3 * 行, false);
        小(QStringLiteral("転入学"), y, 行);
        d.日付(p + QStringLiteral("転入学"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.転入YMD); });
        d.縦(xv + 日付幅, y, y + 行);
        d.字(QRectF(xv + 日付幅, y, 学年見出し, 行), QStringLiteral("転入学の学年"));
        d.縦(xv + 日付幅 + 学年見出し, y, y + 行);
        d.一行(p + QStringLiteral("転入学 学年"), QRectF(xv + 日付幅 + 学年見出し, y, 1200, 行),
               [](const PupilRecord& r) { return r.転入_学年; }, 9, 揃え::中央);
        d.縦(xv + 日付幅 + 学年見出し + 1200, y, y + 行);
        y += 行;
        小(QStringLiteral("前の学校名"), y, 行);
        d.一行(p + QStringLiteral("転入学 学校名"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転入前在学校名; });
        y += 行;
        小(QStringLiteral("所在地"), y, 行);
        d.一行(p + QStringLiteral("転入学 所在地"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転入前在学校所在地; });
        y += 行;
    }
    // 転学・退学等
    {
        const double 事由 = 行の箱(2, 9);
        ブロック(QStringLiteral("転学・\n退学等"), 4 * 行 + 事由, false);
        constexpr double 副 = 1700;
        const double x2 = xv + 副 + 日付幅;
        小(QStringLiteral("転学"), y, 行);
        d.字(QRectF(xv, y, 副, 行), QStringLiteral("学校を去った日"), 7);
        d.縦(xv + 副, y, y + 行);
        d.日付(p + QStringLiteral("転学 学校を去った日"), QRectF(xv + 副, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.転学YMD); });
        d.縦(x2, y, y + 行);
        d.字(QRectF(x2, y, 副, 行), QStringLiteral("受入れ日の前日"), 7);
        d.縦(x2 + 副, y, y + 行);
        d.日付(p + QStringLiteral("転学 受入れ日の前日"), QRectF(x2 + 副, y, 右端 - x2 - 副, 行),
               [](const PupilRecord& r) { return 日付文(r.転学先YMD); });
        y += 行;
        小(QStringLiteral("退学等"), y, 行);
        d.日付(p + QStringLiteral("退学等"), QRectF(xv, y, 副 + 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.退学等YMD); });
        d.縦(x2, y, y + 行);
        d.字(QRectF(x2, y, 副, 行), QStringLiteral("学年"));
        d.縦(x2 + 副, y, y + 行);
        d.一行(p + QStringLiteral("転学・退学等 学年"), QRectF(x2 + 副, y, 1200, 行),
               [](const PupilRecord& r) { return r.転学_学年; }, 9, 揃え::中央);
        d.縦(x2 + 副 + 1200, y, y + 行);
        y += 行;
        小(QStringLiteral("転学先学校名"), y, 行);
        d.一行(p + QStringLiteral("転学・退学等 学校名"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転学先学校名; });
        y += 行;
        小(QStringLiteral("所在地"), y, 行);
        d.一行(p + QStringLiteral("転学・退学等 所在地"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.転学先学校所在地; });
        y += 行;
        小(QStringLiteral("事由等"), y, 事由);
        d.複数行(p + QStringLiteral("転学・退学等 事由等"), QRectF(xv, y, 値幅, 事由), 2,
                 [](const PupilRecord& r) { return r.退学等_備考; });
        y += 事由;
    }
    // 卒業, 進学先
    {
        d.字(QRectF(xa, y, 大見出し + 小見出し, 行), QStringLiteral("卒業"));
        d.縦(xv, y, y + 行);
        d.日付(p + QStringLiteral("卒業"), QRectF(xv, y, 日付幅, 行),
               [](const PupilRecord& r) { return 日付文(r.卒業YMD); });
        d.横(xa, 右端, y + 行);
        y += 行;
        d.字(QRectF(xa, y, 大見出し + 小見出し, 行), QStringLiteral("進学先"));
        d.縦(xv, y, y + 行);
        d.一行(p + QStringLiteral("進学先"), QRectF(xv, y, 値幅, 行),
               [](const PupilRecord& r) { return r.進学先; });
        d.横(xa, 右端, y + 行);
        y += 行;
    }
    // 学校名及び所在地
    {
        d.字(QRectF(xa, y, 大見出し + 小見出し, 4 * 行),
             QStringLiteral("学校名\n及び\n所在地\n（分校名・\n所在地等）"));
        d.縦(xv, y, y + 4 * 行);
        const char16_t* names[4] = {u"学校名", u"所在地", u"分校名", u"分校所在地"};
        const std::function<QString(const PupilRecord&)> texts[4] = {
            [](const PupilRecord& r) { return r.学校名; },
            [](const PupilRecord& r) { return r.学校所在地; },
            [](const PupilRecord& r) { return r.分校名; },
            [](const PupilRecord& r) { return r.分校所在地; }};
        for (int i = 0; i < 4; ++i, y += 行) {
            d.字(QRectF(xv, y, 1000, 行), QString::fromUtf16(names[i]), 7);
            d.縦(xv + 1000, y, y + 行);
            d.一行(p + QString::fromUtf16(names[i]), QRectF(xv + 1000, y, 値幅 - 1000, 行),
                   texts[i]);
            d.横(i < 3 ? xv : xa, 右端, y + 行, i < 3 ? 細線 : 太線);
        }
    }
    d.枠線(QRectF(xa, 表上, 全幅, y - 表上), 太線);

    // The six school years: 年度, 校長氏名印, 学級担任者氏名印.
    {
        y += 200;
        const double top = y;
        constexpr double 見出し幅 = 1800, 年度行 = 行, 学年行 = 300, 氏名行 = 900;
        const double 欄幅 = (全幅 - 見出し幅) / 学年数;
        const double xs = 左端 + 見出し幅;
        d.字(QRectF(左端, y, 見出し幅, 年度行), QStringLiteral("年度"));
        d.学年行(p + QStringLiteral("年度"), QRectF(xs, y, 欄幅, 年度行),
                 [](const PupilRecord& r, int g) { return 年度文(r.年度[g]); }, 揃え::左);
        {
            // The era of each school year, for a form that prints it.
            項目 era;
            era.名前 = p + QStringLiteral("年度 年号");
            era.枠 = QRectF(xs, y, 2 * 内余白 + 2 * 9 * 20, 年度行);
            era.フォント = 明朝;
            era.サイズ = 9;
            era.kind = 種別::格子;
            era.列 = 学年数;
            era.間隔X = 欄幅;
            era.年号 = true;
            era.日付項目 = p + QStringLiteral("年度");
            era.学年 = [](int, int column) { return column; };
            era.値 = [](const PupilRecord& r, int, int g) { return ただの(年度文(r.年度[g]).年号); };
            d.f.項目一覧.back().年号の後 = true;
            d.追加(std::move(era));
        }
        y += 年度行;
        d.字(QRectF(左端, y, 見出し幅, 学年行), QStringLiteral("区分　＼　学年"));
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xs + g * 欄幅, y, 欄幅, 学年行), QString::number(g + 1));
        y += 学年行;
        d.字(QRectF(左端, y, 見出し幅, 氏名行), QStringLiteral("校長氏名印"));
        d.学年行(p + QStringLiteral("校長氏名"), QRectF(xs, y, 欄幅, 氏名行 / 2),
                 [](const PupilRecord& r, int g) { return ただの(r.校長氏名[g]); }, 揃え::左);
        y += 氏名行;
        d.字(QRectF(左端, y, 見出し幅, 氏名行), QStringLiteral("学級担任者\n氏名印"));
        d.学年行(p + QStringLiteral("学級担任者氏名"), QRectF(xs, y, 欄幅, 氏名行 / 2),
                 [](const PupilRecord& r, int g) { return ただの(r.学級担任者氏名[g]); },
                 揃え::左);
        y += 氏名行;
        for (const double ly : {top + 年度行, top + 年度行 + 学年行, top + 年度行 + 学年行 + 氏名行})
            d.横(左端, 右端, ly);
        for (int g = 0; g < 学年数; ++g) d.縦(xs + g * 欄幅, top, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

// The head of both sides of 様式2: title, name and school, classes.
void 様式2の頭(作図& d, const QString& title, const QString& side, bool school) {
    d.字(QRectF(左端, 上端, 6000, 320), title, 10, 揃え::左);
    constexpr double 見出し幅 = 1000, 行高 = 260;
    const double top = 上端 + 340, 値幅 = 4400;
    const int rows = school ? 2 : 1;
    d.枠線(QRectF(左端, top, 見出し幅 + 値幅, rows * 行高), 太線);
    d.縦(左端 + 見出し幅, top, top + rows * 行高);
    d.字(QRectF(左端, top, 見出し幅, 行高), QStringLiteral("児童氏名"));
    d.一行(QStringLiteral("令和 ") + side + QStringLiteral("児童氏名"),
           QRectF(左端 + 見出し幅, top, 値幅, 行高),
           [](const PupilRecord& r) { return r.見出し.児童_氏名; }, 10);
    if (!school) return;
    d.横(左端, 左端 + 見出し幅 + 値幅, top + 行高);
    d.字(QRectF(左端, top + 行高, 見出し幅, 行高), QStringLiteral("学校名"));
    d.一行(QStringLiteral("令和 ") + side + QStringLiteral("学校名"),
           QRectF(左端 + 見出し幅, top + 行高, 値幅, 行高),
           [](const PupilRecord& r) { return r.学校名; });
}

// A section's title bar across its width.
void 題(作図& d, const QRectF& r, const QString& text) {
    d.枠線(r);
    d.字(r, text, 9);
}

// Sections written per grade, in lines: 道徳, 外国語活動, 総合所見.
void 学年別の文(作図& d, double& y, const QString& title, const QString& name, int first, int last,
                int lines, std::function<QString(const PupilRecord&, int)> text) {
    constexpr double 題高 = 260, 学年幅 = 600;
    題(d, QRectF(左端, y, 全幅, 題高), title);
    y += 題高;
    const double top = y, h = 行の箱(lines, 9);
    for (int g = first; g <= last; ++g, y += h) {
        d.字(QRectF(左端, y, 学年幅, h), QString::number(g + 1), 9);
        d.複数行(QStringLiteral("令和 %1 %2学年").arg(name).arg(g + 1),
                 QRectF(左端 + 学年幅, y, 全幅 - 学年幅, h), lines,
                 [text, g](const PupilRecord& r) { return text(r, g); }, g);
        d.横(左端, 右端, y + h);
    }
    d.縦(左端 + 学年幅, top, y);
    d.枠線(QRectF(左端, top - 題高, 全幅, y - top + 題高), 太線);
}

// 様式2 表: 各教科の学習の記録, 道徳, 外国語活動, 総合的な学習の時間, 特別活動.
様式 様式2表() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式2表");
    d.f.表題 = QStringLiteral("令和の様式２（指導に関する記録）表面");
    様式2の頭(d, QStringLiteral("様式２（指導に関する記録）"), QStringLiteral("様式2表 "), true);
    区分表(d, QStringLiteral("令和 様式2表 "), 上端);

    double y = 1000;
    constexpr double 題高 = 250;
    題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("各教科の学習の記録"));
    y += 題高;
    // Ⅰ 観点別学習状況: the ten subjects in two halves side by side.
    {
        constexpr double 教科幅 = 500, 観点幅 = 2750, 学年欄 = 380, 行高 = 190;
        const double 半幅 = 全幅 / 2;
        d.字(QRectF(左端, y, 全幅, 題高), QStringLiteral("Ⅰ　観点別学習状況"), 9);
        d.枠線(QRectF(左端, y, 全幅, 題高));
        y += 題高;
        const double top = y;
        for (int half = 0; half < 2; ++half) {
            const double x0 = 左端 + half * 半幅;
            const double xs = x0 + 教科幅 + 観点幅;
            d.字(QRectF(x0, y, 教科幅 + 観点幅, 題高), QStringLiteral("教科　観点　＼　学年"), 7);
            for (int g = 0; g < 学年数; ++g)
                d.字(QRectF(xs + g * 学年欄, y, 学年欄, 題高), QString::number(g + 1));
            double ry = y + 題高;
            for (int s = half * 5; s < half * 5 + 5; ++s) {
                QString name = QString::fromUtf16(令和教科名[s]);
                if (name.size() > 2) name.insert(2, u'\n');
                d.縦字(QRectF(x0, ry, 教科幅, 3 * 行高), name.remove(u'\n'), 7);
                for (int v = 0; v < 令和観点数; ++v) {
                    d.字(QRectF(x0 + 教科幅, ry + v * 行高, 観点幅, 行高),
                         QString::fromUtf16(令和観点名[v]), 7, 揃え::左);
                    d.横(x0 + 教科幅, xs + 学年数 * 学年欄, ry + (v + 1) * 行高);
                    for (int g = 0; g < 学年数; ++g)
                        if (!令和教科あり(g, s))
                            d.斜線(QRectF(xs + g * 学年欄, ry + v * 行高, 学年欄, 行高));
                }
                d.横(x0, xs + 学年数 * 学年欄, ry + 3 * 行高);
                d.印(QStringLiteral("令和 観点別学習状況 ") + QString::fromUtf16(令和教科名[s]),
                     QRectF(xs, ry, 学年欄, 行高), 令和観点数, 学年数,
                     [](int, int g) { return g; },
                     [s](const PupilRecord& r, int v, int g) {
                         return r.観点別学習状況[g][令和観点数 * s + v];
                     });
                ry += 3 * 行高;
            }
            d.横(x0, x0 + 半幅, y + 題高);
            d.縦(x0 + 教科幅, y + 題高, ry);
            for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 学年欄, y, ry);
            if (half == 1) y = ry;
        }
        d.縦(左端 + 半幅, top, y, 太線);
        d.枠線(QRectF(左端, top - 2 * 題高, 全幅, y - top + 2 * 題高), 太線);
    }
    // Ⅱ 評定 on the left and 特別活動の記録 on the right.
    y += 50;
    {
        const double top = y;
        const double 半幅 = 全幅 / 2;
        constexpr double 学年幅 = 600, 科目高 = 380, 行高 = 230;
        constexpr int 評定科目 = 9;
        const double 欄 = (半幅 - 100 - 学年幅) / 評定科目;
        const double xs = 左端 + 学年幅;
        題(d, QRectF(左端, y, 半幅 - 100, 題高), QStringLiteral("Ⅱ　評定"));
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 科目高), QStringLiteral("学年＼\n教科"), 6);
        const char16_t* subjects[評定科目] = {u"国語", u"社会",     u"算数", u"理科",  u"音楽",
                                           u"図画\n工作", u"家庭", u"体育", u"外国語"};
        for (int k = 0; k < 評定科目; ++k)
            d.字(QRectF(xs + k * 欄, y, 欄, 科目高), QString::fromUtf16(subjects[k]), 7);
        y += 科目高;
        for (int row = 0; row < 4; ++row) {
            d.字(QRectF(左端, y + row * 行高, 学年幅, 行高), QString::number(row + 3));
            for (int k = 0; k < 評定科目; ++k)
                if ((k == 6 || k == 8) && row < 2)
                    d.斜線(QRectF(xs + k * 欄, y + row * 行高, 欄, 行高));
        }
        d.印(QStringLiteral("令和 評定"), QRectF(xs, y, 欄, 行高), 4, 評定科目,
             [](int row, int) { return row + 2; },
             [](const PupilRecord& r, int row, int k) {
                 return k == 8 ? r.外国語評定[row + 2] : r.評定[row + 2][k];
             });
        const double bottom = y + 4 * 行高;
        for (double ly = y; ly < bottom; ly += 行高) d.横(左端, 左端 + 半幅 - 100, ly);
        for (int k = 0; k <= 評定科目; ++k) d.縦(xs + k * 欄, y - 科目高, bottom);
        d.枠線(QRectF(左端, top, 半幅 - 100, bottom - top), 太線);

        // 特別活動の記録: the four contents by grade.
        const double x0 = 左端 + 半幅 + 100, w = 半幅 - 100;
        constexpr double 内容幅 = 1800;
        const double 学年欄 = (w - 内容幅) / 学年数;
        const double xg = x0 + 内容幅;
        double sy = top;
        題(d, QRectF(x0, sy, w, 題高), QStringLiteral("特別活動の記録"));
        sy += 題高;
        d.字(QRectF(x0, sy, 内容幅, 科目高), QStringLiteral("内容　＼　学年"), 7);
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xg + g * 学年欄, sy, 学年欄, 科目高), QString::number(g + 1));
        sy += 科目高;
        const char16_t* contents[特別活動数] = {u"学級活動", u"児童会活動", u"クラブ活動",
                                               u"学校行事"};
        for (int m = 0; m < 特別活動数; ++m) {
            d.字(QRectF(x0, sy + m * 行高, 内容幅, 行高), QString::fromUtf16(contents[m]), 8);
            d.横(x0, x0 + w, sy + m * 行高);
            if (m == 2)
                for (int g = 0; g < 3; ++g)
                    d.斜線(QRectF(xg + g * 学年欄, sy + m * 行高, 学年欄, 行高));
        }
        d.印(QStringLiteral("令和 特別活動"), QRectF(xg, sy, 学年欄, 行高), 特別活動数, 学年数,
             [](int, int g) { return g; },
             [](const PupilRecord& r, int m, int g) { return r.特別活動[g][m]; });
        for (int g = 0; g <= 学年数; ++g) d.縦(xg + g * 学年欄, sy - 科目高, bottom);
        d.枠線(QRectF(x0, top, w, bottom - top), 太線);
        y = bottom;
    }
    y += 50;
    学年別の文(d, y, QStringLiteral("特別の教科　道徳（学習状況及び道徳性に係る成長の様子）"),
               QStringLiteral("特別の教科 道徳"), 0, 5, 3,
               [](const PupilRecord& r, int g) { return r.道徳[g]; });
    y += 50;
    学年別の文(d, y, QStringLiteral("外国語活動の記録"), QStringLiteral("外国語活動"), 2, 3, 3,
               [](const PupilRecord& r, int g) { return r.外国語活動[g]; });
    y += 50;
    // 総合的な学習の時間の記録: 学習活動, 観点, 評価 side by side, a row a grade.
    {
        constexpr double 学年幅 = 600, 題高 = 240;
        constexpr int 行数 = 4;
        const double 欄 = (全幅 - 学年幅) / 3, h = 行の箱(行数, 9);
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("総合的な学習の時間の記録"));
        const double top = y;
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 題高), QStringLiteral("学年"));
        const char16_t* cols[3] = {u"学習活動", u"観点", u"評価"};
        for (int i = 0; i < 3; ++i)
            d.字(QRectF(左端 + 学年幅 + i * 欄, y, 欄, 題高), QString::fromUtf16(cols[i]));
        y += 題高;
        d.横(左端, 右端, y);
        for (int g = 2; g < 学年数; ++g, y += h) {
            d.字(QRectF(左端, y, 学年幅, h), QString::number(g + 1), 9);
            const std::array<const std::array<QString, 学年数> PupilRecord::*, 3> fields = {
                &PupilRecord::学習活動, &PupilRecord::観点, &PupilRecord::評価};
            for (int i = 0; i < 3; ++i) {
                const auto field = fields[i];
                d.複数行(QStringLiteral("令和 %1 %2学年")
                             .arg(QString::fromUtf16(cols[i]))
                             .arg(g + 1),
                         QRectF(左端 + 学年幅 + i * 欄, y, 欄, h), 行数,
                         [field, g](const PupilRecord& r) { return (r.*field)[g]; }, g);
            }
            d.横(左端, 右端, y + h);
        }
        for (int i = 0; i < 3; ++i) d.縦(左端 + 学年幅 + i * 欄, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

// 様式2 裏: 行動の記録, 総合所見及び指導上参考となる諸事情, 出欠の記録.
様式 様式2裏() {
    作図 d;
    d.f.名前 = QStringLiteral("令和様式2裏");
    d.f.表題 = QStringLiteral("令和の様式２（指導に関する記録）裏面");
    様式2の頭(d, QStringLiteral("様式２（指導に関する記録）　裏面"), QStringLiteral("様式2裏 "),
              false);
    constexpr double 題高 = 260;
    double y = 820;
    // 行動の記録
    {
        constexpr double 項目幅 = 3300, 行高 = 260;
        const double 欄 = (全幅 - 項目幅) / 学年数;
        const double xs = 左端 + 項目幅;
        const double top = y;
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("行動の記録"));
        y += 題高;
        d.字(QRectF(左端, y, 項目幅, 題高), QStringLiteral("項目　＼　学年"), 8);
        for (int g = 0; g < 学年数; ++g)
            d.字(QRectF(xs + g * 欄, y, 欄, 題高), QString::number(g + 1));
        y += 題高;
        const char16_t* items[行動記録数] = {
            u"基本的な生活習慣", u"健康・体力の向上", u"自主・自律",     u"責任感",
            u"創意工夫",         u"思いやり・協力",   u"生命尊重・自然愛護", u"勤労・奉仕",
            u"公正・公平",       u"公共心・公徳心"};
        for (int n = 0; n < 行動記録数; ++n) {
            d.横(左端, 右端, y + n * 行高);
            d.字(QRectF(左端 + 内余白, y + n * 行高, 項目幅, 行高), QString::fromUtf16(items[n]),
                 9, 揃え::左);
        }
        d.印(QStringLiteral("令和 行動の記録"), QRectF(xs, y, 欄, 行高), 行動記録数, 学年数,
             [](int, int g) { return g; },
             [](const PupilRecord& r, int n, int g) { return r.行動記録[g][n]; });
        y += 行動記録数 * 行高;
        for (int g = 0; g <= 学年数; ++g) d.縦(xs + g * 欄, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    y += 80;
    学年別の文(d, y, QStringLiteral("総合所見及び指導上参考となる諸事情"),
               QStringLiteral("総合所見"), 0, 5, 6,
               [](const PupilRecord& r, int g) { return r.総合所見[g]; });
    y += 80;
    // 出欠の記録: the five counts and the remarks, a row a grade.
    {
        constexpr double 学年幅 = 600, 数幅 = 1250, 見出し高 = 460;
        const double 行高 = 行の箱(2, 9);
        const double top = y;
        題(d, QRectF(左端, y, 全幅, 題高), QStringLiteral("出欠の記録"));
        y += 題高;
        d.字(QRectF(左端, y, 学年幅, 見出し高), QStringLiteral("区分\n＼\n学年"), 6);
        const char16_t* heads[5] = {u"授業日数", u"出席停止・\n忌引等の日数",
                                    u"出席しなけれ\nばならない日数", u"欠席日数", u"出席日数"};
        const char16_t* names[5] = {u"授業日数", u"出席停止・忌引等の日数",
                                    u"出席しなければならない日数", u"欠席日数", u"出席日数"};
        const double xs = 左端 + 学年幅, xr = xs + 5 * 数幅;
        for (int i = 0; i < 5; ++i)
            d.字(QRectF(xs + i * 数幅, y, 数幅, 見出し高), QString::fromUtf16(heads[i]), 7);
        d.字(QRectF(xr, y, 右端 - xr, 見出し高), QStringLiteral("備考"));
        y += 見出し高;
        // A grade not yet reached holds no days: its row stays empty, not
        // a row of zeros.
        auto days = [](const PupilRecord& r, int g, int i) -> QString {
            const auto& a = r.出欠の記録[g];
            if (a[0] == 0 && a[1] == 0 && a[2] == 0) return {};
            const double required = a[0] - a[1];
            const double v[5] = {a[0], a[1], required, a[2], required - a[2]};
            return 文字(v[i]);
        };
        for (int i = 0; i < 5; ++i) {
            項目 item;
            item.名前 = QStringLiteral("令和 ") + QString::fromUtf16(names[i]);
            item.枠 = QRectF(xs + i * 数幅, y, 数幅, 行高);
            item.フォント = 明朝;
            item.サイズ = 9;
            item.kind = 種別::格子;
            item.段 = 学年数;
            item.間隔Y = 行高;
            item.寄せ = 揃え::右;
            item.学年 = [](int row, int) { return row; };
            item.値 = [days, i](const PupilRecord& r, int g, int) { return ただの(days(r, g, i)); };
            d.追加(std::move(item));
        }
        for (int g = 0; g < 学年数; ++g) {
            const double ry = y + g * 行高;
            d.横(左端, 右端, ry);
            d.字(QRectF(左端, ry, 学年幅, 行高), QString::number(g + 1), 9);
            d.複数行(QStringLiteral("令和 出欠の記録 備考 %1学年").arg(g + 1),
                     QRectF(xr, ry, 右端 - xr, 行高), 2,
                     [g](const PupilRecord& r) { return r.備考[g]; }, g);
        }
        y += 学年数 * 行高;
        for (int i = 0; i <= 5; ++i) d.縦(xs + i * 数幅, top + 題高, y);
        d.枠線(QRectF(左端, top, 全幅, y - top), 太線);
    }
    return d.f;
}

const std::array<様式, 3>& 全様式() {
    static const std::array<様式, 3> all{様式1(), 様式2表(), 様式2裏()};
    return all;
}

}  // namespace

const 様式& 様式表(印刷パターン pattern) { return 全様式()[static_cast<size_t>(pattern)]; }

const 項目* 項目検索(const QString& name) {
    static const QHash<QString, const 項目*> index = [] {
        QHash<QString, const 項目*> h;
        for (const 様式& f : 全様式())
            for (const 項目& i : f.項目一覧) h.insert(i.名前, &i);
        return h;
    }();
    return index.value(name, nullptr);
}

double 折返し幅(double outerWidth) { return outerWidth - 2 * 内余白 - 折返し::許容; }

bool 令和項目か(const QString& name) { return 項目検索(name) != nullptr; }

std::optional<画面寸法> 画面用寸法(const QString& name) {
    const 項目* i = 項目検索(name);
    if (!i) return std::nullopt;
    // A screen box wraps at its width less the frame's margins: it gets the
    // width that makes it wrap where the paper does.
    const double w = i->kind == 種別::複数行 ? 折返し幅(i->枠.width()) + 折返し::余白 : i->枠.width();
    return 画面寸法{i->フォント, i->サイズ, w};
}

}  // namespace 令和様式
