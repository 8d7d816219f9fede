#include "共通入力反映.h"

#include <map>

#include "Cp932.h"
#include "DataLine.h"
#include "FileIo.h"
#include "PupilDataFile.h"
#include "PupilRecordLayout.h"
#include "バックアップ.h"

namespace {

struct 差替え {
    const QString* 値;
    bool 複数行;
    QString 名前;
};

// Field numbers from 1, as a line of the data file counts them.
std::map<int, 差替え> 差替え表(const 共通入力値& v) {
    std::map<int, 差替え> m;
    m.emplace(30, 差替え{&v.学校名, false, QStringLiteral("学校名")});
    m.emplace(31, 差替え{&v.学校所在地, false, QStringLiteral("学校所在地")});
    m.emplace(32, 差替え{&v.分校名, false, QStringLiteral("分校名")});
    m.emplace(33, 差替え{&v.分校所在地, false, QStringLiteral("分校所在地")});
    for (int i = 0; i < 3; ++i) {
        m.emplace(34 + i, 差替え{&v.入学YMD[i], false, QStringLiteral("入学YMD%1").arg(i)});
        m.emplace(59 + i, 差替え{&v.卒業YMD[i], false, QStringLiteral("卒業YMD%1").arg(i)});
    }
    // Within a grade block the 36 viewpoint marks and the 8 marks come first.
    for (int g = 2; g < 学年数; ++g) {
        const int base = 学年ブロック先頭 + 学年ブロック長 * g + 44;
        m.emplace(base,
                  差替え{&v.学習活動[g - 2], true, QStringLiteral("学習活動 %1学年").arg(g + 1)});
        m.emplace(base + 1, 差替え{&v.観点[g - 2], true, QStringLiteral("観点 %1学年").arg(g + 1)});
    }
    return m;
}

}  // namespace

std::optional<QByteArray> 共通入力書換え(QByteArrayView content, const 共通入力値& values,
                                         QString* error) {
    const auto table = 差替え表(values);
    std::map<int, QByteArray> fields;
    for (const auto& [n, r] : table) {
        const auto bytes = cp932::encode(項目エスケープ(*r.値, r.複数行));
        if (!bytes) {
            if (error)
                *error = QStringLiteral("%1に保存できない文字があります: %2")
                             .arg(r.名前, cp932::未対応文字検査(*r.値)->説明());
            return std::nullopt;
        }
        fields[n] = '"' + *bytes + '"';
    }
    const int last = table.rbegin()->first;

    QByteArray out;
    out.reserve(content.size() + content.size() / 8);
    const char* const end = content.data() + content.size();
    int lineNo = 0;
    for (QByteArrayView line : 行分割(content)) {
        ++lineNo;
        // The line end as the file has it: what lies between this line and the next.
        const char* after = line.data() + line.size();
        const char* next = after;
        while (next < end && *next != '\n') ++next;
        if (next < end) ++next;
        const QByteArrayView ending(after, next - after);
        if (空行(line)) {
            out += line;
            out += ending;
            continue;
        }
        行走査 s(line);
        for (int n = 1; n <= last; ++n) {
            const QByteArrayView before = s.残り();
            if (!s.次()) {
                if (error)
                    *error =
                        QStringLiteral("%1行目は%2番目の項目までありません。").arg(lineNo).arg(n);
                return std::nullopt;
            }
            const QByteArrayView used = before.first(before.size() - s.残り().size());
            const auto it = fields.find(n);
            if (it == fields.end()) {
                out += used;
            } else {
                out += it->second;
                if (used.endsWith(',')) out += ',';
            }
        }
        out += s.残り();
        out += ending;
    }
    return out;
}

bool 共通入力反映(const QString& path, const 共通入力値& values, データ版* version, QString* error,
                  const バックアップ* backups) {
    const auto content = fileio::ファイル読込み(path, error);
    if (!content) return false;
    if (version && version->有効 && !version->同じ内容(*content)) {
        if (error) *error = QStringLiteral("データファイルがほかのプログラムで変更されています。");
        return false;
    }
    if (PupilDataFile::UTF8ファイルか(*content)) {
        if (error) *error = QStringLiteral("%1 は UTF-8 で保存されています。").arg(path);
        return false;
    }
    const auto out = 共通入力書換え(*content, values, error);
    if (!out) return false;
    if (*out != *content) {
        if (backups && !backups->作成(path, *content, バックアップ::操作::共通入力反映, error))
            return false;
        if (!fileio::ファイル置換(path, *out, error)) return false;
    }
    if (version) *version = データ版::内容から(*out);
    return true;
}
