#pragma once

// What the tables of the three sheets are built with: the sheet's edges,
// the widths of lines, the dates' texts and a builder that adds items,
// lines and captions. Only the files of the tables include it.
#include <QDate>

#include "NumberText.h"
#include "令和様式.h"
#include "和暦.h"

namespace 令和様式::作図部 {

// The forms' paper is A4 portrait; the printable area of an ordinary printer
// leaves about 5 mm on every side, so the form keeps within these edges.
inline constexpr double 左端 = 120, 右端 = 11220, 上端 = 100;
inline constexpr double 全幅 = 右端 - 左端;

inline constexpr double 細線 = 10, 太線 = 24;  // twips
inline constexpr double 見出し寸 = 8;          // the size of most captions

inline const QString 明朝 = QStringLiteral("ＭＳ 明朝");
inline const QString ゴシック = QStringLiteral("ＭＳ ゴシック");

// A box's height for lines of a size: the lines and a small margin above
// and below. A line of the fonts in use is a little more than an em high.
inline constexpr double 行送り = 1.105;
inline constexpr double 行の箱(int lines, double size) {
    return lines * size * 20 * 行送り + 2 * 縦余白 + 10;
}

inline QString 文字(double v) { return 数値::数値文字列(v); }

// The texts of dates, each with the era of its own day.
inline 文 日付文(const 年月日& d) {
    if (d[0].isEmpty() && d[1].isEmpty() && d[2].isEmpty()) return {};
    if (const auto day = 和暦::保存日付(d[0], d[1], d[2]))
        if (const auto era = 和暦::日の年号(*day))
            return {era->年号, QStringLiteral("%1年%2月%3日")
                                   .arg(和暦::年の表記(era->年))
                                   .arg(day->month())
                                   .arg(day->day())};
    return {QString(), QStringLiteral("%1年%2月%3日").arg(d[0], d[1], d[2])};
}
inline 文 年月文(const QString& y, const QString& m) {
    if (y.isEmpty() && m.isEmpty()) return {};
    bool yOk = false, mOk = false;
    const int year = y.toInt(&yOk), month = m.toInt(&mOk);
    if (yOk && mOk && month >= 1 && month <= 12)
        if (const auto era = 和暦::年月の年号(year, month))
            return {era->年号, QStringLiteral("%1年%2月").arg(和暦::年の表記(era->年)).arg(month)};
    return {QString(), QStringLiteral("%1年%2月").arg(y, m)};
}
inline 文 年度文(const QString& y) {
    if (y.isEmpty()) return {};
    bool ok = false;
    const int year = y.toInt(&ok);
    if (ok)
        if (const auto era = 和暦::年度の年号(year))
            return {era->年号, QStringLiteral("%1年度").arg(和暦::年の表記(era->年))};
    return {QString(), y + QStringLiteral("年度")};
}
inline 文 ただの(const QString& s) { return {QString(), s}; }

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
              std::function<QString(const PupilRecord&)> text, double size = 9, 揃え a = 揃え::左,
              int grade = -1) {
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
    void 学年行(const QString& name, const QRectF& first,
                std::function<文(const PupilRecord&, int)> text, 揃え a = 揃え::中央,
                double size = 9) {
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
void 区分表(作図& d, const QString& prefix, double top);

様式 様式1();
様式 様式2表();
様式 様式2裏();

}  // namespace 令和様式::作図部
