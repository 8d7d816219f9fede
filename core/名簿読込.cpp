#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <map>

#include "Cp932.h"
#include "FileIo.h"
#include "UTF8検査.h"
#include "名簿.h"
#include "名簿CSV.h"
#include "名簿Zip.h"
#include "和暦.h"

namespace {

// What a roster file may take: a whole school's roster is a few megabytes.
constexpr qint64 k名簿上限 = qint64(64) << 20;

// A header name or a code as compared: full-width letters and digits as
// half-width, blanks dropped, letters in lower case.
QString 比較形(const QString& s) {
    QString t = s.normalized(QString::NormalizationForm_KC);
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t.toLower();
}

QString 空白整理(const QString& s) {
    // A full-width blank between family and given name is stored as one blank.
    QString t = s;
    t.replace(u'\u3000', u' ');
    t = t.simplified();
    return t;
}

QString 氏名結合(const QString& family, const QString& given) {
    const QString f = 空白整理(family), g = 空白整理(given);
    if (f.isEmpty()) return g;
    if (g.isEmpty()) return f;
    return f + u' ' + g;
}

// Digits as half-width, no leading zeros; the text as it was when it is no
// plain number.
QString 番号形(const QString& s) {
    const QString t = s.normalized(QString::NormalizationForm_KC).trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n >= 0 && !t.startsWith(u'+')) return QString::number(n);
    return t;
}

QString 性別形(const QString& s) {
    const QString t = 比較形(s);
    static const QStringList male{u"男"_qs, u"男子"_qs, u"male"_qs, u"m"_qs, u"1"_qs};
    static const QStringList female{u"女"_qs, u"女子"_qs, u"female"_qs, u"f"_qs, u"2"_qs};
    if (male.contains(t)) return QStringLiteral("男");
    if (female.contains(t)) return QStringLiteral("女");
    return QStringLiteral(" ");
}

// A birth date in Western or era form ("2019-04-02", "2019/4/2",
// "平成31年4月2日", "令和元年5月1日", "R2.1.15", "20190402").
void 日付設定(名簿児童& p, const QString& text) {
    p.生年月日入力 = text.trimmed();
    p.生年月日 = {};
    p.生年月日誤り.clear();
    if (p.生年月日入力.isEmpty()) return;
    const QString t = p.生年月日入力.normalized(QString::NormalizationForm_KC).remove(u' ');
    static const QRegularExpression western(
        QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(?:T.*)?$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression era(QStringLiteral(
        "^(昭和|平成|令和|[SsHhRr])(元|\\d{1,2})[年.\\-/](\\d{1,2})[月.\\-/](\\d{1,2})日?$"));
    QString 年号, y, m, d;
    if (auto w = western.match(t); w.hasMatch()) {
        y = w.captured(1), m = w.captured(2), d = w.captured(3);
    } else if (auto c = compact.match(t); c.hasMatch()) {
        y = c.captured(1), m = c.captured(2), d = c.captured(3);
    } else if (auto e = era.match(t); e.hasMatch()) {
        年号 = e.captured(1);
        static const QHash<QString, QString> letters{
            {u"s"_qs, u"昭和"_qs}, {u"h"_qs, u"平成"_qs}, {u"r"_qs, u"令和"_qs}};
        if (年号.size() == 1) 年号 = letters.value(年号.toLower());
        y = e.captured(2), m = e.captured(3), d = e.captured(4);
    } else {
        p.生年月日誤り =
            QStringLiteral("生年月日「%1」が日付として読めません。").arg(p.生年月日入力);
        return;
    }
    const auto r = 和暦::日付入力(年号, y, m, d);
    if (r.状態 != 和暦::入力結果::正しい) {
        p.生年月日誤り =
            QStringLiteral("生年月日「%1」はありません。%2").arg(p.生年月日入力, r.理由);
        return;
    }
    p.生年月日 = {QString::number(r.西暦年), QString::number(r.月), QString::number(r.日)};
}

// "P1".."P6" among a grades cell ("P3", "P3,P4"): the grade when it names
// exactly one elementary grade.
int 学年コード(const QString& cell) {
    int found = 0;
    for (const QString& part :
         cell.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        const QString p = 比較形(part);
        if (p.size() == 2 && p[0] == u'p' && p[1] >= u'1' && p[1] <= u'6') {
            const int g = p[1].unicode() - u'0';
            if (found && found != g) return 0;
            found = g;
        }
    }
    return found;
}

// A grade cell of a plain CSV: "1", "１", "1年", "P1", "第1学年".
int 学年数字(const QString& cell) {
    const QString t = 比較形(cell);
    static const QRegularExpression re(QStringLiteral("^(?:第)?p?([1-6])(?:年生?|学年)?$"));
    const auto m = re.match(t);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The 組 of a class title: "1年2組" -> "2", "3-1" -> "1".
QString 組番号(const QString& title) {
    const QString t = 比較形(title);
    static const QRegularExpression kumi(QStringLiteral("(\\d+)組"));
    if (const auto m = kumi.match(t); m.hasMatch()) return 番号形(m.captured(1));
    return {};
}

// The cells of one table (a OneRoster file) by column name.
class 表 {
  public:
    表(QString name, std::vector<CSV行> rows) : 名前(std::move(name)), rows_(std::move(rows)) {
        if (!rows_.empty())
            for (int i = 0; i < rows_[0].セル.size(); ++i)
                cols_.insert(rows_[0].セル[i].trimmed(), i);
    }
    QString 名前;
    int 行数() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
    bool 列あり(const QString& c) const { return cols_.contains(c); }
    QString 値(int row, const QString& c) const {
        const auto it = cols_.constFind(c);
        if (it == cols_.cend()) return {};
        const QStringList& cells = rows_[static_cast<size_t>(row) + 1].セル;
        return *it < cells.size() ? cells[*it].trimmed() : QString();
    }
    QString 場所(int row) const {
        return QStringLiteral("%1 %2行目").arg(名前).arg(rows_[static_cast<size_t>(row) + 1].行);
    }

  private:
    std::vector<CSV行> rows_;
    QHash<QString, int> cols_;
};

// The files of a OneRoster set, by name, from a folder or a zip.
class 名簿ファイル群 {
  public:
    virtual ~名簿ファイル群() = default;
    // Nothing and no error when the file is not there; nothing with error
    // when it cannot be read.
    virtual std::optional<QByteArray> 読込み(const QString& name, QString* error) = 0;
};

class フォルダ群 final : public 名簿ファイル群 {
  public:
    explicit フォルダ群(QString folder) : folder_(std::move(folder)) {}
    std::optional<QByteArray> 読込み(const QString& name, QString* error) override {
        const QString path = QDir(folder_).filePath(name);
        if (!QFileInfo::exists(path)) return std::nullopt;
        auto bytes = fileio::ファイル読込み(path, k名簿上限, error);
        if (!bytes && error) *error = QStringLiteral("%1: %2").arg(name, *error);
        return bytes;
    }

  private:
    QString folder_;
};

class Zip群 final : public 名簿ファイル群 {
  public:
    explicit Zip群(名簿Zip& zip) : zip_(zip) {}
    std::optional<QByteArray> 読込み(const QString& name, QString* error) override {
        return zip_.読込み(name, k名簿上限, error);
    }

  private:
    名簿Zip& zip_;
};

bool 失敗(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

std::optional<表> 表読込み(名簿ファイル群& files, const QString& name, bool required,
                           QString* error, bool* ok) {
    *ok = true;
    QString why;
    auto bytes = files.読込み(name, &why);
    if (!bytes) {
        if (!why.isEmpty() || required) {
            *ok = false;
            if (error)
                *error = !why.isEmpty() ? why
                                        : QStringLiteral(
                                              "%1 がありません（OneRoster の名簿には"
                                              "必ずあるファイルです）。")
                                              .arg(name);
        }
        return std::nullopt;
    }
    QByteArrayView view(*bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    return 表(name, CSV解析(QString::fromUtf8(view)));
}

bool 列確認(const 表& t, const QStringList& columns, QString* error) {
    for (const QString& c : columns)
        if (!t.列あり(c))
            return 失敗(error, QStringLiteral("%1 に %2 の列がありません。").arg(t.名前, c));
    return true;
}

bool 削除予定(const QString& status) {
    return status.compare(u"tobedeleted", Qt::CaseInsensitive) == 0;
}

bool OneRoster読込み(名簿ファイル群& files, const 名簿読込指定& 指定, 名簿& roster,
                     QString* error) {
    bool ok = true;
    if (auto manifest = 表読込み(files, QStringLiteral("manifest.csv"), false, error, &ok)) {
        for (int i = 0; i < manifest->行数(); ++i) {
            if (manifest->値(i, QStringLiteral("propertyName")) != u"oneroster.version") continue;
            const QString v = manifest->値(i, QStringLiteral("value"));
            if (v != u"1.2")
                return 失敗(error, QStringLiteral("manifest.csv の OneRoster の版が %1 です。"
                                                  "読めるのは OneRoster 1.2 の名簿です。")
                                       .arg(v.isEmpty() ? QStringLiteral("空") : v));
        }
    } else if (!ok) {
        return false;
    }
    const auto users = 表読込み(files, QStringLiteral("users.csv"), true, error, &ok);
    if (!users) return false;
    const auto classes = 表読込み(files, QStringLiteral("classes.csv"), true, error, &ok);
    if (!classes) return false;
    const auto enrollments = 表読込み(files, QStringLiteral("enrollments.csv"), true, error, &ok);
    if (!enrollments) return false;
    const auto demographics =
        表読込み(files, QStringLiteral("demographics.csv"), false, error, &ok);
    if (!ok) return false;

    if (!列確認(*users, {u"sourcedId"_qs, u"givenName"_qs, u"familyName"_qs}, error) ||
        !列確認(*classes, {u"sourcedId"_qs, u"title"_qs}, error) ||
        !列確認(*enrollments, {u"classSourcedId"_qs, u"userSourcedId"_qs, u"role"_qs}, error))
        return false;

    // Every id once: a second row of an id would leave it unclear which one holds.
    const auto index = [&](const 表& t, QHash<QString, int>& out) {
        for (int i = 0; i < t.行数(); ++i) {
            const QString id = t.値(i, QStringLiteral("sourcedId"));
            if (id.isEmpty()) continue;
            if (out.contains(id))
                return 失敗(error, QStringLiteral("%1 の sourcedId「%2」が二度あります（%3と%4）。")
                                       .arg(t.名前, id, t.場所(out[id]), t.場所(i)));
            out.insert(id, i);
        }
        return true;
    };
    QHash<QString, int> userAt, classAt, enrollAt, demoAt;
    if (!index(*users, userAt) || !index(*classes, classAt) || !index(*enrollments, enrollAt))
        return false;
    if (demographics && !index(*demographics, demoAt)) return false;
    for (int i = 0; i < enrollments->行数(); ++i) {
        const QString u = enrollments->値(i, QStringLiteral("userSourcedId"));
        const QString c = enrollments->値(i, QStringLiteral("classSourcedId"));
        if (!userAt.contains(u))
            return 失敗(error, QStringLiteral("%1 の userSourcedId「%2」は users.csv にいません。")
                                   .arg(enrollments->場所(i), u));
        if (!classAt.contains(c))
            return 失敗(error,
                        QStringLiteral("%1 の classSourcedId「%2」は classes.csv にありません。")
                            .arg(enrollments->場所(i), c));
    }

    const auto userName = [&](int u) {
        return 氏名結合(users->値(u, QStringLiteral("familyName")),
                        users->値(u, QStringLiteral("givenName")));
    };
    // The homeroom classes, in the order classes.csv lists them.
    std::map<int, int> classNo;  // row in classes.csv -> index in 学級一覧
    const auto homeroom = [&](int c, int u) {
        if (classes->値(c, QStringLiteral("classType")).compare(u"homeroom", Qt::CaseInsensitive) ==
            0)
            return true;
        return users->値(u, QStringLiteral("metadata.jp.homeClass")) ==
               classes->値(c, QStringLiteral("sourcedId"));
    };
    struct 在籍 {
        int user, klass, enrollment;
    };
    std::vector<在籍> pupils;
    for (int i = 0; i < enrollments->行数(); ++i) {
        if (enrollments->値(i, QStringLiteral("role")).compare(u"student", Qt::CaseInsensitive) !=
            0)
            continue;
        const int u = userAt[enrollments->値(i, QStringLiteral("userSourcedId"))];
        const int c = classAt[enrollments->値(i, QStringLiteral("classSourcedId"))];
        if (!homeroom(c, u)) continue;
        // A user of an older OneRoster with a role of its own.
        if (const QString role = users->値(u, QStringLiteral("role"));
            !role.isEmpty() && role.compare(u"student", Qt::CaseInsensitive) != 0)
            continue;
        const QString name = userName(u);
        if (削除予定(users->値(u, QStringLiteral("status")))) {
            roster.除外.push_back({name, QStringLiteral("削除予定の利用者（tobedeleted）")});
            continue;
        }
        if (users->値(u, QStringLiteral("enabledUser")).compare(u"false", Qt::CaseInsensitive) ==
            0) {
            roster.除外.push_back({name, QStringLiteral("利用停止の利用者（enabledUser false）")});
            continue;
        }
        if (削除予定(enrollments->値(i, QStringLiteral("status"))) ||
            削除予定(classes->値(c, QStringLiteral("status")))) {
            roster.除外.push_back({name, QStringLiteral("削除予定の在籍（tobedeleted）")});
            continue;
        }
        const QString end = enrollments->値(i, QStringLiteral("endDate"));
        const QDate endDay = QDate::fromString(end.left(10), Qt::ISODate);
        if (endDay.isValid() && endDay < 指定.基準日) {
            roster.除外.push_back(
                {name, QStringLiteral("在籍が終わっています（endDate %1）").arg(end.left(10))});
            continue;
        }
        pupils.push_back({u, c, i});
        if (!classNo.count(c)) classNo.emplace(c, 0);
    }
    // Classes without pupils of their own still count when they are homerooms.
    for (int c = 0; c < classes->行数(); ++c)
        if (classes->値(c, QStringLiteral("classType")).compare(u"homeroom", Qt::CaseInsensitive) ==
                0 &&
            !削除予定(classes->値(c, QStringLiteral("status"))))
            classNo.emplace(c, 0);
    for (auto& [c, no] : classNo) {
        名簿学級 k;
        k.名前 = classes->値(c, QStringLiteral("title"));
        k.コード = classes->値(c, QStringLiteral("classCode"));
        k.学年 = 学年コード(classes->値(c, QStringLiteral("grades")));
        k.学級 = !k.コード.isEmpty() ? 番号形(k.コード) : 組番号(k.名前);
        no = static_cast<int>(roster.学級一覧.size());
        roster.学級一覧.push_back(k);
    }
    for (const 在籍& e : pupils) {
        名簿児童 p;
        const int u = e.user;
        p.名簿ID = users->値(u, QStringLiteral("sourcedId"));
        p.氏名 = userName(u);
        p.ふりがな = 氏名結合(users->値(u, QStringLiteral("metadata.jp.kanaFamilyName")),
                              users->値(u, QStringLiteral("metadata.jp.kanaGivenName")));
        p.性別 = QStringLiteral(" ");
        if (demographics) {
            if (const auto it = demoAt.constFind(p.名簿ID); it != demoAt.cend()) {
                const QString sex = demographics->値(*it, QStringLiteral("sex"));
                p.性別 = sex.compare(u"male", Qt::CaseInsensitive) == 0     ? QStringLiteral("男")
                         : sex.compare(u"female", Qt::CaseInsensitive) == 0 ? QStringLiteral("女")
                                                                            : QStringLiteral(" ");
                日付設定(p, demographics->値(*it, QStringLiteral("birthDate")));
            }
        }
        p.学級番号 = classNo[e.klass];
        名簿学級& k = roster.学級一覧[static_cast<size_t>(p.学級番号)];
        ++k.人数;
        p.学年 = 学年コード(users->値(u, QStringLiteral("grades")));
        if (!p.学年) p.学年 = k.学年;
        p.学級 = k.学級;
        p.整理番号 =
            番号形(enrollments->値(e.enrollment, QStringLiteral("metadata.jp.ShussekiNo")));
        p.出所 = users->場所(u);
        roster.児童.push_back(std::move(p));
    }
    return true;
}

// The names each column goes by, compared in 比較形.
const std::array<QStringList, 名簿列数>& 列の別名() {
    static const std::array<QStringList, 名簿列数> names{
        QStringList{u"氏名"_qs, u"名前"_qs, u"児童氏名"_qs, u"児童名"_qs, u"氏名(漢字)"_qs},
        QStringList{u"ふりがな"_qs, u"フリガナ"_qs, u"よみ"_qs, u"ヨミ"_qs, u"カナ"_qs, u"かな"_qs,
                    u"よみがな"_qs, u"ヨミガナ"_qs, u"読み"_qs, u"氏名かな"_qs, u"氏名カナ"_qs,
                    u"児童ふりがな"_qs},
        QStringList{u"性別"_qs},
        QStringList{u"生年月日"_qs, u"誕生日"_qs},
        QStringList{u"住所"_qs, u"現住所"_qs, u"児童住所"_qs},
        QStringList{u"保護者氏名"_qs, u"保護者名"_qs, u"保護者"_qs},
        QStringList{u"保護者ふりがな"_qs, u"保護者フリガナ"_qs, u"保護者よみ"_qs, u"保護者カナ"_qs},
        QStringList{u"保護者住所"_qs, u"保護者現住所"_qs},
        QStringList{u"学年"_qs},
        QStringList{u"組"_qs, u"学級"_qs, u"クラス"_qs},
        QStringList{u"番号"_qs, u"出席番号"_qs, u"整理番号"_qs, u"出席no"_qs, u"no"_qs},
    };
    return names;
}

// Decodes a plain CSV: a byte order mark or valid UTF-8 says UTF-8, else
// code page 932.
bool CSV復号(QByteArrayView bytes, QString& text, QString& encoding, QString* error) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringLiteral("UTF-8（BOM付き）");
        text = QString::fromUtf8(bytes.sliced(3));
        return true;
    }
    UTF8検査 utf8;
    utf8.追加(bytes);
    if (utf8.結果()) {
        encoding = QStringLiteral("UTF-8");
        text = QString::fromUtf8(bytes);
        return true;
    }
    qsizetype bad = 0;
    if (!cp932::isValid(bytes, &bad))
        return 失敗(error, QStringLiteral("名簿の CSV が Shift_JIS（CP932）でも UTF-8 でも"
                                          "ありません（%1バイト目）。")
                               .arg(bad + 1));
    encoding = QStringLiteral("Shift_JIS");
    text = cp932::decode(bytes);
    return true;
}

}  // namespace

QString 名簿列名(名簿列 c) {
    static const char16_t* const names[] = {
        u"氏名",           u"ふりがな",   u"性別", u"生年月日", u"住所", u"保護者氏名",
        u"保護者ふりがな", u"保護者住所", u"学年", u"組・学級", u"番号"};
    return QString::fromUtf16(names[static_cast<int>(c)]);
}

列対応 列照合(const QStringList& header) {
    列対応 m;
    m.見出し = header;
    const auto& names = 列の別名();
    for (int c = 0; c < 名簿列数; ++c) {
        for (int i = 0; i < header.size() && m.列[static_cast<size_t>(c)] < 0; ++i) {
            QString h = 比較形(header[i]);
            if (h.startsWith(u'\uFEFF')) h.remove(0, 1);
            if (names[static_cast<size_t>(c)].contains(h)) m.列[static_cast<size_t>(c)] = i;
        }
    }
    return m;
}

bool 列対応適用(名簿& roster, const 列対応& match, QString* error) {
    if (match[名簿列::氏名] < 0)
        return 失敗(
            error,
            QStringLiteral("氏名の列がありません。見出しの行: %1").arg(match.見出し.join(u',')));
    roster.対応 = match;
    roster.児童.clear();
    roster.学級一覧.clear();
    std::map<std::pair<int, QString>, int> classes;
    const auto cell = [&](const QStringList& row, 名簿列 c) {
        const int i = match[c];
        return i >= 0 && i < row.size() ? row[i].trimmed() : QString();
    };
    for (size_t r = 0; r < roster.行.size(); ++r) {
        const QStringList& row = roster.行[r];
        bool blank = true;
        for (const QString& s : row) blank = blank && s.trimmed().isEmpty();
        if (blank) continue;
        名簿児童 p;
        p.氏名 = 空白整理(cell(row, 名簿列::氏名));
        p.ふりがな = 空白整理(cell(row, 名簿列::ふりがな));
        p.性別 = 性別形(cell(row, 名簿列::性別));
        日付設定(p, cell(row, 名簿列::生年月日));
        p.現住所 = cell(row, 名簿列::住所);
        p.保護者_氏名 = 空白整理(cell(row, 名簿列::保護者氏名));
        p.保護者_ふりがな = 空白整理(cell(row, 名簿列::保護者ふりがな));
        p.保護者_現住所 = cell(row, 名簿列::保護者住所);
        p.学年 = 学年数字(cell(row, 名簿列::学年));
        const QString kumi = cell(row, 名簿列::学級);
        p.学級 = 組番号(kumi).isEmpty() ? 番号形(kumi) : 組番号(kumi);
        p.整理番号 = 番号形(cell(row, 名簿列::番号));
        p.出所 = QStringLiteral("%1行目").arg(roster.行番号[r]);
        if (match[名簿列::学年] >= 0 || match[名簿列::学級] >= 0) {
            const auto key = std::make_pair(p.学年, p.学級);
            auto it = classes.find(key);
            if (it == classes.end()) {
                名簿学級 k;
                k.学年 = p.学年;
                k.学級 = p.学級;
                k.名前 = (p.学年 ? QStringLiteral("%1年").arg(p.学年) : QString()) +
                         (p.学級.isEmpty() ? QString() : p.学級 + QStringLiteral("組"));
                if (k.名前.isEmpty()) k.名前 = QStringLiteral("（学年・組なし）");
                k.コード = QStringLiteral("%1-%2").arg(p.学年).arg(p.学級);
                it = classes.emplace(key, static_cast<int>(roster.学級一覧.size())).first;
                roster.学級一覧.push_back(k);
            }
            p.学級番号 = it->second;
            ++roster.学級一覧[static_cast<size_t>(it->second)].人数;
        }
        roster.児童.push_back(std::move(p));
    }
    return true;
}

std::optional<名簿> 名簿読込み(const QString& path, const 名簿読込指定& 指定, QString* error) {
    名簿 roster;
    const QFileInfo info(path);
    if (info.isDir()) {
        roster.形式 = 名簿形式::OneRosterフォルダ;
        フォルダ群 files(path);
        if (!OneRoster読込み(files, 指定, roster, error)) return std::nullopt;
        return roster;
    }
    if (!info.exists()) {
        失敗(error, QStringLiteral("%1 がありません。").arg(path));
        return std::nullopt;
    }
    if (名簿Zip::Zipか(path)) {
        roster.形式 = 名簿形式::OneRosterZip;
        名簿Zip zip;
        if (!zip.開く(path, error)) return std::nullopt;
        Zip群 files(zip);
        if (!OneRoster読込み(files, 指定, roster, error)) return std::nullopt;
        return roster;
    }
    roster.形式 = 名簿形式::CSV;
    const auto bytes = fileio::ファイル読込み(path, k名簿上限, error);
    if (!bytes) return std::nullopt;
    QString text;
    if (!CSV復号(*bytes, text, roster.文字コード, error)) return std::nullopt;
    std::vector<CSV行> rows = CSV解析(text);
    // The header is the first row that is not empty.
    size_t first = 0;
    while (first < rows.size() && rows[first].セル.join(QString()).trimmed().isEmpty()) ++first;
    if (first == rows.size()) {
        失敗(error, QStringLiteral("名簿の CSV に行がありません。"));
        return std::nullopt;
    }
    const 列対応 match = 列照合(rows[first].セル);
    bool any = false;
    for (int c : match.列) any = any || c >= 0;
    if (!any) {
        失敗(error, QStringLiteral("名簿の CSV の見出しの行に、知っている列名（氏名、ふりがな、"
                                   "生年月日、組、番号など）がありません。見出しの行: %1")
                        .arg(rows[first].セル.join(u',')));
        return std::nullopt;
    }
    for (size_t r = first + 1; r < rows.size(); ++r) {
        roster.行.push_back(std::move(rows[r].セル));
        roster.行番号.push_back(rows[r].行);
    }
    if (!列対応適用(roster, match, error)) return std::nullopt;
    return roster;
}

int 学級検索(const 名簿& roster, const QString& titleOrCode) {
    const QString want = 比較形(titleOrCode);
    for (size_t i = 0; i < roster.学級一覧.size(); ++i) {
        const 名簿学級& k = roster.学級一覧[i];
        if (比較形(k.名前) == want || (!k.コード.isEmpty() && 比較形(k.コード) == want))
            return static_cast<int>(i);
    }
    return -1;
}
