#include "PupilDataFile.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "CIniFile.h"
#include "DataLine.h"
#include "FileIo.h"
#include "NumberText.h"
#include "バックアップ.h"
#include "児童リスト列幅.h"
#include "内容ハッシュ.h"
#include "和暦.h"
#include "文字コード検査.h"

namespace {

const QString 改行 = QStringLiteral("\r");  // message lines are joined by CR

QString 行内容(const 項目情報& info, const QString& text) {
    return 項目エスケープ(text, info.種別 == 項目種別::複数行);
}

QString 行内容(const 項目情報&, double value) { return 数値::数値文字列(value); }

// Reads one field of a record; the attendance numbers take the number the
// text begins with.
void 項目設定(const 項目情報& info, QByteArrayView raw, QString& target) {
    target = 項目文字列(raw, info.種別 == 項目種別::複数行);
}
// An attendance number: the number its text begins with ("203日" is 203),
// as the list and the print have always read it. A field the teacher leaves
// as it was goes back as its bytes (see 未変更), so the text is not lost.
void 項目設定(const 項目情報&, QByteArrayView raw, double& target) {
    const QString text = 項目文字列(raw, false);
    if (text.isEmpty()) {
        target = 0;
        return;
    }
    const auto value = 数値::数値変換(text);
    target = value ? *value : 数値::先頭数値(text);
}

// Whether a field still holds what reading its bytes gave: the same text, or
// for a number the same number (so "" read as 0 and still 0 stays "").
bool 未変更(const 項目情報& info, const QString& value, QByteArrayView raw) {
    return 項目文字列(raw, info.種別 == 項目種別::複数行) == value;
}
bool 未変更(const 項目情報& info, double value, QByteArrayView raw) {
    double read = 0;
    項目設定(info, raw, read);
    return read == value;
}

std::optional<cp932::未対応文字> 改行位置(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return cp932::未対応文字{i, text[i].unicode(), QString(text[i])};
    return std::nullopt;
}

// Appends one field as the file holds it: quote, text, quote, ",". A field
// that still holds what was read from raw goes back as those bytes; only a
// changed field is checked and encoded, so bytes that do not decode (or a
// line break someone put there by hand) never block writing the others.
bool 項目追加(QByteArray& out, const 項目情報& info, const auto& value,
              std::optional<QByteArrayView> raw, 保存不可文字* bad) {
    const QString text = 行内容(info, value);
    const auto bytes = cp932::encode(text);
    // Encoding first costs what writing always cost, and the same bytes as
    // read are what an unchanged field gives almost always.
    const bool same = raw && bytes && *bytes == *raw;
    if (!same && raw && 未変更(info, value, *raw)) {
        out += '"';
        out += 生項目再エスケープ(*raw);
        out += "\",";
        return true;
    }
    if (!same) {
        // A line break would end the pupil's line in the middle of the field.
        if (info.種別 == 項目種別::文字) {
            if (const auto at = 改行位置(text)) {
                if (bad) *bad = 保存不可文字{info, *at, true};
                return false;
            }
        }
        if (!bytes) {
            if (bad) *bad = 保存不可文字{info, *cp932::未対応文字検査(text)};
            return false;
        }
    }
    out += '"';
    out += *bytes;
    out += "\",";
    return true;
}

void 項目記録(元項目表& 元, QByteArrayView line, QByteArrayView raw) {
    元.追加(raw.data() - line.data(), raw.size());
}

int 項目番号(const 行走査& s) { return s.読んだ数() + 1; }

// Fields a line must have for its pupil to be read: the key, the register
// fields and the six grade blocks (the remarks and the end marker may be
// missing from lines of the earlier layout).
constexpr int 最少項目数 = 学年ブロック先頭 - 1 + 学年ブロック長 * 学年数;

// With 直し方, how the teacher mends such a line; 全項目 is how many fields
// a whole line of its edition has.
QString 行切れ(int field, bool 直し方 = true, int 全項目 = 項目数) {
    return QStringLiteral(
               "%1番目の項目の前で行が終わっています（「最終カラム」まで%2項目あるはずです）。")
               .arg(field)
               .arg(全項目) +
           (直し方 ? QStringLiteral("1人の児童の行が途中の改行で2行に分かれていることがあります。"
                                    "テキストエディタで次の行とつなげて1行にするか、"
                                    "「バックアップから復元」で壊れる前のデータに戻してください。")
                   : QString());
}

// Fields 2 to 461 of the line, after field 1, keeping the bytes of each.
bool 残り読込み(行走査& s, QByteArrayView line, int lineNo, PupilRecord& r, 読込みエラー* error) {
    auto next = [&] {
        const auto raw = s.次();
        if (raw) 項目記録(r.元項目, line, *raw);
        return raw;
    };
    bool ok = true;
    r.版 = 記録版::平成;
    auto fail = [&] {
        if (ok && error)
            *error = 読込みエラー{lineNo, 項目番号(s), 行切れ(項目番号(s), true, 版の項目数(r.版))};
        ok = false;
    };
    auto read = [&](const 項目情報& info, auto& target) {
        if (!ok) return;
        const auto raw = next();
        if (!raw) return fail();
        項目設定(info, *raw, target);
    };
    PupilListEntry& h = r.見出し;
    read(項目情報{u"児童_性別"}, h.児童_性別);
    read(項目情報{u"児童_ふりがな"}, h.児童_ふりがな);
    read(項目情報{u"児童_氏名"}, h.児童_氏名);
    if (ok && !next()) fail();  // the era is read only into the list
    for (int i = 0; i < 3; ++i) read(項目情報{u"児童_生年月日", -1, i}, h.児童_生年月日[i]);
    read(項目情報{u"児童_現住所"}, h.児童_現住所);
    学籍項目巡回(r, read);
    for (int g = 0; g < 学年数; ++g) 学年項目巡回(r, g, read);
    if (!ok) return false;

    // The remarks are missing from lines of the earlier layout; a missing or
    // short tail is no failure.
    r.編入学_備考.clear();
    r.退学等_備考.clear();
    令和項目巡回(r, [](const 項目情報&, QString& v) { v.clear(); });
    bool marker = false;
    if (auto first = next()) {
        const QString text = 項目文字列(*first, true);
        if (text != 終端マーク) {
            r.編入学_備考 = text;
            if (auto second = next()) {
                const QString last = 項目文字列(*second, true);
                if (last != 終端マーク) {
                    r.退学等_備考 = last;
                    if (auto third = next()) marker = 項目文字列(*third, false) == 令和マーク;
                }
            }
        }
    }
    if (marker) {
        r.版 = 記録版::令和;
        令和項目巡回(r, read);
        if (!ok) return false;
    }
    // Fields past the full layout would be dropped by the next write.
    while (next()) {
    }
    const int whole = 版の項目数(r.版);
    if (s.読んだ数() > whole) {
        if (error)
            *error =
                読込みエラー{lineNo, whole + 1,
                             QStringLiteral("項目が %1 あります（多くても %2 項目のはずです）。")
                                 .arg(s.読んだ数())
                                 .arg(whole)};
        return false;
    }
    return true;
}

// Compares field 1 of a line with a key: the bytes the program writes for the
// key first, and the decoded text only when the field is written otherwise
// (by hand, or with bytes that do not decode).
class 鍵照合 {
  public:
    explicit 鍵照合(const QString& key) : key_(key) {
        if (auto bytes = cp932::encode(項目エスケープ(key, false))) bytes_ = *bytes;
    }
    bool operator()(QByteArrayView raw) const {
        if (raw == QByteArrayView(bytes_)) return true;
        // Bytes that do not decode all read as U+FFFD: such a text names no
        // line for certain.
        if (key_.contains(QChar(0xFFFD))) return false;
        // Plain ASCII up to the first difference, and an ASCII difference:
        // the texts differ there too (the keys begin with their date and time).
        const qsizetype n = std::min(raw.size(), bytes_.size());
        qsizetype i = 0;
        while (i < n && raw[i] == bytes_[i] && static_cast<unsigned char>(raw[i]) < 0x80 &&
               raw[i] != '&')
            ++i;
        if (i < n && raw[i] != bytes_[i]) {
            const auto a = static_cast<unsigned char>(raw[i]),
                       b = static_cast<unsigned char>(bytes_[i]);
            if (a < 0x80 && b < 0x80 && a != '&' && b != '&') return false;
        }
        return 項目文字列(raw, false) == key_;
    }

  private:
    QString key_;
    QByteArray bytes_;
};

// Finds the lines of a list entry by the bytes its key had in the file. An
// entry made without them (by a caller that never read the file) is found
// by its key text.
class 行照合 {
  public:
    explicit 行照合(const PupilListEntry& e) : bytes_(e.キー生) {
        if (bytes_.isEmpty()) text_.emplace(e.児童キー);
    }
    bool operator()(QByteArrayView raw) const {
        return text_ ? (*text_)(raw) : raw == QByteArrayView(bytes_);
    }

  private:
    QByteArray bytes_;
    std::optional<鍵照合> text_;
};

// A rewritten file as pieces in order: runs of the old file's bytes, which go
// out as they are, and bytes made here. Untouched lines are never copied in
// memory: the old file's bytes are written from where they were read, so a
// rewrite costs little more than writing the file once.
class 書換内容 {
  public:
    explicit 書換内容(QByteArrayView old) : old_(old) {}

    // A part of the old file, by its place in it.
    void 元(QByteArrayView part) {
        if (part.isEmpty()) return;
        const qsizetype from = part.data() - old_.data();
        if (!pieces_.empty() && !pieces_.back().own &&
            pieces_.back().from + pieces_.back().size == from)
            pieces_.back().size += part.size();
        else
            pieces_.push_back({false, from, part.size()});
        size_ += part.size();
    }
    // Bytes made here go to the end of own_; call 新終わり after adding them.
    QByteArray& 新() {
        mark_ = own_.size();
        return own_;
    }
    void 新終わり() {
        const qsizetype n = own_.size() - mark_;
        if (n == 0) return;
        if (!pieces_.empty() && pieces_.back().own &&
            pieces_.back().from + pieces_.back().size == mark_)
            pieces_.back().size += n;
        else
            pieces_.push_back({true, mark_, n});
        size_ += n;
    }

    qsizetype 大きさ() const { return size_; }
    // Where the new file first leaves the old one's bytes as they lay (a
    // made piece counts as leaving them even when its bytes agree).
    qsizetype 同じ所まで() const {
        qsizetype at = 0;
        for (const 部分& p : pieces_) {
            if (p.own || p.from != at) return at;
            at += p.size;
        }
        return at;
    }
    bool 変わった() const {
        if (size_ != old_.size()) return true;
        qsizetype at = 0;
        for (const 部分& p : pieces_) {
            if (p.own || p.from != at) {
                if (std::memcmp(bytes(p).data(), old_.data() + at, static_cast<size_t>(p.size)))
                    return true;
            }
            at += p.size;
        }
        return false;
    }
    // Adds the new file's bytes from at on to a hash.
    void ハッシュ追加(内容ハッシュ& hash, qsizetype at) const {
        qsizetype pos = 0;
        for (const 部分& p : pieces_) {
            const qsizetype end = pos + p.size;
            if (end > at) hash.追加(bytes(p).sliced(std::max<qsizetype>(at - pos, 0)));
            pos = end;
        }
    }
    bool 書く(fileio::置換書込み& out) const {
        // Small pieces (the lines of a file written by hand) go out together.
        QByteArray batch;
        constexpr qsizetype 大 = qsizetype(1) << 16;
        bool ok = true;
        auto flush = [&] {
            if (!batch.isEmpty()) ok = ok && out.書く(batch);
            batch.clear();
        };
        for (const 部分& p : pieces_) {
            if (p.size >= 大) {
                flush();
                ok = ok && out.書く(bytes(p));
            } else {
                batch += bytes(p);
                if (batch.size() >= 4 * 大) flush();
            }
        }
        flush();
        return ok;
    }

  private:
    struct 部分 {
        bool own;
        qsizetype from, size;
    };
    QByteArrayView bytes(const 部分& p) const {
        return (p.own ? QByteArrayView(own_) : old_).sliced(p.from, p.size);
    }
    QByteArrayView old_;
    QByteArray own_;
    std::vector<部分> pieces_;
    qsizetype size_ = 0, mark_ = 0;
};

}  // namespace

データ版 データ版::内容から(QByteArrayView content) {
    return データ版{content.size(), 内容ハッシュ::一括(content), true};
}

bool データ版::同じ内容(QByteArrayView content) const {
    return 有効 && 大きさ == content.size() && ハッシュ == 内容から(content).ハッシュ;
}

std::shared_ptr<const PupilDataFile::一括内容> PupilDataFile::一括内容::作成(QByteArray content) {
    auto made = std::make_shared<一括内容>();
    made->内容 = std::move(content);
    made->版 = データ版::内容から(made->内容);
    made->行 = 行分割(made->内容);
    return made;
}

PupilDataFile::一括読込み::一括読込み(const PupilDataFile& file) : file_(file) {
    QString why;
    // A file that cannot be read is left to each search, which says why.
    if (auto content = file.内容読込み(&why)) file.一括_ = 一括内容::作成(std::move(*content));
}

PupilDataFile::一括読込み::~一括読込み() { file_.一括_.reset(); }

bool PupilDataFile::UTF8ファイルか(QByteArrayView content) {
    UTF8検査 test;
    test.追加(content);
    return test.結果();
}

std::optional<QByteArray> PupilDataFile::内容読込み(QString* why) const {
    auto content = fileio::ファイル読込み(path_, fileio::読込上限::データ, why);
    if (!content) return content;
    if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
        // Read as code page 932 it would show garbled names, and a write
        // would mix two encodings in one file.
        if (why) *why = 文字コード::文(path_, encoding);
        return std::nullopt;
    }
    return content;
}

QString 読込みエラー::文() const {
    if (行 == 0) return 内容;
    if (項目 == 0) return QStringLiteral("%1行目: %2").arg(行).arg(内容);
    return QStringLiteral("%1行目 %2番目の項目: %3").arg(行).arg(項目).arg(内容);
}

QString 保存不可文字::文() const {
    if (改行)
        return QStringLiteral(
                   "「%1」に改行があります。データファイルの1行に収まらないため保存できません。")
            .arg(項目.表示名());
    return QStringLiteral("「%1」にデータファイルに保存できない文字 %2 があります。")
        .arg(項目.表示名(), 文字.説明());
}

QString 項目情報::表示名() const {
    QString s = 名前.toString();
    if (学年 >= 0) s += QStringLiteral(" %1学年").arg(学年 + 1);
    if (添字 >= 0) s += QStringLiteral(" %1").arg(添字 + 1);
    return s;
}

namespace {

// The birth date as the list shows it. A 平成 line has its era in field 5
// and the year within it; a line of the current forms holds the Western
// year, whose day gives the era.
QString 生年月日表示作成(const PupilListEntry& e) {
    const auto& d = e.児童_生年月日;
    if (e.版 == 記録版::令和) {
        if (const auto day = 和暦::保存日付(d[0], d[1], d[2]))
            if (QString shown = 和暦::日付表示(*day); !shown.isEmpty()) return shown;
        // A pupil added without a birth date shows none.
        if (d[0].isEmpty() && d[1].isEmpty() && d[2].isEmpty()) return {};
        return d[0] + u'年' + d[1] + u'月' + d[2] + u'日';
    }
    return e.児童_生年月日_年号 + d[0] + u'年' + d[1] + u'月' + d[2] + u'日';
}

// One line of the file into the list: an entry for a pupil's line, nothing
// for a blank one; false with error set when the line stops the list.
bool 一覧行解析(QByteArrayView line, int lineNo, 児童リスト& list, 読込みエラー* error,
                std::vector<読込みエラー>* 注意) {
    if (空行(line)) return true;
    行走査 s(line);
    PupilListEntry e;
    bool ok = true;
    auto read = [&](const 項目情報&, QString& target) {
        if (!ok) return;
        if (auto raw = s.次())
            target = 項目文字列(*raw, false);
        else
            ok = false;
    };
    if (const auto key = s.次()) {
        // Every field after it would be read one place off.
        if (引用符未閉(line, *key)) {
            if (error)
                *error = 読込みエラー{lineNo, 1,
                                      QStringLiteral("児童キーの引用符「\"」が閉じていません。")};
            return false;
        }
        e.キー生 = key->toByteArray();
        e.児童キー = 項目文字列(*key, false);
        e.行ハッシュ = qHash(line);
    }
    見出し項目巡回(e, read);
    if (ok) ok = s.読み飛ばし(学年数);
    const size_t notesBefore = 注意 ? 注意->size() : 0;
    for (int g = 0; ok && g < 学年数; ++g) {
        const auto raw = s.次();
        if (!raw) {
            ok = false;
            break;
        }
        const QString text = 項目文字列(*raw, false);
        if (text.isEmpty()) continue;
        const auto value = 数値::数値変換(text);
        if (!value && 注意) {
            // The window lists the pupil among those without a number, so
            // that the teacher can reach the record and mend it.
            注意->push_back(読込みエラー{
                lineNo, s.読んだ数(),
                QStringLiteral("「%1」の整理番号（%2学年）「%3」が数値ではありません。")
                    .arg(e.児童_氏名)
                    .arg(g + 1)
                    .arg(text)});
            continue;
        }
        if (!value) {
            if (error)
                *error =
                    読込みエラー{lineNo, s.読んだ数(),
                                 QStringLiteral("整理番号（%1学年）「%2」が数値ではありません。")
                                     .arg(g + 1)
                                     .arg(text)};
            return false;
        }
        e.整理番号値[g] = *value;
    }
    if (!ok && !注意) {
        if (error) *error = 読込みエラー{lineNo, 項目番号(s), 行切れ(項目番号(s))};
        return false;
    }
    // The edition marker stands where a 平成 line ends.
    if (ok && s.読み飛ばし(版項目 - 1 - s.読んだ数()))
        if (const auto marker = s.次(); marker && 項目文字列(*marker, false) == 令和マーク)
            e.版 = 記録版::令和;
    const int whole = 版の項目数(e.版);
    // A CR on its own ends no line, so a file whose lines end in CR alone
    // reads as one long line. Shown as its first pupil, the others would
    // go with it at the next delete: refuse it instead. A window (注意)
    // counts every line's fields, to name one its pupil cannot be read from.
    const bool loneCr = line.contains('\r');
    if (loneCr || 注意) {
        while (s.次()) {
        }
        if (loneCr && s.読んだ数() > whole) {
            if (error)
                *error = 読込みエラー{
                    lineNo, 0,
                    QStringLiteral("項目が %1 あります（多くても %2 項目のはずです）。行の途中に "
                                   "CR だけの改行があります。行末を CR LF "
                                   "にして保存し直してください。")
                        .arg(s.読んだ数())
                        .arg(whole)};
            return false;
        }
    }
    const int 最少 = e.版 == 記録版::令和 ? 令和項目数 - 1 : 最少項目数;
    if (注意 && (s.読んだ数() < 最少 || s.読んだ数() > whole)) {
        // Listed all the same, so that the class is not hidden by one line;
        // the window shows the pupil read-only. What its class numbers said
        // is moot: on such a line they are as likely other fields.
        注意->resize(notesBefore);
        const QString who =
            e.児童_氏名.isEmpty() ? QString() : QStringLiteral("「%1」の行: ").arg(e.児童_氏名);
        const int n = s.読んだ数();
        注意->push_back(読込みエラー{
            lineNo, 0,
            who + (n < 最少 ? 行切れ(n + 1, false, whole)
                            : QStringLiteral("項目が %1 あります（多くても %2 項目のはずです）。")
                                  .arg(n)
                                  .arg(whole)),
            true});
    }
    e.生年月日表示 = 生年月日表示作成(e);
    list.push_back(std::move(e));
    return true;
}

}  // namespace

std::optional<児童リスト> PupilDataFile::児童リスト読込み(読込みエラー* error,
                                                          std::vector<読込みエラー>* 注意) const {
    // Read piece by piece: the list keeps a few fields of each line, a small
    // part of a file that holds every pupil's whole record.
    児童リスト list;
    std::optional<読込みエラー> stopped;
    std::vector<読込みエラー> notes;
    int lineNo = 0;
    auto parse = [&](QByteArrayView line) {
        if (stopped) return;
        読込みエラー why;
        if (!一覧行解析(line, ++lineNo, list, &why, 注意 ? &notes : nullptr)) stopped = why;
    };
    逐次行分割 lines;
    内容ハッシュ hash;
    qint64 size = 0;
    文字コード検査 encoding;
    QString why;
    const bool read = fileio::ファイル逐次読込み(
        path_, fileio::読込上限::データ,
        [&](QByteArrayView piece) {
            // The stamp and the encoding are of the whole file, past a line
            // that stops the list too.
            hash.追加(piece);
            size += piece.size();
            encoding.追加(piece);
            if (!stopped) lines.追加(piece, parse);
        },
        &why);
    if (read && !stopped) lines.終了(parse);
    const QString other = read ? encoding.結果() : QString();
    if (!read || !other.isEmpty()) {
        if (error) *error = 読込みエラー{0, 0, read ? 文字コード::文(path_, other) : why};
        return std::nullopt;
    }
    if (版_) *版_ = データ版{size, hash.値(), true};
    if (注意) 注意->insert(注意->end(), notes.begin(), notes.end());
    if (stopped) {
        if (error) *error = *stopped;
        return std::nullopt;
    }
    list.emplace_back();
    return list;
}

std::optional<児童リスト> PupilDataFile::児童リスト解析(QByteArrayView content, 読込みエラー* error,
                                                        std::vector<読込みエラー>* 注意) {
    児童リスト list;
    const auto lines = 行分割(content);
    list.reserve(lines.size() + 1);
    int lineNo = 0;
    for (QByteArrayView line : lines)
        if (!一覧行解析(line, ++lineNo, list, error, 注意)) return std::nullopt;
    list.emplace_back();
    return list;
}

void PupilDataFile::失敗(const QString& 一行目, const QString& 詳細) const {
    報告_->警告(QStringLiteral("警告"), 一行目 + 改行 + 詳細);
}

bool PupilDataFile::行読込み(QByteArrayView line, PupilRecord& r, 読込みエラー* error) {
    行走査 s(line);
    const auto key = s.次();
    if (!key) return false;
    r.児童キー = 項目文字列(*key, false);
    r.元項目.開始(line);
    項目記録(r.元項目, line, *key);
    return 残り読込み(s, line, 1, r, error);
}

bool PupilDataFile::児童データ検索(const 児童リスト& list, int a, PupilRecord& r,
                                   const QString& 追記) const {
    const QString 見出し = QStringLiteral("児童データ検索に失敗しました。") + 改行 +
                           QStringLiteral("データファイルが壊れている可能性があります｡ ");
    auto 失敗 = [&](const QString& 一行目, const QString& 詳細) {
        this->失敗(一行目, 追記.isEmpty() ? 詳細 : 詳細 + 改行 + 追記);
    };
    if (a < 0 || a >= static_cast<int>(list.size())) {
        失敗(見出し, QStringLiteral("リストの位置 %1 に児童がいません。").arg(a));
        return false;
    }
    // Within a 一括読込み the file was read, checked and stamped once for
    // all the searches.
    std::shared_ptr<const 一括内容> once = 一括_;
    if (!once) {
        QString why;
        auto content = 内容読込み(&why);
        if (!content) {
            失敗(見出し, why);
            return false;
        }
        once = 一括内容::作成(std::move(*content));
    }
    if (版_) *版_ = once->版;
    const 行照合 match(list[a]);
    int lineNo = 0;
    for (QByteArrayView line : once->行) {
        ++lineNo;
        if (空行(line)) continue;
        行走査 s(line);
        const QByteArrayView raw = *s.次();
        if (!match(raw)) continue;
        r.児童キー = 項目文字列(raw, false);
        r.元項目.開始(line);
        項目記録(r.元項目, line, raw);
        読込みエラー error;
        if (!残り読込み(s, line, lineNo, r, &error)) {
            失敗(見出し, error.文());
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> PupilDataFile::行本体作成(const PupilListEntry& e, const PupilRecord& r,
                                                    保存不可文字* bad) {
    QByteArray out;
    out.reserve(4096);
    bool ok = true;
    int field = 2;
    auto add = [&](const 項目情報& info, const auto& value) {
        const auto raw = r.元項目.項目(field++);
        if (ok) ok = 項目追加(out, info, value, raw, bad);
    };
    if (r.版 == 記録版::令和) {
        // Field 5 names the era of the birth date, which the stored Western
        // date decides.
        PupilListEntry h = e;
        const auto& d = h.児童_生年月日;
        if (const auto day = 和暦::保存日付(d[0], d[1], d[2]))
            if (const auto era = 和暦::日の年号(*day)) h.児童_生年月日_年号 = era->年号;
        見出し項目巡回(h, add);
        本体項目巡回(r, add);
        static const QByteArray 版 = '"' + *cp932::encode(令和マーク) + "\",";
        out += 版;
        ++field;
        令和項目巡回(r, add);
    } else {
        見出し項目巡回(e, add);
        本体項目巡回(r, add);
    }
    if (!ok) return std::nullopt;
    static const QByteArray 終端 = '"' + *cp932::encode(終端マーク) + "\"\r\n";
    out += 終端;
    return out;
}

std::optional<保存不可文字> PupilDataFile::保存不可文字検査(const PupilListEntry& e,
                                                            const PupilRecord& r) {
    保存不可文字 bad;
    if (行本体作成(e, r, &bad)) return std::nullopt;
    return bad;
}

PupilRecord PupilDataFile::新規児童記録(CIniFile& common, 記録版 版) {
    PupilRecord r;
    r.版 = 版;
    const bool 令和 = 版 == 記録版::令和;
    common.setSection(QStringLiteral("様式1"));
    auto value = [&](const QString& k) { return common.GetString(k, QString()); };
    r.学校名 = value(QStringLiteral("学校名"));
    r.学校所在地 = value(QStringLiteral("学校所在地"));
    r.分校名 = value(QStringLiteral("分校名"));
    r.分校所在地 = value(QStringLiteral("分校所在地"));
    // The current forms' dates are Western years: their own keys.
    const QString 日付鍵 = 令和 ? QStringLiteral("令和%1YMD%2") : QStringLiteral("%1YMD%2");
    for (int i = 0; i < 3; ++i) {
        r.入学YMD[i] = value(日付鍵.arg(QStringLiteral("入学")).arg(i));
        r.卒業YMD[i] = value(日付鍵.arg(QStringLiteral("卒業")).arg(i));
    }
    if (令和) {
        for (int g = 0; g < 学年数; ++g) {
            r.年度[g] = value(QStringLiteral("年度 %1学年").arg(g + 1));
            r.校長氏名[g] = value(QStringLiteral("校長氏名 %1学年").arg(g + 1));
            r.学級担任者氏名[g] = value(QStringLiteral("学級担任者氏名 %1学年").arg(g + 1));
        }
    }
    common.setSection(QStringLiteral("様式2"));
    for (int g = 0; g < 学年数; ++g) {
        if (令和) {
            for (int j = 0; j < 観点別学習状況数; ++j)
                if (令和教科あり(g, j / 令和観点数)) r.観点別学習状況[g][j] = QStringLiteral("B");
            if (外国語評定あり(g)) r.外国語評定[g] = QStringLiteral("2");
        } else {
            for (int j = 0; j < 観点数; ++j)
                if (観点別あり(g, j)) r.観点別[g][j] = QStringLiteral("B");
        }
        for (int k = 0; k < 評定数; ++k)
            if (評定あり(g, k)) r.評定[g][k] = QStringLiteral("2");
        if (g >= 2) {
            // Stored with their "&vbCrLf&" markers, the data file's own form.
            r.学習活動[g] = value(QStringLiteral("学習活動 %1学年").arg(g + 1));
            r.観点[g] = value(QStringLiteral("観点 %1学年").arg(g + 1));
        }
    }
    return r;
}

bool PupilDataFile::児童データ新規登録(const QString& key, const QString& name, CIniFile& common,
                                       記録版 版) const {
    const QString 見出し = QStringLiteral("児童データ新規登録に失敗しました。");
    // A new pupil takes the school and the yearly themes from the common
    // input file; read as empty, they would be missing without a word.
    if (QString why; !common.読込み可能(&why)) {
        失敗(見出し,
             QStringLiteral("共通入力ファイル %1 を読み込めません。\r%2").arg(common.File(), why));
        return false;
    }
    PupilListEntry e;
    e.児童_氏名 = name;
    e.版 = 版;
    const PupilRecord r = 新規児童記録(common, 版);

    const 項目情報 keyField{u"児童キー"};
    if (const auto at = 改行位置(key)) {
        失敗(見出し, 保存不可文字{keyField, *at, true}.文());
        return false;
    }
    const auto keyBytes = cp932::encode(項目エスケープ(key, false));
    if (!keyBytes) {
        失敗(見出し, 保存不可文字{keyField, *cp932::未対応文字検査(key)}.文());
        return false;
    }
    保存不可文字 bad;
    const auto body = 行本体作成(e, r, &bad);
    if (!body) {
        失敗(見出し, bad.文());
        return false;
    }
    return 行追加(*keyBytes, *body, 見出し);
}

bool PupilDataFile::行追加(const QByteArray& keyBytes, const QByteArray& body,
                           const QString& 見出し) const {
    std::optional<QByteArray> old;
    QString why, made;
    if (fileio::ファイル存在(path_)) {
        old = 内容読込み(&why);
        if (!old) {
            失敗(見出し, why);
            return false;
        }
        // Nothing is copied for a write that cannot be made.
        if (!fileio::置換可能(path_, &why)) {
            失敗(見出し, why);
            return false;
        }
        if (控え_ && !控え_->本日分作成(path_, *old, &why, &made)) {
            失敗(見出し, why);
            return false;
        }
    }
    const QByteArrayView before = old ? QByteArrayView(*old) : QByteArrayView();
    書換内容 content(before);
    content.元(before);
    QByteArray& added = content.新();
    // A last line without its line end gets one, so the new pupil starts a
    // line of its own; a CR there is only half of one.
    if (before.endsWith('\r'))
        added += '\n';
    else if (!before.isEmpty() && !before.endsWith('\n'))
        added += "\r\n";
    added += '"';
    added += keyBytes;
    added += "\",";
    added += body;
    content.新終わり();
    fileio::置換書込み file(path_);
    content.書く(file);
    if (!file.確定(&why)) {
        バックアップ::取消し(path_, made);
        失敗(見出し, why);
        return false;
    }
    if (版_) {
        内容ハッシュ hash;
        content.ハッシュ追加(hash, 0);
        *版_ = データ版{content.大きさ(), hash.値(), true};
    }
    return true;
}

bool PupilDataFile::児童データ追記(const PupilListEntry& e, const PupilRecord& r) const {
    const QString 見出し = QStringLiteral("児童データ更新に失敗しました。");
    QByteArray keyBytes;
    if (!e.キー生.isEmpty()) {
        keyBytes = 生項目再エスケープ(e.キー生);
    } else if (auto encoded = cp932::encode(項目エスケープ(e.児童キー, false))) {
        keyBytes = *encoded;
    } else {
        失敗(見出し, 保存不可文字{項目情報{u"児童キー"}, *cp932::未対応文字検査(e.児童キー)}.文());
        return false;
    }
    保存不可文字 bad;
    const auto body = 行本体作成(e, r, &bad);
    if (!body) {
        失敗(見出し, bad.文());
        return false;
    }
    return 行追加(keyBytes, *body, 見出し);
}

bool PupilDataFile::児童データ更新(const 児童リスト& list, int a, const PupilRecord& r,
                                   書込結果* 結果) const {
    if (a == -1) {
        if (結果) *結果 = 書込結果::成功;
        return true;
    }
    return 書き換え(list, a, &r, 書換::更新, 結果);
}

bool PupilDataFile::児童データ削除(const 児童リスト& list, int a, 書込結果* 結果) const {
    return 書き換え(list, a, nullptr, 書換::削除, 結果);
}

bool PupilDataFile::書き換え(const 児童リスト& list, int a, const PupilRecord* r, 書換 kind,
                             書込結果* 結果) const {
    const QString 見出し = kind == 書換::更新 ? QStringLiteral("児童データ更新に失敗しました。")
                                              : QStringLiteral("児童データ削除に失敗しました。");
    auto fail = [&](const QString& 詳細, 書込結果 how = 書込結果::失敗) {
        失敗(見出し, 詳細);
        if (結果) *結果 = how;
        return false;
    };
    // Written over, a file changed elsewhere would lose that change, or the
    // teacher's edit would go nowhere when its pupil is gone from it.
    auto changedElsewhere = [&] {
        return fail(QStringLiteral("データファイルがほかのプログラムで変更されています。"
                                   "一覧を読み込み直します。") +
                        (kind == 書換::更新 ? QStringLiteral("入力中の内容は画面に残っています。")
                                            : QStringLiteral("児童データは削除していません。")),
                    書込結果::他で変更);
    };
    if (a < 0 || a >= static_cast<int>(list.size()))
        return fail(QStringLiteral("リストの位置 %1 に児童がいません。").arg(a));
    QByteArray body;
    if (kind == 書換::更新) {
        保存不可文字 bad;
        auto made = 行本体作成(list[a], *r, &bad);
        if (!made) return fail(bad.文());
        body = std::move(*made);
    }
    QString why;
    const auto content = 内容読込み(&why);
    if (!content) return fail(why);
    const QByteArrayView old(*content);
    if (版_ && 版_->有効 && 版_->大きさ != old.size()) return changedElsewhere();
    const 行照合 照合(list[a]);
    書換内容 out(old);
    int matched = 0;
    const char* const end = old.data() + old.size();
    for (QByteArrayView line : 行分割(old)) {
        // A line that already ends in CR LF and is written as the program
        // writes it goes back as its own bytes.
        const char* const after = line.data() + line.size();
        const bool crlf = end - after >= 2 && after[0] == '\r' && after[1] == '\n';
        if (空行(line)) {
            out.元(line);
            if (crlf) {
                out.元(QByteArrayView(after, 2));
            } else {
                out.新() += "\r\n";
                out.新終わり();
            }
            continue;
        }
        行走査 s(line);
        const QByteArrayView raw = *s.次();
        const bool match = 照合(raw);
        matched += match;
        if (match && kind == 書換::削除) continue;
        const QByteArrayView rest = s.残り();
        if (!match && crlf && line[0] == '"' && raw.data() == line.data() + 1 &&
            rest.data() == raw.data() + raw.size() + 2 && rest.data()[-2] == '"' &&
            rest.data()[-1] == ',' && 再エスケープ不要(raw)) {
            out.元(QByteArrayView(line.data(), after + 2));
            continue;
        }
        QByteArray& made = out.新();
        made += '"';
        生項目再エスケープ追加(made, raw);
        made += "\",";
        if (match) {
            made += body;
            out.新終わり();
        } else {
            out.新終わり();
            out.元(rest);
            out.新() += "\r\n";
            out.新終わり();
        }
    }
    // The stamp of the old file, and of the new one from where it first
    // differs: the bytes before that are hashed once for both.
    std::optional<内容ハッシュ> 新版;
    if (版_) {
        const qsizetype same = out.同じ所まで();
        内容ハッシュ hash;
        hash.追加(old.first(same));
        新版 = hash;
        if (版_->有効) {
            hash.追加(old.sliced(same));
            if (hash.値() != 版_->ハッシュ) return changedElsewhere();
        }
        out.ハッシュ追加(*新版, same);
    }
    if (版_ && matched == 0) return changedElsewhere();
    if (out.変わった()) {
        // Nothing is copied for a write that cannot be made, and a copy made
        // for a write that failed all the same goes again.
        if (!fileio::置換可能(path_, &why)) return fail(why);
        QString made;
        const bool copied =
            !控え_ ||
            (kind == 書換::削除 ? 控え_->作成(path_, old, バックアップ::操作::削除, &why, &made)
                                : 控え_->本日分作成(path_, old, &why, &made));
        if (!copied) return fail(why);
        fileio::置換書込み file(path_);
        out.書く(file);
        if (!file.確定(&why)) {
            バックアップ::取消し(path_, made);
            return fail(why);
        }
    }
    if (新版) *版_ = データ版{out.大きさ(), 新版->値(), true};
    if (結果) *結果 = 書込結果::成功;
    return true;
}

QString 桁揃え(const QString& value, int width) {
    const int w = cp932::表示幅(value);
    if (w >= width) return value;
    return value + QString(width - w, u' ');
}

QString 児童リスト行(const PupilListEntry& e, int g) { return 児童リスト行(e, g, リスト列幅{}); }

QString 幅で切る(const QString& text, int width) {
    if (cp932::表示幅(text) <= width) return text;
    const QString mark = QStringLiteral("…");
    const int room = width - cp932::表示幅(mark);
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane is one character of two units.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int w = cp932::表示幅(QStringView(text).mid(i, n));
        if (used + w > room) break;
        out += QStringView(text).mid(i, n);
        used += w;
        i += n;
    }
    return out + mark;
}

QString 児童リスト行(const PupilListEntry& e, int g, リスト列幅 幅, bool 切る) {
    const double n = e.整理番号値[g];
    const QString number = n == 0 ? QString() : 数値::数値文字列(n);
    const QChar bar = u'|';
    const QString name = 切る ? 幅で切る(e.児童_氏名, 幅.氏名) : e.児童_氏名;
    const QString reading = 切る ? 幅で切る(e.児童_ふりがな, 幅.ふりがな) : e.児童_ふりがな;
    return 桁揃え(number, 3) + bar + 桁揃え(name, 幅.氏名) + bar + 桁揃え(reading, 幅.ふりがな) +
           bar + 桁揃え(e.児童_性別, 2) + bar + e.生年月日表示;
}

リスト列幅 詰めた列幅(const 児童リスト& list, リスト列幅 上限) {
    リスト列幅 widest{0, 0};
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        widest.氏名 = std::max(widest.氏名, cp932::表示幅(list[i].児童_氏名) + 1);
        widest.ふりがな = std::max(widest.ふりがな, cp932::表示幅(list[i].児童_ふりがな) + 1);
    }
    return {std::min(widest.氏名, 上限.氏名), std::min(widest.ふりがな, 上限.ふりがな)};
}
