#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Per-grade fields are indexed by the grade index g = 0..5 (学年 1..6);
// two-dimensional fields by (grade, item).
inline constexpr int 学年数 = 6;
inline constexpr int 観点数 = 36;
inline constexpr int 評定数 = 8;
inline constexpr int 特別活動数 = 4;
inline constexpr int 行動記録数 = 10;
inline constexpr int 出欠数 = 3;

// The forms a pupil's record follows: those with 平成 printed on them, or
// the current ones (since 2020), whose dates are kept as Western years.
enum class 記録版 { 平成, 令和 };

// The current forms' subjects, each with the same three viewpoints.
inline constexpr int 令和教科数 = 10;
inline constexpr int 令和観点数 = 3;
inline constexpr int 観点別学習状況数 = 令和教科数 * 令和観点数;

using 年月日 = std::array<QString, 3>;  // year, month, day as typed
template <class T, int N>
using 学年別 = std::array<std::array<T, N>, 学年数>;

// The header of one pupil: one per line of the pupil list.
struct PupilListEntry {
    QString 児童キー;
    // Field 1 as the file holds it (between the quotes). Lines are found by
    // these bytes: two keys that differ only in bytes that do not decode
    // read as the same text, yet they are two pupils.
    QByteArray キー生;
    QString 児童_性別;
    QString 児童_ふりがな;
    QString 児童_氏名;
    QString 児童_生年月日_年号;
    年月日 児童_生年月日;
    QString 生年月日表示;  // made when the list is read, never stored
    QString 児童_現住所;
    std::array<double, 学年数> 整理番号値{};
    記録版 版 = 記録版::平成;
    // Of the whole line as the list read it, to tell a line that changed
    // since; made when the list is read, never stored.
    size_t 行ハッシュ = 0;
};

// The fields of a pupil's line as they stood in the file (between the
// quotes), so that a field nobody changed is written back as the same bytes,
// even when they do not decode or decode to a text that would be written
// otherwise.
class 元項目表 {
  public:
    // Starts over on a new line.
    void 開始(QByteArrayView line) {
        行_ = line.toByteArray();
        範囲_.clear();
        範囲_.reserve(461);
    }
    // The next field, given by where it stands in the line passed to 開始.
    void 追加(qsizetype 位置, qsizetype 長さ) { 範囲_.emplace_back(位置, 長さ); }
    // Field n, counted from 1; nothing when the line had no such field.
    std::optional<QByteArrayView> 項目(int n) const {
        if (n < 1 || n > static_cast<int>(範囲_.size())) return std::nullopt;
        const auto& [at, size] = 範囲_[static_cast<size_t>(n - 1)];
        return QByteArrayView(行_.constData() + at, size);
    }
    int 数() const { return static_cast<int>(範囲_.size()); }

  private:
    QByteArray 行_;
    std::vector<std::pair<qsizetype, qsizetype>> 範囲_;
};

// The whole record of the current pupil, in the order of the data file.
struct PupilRecord {
    QString 児童キー;  // of the line just read while scanning
    PupilListEntry 見出し;
    元項目表 元項目;  // of the line the record was read from; empty for a new record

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

    // The edition the line is written in; the fields below are those of
    // the current forms only (empty in a 平成 record).
    記録版 版 = 記録版::平成;
    QString 名簿ID;                    // the pupil's id in the roster it was taken from
    std::array<QString, 学年数> 年度;  // the Western year the school year began
    std::array<QString, 学年数> 校長氏名;
    std::array<QString, 学年数> 学級担任者氏名;
    // Subject s, viewpoint v at index 3 * s + v.
    学年別<QString, 観点別学習状況数> 観点別学習状況;
    std::array<QString, 学年数> 外国語評定;
    std::array<QString, 学年数> 道徳;
    std::array<QString, 学年数> 外国語活動;
};

// Puts onto 新, a record read again from the file, every field (the header
// included) that the teacher changed between 読込時 and 編集後; the other
// fields keep what the file holds now.
void 編集を重ねる(const PupilRecord& 読込時, const PupilRecord& 編集後, PupilRecord& 新);
// Whether any field (the header included) differs between the two.
bool 編集あり(const PupilRecord& 読込時, const PupilRecord& 今);

// Empties every field but the two keys, and forgets the bytes they were read
// from.
void 児童データクリア(PupilRecord& r);

// Position of the gender text in the gender list " ", "男", "女"; 0 otherwise.
int16_t 性別コード(const QString& 性別);

// The key filter of every numeric text box: Backspace, "." and the digits
// pass, every other key code gives 0.
int16_t 数値キー判定(int16_t keyCode);

// Whether a viewpoint or a mark exists in a grade (the others stay empty).
bool 観点別あり(int g, int j);
bool 評定あり(int g, int k);

// The current forms' subjects in the order of their rows, and whether a
// grade has a subject's viewpoints, its mark, 道徳 and 外国語活動.
inline constexpr std::array<const char16_t*, 令和教科数> 令和教科名{
    u"国語", u"社会", u"算数", u"理科", u"生活", u"音楽", u"図画工作", u"家庭", u"体育", u"外国語"};
inline constexpr std::array<const char16_t*, 令和観点数> 令和観点名{
    u"知識・技能", u"思考・判断・表現", u"主体的に学習に取り組む態度"};
bool 令和教科あり(int g, int s);
bool 外国語評定あり(int g);
bool 外国語活動あり(int g);

// The edition a new pupil of the class gets: the one its pupils share, else
// the current forms (an empty class included).
記録版 新規児童の版(const std::vector<PupilListEntry>& list);
// "平成" or "令和", as the line's edition marker and messages name it.
QStringView 版名(記録版 v);
