#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Per-grade fields are indexed by the grade index g = 0..5 (学年 1..6);
// two-dimensional fields by (grade, item).
inline constexpr int 学年数 = 6;
inline constexpr int 観点数 = 36;
inline constexpr int 評定数 = 8;
inline constexpr int 特別活動数 = 4;
inline constexpr int 行動記録数 = 10;
inline constexpr int 出欠数 = 3;

using 年月日 = std::array<QString, 3>;  // year, month, day as typed
template <class T, int N>
using 学年別 = std::array<std::array<T, N>, 学年数>;

// The header of one pupil: one per line of the pupil list.
struct PupilListEntry {
    QString 児童キー;
    QString 児童_性別;
    QString 児童_ふりがな;
    QString 児童_氏名;
    QString 児童_生年月日_年号;
    年月日 児童_生年月日;
    QString 生年月日表示;  // made when the list is read, never stored
    QString 児童_現住所;
    std::array<double, 学年数> 整理番号値{};
};

// The whole record of the current pupil, in the order of the data file.
struct PupilRecord {
    QString 児童キー;  // of the line just read while scanning
    PupilListEntry 見出し;

    std::array<QString, 学年数> 学級;
    std::array<QString, 学年数> 整理番号;
    QString 保護者_ふりがな;
    QString 保護者_氏名;
    QString 保護者_現住所;
    QString 入学前の経歴_YY_S;
    QString 入学前の経歴_MM_S;
    QString 入学前の経歴_YY_E;
    QString 入学前の経歴_MM_E;
    QString 入学前の経歴;
    QString 学校名;
    QString 学校所在地;
    QString 分校名;
    QString 分校所在地;
    年月日 入学YMD;
    年月日 編入YMD;
    QString 編入_学年;
    年月日 転入YMD;
    QString 転入_学年;
    QString 転入前在学校名;
    QString 転入前在学校所在地;
    年月日 転学YMD;
    年月日 転学先YMD;
    QString 転学先学校名;
    QString 転学先学校所在地;
    QString 転学_学年;
    年月日 退学等YMD;
    年月日 卒業YMD;
    QString 進学先;

    学年別<QString, 観点数> 観点別;
    学年別<QString, 評定数> 評定;
    std::array<QString, 学年数> 学習活動;
    std::array<QString, 学年数> 観点;
    std::array<QString, 学年数> 評価;
    学年別<QString, 特別活動数> 特別活動;
    学年別<QString, 行動記録数> 行動記録;
    std::array<QString, 学年数> 総合所見;
    学年別<double, 出欠数> 出欠の記録{};
    std::array<QString, 学年数> 備考;

    QString 編入学_備考;
    QString 退学等_備考;
};

// Empties every field but the two keys.
void 児童データクリア(PupilRecord& r);

// Position of the gender text in the gender list " ", "男", "女"; 0 otherwise.
int16_t 性別コード(const QString& 性別);

// The key filter of every numeric text box: Backspace, "." and the digits
// pass, every other key code gives 0.
int16_t 数値キー判定(int16_t keyCode);

// Whether a viewpoint or a mark exists in a grade (the others stay empty).
bool 観点別あり(int g, int j);
bool 評定あり(int g, int k);
