/*
 * Reads a OneRoster set into a 名簿. The four CSV files are fetched as bytes through a 名簿ファイル群 (a
 * folder or an opened zip), and each then becomes a 表 that finds columns by header name. Before
 * taking anything, 読込み本体 checks the manifest version, the required columns, unique sourcedIds and
 * every enrollment reference. It then walks the student enrollments of homeroom classes and sets
 * excluded ones aside with a reason. Classes are numbered in classes.csv order, and each pupil is
 * built from users, enrollments and, when present, demographics.
 */
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <map>

#include "FileIo.h"
#include "名簿CSV.h"
#include "名簿Zip.h"
#include "名簿項目.h"

// The OneRoster 1.2 CSV set of the Japan Profile: its files found by name in
// a folder or a zip, their columns by header name.

namespace 名簿項目 {
namespace {

// One CSV file: row 0 of rows_ is the header, and data row r is rows_[r + 1].
class 表 {
  public:
    // Header names are trimmed; when two header cells share a name, the later one's index wins
    // because QHash::insert replaces.
    表(QString name, std::vector<CSV行> rows) : 名前(std::move(name)), rows_(std::move(rows)) {
        if (!rows_.empty())
            for (int i = 0; i < rows_[0].セル.size(); ++i)
                cols_.insert(rows_[0].セル[i].trimmed(), i);
    }
    QString 名前;
    // Data rows only: a file with just a header, or none at all, has 0.
    int 行数() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
    bool 列あり(const QString& c) const { return cols_.contains(c); }
    // The place of a column, -1 when the file has none: looked up once, then
    // taken by 値 row after row.
    int 列(const QString& c) const { return cols_.value(c, -1); }
    // A missing column (-1) or a row shorter than the header gives an empty string, so optional
    // columns need no checks at the call sites.
    QString 値(int row, int col) const {
        if (col < 0) return {};
        const QStringList& cells = rows_[static_cast<size_t>(row) + 1].セル;
        if (col >= cells.size()) return {};
        const QString& cell = cells[col];
        // Most cells have no blanks around them: shared, not copied.
        if (cell.isEmpty() || (!cell.front().isSpace() && !cell.back().isSpace())) return cell;
        return cell.trimmed();
    }
    QString 値(int row, const QString& c) const { return 値(row, 列(c)); }
    // Uses the CSV line the row starts on, which differs from the row number when a quoted cell
    // spans lines.
    QString 場所(int row) const {
        return 名前 + u' ' + QString::number(rows_[static_cast<size_t>(row) + 1].行) +
               QStringLiteral("行目");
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
    // A missing file is nothing with error untouched; only a read failure sets it, prefixed with
    // the file's name.
    std::optional<QByteArray> 読込み(const QString& name, QString* error) override {
        const QString path = QDir(folder_).filePath(name);
        if (!QFileInfo::exists(path)) return std::nullopt;
        auto bytes = fileio::ファイル読込み(path, 上限, error);
        if (!bytes && error) *error = QStringLiteral("%1: %2").arg(name, *error);
        return bytes;
    }

  private:
    QString folder_;
};

class Zip群 final : public 名簿ファイル群 {
  public:
    // Holds a reference only: the 名簿Zip must stay open for as long as this object reads from it.
    explicit Zip群(名簿Zip& zip) : zip_(zip) {}
    std::optional<QByteArray> 読込み(const QString& name, QString* error) override {
        return zip_.読込み(name, 上限, error);
    }

  private:
    名簿Zip& zip_;
};

// The bytes of one file of the set; nothing when it is not there (*ok stays
// true unless it is required) or cannot be read (*ok false, error says why).
std::optional<QByteArray> 生読込み(名簿ファイル群& files, const QString& name, bool required,
                                   QString* error, bool* ok) {
    *ok = true;
    // A local message lets absence (empty why) be told apart from a read failure. For a required
    // file, absence is turned into the message below.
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
    return bytes;
}

表 表作成(const QString& name, QByteArrayView bytes) {
    // The bytes are decoded as UTF-8, with a leading UTF-8 byte order mark dropped so it does not
    // stick to the first header name.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    return 表(name, CSV解析(QString::fromUtf8(bytes)));
}

std::optional<表> 表読込み(名簿ファイル群& files, const QString& name, bool required,
                           QString* error, bool* ok) {
    const auto bytes = 生読込み(files, name, required, error, ok);
    if (!bytes) return std::nullopt;
    return 表作成(name, *bytes);
}

// Stops at the first missing column, in the order given.
bool 列確認(const 表& t, const QStringList& columns, QString* error) {
    for (const QString& c : columns)
        if (!t.列あり(c))
            return 失敗(error, QStringLiteral("%1 に %2 の列がありません。").arg(t.名前, c));
    return true;
}

bool 削除予定(const QString& status) {
    return status.compare(u"tobedeleted", Qt::CaseInsensitive) == 0;
}

bool 読込み本体(名簿ファイル群& files, const 名簿読込指定& 指定, 名簿& roster, QString* error) {
    bool ok = true;
    // manifest.csv is optional, and only its oneroster.version row is checked. Any value but 1.2,
    // including an empty one (shown as 空), is refused.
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
    // Every file is read before any is parsed: each fault is told in the
    // order the files are named.
    const auto usersBytes = 生読込み(files, QStringLiteral("users.csv"), true, error, &ok);
    if (!usersBytes) return false;
    const auto classesBytes = 生読込み(files, QStringLiteral("classes.csv"), true, error, &ok);
    if (!classesBytes) return false;
    const auto enrollmentsBytes =
        生読込み(files, QStringLiteral("enrollments.csv"), true, error, &ok);
    if (!enrollmentsBytes) return false;
    const auto demographicsBytes =
        生読込み(files, QStringLiteral("demographics.csv"), false, error, &ok);
    // demographics.csv may be absent (ok stays true, bytes empty), but an unreadable one fails.
    if (!ok) return false;
    const std::optional<表> users = 表作成(QStringLiteral("users.csv"), *usersBytes);
    const std::optional<表> classes = 表作成(QStringLiteral("classes.csv"), *classesBytes);
    const std::optional<表> enrollments =
        表作成(QStringLiteral("enrollments.csv"), *enrollmentsBytes);
    std::optional<表> demographics;
    if (demographicsBytes)
        demographics = 表作成(QStringLiteral("demographics.csv"), *demographicsBytes);

    // Only these columns are required. Every other column read below may be missing, in which case
    // its cells read as empty.
    if (!列確認(*users, {u"sourcedId"_qs, u"givenName"_qs, u"familyName"_qs}, error) ||
        !列確認(*classes, {u"sourcedId"_qs, u"title"_qs}, error) ||
        !列確認(*enrollments, {u"classSourcedId"_qs, u"userSourcedId"_qs, u"role"_qs}, error))
        return false;

    // Every id once: a second row of an id would leave it unclear which one holds.
    const auto index = [&](const 表& t, QHash<QString, int>& out) {
        const int idAt = t.列(QStringLiteral("sourcedId"));
        out.reserve(t.行数());
        for (int i = 0; i < t.行数(); ++i) {
            const QString id = t.値(i, idAt);
            if (id.isEmpty()) continue;
            if (out.contains(id))
                return 失敗(error,
                            QStringLiteral("%1 の sourcedId「%2」が二度あります（%3 と %4）。")
                                .arg(t.名前, id, t.場所(out[id]), t.場所(i)));
            out.insert(id, i);
        }
        return true;
    };
    QHash<QString, int> userAt, classAt, enrollAt, demoAt;
    if (!index(*users, userAt) || !index(*classes, classAt) || !index(*enrollments, enrollAt))
        return false;
    // Demographics ids are indexed too, so a duplicate there also fails.
    if (demographics && !index(*demographics, demoAt)) return false;
    // The columns read row after row.
    const int eUser = enrollments->列(QStringLiteral("userSourcedId")),
              eClass = enrollments->列(QStringLiteral("classSourcedId")),
              eRole = enrollments->列(QStringLiteral("role")),
              eStatus = enrollments->列(QStringLiteral("status")),
              eEnd = enrollments->列(QStringLiteral("endDate")),
              eNumber = enrollments->列(QStringLiteral("metadata.jp.ShussekiNo"));
    const int uId = users->列(QStringLiteral("sourcedId")),
              uFamily = users->列(QStringLiteral("familyName")),
              uGiven = users->列(QStringLiteral("givenName")),
              uKanaFamily = users->列(QStringLiteral("metadata.jp.kanaFamilyName")),
              uKanaGiven = users->列(QStringLiteral("metadata.jp.kanaGivenName")),
              uHome = users->列(QStringLiteral("metadata.jp.homeClass")),
              uRole = users->列(QStringLiteral("role")),
              uStatus = users->列(QStringLiteral("status")),
              uEnabled = users->列(QStringLiteral("enabledUser")),
              uGrades = users->列(QStringLiteral("grades"));
    const int cId = classes->列(QStringLiteral("sourcedId")),
              cType = classes->列(QStringLiteral("classType")),
              cStatus = classes->列(QStringLiteral("status"));
    // Every enrollment, whatever its role or status, must name a known user and class. This pass
    // runs before the loop below, so a failure leaves roster untouched.
    for (int i = 0; i < enrollments->行数(); ++i) {
        const QString u = enrollments->値(i, eUser);
        const QString c = enrollments->値(i, eClass);
        if (!userAt.contains(u))
            return 失敗(error, QStringLiteral("%1 の userSourcedId「%2」は users.csv にいません。")
                                   .arg(enrollments->場所(i), u));
        if (!classAt.contains(c))
            return 失敗(error,
                        QStringLiteral("%1 の classSourcedId「%2」は classes.csv にありません。")
                            .arg(enrollments->場所(i), c));
    }

    const auto userName = [&](int u) {
        return 氏名結合(users->値(u, uFamily), users->値(u, uGiven));
    };
    // The homeroom classes, in the order classes.csv lists them.
    std::map<int, int> classNo;  // row in classes.csv -> index in 学級一覧
    // A class counts as a homeroom by its classType, or, for this user only, when the user's
    // homeClass is that class's sourcedId.
    const auto homeroom = [&](int c, int u) {
        if (classes->値(c, cType).compare(u"homeroom", Qt::CaseInsensitive) == 0) return true;
        const QString home = users->値(u, uHome);
        return !home.isEmpty() && home == classes->値(c, cId);
    };
    struct 在籍 {
        int user, klass, enrollment;
        bool 番号違い = false;  // a second enrollment in the class with another number,
        QString 他の番号;       // this one
    };
    std::vector<在籍> pupils;
    // Runs in step with roster.除外: entry x was excluded from classes.csv row excludedFrom[x].
    std::vector<int> excludedFrom;  // per entry of roster.除外: its row in classes.csv
    std::map<std::pair<int, int>, size_t> seen;  // user and class -> index into pupils
    for (int i = 0; i < enrollments->行数(); ++i) {
        // Teachers, guardians and other roles never become pupils or exclusions.
        if (enrollments->値(i, eRole).compare(u"student", Qt::CaseInsensitive) != 0) continue;
        const int u = userAt[enrollments->値(i, eUser)];
        const int c = classAt[enrollments->値(i, eClass)];
        if (!homeroom(c, u)) continue;
        // A user of an older OneRoster with a role of its own.
        if (const QString role = users->値(u, uRole);
            !role.isEmpty() && role.compare(u"student", Qt::CaseInsensitive) != 0)
            continue;
        const QString name = userName(u);
        // The first matching reason wins, checked in this order: user tobedeleted, user disabled,
        // enrollment or class tobedeleted, enrollment ended. Each excluded enrollment adds its own
        // entry, so a user excluded from two homerooms is listed twice.
        if (削除予定(users->値(u, uStatus))) {
            excludedFrom.push_back(c);
            roster.除外.push_back({name, QStringLiteral("削除予定の利用者（tobedeleted）")});
            continue;
        }
        if (users->値(u, uEnabled).compare(u"false", Qt::CaseInsensitive) == 0) {
            excludedFrom.push_back(c);
            roster.除外.push_back({name, QStringLiteral("利用停止の利用者（enabledUser false）")});
            continue;
        }
        if (削除予定(enrollments->値(i, eStatus)) || 削除予定(classes->値(c, cStatus))) {
            excludedFrom.push_back(c);
            roster.除外.push_back({name, QStringLiteral("削除予定の在籍（tobedeleted）")});
            continue;
        }
        const QString end = enrollments->値(i, eEnd);
        // A timestamp is cut to its first 10 characters and read as an ISO date. An empty or
        // unreadable end keeps the enrollment, and an end on 基準日 itself is not before it, so it is
        // kept too.
        const QDate endDay = end.isEmpty() ? QDate() : QDate::fromString(end.left(10), Qt::ISODate);
        if (endDay.isValid() && endDay < 指定.基準日) {
            excludedFrom.push_back(c);
            roster.除外.push_back(
                {name, QStringLiteral("在籍が終わっています（endDate %1）").arg(end.left(10))});
            continue;
        }
        // A pupil enrolled twice in one class is one pupil.
        // A pupil enrolled twice in one class is one pupil; two numbers for
        // it leave its number unknown.
        if (const auto [at, fresh] = seen.emplace(std::pair{u, c}, pupils.size()); !fresh) {
            在籍& first = pupils[at->second];
            const QString no = 番号形(enrollments->値(i, eNumber));
            if (no != 番号形(enrollments->値(first.enrollment, eNumber))) {
                first.番号違い = true;
                first.他の番号 = no;
            }
            continue;
        }
        pupils.push_back({u, c, i, false, {}});
        // Only classes that keep at least one pupil enter here; non-homeroom-type classes reached
        // through homeClass enter only this way.
        if (!classNo.count(c)) classNo.emplace(c, 0);
    }
    // Classes without pupils of their own still count when they are homerooms.
    for (int c = 0; c < classes->行数(); ++c)
        if (classes->値(c, cType).compare(u"homeroom", Qt::CaseInsensitive) == 0 &&
            !削除予定(classes->値(c, cStatus)))
            classNo.emplace(c, 0);
    // Indexes follow map order, so 学級一覧 lists classes in classes.csv order. 学級 comes from
    // classCode when there is one, otherwise from the title.
    for (auto& [c, no] : classNo) {
        名簿学級 k;
        k.名前 = classes->値(c, QStringLiteral("title"));
        k.コード = classes->値(c, QStringLiteral("classCode"));
        k.学年 = 学年コード(classes->値(c, QStringLiteral("grades")));
        k.学級 = !k.コード.isEmpty() ? 番号形(k.コード) : 組番号(k.名前);
        no = static_cast<int>(roster.学級一覧.size());
        roster.学級一覧.push_back(k);
    }
    const int dSex = demographics ? demographics->列(QStringLiteral("sex")) : -1,
              dBirth = demographics ? demographics->列(QStringLiteral("birthDate")) : -1;
    roster.児童.reserve(pupils.size());
    // An exclusion keeps 学級番号 -1 when its class did not enter classNo, for example a tobedeleted
    // class.
    for (size_t x = 0; x < roster.除外.size(); ++x)
        if (const auto it = classNo.find(excludedFrom[x]); it != classNo.end())
            roster.除外[x].学級番号 = it->second;
    for (const 在籍& e : pupils) {
        名簿児童 p;
        const int u = e.user;
        p.名簿ID = users->値(u, uId);
        p.氏名 = userName(u);
        p.ふりがな = 氏名結合(users->値(u, uKanaFamily), users->値(u, uKanaGiven));
        p.性別 = QStringLiteral(" ");
        if (demographics) {
            // Demographics are matched by the user's sourcedId. Without a row, sex stays " " and
            // no birth date is set.
            if (const auto it = demoAt.constFind(p.名簿ID); it != demoAt.cend()) {
                const QString sex = demographics->値(*it, dSex);
                // Sex is matched case-insensitively; anything but male or female, including empty,
                // becomes " ".
                p.性別 = sex.compare(u"male", Qt::CaseInsensitive) == 0     ? QStringLiteral("男")
                         : sex.compare(u"female", Qt::CaseInsensitive) == 0 ? QStringLiteral("女")
                                                                            : QStringLiteral(" ");
                日付設定(p, demographics->値(*it, dBirth));
            }
        }
        // Always found: every entry of pupils put its class into classNo when it was added.
        p.学級番号 = classNo[e.klass];
        名簿学級& k = roster.学級一覧[static_cast<size_t>(p.学級番号)];
        ++k.人数;
        p.学年 = 学年コード(users->値(u, uGrades));
        // When the user's grades give 0, the class's grade is used instead, which may itself be 0.
        if (!p.学年) p.学年 = k.学年;
        p.学級 = k.学級;
        p.整理番号 = 番号形(enrollments->値(e.enrollment, eNumber));
        if (e.番号違い)
            p.番号誤り =
                QStringLiteral("この学級に2度在籍していて、出席番号が「%1」と「%2」で違います。")
                    .arg(p.整理番号, e.他の番号);
        // Points at the user's line in users.csv, not at the enrollment.
        p.出所 = users->場所(u);
        roster.児童.push_back(std::move(p));
    }
    return true;
}

// The names each column goes by, compared in 比較形.

}  // namespace

bool OneRoster読込み(const QString& path, bool zip, const 名簿読込指定& 指定, 名簿& roster,
                     QString* error) {
    // A folder path is read file by file. A zip is opened first and must stay alive while 読込み本体
    // reads through Zip群.
    if (!zip) {
        フォルダ群 files(path);
        return 読込み本体(files, 指定, roster, error);
    }
    名簿Zip archive;
    if (!archive.開く(path, error)) return false;
    Zip群 files(archive);
    return 読込み本体(files, 指定, roster, error);
}

}  // namespace 名簿項目
