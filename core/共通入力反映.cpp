#include "共通入力反映.h"

#include <map>

#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"
#include "バックアップ.h"
#include "内容ハッシュ.h"
#include "文字コード検査.h"

namespace {

struct 差替え {
    int 項目;  // the value's number (共通項目数)
    const QString* 値;
    bool 複数行;
};

// Field numbers from 1, as a line of the data file counts them: the fields
// a line of the edition takes from the values.
std::map<int, 差替え> 差替え表(const 共通入力値& v, 記録版 edition) {
    const bool reiwa = edition == 記録版::令和;
    std::map<int, 差替え> m;
    m.emplace(30, 差替え{0, &v.学校名, false});
    m.emplace(31, 差替え{1, &v.学校所在地, false});
    m.emplace(32, 差替え{2, &v.分校名, false});
    m.emplace(33, 差替え{3, &v.分校所在地, false});
    for (int i = 0; i < 3; ++i) {
        if (reiwa) {
            m.emplace(34 + i, 差替え{令和項目始め + i, &v.令和入学YMD[i], false});
            m.emplace(59 + i, 差替え{令和項目始め + 3 + i, &v.令和卒業YMD[i], false});
        } else {
            m.emplace(34 + i, 差替え{4 + i, &v.入学YMD[i], false});
            m.emplace(59 + i, 差替え{7 + i, &v.卒業YMD[i], false});
        }
    }
    // Within a grade block the 36 viewpoint marks and the 8 marks come first.
    for (int g = 2; g < 学年数; ++g) {
        const int base = 学年ブロック先頭 + 学年ブロック長 * g + 44;
        m.emplace(base, 差替え{10 + g - 2, &v.学習活動[g - 2], true});
        m.emplace(base + 1, 差替え{14 + g - 2, &v.観点[g - 2], true});
    }
    if (reiwa) {
        // After the roster id: 年度, 校長氏名, 学級担任者氏名, six of each.
        for (int g = 0; g < 学年数; ++g) {
            m.emplace(令和項目先頭 + 1 + g, 差替え{令和項目始め + 6 + g, &v.年度[g], false});
            m.emplace(令和項目先頭 + 7 + g, 差替え{令和項目始め + 12 + g, &v.校長氏名[g], false});
            m.emplace(令和項目先頭 + 13 + g,
                      差替え{令和項目始め + 18 + g, &v.学級担任者氏名[g], false});
        }
    }
    return m;
}

// The date fields (numbers from 1) that make a pupil keep its own admission
// date (編入YMD, 転入YMD) and its own graduation date (転学YMD, 退学等YMD);
// they stand where they do in either edition.
constexpr int k入学を保つ[] = {37, 38, 39, 41, 42, 43};
constexpr int k卒業を保つ[] = {47, 48, 49, 56, 57, 58};

// The common fields of a line as they are written: quoted, code page 932.
class 行の書換え {
  public:
    bool 用意(const 共通入力値& values, QString* error) {
        for (const 記録版 edition : {記録版::平成, 記録版::令和}) {
            auto& table = 表_[static_cast<size_t>(edition)];
            for (const auto& [n, r] : 差替え表(values, edition)) {
                const auto bytes = cp932::encode(項目エスケープ(*r.値, r.複数行));
                if (!bytes) {
                    if (error)
                        *error =
                            QStringLiteral("%1に保存できない文字があります: %2")
                                .arg(共通項目キー(r.項目), cp932::未対応文字検査(*r.値)->説明());
                    return false;
                }
                table.fields[n] = 欄{r.項目, *bytes, values.反映[static_cast<size_t>(r.項目)]};
            }
            table.last = table.fields.rbegin()->first;
        }
        return true;
    }

    // Appends to out the line (with its ending, as the file has it) with the
    // chosen common fields replaced; a line of blanks goes as it is. With
    // changes, also counts what every value, chosen or not, would change.
    bool 書換え(QByteArrayView line, QByteArrayView ending, int lineNo, QByteArray& out,
                QString* error, 共通入力変更* changes = nullptr) const {
        if (空行(line)) {
            out += line;
            out += ending;
            return true;
        }
        // The fields up to the last common one, each with the bytes it took
        // in the line (its "," included), so that a kept field goes as it was.
        // A 平成 line may end before the fields only the current forms have.
        行走査 s(line);
        std::array<QByteArrayView, 最終項目 + 1> raw, used;
        const int 平成の最後 = 表_[0].last;
        int read = 0;
        for (int n = 1; n <= 最終項目; ++n) {
            const QByteArrayView before = s.残り();
            const auto field = s.次();
            if (!field) {
                if (n > 平成の最後) break;
                if (error)
                    *error =
                        QStringLiteral("%1行目は%2番目の項目までありません。").arg(lineNo).arg(n);
                return false;
            }
            raw[n] = *field;
            used[n] = before.first(before.size() - s.残り().size());
            read = n;
        }
        const bool reiwa = read >= 版項目 && 項目文字列(raw[版項目], false) == 令和マーク;
        const 版の表& table = 表_[reiwa ? 1 : 0];
        if (reiwa && read < table.last) {
            if (error)
                *error = QStringLiteral("%1行目は%2番目の項目までありません。")
                             .arg(lineNo)
                             .arg(read + 1);
            return false;
        }
        const auto any = [&](const auto& fields) {
            for (int n : fields)
                if (!項目文字列(raw[n], false).trimmed().isEmpty()) return true;
            return false;
        };
        const bool ownAdmission = any(k入学を保つ), ownGraduation = any(k卒業を保つ);
        for (int n = 1; n <= read; ++n) {
            const auto it = table.fields.find(n);
            const 欄* f = it == table.fields.end() ? nullptr : &it->second;
            const bool own = f && ((入学日付か(f->項目) && ownAdmission) ||
                                   (卒業日付か(f->項目) && ownGraduation));
            const bool differs = f && !own && raw[n] != QByteArrayView(f->値);
            if (changes && f) {
                共通項目変更& c = (*changes)[static_cast<size_t>(f->項目)];
                if (own) {
                    ++c.本人の日付;
                } else if (differs) {
                    ++(f->値.isEmpty() ? c.空になる : c.新しい値);
                }
            }
            if (!differs || !f->反映) {
                out += used[n];
                continue;
            }
            out += '"';
            out += f->値;
            out += '"';
            if (used[n].endsWith(',')) out += ',';
        }
        out += s.残り();
        out += ending;
        return true;
    }

  private:
    // The last field the rewrite may touch: the last class teacher's name.
    static constexpr int 最終項目 = 令和項目先頭 + 3 * 学年数;
    struct 欄 {
        int 項目;
        QByteArray 値;  // between the quotes
        bool 反映;
    };
    struct 版の表 {
        std::map<int, 欄> fields;
        int last = 0;
    };
    std::array<版の表, 2> 表_;  // 平成, 令和
};

// A line's ending as the file has it: "\r\n", "\n", or nothing at the end of
// the file. A lone CR stays part of the line, as every reader takes it.
QByteArrayView 行末(QByteArrayView lineWithEnd) {
    if (!lineWithEnd.endsWith('\n')) return {};
    return lineWithEnd.size() >= 2 && lineWithEnd[lineWithEnd.size() - 2] == '\r'
               ? lineWithEnd.last(2)
               : lineWithEnd.last(1);
}

}  // namespace

QString 共通項目キー(int i) {
    static const char16_t* const fixed[] = {u"学校名", u"学校所在地", u"分校名", u"分校所在地"};
    if (i < 4) return QString::fromUtf16(fixed[i]);
    if (i < 7) return QStringLiteral("入学YMD%1").arg(i - 4);
    if (i < 10) return QStringLiteral("卒業YMD%1").arg(i - 7);
    if (i < 14) return QStringLiteral("学習活動 %1学年").arg(i - 10 + 3);
    if (i < 令和項目始め) return QStringLiteral("観点 %1学年").arg(i - 14 + 3);
    const int k = i - 令和項目始め;
    if (k < 3) return QStringLiteral("令和入学YMD%1").arg(k);
    if (k < 6) return QStringLiteral("令和卒業YMD%1").arg(k - 3);
    static const char16_t* const yearly[] = {u"年度", u"校長氏名", u"学級担任者氏名"};
    return QString::fromUtf16(yearly[(k - 6) / 6]) + QStringLiteral(" %1学年").arg((k - 6) % 6 + 1);
}

bool 令和のみ(int i) { return i >= 令和項目始め; }
bool 平成のみ(int i) { return i >= 4 && i <= 9; }
bool 入学日付か(int i) { return (i >= 4 && i <= 6) || (i >= 令和項目始め && i < 令和項目始め + 3); }
bool 卒業日付か(int i) {
    return (i >= 7 && i <= 9) || (i >= 令和項目始め + 3 && i < 令和項目始め + 6);
}

std::optional<共通入力変更> 共通入力変更数(const QString& path, const 共通入力値& values,
                                           QString* error) {
    行の書換え rewrite;
    if (!rewrite.用意(values, error)) return std::nullopt;
    共通入力変更 changes{};
    文字コード検査 encoding;
    bool failed = false;
    int lineNo = 0;
    逐次行分割 lines(true);
    QByteArray line;
    const auto take = [&](QByteArrayView whole) {
        if (failed) return;
        const QByteArrayView ending = 行末(whole);
        line.clear();
        failed =
            !rewrite.書換え(whole.chopped(ending.size()), ending, ++lineNo, line, error, &changes);
    };
    const bool read = fileio::ファイル逐次読込み(
        path,
        [&](QByteArrayView piece) {
            encoding.追加(piece);
            if (!failed) lines.追加(piece, take);
        },
        error);
    if (!read) return std::nullopt;
    if (!failed) lines.終了(take);
    if (failed) return std::nullopt;
    if (const QString other = encoding.結果(); !other.isEmpty()) {
        if (error) *error = 文字コード::文(path, other);
        return std::nullopt;
    }
    return changes;
}

std::optional<QByteArray> 共通入力書換え(QByteArrayView content, const 共通入力値& values,
                                         QString* error) {
    行の書換え rewrite;
    if (!rewrite.用意(values, error)) return std::nullopt;
    QByteArray out;
    out.reserve(content.size() + content.size() / 8);
    int lineNo = 0;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        const QByteArrayView whole = content.sliced(at, next - at);
        const QByteArrayView ending = 行末(whole);
        if (!rewrite.書換え(whole.chopped(ending.size()), ending, ++lineNo, out, error))
            return std::nullopt;
        at = next;
    }
    return out;
}

bool 共通入力反映(const QString& path, const 共通入力値& values, データ版* version, QString* error,
                  const バックアップ* backups) {
    行の書換え rewrite;
    if (!rewrite.用意(values, error)) return false;

    // The file goes through line by line: each rewritten line is written to
    // the replacement as soon as it is made, so no more than one line of the
    // class is held at a time (besides the bytes kept for the copy made
    // before the change, when copies are made), and the old file is replaced
    // only when every line went through and the file is still the one that
    // was read.
    fileio::置換書込み out(path);
    内容ハッシュ readHash, writtenHash;
    qint64 readSize = 0, writtenSize = 0;
    文字コード検査 encoding;
    bool changed = false, failed = false, writeFailed = false;
    int lineNo = 0;
    逐次行分割 lines(true);
    QByteArray line;
    // The copy made before the file changes holds the bytes this pass read.
    QByteArray before;
    const auto take = [&](QByteArrayView whole) {
        if (failed) return;
        const QByteArrayView ending = 行末(whole);
        line.clear();
        if (!rewrite.書換え(whole.chopped(ending.size()), ending, ++lineNo, line, error)) {
            failed = true;
            return;
        }
        changed = changed || line != whole;
        writtenHash.追加(line);
        writtenSize += line.size();
        if (!out.書く(line)) failed = writeFailed = true;
    };
    const bool read = fileio::ファイル逐次読込み(
        path, fileio::読込上限::データ,
        [&](QByteArrayView piece) {
            readHash.追加(piece);
            readSize += piece.size();
            encoding.追加(piece);
            if (backups) before += piece;
            if (!failed) lines.追加(piece, take);
        },
        error);
    if (!read) return false;
    if (!failed) lines.終了(take);
    if (failed) {
        // A write that failed says why when the replacement is given up.
        if (writeFailed) return out.確定(error);
        out.破棄();
        return false;
    }
    if (version && version->有効 &&
        (version->大きさ != readSize || version->ハッシュ != readHash.値())) {
        out.破棄();
        if (error) *error = QStringLiteral("データファイルがほかのプログラムで変更されています。");
        return false;
    }
    if (const QString other = encoding.結果(); !other.isEmpty()) {
        out.破棄();
        if (error) *error = 文字コード::文(path, other);
        return false;
    }
    if (!changed) {
        out.破棄();
    } else {
        QString made;
        if (backups &&
            !backups->作成(path, before, バックアップ::操作::共通入力反映, error, &made)) {
            out.破棄();
            return false;
        }
        if (!out.確定(error)) {
            // The file stayed as it was: its copy of just now is not needed.
            バックアップ::取消し(path, made);
            return false;
        }
    }
    if (version) *version = データ版{writtenSize, writtenHash.値(), true};
    return true;
}
