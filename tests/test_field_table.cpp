/*
 * Checks that the README's field table matches the table built from the same walker functions the
 * class file is read and written with. 項目表Markdown walks a list entry and a pupil record through
 * the header, record, grade-block, remarks and 令和 walkers. It feeds each field to a 表作成, which
 * merges runs of alike fields into one row of field range, name, meaning, kind and grades. 表 then
 * renders the rows as Markdown. The test cuts the README text between its begin and end markers
 * and compares it with the built string, which it prints on failure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QStringList>
#include <type_traits>
#include <vector>

#include "PupilRecordLayout.h"

namespace {

// What each item means, for programs that read the file by the README.
const QMap<QString, QString>& 意味() {
    // Keys are the walkers' field names. value() gives an empty meaning for any name not listed
    // here, and the 令和 walk gives 観点別学習状況 a meaning per subject instead.
    static const QMap<QString, QString> m{
        {"児童キー", "the pupil's key: made when the pupil was added, unique in the file"},
        {"児童_性別", "sex: 男 or 女"},
        {"児童_ふりがな", "the pupil's name in kana"},
        {"児童_氏名", "the pupil's name"},
        {"児童_生年月日_年号", "the era of the birth date (昭和, 平成, 令和)"},
        {"児童_生年月日", "birth date: year, month, day"},
        {"児童_現住所", "the pupil's address"},
        {"学級", "class, one a grade 1–6"},
        {"整理番号", "number in the class, one a grade 1–6; the list sorts by it"},
        {"保護者_ふりがな", "the guardian's name in kana"},
        {"保護者_氏名", "the guardian's name"},
        {"保護者_現住所", "the guardian's address"},
        {"入学前の経歴_YY_S", "pre-school history from: year"},
        {"入学前の経歴_MM_S", "pre-school history from: month"},
        {"入学前の経歴_YY_E", "pre-school history to: year"},
        {"入学前の経歴_MM_E", "pre-school history to: month"},
        {"入学前の経歴", "pre-school history"},
        {"学校名", "school name"},
        {"学校所在地", "school address"},
        {"分校名", "branch school name"},
        {"分校所在地", "branch school address"},
        {"入学YMD", "date of admission: year, month, day"},
        {"編入YMD", "date of admission mid-course (編入学): year, month, day"},
        {"編入_学年", "grade of 編入学"},
        {"転入YMD", "date of transfer in: year, month, day"},
        {"転入_学年", "grade of the transfer in"},
        {"転入前在学校名", "previous school's name"},
        {"転入前在学校所在地", "previous school's address"},
        {"転学YMD", "date of leaving for another school: year, month, day"},
        {"転学先YMD", "date of admission at the other school: year, month, day"},
        {"転学先学校名", "the other school's name"},
        {"転学先学校所在地", "the other school's address"},
        {"転学_学年", "grade on leaving"},
        {"退学等YMD", "date of 退学等: year, month, day"},
        {"卒業YMD", "date of graduation: year, month, day"},
        {"進学先", "school moved on to"},
        {"観点別", "平成 viewpoint i (0–35) of the grade; empty in a 令和 line"},
        {"評定", "mark i of the grade: 国語 社会 算数 理科 音楽 図画工作 家庭 体育"},
        {"学習活動", "総合的な学習の時間: 学習活動"},
        {"観点", "総合的な学習の時間: 観点"},
        {"評価", "総合的な学習の時間: 評価"},
        {"特別活動", "特別活動: 学級活動, 児童会活動, クラブ活動, 学校行事"},
        {"行動記録", "行動の記録: the ten items in the form's order"},
        {"総合所見", "総合所見及び指導上参考となる諸事情"},
        {"出欠の記録", "授業日数, 出席停止・忌引等の日数, 欠席日数"},
        {"備考", "出欠の記録: 備考"},
        {"編入学_備考", "remark on 編入学 / 転入学"},
        {"退学等_備考", "remark on 転学 / 退学等"},
        {"名簿ID", "the pupil's id in the roster it was imported from (else empty)"},
        {"年度", "the school year of each grade, as its Western year (2025 = 令和7年度)"},
        {"校長氏名", "the principal's name, one a grade"},
        {"学級担任者氏名", "the class teacher's name, one a grade"},
        {"観点別学習状況", "viewpoints 知識・技能 / 思考・判断・表現 / 主体的に学習に取り組む態度"},
        {"外国語評定", "mark of 外国語"},
        {"道徳", "特別の教科 道徳"},
        {"外国語活動", "外国語活動"},
    };
    return m;
}

QString 範囲(int first, int last) {
    // One field is shown as a single number, for example "5"; a run is joined by an en dash, for
    // example "5–9".
    return first == last ? QString::number(first) : QStringLiteral("%1–%2").arg(first).arg(last);
}

QString 学年範囲(const std::vector<int>& grades) {
    if (grades.empty()) return QStringLiteral("none");
    // Grades are 0-based indices shown 1-based, and only the first and last are used: {2, 3, 4, 5}
    // gives "3–6".
    return 範囲(grades.front() + 1, grades.back() + 1);
}

template <class T>
QString 種類(const 項目情報& info) {
    const QStringView n = info.名前;
    if (n == u"観点別" || n == u"観点別学習状況") return QStringLiteral("A-B-C");
    if (n == u"評定" || n == u"外国語評定") return QStringLiteral("3-2-1");
    if (n == u"特別活動" || n == u"行動記録") return QStringLiteral("○");
    if (std::is_same_v<T, double> || n == u"整理番号") return QStringLiteral("number");
    if (n == u"児童_生年月日_年号") return QStringLiteral("text");
    if (n.endsWith(u"YMD") || n == u"児童_生年月日" || n.contains(u"_YY_") || n.contains(u"_MM_") ||
        n == u"年度")
        return QStringLiteral("date part");
    if (info.種別 == 項目種別::複数行) return QStringLiteral("multi-line");
    return QStringLiteral("text");
}

struct 行 {
    // The first and last field numbers, or offsets, of the row; both are inclusive.
    int first, last;
    QString name, meaning, kind, grades;
};

QString 表(const std::vector<行>& rows, const QString& head) {
    QString s = QStringLiteral("| %1 | name | meaning | kind | grades |\n|---|---|---|---|---|\n")
                    .arg(head);
    for (const 行& r : rows)
        s += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                 .arg(範囲(r.first, r.last), r.name, r.meaning, r.kind, r.grades);
    return s;
}

// Consecutive fields of one name (and, in a grade block, one set of grades)
// share a row.
struct 表作成 {
    std::vector<行> rows;
    // The number the next field gets; each call advances it by one.
    int field;
    bool block;  // offsets within a grade block: name[g][i]
    // The shown name gets [g] for a field with a grade and [i] for one with an index. A field
    // joins the previous row only if it has the same shown name, grades and meaning and comes
    // right after the row's last field; otherwise it starts a new row, so a change in grades
    // splits the row.
    void operator()(const 項目情報& info, const QString& kind, const QString& grades,
                    const QString& meaning = {}) {
        const QString name = info.名前.toString();
        QString shown = name;
        if (!block && info.学年 >= 0) shown += QStringLiteral("[g]");
        if (block && info.学年 >= 0) shown += QStringLiteral("[g]");
        if (info.添字 >= 0) shown += QStringLiteral("[i]");
        const QString m = meaning.isEmpty() ? 意味().value(name) : meaning;
        if (!rows.empty() && rows.back().name == shown && rows.back().grades == grades &&
            rows.back().meaning == m && rows.back().last + 1 == field) {
            rows.back().last = field++;
            return;
        }
        rows.push_back({field, field, shown, m, kind, grades});
        ++field;
    }
};

// The field tables of the README, made from the walkers that read and write
// the file.
QString 項目表Markdown() {
    QString out;
    PupilListEntry e;
    PupilRecord r;
    // Field 1, 児童キー, is added by hand, so the walked fields are numbered from 2.
    表作成 top{{}, 2, false};
    top.rows.push_back({1, 1, "児童キー", 意味().value("児童キー"), "text", "—"});
    // The kind comes from the value's type with cv and reference removed. Any field with a grade
    // is marked as present in grades 1–6.
    auto plain = [&](const 項目情報& info, const auto& v) {
        top(info, 種類<std::decay_t<decltype(v)>>(info),
            info.学年 >= 0 ? QStringLiteral("1–6") : QStringLiteral("—"));
    };
    見出し項目巡回(e, plain);
    学籍項目巡回(r, plain);
    out += 表(top.rows, "field");

    表作成 block{{}, 0, true};
    // Only grade 0's block is walked, so each offset appears once. The grades that hold the field
    // come from 観点別あり and 評定あり; 学習活動, 観点 and 評価 exist only from index 2 (grade 3) on.
    学年項目巡回(r, 0, [&](const 項目情報& info, const auto& v) {
        std::vector<int> grades;
        for (int g = 0; g < 学年数; ++g) {
            const QStringView n = info.名前;
            const bool has = n == u"観点別" ? 観点別あり(g, info.添字)
                             : n == u"評定" ? 評定あり(g, info.添字)
                             : n == u"学習活動" || n == u"観点" || n == u"評価" ? g >= 2
                                                                                : true;
            if (has) grades.push_back(g);
        }
        block(info, 種類<std::decay_t<decltype(v)>>(info), 学年範囲(grades));
    });
    // The block start and length in this sentence are written as literals here, not taken from the
    // layout.
    out += QStringLiteral(
        "\nGrade block g (1–6) of every line: field = 63 + 66 × (g − 1) + "
        "offset.\n\n");
    out += 表(block.rows, "offset");

    // The remarks fields are numbered from 459, as the sentence added below says.
    表作成 tail{{}, 459, false};
    備考項目巡回(r, [&](const 項目情報& info, const auto& v) {
        tail(info, 種類<std::decay_t<decltype(v)>>(info), "—");
    });
    out += QStringLiteral("\nFields 459–461 of every line; a 令和 line goes on after them.\n\n");
    // The 版 row is added by hand at 版項目, after the walked remarks fields.
    tail.rows.push_back(
        {版項目, 版項目, "版",
         "\"最終カラム\" on a 平成 line, the edition marker \"令和\" on a 令和 line", "text", "—"});
    out += 表(tail.rows, "field");

    // 令和項目巡回 walks the school years and then the grade blocks.
    表作成 years{{}, 令和項目先頭, false};
    int walked = 0;
    // The 令和 walk first visits 1 + 3 × 学年数 school-year fields. These are numbered from 令和項目先頭 in
    // one table, and the grade blocks that follow go into a second table counted by offset.
    const int yearFields = 1 + 3 * 学年数;
    表作成 reiwa{{}, 0, true};
    令和項目巡回(r, [&](const 項目情報& info, const auto& v) {
        const QString kind = 種類<std::decay_t<decltype(v)>>(info);
        if (walked++ < yearFields) {
            years(info, kind, info.学年 >= 0 ? QStringLiteral("1–6") : QStringLiteral("—"));
            return;
        }
        // After the year fields, only grade-0 fields are tabled, so each block offset is listed
        // once.
        if (info.学年 != 0) return;
        std::vector<int> grades;
        QString meaning;
        const QStringView n = info.名前;
        for (int g = 0; g < 学年数; ++g) {
            // 添字 / 令和観点数 gives the subject of a viewpoint. Its meaning is the subject name
            // followed by the three viewpoint names, so each subject gets its own row.
            const bool has = n == u"観点別学習状況" ? 令和教科あり(g, info.添字 / 令和観点数)
                             : n == u"外国語評定" ? 外国語評定あり(g)
                             : n == u"外国語活動" ? 外国語活動あり(g)
                                                  : true;
            if (has) grades.push_back(g);
        }
        if (n == u"観点別学習状況")
            meaning = QStringLiteral("%1: %2 / %3 / %4")
                          .arg(QString::fromUtf16(令和教科名[info.添字 / 令和観点数]),
                               QString::fromUtf16(令和観点名[0]), QString::fromUtf16(令和観点名[1]),
                               QString::fromUtf16(令和観点名[2]));
        reiwa(info, kind, 学年範囲(grades), meaning);
    });
    out += u'\n' + 表(years.rows, "field");
    // Unlike the 平成 sentence, this one computes the block start, block length and the final
    // field's number from the layout constants.
    out += QStringLiteral(
               "\nGrade block g (1–6) of a 令和 line: field = %1 + %2 × (g − 1) + "
               "offset; then field %3 is \"最終カラム\".\n\n")
               .arg(令和項目先頭 + yearFields)
               .arg(令和学年ブロック長)
               .arg(令和項目数);
    out += 表(reiwa.rows, "offset");
    return out;
}

}  // namespace

// Programs that read the class file go by the README's table: it must say
// what the reader and the writer do.
TEST(FieldTable, TheReadmeTableIsTheOneTheFileIsWrittenBy) {
    // MIZOREA_README is a macro that must expand to the README's path.
    QFile f(QStringLiteral(MIZOREA_README));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(f.readAll());
    const QString begin = QStringLiteral("<!-- field table: begin -->\n");
    const QString end = QStringLiteral("<!-- field table: end -->");
    const qsizetype from = readme.indexOf(begin);
    const qsizetype to = readme.indexOf(end);
    ASSERT_TRUE(from >= 0 && to > from);
    // The text taken runs from just after the begin marker up to the end marker, so every newline
    // before the end marker must match the built table exactly.
    const QString table = readme.mid(from + begin.size(), to - from - begin.size());
    const QString expected = 項目表Markdown();
    EXPECT_EQ(table, expected) << "The table as the walkers give it:\n" << expected.toStdString();
}
