#include <QHash>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "CIniFile.h"
#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "NumberText.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"
#include "バックアップ.h"
#include "内容ハッシュ.h"
#include "名簿.h"
#include "名簿行.h"
#include "和暦.h"
#include "文字コード検査.h"

namespace {

bool 失敗(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Katakana to hiragana, or back; ヴ, ヵ and ヶ stay, since code page 932 has
// no hiragana for them. Half-width katakana become full-width first.
QString かな変換(const QString& s, bool katakana) {
    QString t = s.normalized(QString::NormalizationForm_KC);
    // NFKC also turns full-width letters and digits half-width, which a
    // reading never holds anyway; the full-width blank stays one blank.
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (!katakana && u >= 0x30A1 && u <= 0x30F3) c = QChar(char16_t(u - 0x60));
        if (katakana && u >= 0x3041 && u <= 0x3093) c = QChar(char16_t(u + 0x60));
    }
    return t;
}

QString 代替適用(QString s, const 取込指定& 指定) {
    for (const auto& [from, to] : 指定.代替)
        if (!from.isEmpty() && !to.isEmpty()) s.replace(from, to);
    return s;
}

// Every character of the text that code page 932 cannot hold, each once.
void 未対応文字収集(QStringView text, QStringList& out) {
    qsizetype at = 0;
    while (at < text.size()) {
        const auto bad = cp932::未対応文字検査(text.sliced(at));
        if (!bad) return;
        if (!out.contains(bad->文字)) out << bad->文字;
        at += bad->位置 + bad->文字.size();
    }
}

QString 比較氏名(const QString& s) {
    QString t = s;
    t.remove(u' ');
    t.remove(u'\u3000');
    t.remove(u'\t');
    return t;
}

// The texts a new pupil's line gets from its roster row, after stand-ins.
struct 書く値 {
    QString 氏名, ふりがな, 性別, 現住所, 保護者_氏名, 保護者_ふりがな, 保護者_現住所;
};

書く値 値作成(const 名簿児童& p, const 取込指定& 指定) {
    const auto one = [&](const QString& s) {
        QString t = 代替適用(s, 指定);
        t.replace(u'\r', u' ').replace(u'\n', u' ');
        return t;
    };
    書く値 v;
    v.氏名 = one(p.氏名);
    v.ふりがな = one(かな変換(p.ふりがな, 指定.カタカナ));
    v.性別 = p.性別.isEmpty() ? QStringLiteral(" ") : p.性別;
    v.現住所 = one(p.現住所);
    v.保護者_氏名 = one(p.保護者_氏名);
    v.保護者_ふりがな = one(かな変換(p.保護者_ふりがな, 指定.カタカナ));
    v.保護者_現住所 = one(p.保護者_現住所);
    return v;
}

struct 計画 {
    取込予定 予定;
    std::vector<学級児童> 学級;
    std::vector<int> 一致;   // per preview row: the class pupil (index into 学級), -1 none
    std::vector<書く値> 値;  // per preview row: the texts a new pupil's line gets
};

std::optional<計画> 計画作成(QByteArrayView content, const 名簿& roster, const 取込指定& 指定,
                             QString* error) {
    計画 plan;
    // The class to take; a wrong choice is told once the class file was
    // found readable, whose fault comes first.
    QString choiceError;
    if (指定.学級 < -1 || 指定.学級 >= static_cast<int>(roster.学級一覧.size())) {
        choiceError = QStringLiteral("名簿にその学級はありません。");
    } else if (指定.学級 < 0 && roster.学級一覧.size() > 1) {
        QStringList names;
        for (const 名簿学級& k : roster.学級一覧) names << k.名前;
        choiceError = QStringLiteral("名簿に%1学級あります（%2）。取り込む学級を選んでください。")
                          .arg(roster.学級一覧.size())
                          .arg(names.join(QStringLiteral("、")));
    }
    const int chosen = 指定.学級 >= 0 ? 指定.学級 : roster.学級一覧.empty() ? -2 : 0;

    // What each roster pupil of the class would write, and the characters
    // of it that code page 932 cannot hold: those of its 学級 and 整理番号
    // (always written), of its id, and of the rest (written for a new pupil).
    // Made ready on a thread of its own while this one reads the class's
    // lines: neither needs the other.
    struct 下準備 {
        int 児童;
        書く値 v;
        QString 学級;
        QStringList 未対応_常に, 未対応_ID, 未対応_新規;
    };
    std::vector<下準備> ready;
    auto preparing = std::async(std::launch::async, [&] {
        if (!choiceError.isEmpty()) return;
        for (int i = 0; i < static_cast<int>(roster.児童.size()); ++i) {
            const 名簿児童& p = roster.児童[static_cast<size_t>(i)];
            if (chosen != -2 && p.学級番号 != chosen) continue;
            下準備 d{i, 値作成(p, 指定), 代替適用(p.学級, 指定), {}, {}, {}};
            // One pass over each group: a line break holds no character of its own.
            未対応文字収集(d.学級 + u'\n' + p.整理番号, d.未対応_常に);
            未対応文字収集(p.名簿ID, d.未対応_ID);
            未対応文字収集(QStringList{d.v.氏名, d.v.ふりがな, d.v.現住所, d.v.保護者_氏名,
                                       d.v.保護者_ふりがな, d.v.保護者_現住所}
                               .join(u'\n'),
                           d.未対応_新規);
            ready.push_back(std::move(d));
        }
    });
    auto cls = 学級児童読込み(content, error);
    preparing.wait();
    if (!cls) return std::nullopt;
    if (!choiceError.isEmpty()) {
        失敗(error, choiceError);
        return std::nullopt;
    }
    plan.学級 = std::move(*cls);

    QHash<QString, int> byId;
    QHash<std::pair<QString, qint64>, std::vector<int>> byName;  // name and day
    QHash<QString, std::vector<int>> dated, undated;  // by name: with a birth date, without
    for (int i = 0; i < static_cast<int>(plan.学級.size()); ++i) {
        const 学級児童& c = plan.学級[static_cast<size_t>(i)];
        if (!c.名簿ID.isEmpty() && !byId.contains(c.名簿ID)) byId.insert(c.名簿ID, i);
        const QString name = 比較氏名(c.氏名);
        if (c.生年月日) byName[{name, c.生年月日->toJulianDay()}].push_back(i);
        (c.生年月日 ? dated : undated)[name].push_back(i);
    }

    for (下準備& d : ready) {
        const 名簿児童& p = roster.児童[static_cast<size_t>(d.児童)];
        const 書く値& v = d.v;
        取込行 row;
        row.児童 = d.児童;
        row.氏名 = v.氏名;
        row.ふりがな = v.ふりがな;
        row.学年 = p.学年 ? p.学年 : 指定.学年;
        row.学級 = d.学級;
        row.整理番号 = p.整理番号;

        int match = -1;
        if (!p.名簿ID.isEmpty()) match = byId.value(p.名簿ID, -1);
        if (match < 0 && !row.氏名.trimmed().isEmpty() && p.生年月日誤り.isEmpty() &&
            !p.生年月日[0].isEmpty()) {
            const QDate day(p.生年月日[0].toInt(), p.生年月日[1].toInt(), p.生年月日[2].toInt());
            const auto it = byName.constFind({比較氏名(row.氏名), day.toJulianDay()});
            if (it != byName.cend()) {
                std::vector<int> free;
                // Two ids that differ are two pupils, whatever their names.
                for (int c : *it) {
                    const QString& id = plan.学級[static_cast<size_t>(c)].名簿ID;
                    if (id.isEmpty() || p.名簿ID.isEmpty() || id == p.名簿ID) free.push_back(c);
                }
                if (free.size() > 1)
                    row.理由 << QStringLiteral("クラスに同じ氏名と生年月日の児童が%1人います。")
                                    .arg(free.size());
                else if (free.size() == 1)
                    match = free[0];
            }
        }
        // A pupil of the same name that no birth date tells apart is not
        // taken for a new one: the teacher decides.
        if (match < 0 && row.理由.isEmpty() && !row.氏名.trimmed().isEmpty()) {
            const QString name = 比較氏名(row.氏名);
            std::vector<int> same = undated.value(name);
            if (!p.生年月日誤り.isEmpty() || p.生年月日[0].isEmpty()) {
                const std::vector<int> more = dated.value(name);
                same.insert(same.end(), more.begin(), more.end());
            }
            for (int c : same) {
                const 学級児童& k = plan.学級[static_cast<size_t>(c)];
                if (!k.名簿ID.isEmpty() && !p.名簿ID.isEmpty() && k.名簿ID != p.名簿ID) continue;
                row.児童キー = k.キー;
                row.理由 << QStringLiteral(
                                "クラスに同じ氏名の「%1」がいます。どちらかに生年月日がないため、"
                                "同じ児童か確かめられません。生年月日を入れてから取り込んで"
                                "ください。")
                                .arg(k.氏名);
                break;
            }
        }
        if (match >= 0) {
            row.児童キー = plan.学級[static_cast<size_t>(match)].キー;
            row.状態 = 取込状態::既存;
        }

        // What would be written, checked: a new pupil writes every value, a
        // pupil of the class only its grade's 学級, 整理番号 and the id.
        const auto add = [&](const QStringList& chars) {
            for (const QString& c : chars)
                if (!row.未対応文字.contains(c)) row.未対応文字 << c;
        };
        add(d.未対応_常に);
        if (match < 0 || plan.学級[static_cast<size_t>(match)].名簿ID.isEmpty()) add(d.未対応_ID);
        if (match < 0) add(d.未対応_新規);
        if (match < 0 && row.氏名.trimmed().isEmpty())
            row.理由 << QStringLiteral("氏名がありません。");
        if (!p.生年月日誤り.isEmpty()) row.理由 << p.生年月日誤り;
        if (!p.番号誤り.isEmpty()) row.理由 << p.番号誤り;
        if (row.学年 < 1 || row.学年 > 学年数)
            row.理由 << QStringLiteral("学年がわかりません（名簿に学年がありません）。");
        if (!row.整理番号.isEmpty() && !数値::数値変換(row.整理番号))
            row.理由 << QStringLiteral("番号「%1」が数ではありません。").arg(row.整理番号);
        for (const QString& ch : row.未対応文字)
            row.理由 << QStringLiteral("「%1」(U+%2) はデータファイルに保存できない文字です。")
                                .arg(ch)
                                .arg(QString::number(ch.toUcs4().value(0), 16).toUpper()) +
                            代わりの文字の案内;
        plan.予定.行.push_back(std::move(row));
        plan.一致.push_back(match);
        plan.値.push_back(std::move(d.v));
    }

    // Two roster pupils on one class pupil: neither is taken for it.
    std::map<int, std::vector<size_t>> rowsOf;
    for (size_t r = 0; r < plan.一致.size(); ++r)
        if (plan.一致[r] >= 0) rowsOf[plan.一致[r]].push_back(r);
    for (const auto& [c, rows] : rowsOf) {
        if (rows.size() < 2) continue;
        QStringList names;
        for (size_t r : rows) names << plan.予定.行[r].氏名;
        for (size_t r : rows)
            plan.予定.行[r].理由 << QStringLiteral(
                                        "名簿の%1人（%2）がクラスの同じ児童「%3」に"
                                        "当たります。")
                                        .arg(rows.size())
                                        .arg(names.join(QStringLiteral("、")),
                                             plan.学級[static_cast<size_t>(c)].氏名);
    }
    QSet<int> matched;
    for (size_t r = 0; r < plan.予定.行.size(); ++r) {
        取込行& row = plan.予定.行[r];
        // A pupil with a problem is left out, and its class pupil is still
        // one the roster holds.
        if (!row.理由.isEmpty()) row.状態 = 取込状態::問題;
        if (plan.一致[r] >= 0) matched.insert(plan.一致[r]);
        ++(row.状態 == 取込状態::新規   ? plan.予定.新規数
           : row.状態 == 取込状態::既存 ? plan.予定.既存数
                                        : plan.予定.問題数);
    }
    // The grade the roster is of: that of its pupils, when they share one.
    int grade = 0;
    for (const 取込行& row : plan.予定.行) {
        if (row.学年 < 1 || row.学年 > 学年数) continue;
        grade = grade == 0 || grade == row.学年 ? row.学年 : -1;
    }
    for (int c = 0; c < static_cast<int>(plan.学級.size()); ++c) {
        if (matched.contains(c)) continue;
        const 学級児童& k = plan.学級[static_cast<size_t>(c)];
        名簿外児童 o{k.キー, k.氏名, {}, {}};
        if (grade > 0) {
            o.学級 = 項目文字列(k.学級[static_cast<size_t>(grade - 1)], false);
            o.整理番号 = 項目文字列(k.整理番号[static_cast<size_t>(grade - 1)], false);
        }
        plan.予定.名簿外.push_back(o);
    }
    return plan;
}

// A line cut at the fields that change from one new pupil to the next: each
// new line is its pieces put together, without a walk over its fields.
class 行型 {
  public:
    // False when the line ends before one of the fields (ascending, from 1).
    bool 作る(QByteArray line, std::vector<int> fields) {
        line_ = std::move(line);
        行走査 s(line_);
        const char* last = line_.constData();
        int n = 1;
        for (int want : fields) {
            if (!s.読み飛ばし(want - n)) return false;
            const QByteArrayView before = s.残り();
            if (!s.次()) return false;
            const QByteArrayView used = before.first(before.size() - s.残り().size());
            間_.emplace_back(last, used.data() - last);
            元_.push_back(used);
            last = used.data() + used.size();
            n = want + 1;
        }
        間_.emplace_back(last, line_.constData() + line_.size() - last);
        return true;
    }
    // Appends the line, each field with a value in its place (one per field
    // given to 作る, nothing for the line's own).
    void 書く(const std::vector<std::optional<QByteArray>>& values, QByteArray& out) const {
        for (size_t i = 0; i < 元_.size(); ++i) {
            out += 間_[i];
            if (!values[i]) {
                out += 元_[i];
                continue;
            }
            out += '"';
            out += *values[i];
            out += '"';
            if (元_[i].endsWith(',')) out += ',';
        }
        out += 間_.back();
    }

  private:
    QByteArray line_;
    std::vector<QByteArrayView> 元_;  // each field as the line has it, its comma included
    std::vector<QByteArrayView> 間_;  // before each field, then after the last
};

// A value as it goes between the quotes of a single-line field.
std::optional<QByteArray> 項目値(const QString& text) {
    return cp932::encode(項目エスケープ(text, false));
}

}  // namespace

QString 状態名(取込状態 s) {
    switch (s) {
        case 取込状態::新規:
            return QStringLiteral("新規");
        case 取込状態::既存:
            return QStringLiteral("既存");
        case 取込状態::問題:
            return QStringLiteral("問題");
    }
    return {};
}

QString 新規児童キー(const QDateTime& now, const QString& name) {
    return now.toString(QStringLiteral("yyyyMMddHHmmss")) + name;
}

std::optional<取込予定> 取込予定作成(QByteArrayView content, const 名簿& roster,
                                     const 取込指定& 指定, QString* error) {
    auto plan = 計画作成(content, roster, 指定, error);
    if (!plan) return std::nullopt;
    return std::move(plan->予定);
}

QStringList 取込予定行(const 取込予定& plan) {
    QStringList lines{QStringLiteral("状態\t氏名\t学年\t学級\t番号\t理由")};
    const auto cell = [](QString s) { return s.replace(u'\t', u' ').replace(u'\n', u' '); };
    for (const 取込行& r : plan.行)
        lines << QStringList{状態名(r.状態),
                             cell(r.氏名),
                             r.学年 > 0 ? QString::number(r.学年) : QString(),
                             cell(r.学級),
                             cell(r.整理番号),
                             cell(r.理由.join(QStringLiteral("; ")))}
                     .join(u'\t');
    return lines;
}

namespace {

// The import's new content, handed to write piece by piece in file order:
// the class's lines (those of pupils in the roster with their fields put in),
// then the new pupils' lines. Nothing is written before every value was
// checked, except that a new pupil's line may still fail; the caller then
// drops what it got.
bool 取込書出し(QByteArrayView content, const 名簿& roster, const 取込指定& 指定, CIniFile& common,
                const QDateTime& now, 取込結果& result, QString* error,
                const std::function<bool(QByteArrayView)>& write) {
    result = {};
    auto plan = 計画作成(content, roster, 指定, error);
    if (!plan) return false;
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (QString why; !common.読込み可能(&why))
        return fail(
            QStringLiteral("共通入力ファイル %1 を読み込めません。%2").arg(common.File(), why));
    const auto commonValue = [&](const char16_t* name, int g) {
        return common.GetString(
            QStringLiteral("%1 %2学年").arg(QString::fromUtf16(name)).arg(g + 1), QString(),
            QStringLiteral("様式1"));
    };

    // The fields each pupil of the class gets, by line.
    std::map<int, std::map<int, QByteArray>> changes;  // class pupil -> field -> bytes
    const auto put = [&](std::map<int, QByteArray>& fields, int n, const QString& text,
                         const QString& who) {
        const auto bytes = 項目値(text);
        if (!bytes) {
            fail(QStringLiteral("%1: 「%2」に保存できない文字があります: %3")
                     .arg(who, text, cp932::未対応文字検査(text)->説明()));
            return false;
        }
        fields[n] = *bytes;
        return true;
    };
    QSet<QString> keys;
    for (const 学級児童& c : plan->学級) keys.insert(c.キー);
    const 記録版 edition = [&] {
        std::vector<PupilListEntry> list;
        for (const 学級児童& c : plan->学級) {
            PupilListEntry e;
            e.版 = c.令和 ? 記録版::令和 : 記録版::平成;
            list.push_back(e);
        }
        list.emplace_back();
        return 新規児童の版(list);
    }();

    std::vector<size_t> newRows;
    for (size_t r = 0; r < plan->予定.行.size(); ++r) {
        const 取込行& row = plan->予定.行[r];
        if (row.状態 == 取込状態::問題) {
            ++result.見送り数;
            continue;
        }
        const 名簿児童& p = roster.児童[static_cast<size_t>(row.児童)];
        const int g = row.学年 - 1;
        if (row.状態 == 取込状態::既存) {
            const int c = plan->一致[r];
            const 学級児童& k = plan->学級[static_cast<size_t>(c)];
            auto& fields = changes[c];
            // A roster without a class or number column leaves the pupil's own.
            if ((!row.学級.isEmpty() && !put(fields, 10 + g, row.学級, row.氏名)) ||
                (!row.整理番号.isEmpty() && !put(fields, 16 + g, row.整理番号, row.氏名)))
                return false;
            if (k.令和) {
                if (k.名簿ID.isEmpty() && !p.名簿ID.isEmpty() &&
                    !put(fields, 令和項目先頭, p.名簿ID, row.氏名))
                    return false;
                const std::array<const char16_t*, 3> yearly{u"年度", u"校長氏名",
                                                            u"学級担任者氏名"};
                // Only into an empty box: a year the pupil's record already
                // names stays as the teacher wrote it.
                for (int y = 0; y < 3; ++y) {
                    const QString v = commonValue(yearly[static_cast<size_t>(y)], g);
                    const QByteArrayView own =
                        k.年度等[static_cast<size_t>(学年数 * y + g)].trimmed();
                    if (!v.isEmpty() && own.isEmpty() &&
                        !put(fields, 令和項目先頭 + 1 + 学年数 * y + g, v, row.氏名))
                        return false;
                }
            }
            ++result.更新数;
            continue;
        }
        newRows.push_back(r);
    }

    // The class's lines, each pupil of the roster with its fields put in.
    QByteArray line;
    qsizetype at = 0;
    for (const auto& [c, fields] : changes) {
        const 学級児童& k = plan->学級[static_cast<size_t>(c)];
        const qsizetype start = k.行.data() - content.data();
        line.clear();
        if (!項目差替え(k.行, k.版位置, fields, line))
            return fail(QStringLiteral("%1行目は必要な項目までありません。").arg(k.行番号));
        if (!write(content.sliced(at, start - at)) || !write(line)) return false;
        at = start + k.行.size();
    }
    if (!write(content.sliced(at))) return false;
    if (!newRows.empty() && !content.isEmpty() && !content.endsWith('\n') && !write("\r\n"))
        return false;

    // The new pupils: the record the add dialog would make, then the roster's values.
    if (newRows.empty()) return true;
    PupilListEntry e;
    e.版 = edition;
    保存不可文字 bad;
    auto newBody = PupilDataFile::行本体作成(e, PupilDataFile::新規児童記録(common, edition), &bad);
    if (!newBody) return fail(QStringLiteral("共通入力の値: %1").arg(bad.文()));
    newBody->prepend("\"\",");  // a place for the key, field 1
    // The fields a new pupil's line gets from the roster: 1 to 24, and the
    // roster id of the current forms.
    std::vector<int> changing;
    for (int n = 1; n <= 24; ++n) changing.push_back(n);
    if (edition == 記録版::令和) changing.push_back(令和項目先頭);
    行型 model;
    if (!model.作る(*newBody, changing))
        return fail(QStringLiteral("新しい児童の行を作れません。"));
    const auto slotOf = [&](int n) { return n <= 24 ? n - 1 : 24; };
    // Many pupils come in one second: each second's part of the key is made once.
    QHash<qint64, QString> stamps;
    const auto stamp = [&](qint64 second) {
        auto it = stamps.find(second);
        if (it == stamps.end()) it = stamps.insert(second, 新規児童キー(now.addSecs(second), {}));
        return *it;
    };
    std::vector<std::optional<QByteArray>> values(changing.size());
    QHash<QString, QByteArray> sharedBytes;
    for (size_t r : newRows) {
        const 取込行& row = plan->予定.行[r];
        const 名簿児童& p = roster.児童[static_cast<size_t>(row.児童)];
        const 書く値& v = plan->値[r];
        const int g = row.学年 - 1;
        std::fill(values.begin(), values.end(), std::nullopt);
        const auto set = [&](int n, const QString& text) {
            // The few texts many pupils share (性別, the era) are encoded once.
            const bool shared = text.size() <= 2;
            auto it = shared ? sharedBytes.constFind(text) : sharedBytes.cend();
            const auto bytes = it != sharedBytes.cend() ? std::optional(*it) : 項目値(text);
            if (bytes && shared && it == sharedBytes.cend()) sharedBytes.insert(text, *bytes);
            if (!bytes) {
                fail(QStringLiteral("%1: 「%2」に保存できない文字があります: %3")
                         .arg(v.氏名, text, cp932::未対応文字検査(text)->説明()));
                return false;
            }
            values[static_cast<size_t>(slotOf(n))] = *bytes;
            return true;
        };
        bool ok = set(2, v.性別) && set(3, v.ふりがな) && set(4, v.氏名) && set(9, v.現住所) &&
                  set(10 + g, row.学級) && set(16 + g, row.整理番号) &&
                  set(22, v.保護者_ふりがな) && set(23, v.保護者_氏名) && set(24, v.保護者_現住所);
        if (!p.生年月日[0].isEmpty()) {
            const QDate day(p.生年月日[0].toInt(), p.生年月日[1].toInt(), p.生年月日[2].toInt());
            const auto era = 和暦::日の年号(day);
            // The current forms keep the Western year; a 平成 line the year
            // of the era its field 5 names.
            const QString year =
                edition == 記録版::令和 || !era ? p.生年月日[0] : QString::number(era->年);
            ok = ok && set(5, era ? era->年号 : QString()) && set(6, year) &&
                 set(7, p.生年月日[1]) && set(8, p.生年月日[2]);
        }
        if (edition == 記録版::令和) ok = ok && set(令和項目先頭, p.名簿ID);
        qint64 second = 0;
        QString key = stamp(second) + v.氏名;
        while (keys.contains(key)) key = stamp(++second) + v.氏名;
        keys.insert(key);
        if (!ok) return false;
        // The key is the digits of its second and the name encoded above.
        values[0] = stamp(second).toLatin1() + *values[static_cast<size_t>(slotOf(4))];
        line.clear();
        model.書く(values, line);
        if (!write(line)) return false;
        ++result.新規数;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> 名簿取込内容(QByteArrayView content, const 名簿& roster,
                                       const 取込指定& 指定, CIniFile& common, const QDateTime& now,
                                       取込結果& result, QString* error) {
    QByteArray out;
    out.reserve(content.size() + 4096);
    const bool ok =
        取込書出し(content, roster, 指定, common, now, result, error, [&](QByteArrayView piece) {
            out += piece;
            return true;
        });
    if (!ok) return std::nullopt;
    return out;
}

namespace {

// Writes pieces on a thread of its own, in order, and keeps their hash: the
// copying into the file goes on while the next piece is made. Only a few
// pieces wait at a time, so the content is never whole in memory.
class 裏書込み {
  public:
    explicit 裏書込み(fileio::置換書込み& out) : out_(out), thread_([this] { 回す(); }) {}
    ~裏書込み() { 終える(); }
    裏書込み(const 裏書込み&) = delete;
    裏書込み& operator=(const 裏書込み&) = delete;

    // False once a write failed: the rest need not be made.
    bool 送る(QByteArray piece) {
        std::unique_lock lock(m_);
        room_.wait(lock, [&] { return queue_.size() < k待ち上限 || failed_; });
        if (failed_) return false;
        queue_.push_back(std::move(piece));
        ready_.notify_one();
        return true;
    }
    // Waits until every piece is written; false when a write failed.
    bool 終える() {
        {
            std::lock_guard lock(m_);
            closing_ = true;
        }
        ready_.notify_one();
        if (thread_.joinable()) thread_.join();
        return !failed_;
    }
    // What was written, once 終える returned.
    qint64 大きさ() const { return size_; }
    uint64_t ハッシュ() const { return hash_.値(); }

  private:
    void 回す() {
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(m_);
                ready_.wait(lock, [&] { return !queue_.empty() || closing_; });
                if (queue_.empty()) return;
                piece = std::move(queue_.front());
                queue_.pop_front();
            }
            room_.notify_one();
            if (failed_) continue;
            hash_.追加(piece);
            size_ += piece.size();
            if (!out_.書く(piece)) {
                std::lock_guard lock(m_);
                failed_ = true;
                room_.notify_all();
            }
        }
    }

    static constexpr size_t k待ち上限 = 4;
    fileio::置換書込み& out_;
    std::mutex m_;
    std::condition_variable ready_, room_;
    std::deque<QByteArray> queue_;  // under m_
    bool closing_ = false;          // under m_
    bool failed_ = false;           // set by the thread under m_
    内容ハッシュ hash_;             // the thread's until 終える
    qint64 size_ = 0;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

bool 名簿取込み(const QString& path, const 名簿& roster, const 取込指定& 指定, CIniFile& common,
                const QDateTime& now, データ版* version, const バックアップ* backups,
                取込結果& result, QString* error) {
    // A class file not made yet starts empty.
    const bool exists = fileio::ファイル存在(path);
    const auto seen = バックアップ::読込時::調べる(path);
    std::optional<QByteArray> content = QByteArray();
    if (exists) content = fileio::ファイル読込み(path, fileio::読込上限::データ, error);
    if (!content) return false;
    if (version && version->有効 && !version->同じ内容(*content))
        return 失敗(error, QStringLiteral("データファイルがほかのプログラムで変更されています。"));
    if (!fileio::置換可能(path, error)) return false;
    // The new content goes to the replacement as it is made, never whole in
    // memory; the old file is replaced only after its copy was made. The
    // copy is made once the preview was made and every value checked, right
    // before the first byte goes out, while nothing else is on its way to
    // the disk.
    fileio::置換書込み out(path);
    QString copy;
    bool copied = !exists || !backups;
    bool copyFailed = false;
    const auto keep = [&] {
        if (copied) return true;
        copied = true;
        copyFailed =
            !backups->置換前作成(path, *content, seen, バックアップ::操作::名簿取込, error, &copy);
        return !copyFailed;
    };
    裏書込み writer(out);
    // Small pieces gather into one write each, larger ones go as they are.
    constexpr qsizetype k一度に = 256 * 1024;
    QByteArray pending;
    const auto flush = [&] {
        if (pending.isEmpty()) return true;
        if (!keep()) return false;
        return writer.送る(std::exchange(pending, QByteArray()));
    };
    bool made =
        取込書出し(*content, roster, 指定, common, now, result, error, [&](QByteArrayView piece) {
            if (pending.size() + piece.size() > k一度に && !flush()) return false;
            if (piece.size() < k一度に) {
                if (pending.isEmpty()) pending.reserve(k一度に);
                pending += piece;
                return true;
            }
            // A large piece is of the class file read above, which outlives the writer.
            return keep() && writer.送る(QByteArray::fromRawData(piece.data(), piece.size()));
        });
    made = made && flush() && keep();
    const bool writeFailed = !writer.終える();
    if (!made || writeFailed) {
        // A write that failed says why when the replacement is given up.
        if (writeFailed)
            out.確定(error);
        else
            out.破棄();
        if (!copyFailed) バックアップ::取消し(path, copy);
        return false;
    }
    const データ版 written{writer.大きさ(), writer.ハッシュ(), true};
    if (result.新規数 == 0 && written.同じ内容(*content)) {
        out.破棄();
        バックアップ::取消し(path, copy);
        if (version) *version = written;
        return true;
    }
    if (!out.確定(error)) {
        バックアップ::取消し(path, copy);
        return false;
    }
    if (backups) backups->置換後(path, copy);
    result.控え = copy;
    if (version) *version = written;
    return true;
}
