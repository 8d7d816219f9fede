#pragma once

#include <QStringView>

#include "PupilRecord.h"

// The order in which a record's fields stand on a line of the pupil data
// file. Reading, writing, checking and exporting all walk this one order.
enum class 項目種別 { 文字, 複数行, 数値 };

struct 項目情報 {
    QStringView 名前;  // the record's field name
    int 学年 = -1;     // grade index, -1 for a field of no grade
    int 添字 = -1;     // index within the field, -1 for a single value
    項目種別 種別 = 項目種別::文字;

    // "総合所見 3学年", "入学YMD 2", for messages.
    QString 表示名() const;
};

inline constexpr int 項目数 = 461;           // fields of a full line
inline constexpr int 旧項目数 = 459;         // fields of a line of the earlier layout
inline constexpr int 学年ブロック先頭 = 63;  // field number of the first grade block
inline constexpr int 学年ブロック長 = 66;
inline constexpr QStringView 終端マーク = u"最終カラム";

// A line of the current forms holds fields 1 to 460 as above (the 平成
// viewpoints empty), the edition marker "令和" in field 461 where a 平成 line
// ends, the fields of 令和項目巡回 and then the end marker. A reader that
// knows only 平成 lines refuses it for its length instead of dropping items.
inline constexpr int 版項目 = 461;
inline constexpr QStringView 令和マーク = u"令和";
inline constexpr int 令和項目先頭 = 462;
inline constexpr int 令和学年ブロック長 = 観点別学習状況数 + 3;
inline constexpr int 令和項目数 = 令和項目先頭 + 1 + 3 * 学年数 + 令和学年ブロック長 * 学年数;

// Fields a line of the edition has, the end marker included.
constexpr int 版の項目数(記録版 v) { return v == 記録版::令和 ? 令和項目数 : 項目数; }

// Fields 2 to 9, from the pupil's list entry.
template <class E, class F>
void 見出し項目巡回(E& e, F&& f) {
    f(項目情報{u"児童_性別"}, e.児童_性別);
    f(項目情報{u"児童_ふりがな"}, e.児童_ふりがな);
    f(項目情報{u"児童_氏名"}, e.児童_氏名);
    f(項目情報{u"児童_生年月日_年号"}, e.児童_生年月日_年号);
    for (int i = 0; i < 3; ++i) f(項目情報{u"児童_生年月日", -1, i}, e.児童_生年月日[i]);
    f(項目情報{u"児童_現住所"}, e.児童_現住所);
}

// Fields 10 to 62.
template <class R, class F>
void 学籍項目巡回(R& r, F&& f) {
    using K = 項目種別;
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"学級", g}, r.学級[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"整理番号", g}, r.整理番号[g]);
    f(項目情報{u"保護者_ふりがな"}, r.保護者_ふりがな);
    f(項目情報{u"保護者_氏名"}, r.保護者_氏名);
    f(項目情報{u"保護者_現住所"}, r.保護者_現住所);
    f(項目情報{u"入学前の経歴_YY_S"}, r.入学前の経歴_YY_S);
    f(項目情報{u"入学前の経歴_MM_S"}, r.入学前の経歴_MM_S);
    f(項目情報{u"入学前の経歴_YY_E"}, r.入学前の経歴_YY_E);
    f(項目情報{u"入学前の経歴_MM_E"}, r.入学前の経歴_MM_E);
    f(項目情報{u"入学前の経歴", -1, -1, K::複数行}, r.入学前の経歴);
    f(項目情報{u"学校名"}, r.学校名);
    f(項目情報{u"学校所在地"}, r.学校所在地);
    f(項目情報{u"分校名"}, r.分校名);
    f(項目情報{u"分校所在地"}, r.分校所在地);
    auto date = [&](QStringView name, auto& d) {
        for (int i = 0; i < 3; ++i) f(項目情報{name, -1, i}, d[i]);
    };
    date(u"入学YMD", r.入学YMD);
    date(u"編入YMD", r.編入YMD);
    f(項目情報{u"編入_学年"}, r.編入_学年);
    date(u"転入YMD", r.転入YMD);
    f(項目情報{u"転入_学年"}, r.転入_学年);
    f(項目情報{u"転入前在学校名"}, r.転入前在学校名);
    f(項目情報{u"転入前在学校所在地"}, r.転入前在学校所在地);
    date(u"転学YMD", r.転学YMD);
    date(u"転学先YMD", r.転学先YMD);
    f(項目情報{u"転学先学校名"}, r.転学先学校名);
    f(項目情報{u"転学先学校所在地"}, r.転学先学校所在地);
    f(項目情報{u"転学_学年"}, r.転学_学年);
    date(u"退学等YMD", r.退学等YMD);
    date(u"卒業YMD", r.卒業YMD);
    f(項目情報{u"進学先"}, r.進学先);
}

// The 66 fields of grade block g.
template <class R, class F>
void 学年項目巡回(R& r, int g, F&& f) {
    using K = 項目種別;
    for (int j = 0; j < 観点数; ++j) f(項目情報{u"観点別", g, j}, r.観点別[g][j]);
    for (int k = 0; k < 評定数; ++k) f(項目情報{u"評定", g, k}, r.評定[g][k]);
    f(項目情報{u"学習活動", g, -1, K::複数行}, r.学習活動[g]);
    f(項目情報{u"観点", g, -1, K::複数行}, r.観点[g]);
    f(項目情報{u"評価", g, -1, K::複数行}, r.評価[g]);
    for (int m = 0; m < 特別活動数; ++m) f(項目情報{u"特別活動", g, m}, r.特別活動[g][m]);
    for (int n = 0; n < 行動記録数; ++n) f(項目情報{u"行動記録", g, n}, r.行動記録[g][n]);
    f(項目情報{u"総合所見", g, -1, K::複数行}, r.総合所見[g]);
    for (int i = 0; i < 出欠数; ++i) f(項目情報{u"出欠の記録", g, i, K::数値}, r.出欠の記録[g][i]);
    f(項目情報{u"備考", g, -1, K::複数行}, r.備考[g]);
}

// Fields 459 and 460.
template <class R, class F>
void 備考項目巡回(R& r, F&& f) {
    f(項目情報{u"編入学_備考", -1, -1, 項目種別::複数行}, r.編入学_備考);
    f(項目情報{u"退学等_備考", -1, -1, 項目種別::複数行}, r.退学等_備考);
}

// Fields 462 to 678 of a line of the current forms: the pupil's roster id,
// the school years with their principal and class teacher, then a block a
// grade.
template <class R, class F>
void 令和項目巡回(R& r, F&& f) {
    using K = 項目種別;
    f(項目情報{u"名簿ID"}, r.名簿ID);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"年度", g}, r.年度[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"校長氏名", g}, r.校長氏名[g]);
    for (int g = 0; g < 学年数; ++g) f(項目情報{u"学級担任者氏名", g}, r.学級担任者氏名[g]);
    for (int g = 0; g < 学年数; ++g) {
        for (int j = 0; j < 観点別学習状況数; ++j)
            f(項目情報{u"観点別学習状況", g, j}, r.観点別学習状況[g][j]);
        f(項目情報{u"外国語評定", g}, r.外国語評定[g]);
        f(項目情報{u"道徳", g, -1, K::複数行}, r.道徳[g]);
        f(項目情報{u"外国語活動", g, -1, K::複数行}, r.外国語活動[g]);
    }
}

// Fields 10 to 460 in file order.
template <class R, class F>
void 本体項目巡回(R& r, F&& f) {
    学籍項目巡回(r, f);
    for (int g = 0; g < 学年数; ++g) 学年項目巡回(r, g, f);
    備考項目巡回(r, f);
}
