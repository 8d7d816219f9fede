#include "ファイルコマンド.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

#include "AppContext.h"
#include "DataLine.h"
#include "FileIo.h"
#include "FormImage.h"
#include "PupilDataFile.h"
#include "SettingsTable.h"
#include "frmメイン.h"
#include "ファイル種別.h"
#include "文字コード検査.h"

namespace ファイルコマンド {

namespace {

const QString k児童データ = QStringLiteral("児童データ (*.csv)");
const QString k印刷設定 = QStringLiteral("印刷設定 (*.ini)");
const QString k警告 = QStringLiteral("警告");

// The teacher's typing reaches the file before the file changes under it. A
// write-back that fails has said why and keeps the edits on screen; the
// command stops rather than throw them away with the reset.
bool 書戻し(frmメイン& w) { return w.lst児童->count() == 0 || w.WritePupilBack(w.書戻し位置()); }

// The file a path finally names, as one text whatever links and "." or ".."
// lead to it, so that two spellings of a file not yet created compare equal.
QString 正規パス(const QString& path) {
    const QFileInfo target(fileio::リンク先(path).value_or(path));
    const QString real = QFileInfo(target.absolutePath()).canonicalFilePath();
    return (real.isEmpty() ? QDir::cleanPath(target.absolutePath()) : real) + u'/' +
           target.fileName();
}

bool 同じファイル(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return 正規パス(a) == 正規パス(b);
}

struct 作業ファイル {
    QString 名前, パス;
};

// The files the program keeps open or rewrites: none of them may become
// another one's copy or stand in for another kind.
std::vector<作業ファイル> 作業ファイル一覧(アプリ文脈& c) {
    return {{QStringLiteral("児童データファイル"), c.データパス},
            {QStringLiteral("印刷設定ファイル"), c.印刷設定パス},
            {QStringLiteral("共通入力ファイル"), c.共通入力パス},
            {QStringLiteral("設定ファイル"), c.設定.ファイル()}};
}

// The working file path names, leaving out the one at except.
std::optional<作業ファイル> 作業ファイルと同じ(アプリ文脈& c, const QString& path,
                                               const QString& except = QString()) {
    for (const 作業ファイル& f : 作業ファイル一覧(c)) {
        if (f.パス.isEmpty() || f.パス == except) continue;
        if (同じファイル(path, f.パス)) return f;
    }
    return std::nullopt;
}

// What a copy must hold in place of the source's bytes at dest; nothing,
// with why, when it cannot be made.
using 写しの中身 =
    std::function<std::optional<QByteArray>(const QByteArray&, const QString& dest, QString* why)>;

// An empty file may become one of kind only under that kind's ending: an
// empty ".csv" is a class just begun (perhaps open in another window), an
// empty phrase list is still the phrase list.
bool 空で同じ名前(const ファイル判定& found, const QString& path, ファイル種別 kind) {
    if (found.種別 != ファイル種別::空) return false;
    const QString name = QFileInfo(fileio::リンク先(path).value_or(path)).fileName();
    const QString ending =
        kind == ファイル種別::印刷設定 ? QStringLiteral("ini") : QStringLiteral("csv");
    return QFileInfo(name).suffix().compare(ending, Qt::CaseInsensitive) == 0 &&
           !定型文ファイル名か(name);
}

// Where a copy of one kind may go: a new name, an empty file under the
// kind's ending or a file of the same kind, never a file in a backup folder.
std::optional<QString> 保存先の問題(const QString& dest, ファイル種別 kind, const QString& 求める) {
    const ファイル判定 found = ファイル種別判定(dest);
    if (found.種別 == ファイル種別::なし || 空で同じ名前(found, dest, kind) || found.種別 == kind) {
        if (!バックアップフォルダ内(dest)) return std::nullopt;
        return QStringLiteral(
                   "「%1」はバックアップフォルダの中です。バックアップフォルダには"
                   "保存できません。別のフォルダを指定してください。")
            .arg(dest);
    }
    return ファイル種別文(dest, found, 求める) +
           QStringLiteral("上書きすると失われます。別のファイル名を指定してください。");
}

// Copies source to dest through the atomic replace, so that a failed copy
// leaves whatever was at dest whole. Every refusal and failure is reported.
// dest takes only a new name, an empty file or a file of kind; such a file
// is first kept in its own backup folder (上書き), so that saving over the
// wrong file can be taken back.
bool 写し(アプリ文脈& c, 対話& 対話先, const QString& source, const QString& dest,
          const QString& 失敗文, ファイル種別 kind, const QString& 求める,
          const 写しの中身& 中身 = {}) {
    if (同じファイル(dest, source)) {
        対話先.警告(k警告,
                    失敗文 + u'\r' + dest +
                        QStringLiteral("\r使用中のファイルそのものです。同じファイルには"
                                       "保存できません。別のファイル名を指定してください。"));
        return false;
    }
    if (const auto f = 作業ファイルと同じ(c, dest)) {
        対話先.警告(k警告, 失敗文 + u'\r' + dest +
                               QStringLiteral("\r%1「%2」と同じファイルです。保存すると%1が"
                                              "失われます。別のファイル名を指定してください。")
                                   .arg(f->名前, f->パス));
        return false;
    }
    QString why;
    if (const auto problem = 保存先の問題(dest, kind, 求める)) {
        対話先.警告(k警告, 失敗文 + u'\r' + *problem);
        return false;
    }
    auto content = fileio::ファイル読込み(source, &why);
    if (!content) {
        対話先.警告(k警告, 失敗文 + u'\r' + source + u'\r' + why);
        return false;
    }
    if (中身 && !(content = 中身(*content, dest, &why))) {
        対話先.警告(k警告, 失敗文 + u'\r' + dest + u'\r' + why);
        return false;
    }
    QString made;
    if (ファイル種別判定(dest).種別 == kind) {
        const auto old = fileio::ファイル読込み(dest, &why);
        if (!old || !fileio::置換可能(dest, &why)) {
            対話先.警告(k警告, 失敗文 + u'\r' + dest + u'\r' + why);
            return false;
        }
        if (!c.履歴.作成(dest, *old, バックアップ::操作::上書き, &why, &made)) {
            対話先.警告(k警告, 失敗文 + u'\r' + why);
            return false;
        }
    }
    if (!fileio::ファイル置換(dest, *content, &why)) {
        バックアップ::取消し(dest, made);
        対話先.警告(k警告, 失敗文 + u'\r' + dest + u'\r' + why);
        return false;
    }
    return true;
}

// A chosen pupil data file as bytes, when it can be one: a regular file in
// code page 932. Otherwise the teacher is told, by its name, and nothing is
// returned.
std::optional<QByteArray> 児童データ内容(const QString& path, const QString& 失敗文, 対話& 対話先) {
    QString why;
    auto content = fileio::ファイル読込み(path, &why);
    if (content) {
        if (const QString encoding = 文字コード::判定(*content); !encoding.isEmpty()) {
            content.reset();
            why = 文字コード::文(path, encoding);
        }
    }
    if (!content) 対話先.警告(k警告, 失敗文 + u'\r' + path + u'\r' + why);
    return content;
}

// Every class number must be a number: the window lets a broken one through
// in the file it has, to let the teacher reach it, but a file taken in whole
// must not bring new ones.
std::optional<児童リスト> 一覧として読む(QByteArrayView content, const QString& path,
                                         const QString& 失敗文, 対話& 対話先) {
    読込みエラー why;
    auto list = PupilDataFile::児童リスト解析(content, &why);
    if (!list)
        対話先.警告(k警告, 失敗文 + QStringLiteral("\rこのファイルは正しくない形式です。\r") +
                               path + u'\r' + why.文());
    return list;
}

// Refuses, naming them, the lines of an appended file that the window could
// not load whole: they would come into the class as pupils that can only be
// looked at (a line cut short, often one pupil broken over two lines, or one
// with fields past the end marker).
bool 全部読める行か(QByteArrayView content, const QString& path, const QString& 失敗文,
                    対話& 対話先) {
    QStringList broken;
    int lineNo = 0;
    for (QByteArrayView line : 行分割(content)) {
        ++lineNo;
        if (空行(line)) continue;
        PupilRecord r;
        読込みエラー why;
        if (PupilDataFile::行読込み(line, r, &why)) continue;
        why.行 = lineNo;
        const QString& name = r.見出し.児童_氏名;
        broken << (name.isEmpty() ? why.文() : QStringLiteral("「%1」 %2").arg(name, why.文()));
    }
    if (broken.isEmpty()) return true;
    対話先.警告(k警告, 失敗文 +
                           QStringLiteral("\r次の行の児童データは全部は読めません。"
                                          "何も追加していません。\r") +
                           path + u'\r' + broken.join(u'\r'));
    return false;
}

void 設定を覚える(アプリ文脈& c, 対話& 対話先, QStringView key, const QString& path,
                  const QString& 何) {
    QString why;
    if (!c.設定.保存(設定(key).キー.toString(), path, &why))
        対話先.注意(k警告, QStringLiteral("%1を切り替えましたが、設定ファイルに書けませんでした。"
                                          "次に起動したときは、前の%1を使います。\r%2")
                               .arg(何, why));
}

// The data file the window leaves, copied as it is; made gets the copy's
// name. One that is gone or cannot be read has nothing to copy, and leaving
// it changes nothing in it.
bool 去るファイルの控え(アプリ文脈& c, 対話& 対話先, const QString& 失敗文, QString& made) {
    const auto content = fileio::ファイル読込み(c.データパス, nullptr);
    QString why;
    if (!content || c.履歴.作成(c.データパス, *content, バックアップ::操作::切替, &why, &made))
        return true;
    対話先.警告(k警告, 失敗文 + u'\r' + why);
    return false;
}

void 使用中の警告(対話& 対話先, const QString& path) {
    対話先.警告(k警告, QStringLiteral("データファイル %1 は、ほかに起動している Mizorea "
                                      "で開かれています。\r同じファイルを二つの Mizorea "
                                      "で同時に編集することはできません。")
                           .arg(path));
}

}  // namespace

namespace {

// The window takes path as its data file, now and at the next start, once
// it reads as a list and its lock is ours. Everything is checked before
// anything changes, so a refused file leaves the window on the file it had,
// with no list read twice.
bool 切替(frmメイン& w, アプリ文脈& c, 対話& 対話先, const QString& path, const QString& 失敗文) {
    if (const auto f = 作業ファイルと同じ(c, path, c.データパス)) {
        対話先.警告(k警告,
                    失敗文 + u'\r' + path +
                        QStringLiteral("\r%1「%2」と同じファイルです。").arg(f->名前, f->パス));
        return false;
    }
    const auto content = 児童データ内容(path, 失敗文, 対話先);
    if (!content || !一覧として読む(*content, path, 失敗文, 対話先)) return false;
    // The file open now, chosen again, is only read again: it is not left.
    const bool same = 同じファイル(path, c.データパス);
    if (!same) {
        // A file another copy of the program has open is refused before the
        // one left is copied for nothing.
        データファイルロック probe;
        if (probe.取得(path) == データファイルロック::結果::使用中) {
            使用中の警告(対話先, path);
            return false;
        }
    }
    QString made;
    if (!same && !去るファイルの控え(c, 対話先, 失敗文, made)) return false;
    switch (c.データロック.移動(path)) {
        case データファイルロック::結果::使用中:
            // Taken between the look and now: the window stays where it was.
            if (!same) バックアップ::取消し(c.データパス, made);
            使用中の警告(対話先, path);
            return false;
        case データファイルロック::結果::取得:
            // Only now may a temp file a killed save left beside it go: no
            // other copy can be writing one.
            fileio::残った一時ファイル削除(path);
            break;
        case データファイルロック::結果::ロックなし:
            break;
    }
    c.データパス = path;
    // What was known of the old file says nothing of this one.
    c.読込版 = データ版{};
    設定を覚える(c, 対話先, u"FileData", path, QStringLiteral("児童データファイル"));
    w.リセット();
    return true;
}

// A copy chosen as the data file is never edited in place: its name would
// then tell a state that never was. It is brought back over the file it was
// kept for, or, when that file is gone, saved under a new name outside the
// backup folder and opened from there.
void 控えから(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択, const QString& copy,
              const QString& 失敗文) {
    const auto content = 児童データ内容(copy, 失敗文, 対話先);
    if (!content || !一覧として読む(*content, copy, 失敗文, 対話先)) return;
    const QString 題 = QStringLiteral("他ファイルの児童データ読込み");
    const QString 何 = QStringLiteral(
                           "「%1」はバックアップフォルダの中のコピーです。"
                           "コピーをそのまま開いて編集することはできません。")
                           .arg(copy);
    const auto owner = バックアップの持ち主(copy);
    if (!owner) {
        if (!対話先.確認(題,
                         何 + QStringLiteral("\rこのコピーを作った児童データのファイルが"
                                             "ありません。\rコピーを別の名前でバックアップ"
                                             "フォルダの外に保存して、そのファイルを開きますか？"),
                         対話::種類::注意))
            return;
        const QString dest =
            選択.保存先(QStringLiteral("名前をつけて児童データを保存"), k児童データ);
        if (dest.isEmpty()) return;
        データファイルロック destLock;
        if (destLock.取得(dest) == データファイルロック::結果::使用中) {
            使用中の警告(対話先, dest);
            return;
        }
        if (!写し(c, 対話先, copy, dest, QStringLiteral("児童データの保存に失敗しました。"),
                  ファイル種別::児童データ, QStringLiteral("児童データのファイル")))
            return;
        destLock.解放();
        切替(w, c, 対話先, dest, 失敗文);
        return;
    }
    if (!対話先.確認(題,
                     何 + QStringLiteral("\rこのコピーの内容で「%1」を復元しますか？\r"
                                         "復元する前の「%1」はバックアップとして残します。")
                              .arg(*owner),
                     対話::種類::注意))
        return;
    QString why, kept;
    if (同じファイル(*owner, c.データパス)) {
        if (!c.履歴.復元(c.データパス, copy, &c.読込版, &why, &kept)) {
            対話先.警告(k警告, 失敗文 + u'\r' + why);
            return;
        }
        w.リセット();
    } else {
        {
            // The class another copy of the program has open is left alone.
            データファイルロック ownerLock;
            if (ownerLock.取得(*owner) == データファイルロック::結果::使用中) {
                使用中の警告(対話先, *owner);
                return;
            }
            if (!c.履歴.復元(*owner, copy, nullptr, &why, &kept)) {
                対話先.警告(k警告, 失敗文 + u'\r' + why);
                return;
            }
        }
        if (!切替(w, c, 対話先, *owner, 失敗文)) return;
    }
    対話先.情報(QStringLiteral("バックアップから復元"),
                kept.isEmpty() ? QStringLiteral("バックアップの内容に戻しました。")
                               : QStringLiteral("バックアップの内容に戻しました。\r戻す前のデータは"
                                                "バックアップ「%1」として残しています。")
                                     .arg(kept));
}

}  // namespace

void 児童データ読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択) {
    if (!書戻し(w)) return;
    const QString path =
        選択.開く(QStringLiteral("他ファイルの児童データ読込み"), k児童データ, QString());
    if (path.isEmpty()) return;
    const QString 失敗文 = QStringLiteral("児童データ読込みに失敗しました。");
    if (バックアップフォルダ内(path))
        控えから(w, c, 対話先, 選択, path, 失敗文);
    else
        切替(w, c, 対話先, path, 失敗文);
}

void 児童データ保存(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択) {
    if (!書戻し(w)) return;
    const QString dest = 選択.保存先(QStringLiteral("名前をつけて児童データを保存"), k児童データ);
    if (dest.isEmpty()) return;
    // A class another copy of the program has open is not saved over, as it
    // is not opened; the lock is held until the copy is in place.
    データファイルロック destLock;
    if (!同じファイル(dest, c.データパス) &&
        destLock.取得(dest) == データファイルロック::結果::使用中) {
        使用中の警告(対話先, dest);
        return;
    }
    写し(c, 対話先, c.データパス, dest, QStringLiteral("児童データの保存に失敗しました。"),
         ファイル種別::児童データ, QStringLiteral("児童データのファイル"));
}

namespace {

// What an appended file would bring twice: pupils the class has already (by
// the bytes of their keys, as every routine finds a pupil's line) and lines
// of the file that repeat a key it has above them. Appended, each would
// stand twice in the list and the next save would change only one of the two.
struct 重なり {
    QSet<QByteArray> 既存;   // keys of the class
    QStringList 既存の児童;  // pupils of the file the class has, each once
    QStringList 重複の児童;  // pupils the file has more than once, each once
    int 重複行 = 0;          // the lines before each one's last
    int 新しい児童 = 0;      // pupils of the file the class does not have
};

std::optional<QByteArray> 行のキー(QByteArrayView line) {
    if (空行(line)) return std::nullopt;
    行走査 s(line);
    const auto key = s.次();
    return key ? std::optional(key->toByteArray()) : std::nullopt;
}

// A pupil as the messages name one: by the name, or by the key when the
// line has no name (a blank would name no one).
QString 呼び名(const PupilListEntry& e) {
    return e.児童_氏名.trimmed().isEmpty() ? e.児童キー : e.児童_氏名;
}

重なり 重なり調べ(const QByteArray& current, const 児童リスト& addedList) {
    重なり o;
    for (QByteArrayView line : 行分割(current))
        if (const auto key = 行のキー(line)) o.既存.insert(*key);
    QSet<QByteArray> seen;
    QSet<QByteArray> named;
    for (size_t i = 0; i + 1 < addedList.size(); ++i) {
        const PupilListEntry& e = addedList[i];
        const bool again = seen.contains(e.キー生);
        seen.insert(e.キー生);
        if (o.既存.contains(e.キー生)) {
            if (!again) o.既存の児童 << 呼び名(e);
        } else if (again) {
            ++o.重複行;
            if (!named.contains(e.キー生)) o.重複の児童 << 呼び名(e);
            named.insert(e.キー生);
        } else {
            ++o.新しい児童;
        }
    }
    return o;
}

QString 名前一覧(const QStringList& names) {
    const int shown = 10;
    QString list = QStringList(names.mid(0, shown)).join(QStringLiteral("、"));
    if (names.size() > shown) list += QStringLiteral(" ほか%1人").arg(names.size() - shown);
    return list;
}

// The added file's lines without what the class has already and without the
// repeats of a pupil within the file (the last of them stays: it is the one
// the program shows and edits, as a search takes a key's last line), once the
// teacher agreed; the lines as they are when nothing repeats; nothing when
// the teacher declined.
std::optional<QByteArray> 重なりを除く(const QByteArray& added, const 重なり& o, 対話& 対話先) {
    const int inClass = static_cast<int>(o.既存の児童.size());
    if (inClass == 0 && o.重複行 == 0) return added;
    QString text;
    if (inClass > 0)
        text += QStringLiteral(
                    "追加するファイルの%1人は、すでにこのクラスにいます"
                    "（児童キーが同じです）。\r%2\r")
                    .arg(inClass)
                    .arg(名前一覧(o.既存の児童));
    if (o.重複行 > 0)
        text += QStringLiteral(
                    "追加するファイルの中で、%1人が二度以上出てきます"
                    "（児童キーが同じです）。\r%2\r")
                    .arg(o.重複の児童.size())
                    .arg(名前一覧(o.重複の児童));
    if (o.重複行 == 0)
        text += QStringLiteral("この%1人を除いて追加しますか？").arg(inClass);
    else if (inClass == 0)
        text += QStringLiteral("それぞれ最後の行だけを残し、ほかの%1行を除いて追加しますか？")
                    .arg(o.重複行);
    else
        text +=
            QStringLiteral(
                "すでにいる%1人と、繰り返しの%2行（それぞれ最後の行のほか）を除いて追加しますか？")
                .arg(inClass)
                .arg(o.重複行);
    text += QStringLiteral("\r（「いいえ」で何も追加しません。）");
    if (!対話先.確認(QStringLiteral("データ追加"), text, 対話::種類::注意)) return std::nullopt;
    QByteArray kept;
    kept.reserve(added.size());
    // How many lines of each key are still to come: only the last is kept.
    QHash<QByteArray, int> left;
    for (QByteArrayView line : 行分割(added))
        if (const auto key = 行のキー(line)) ++left[*key];
    逐次行分割 lines(true);
    const auto take = [&](QByteArrayView line) {
        QByteArrayView bare = line;
        if (bare.endsWith('\n')) bare.chop(1);
        if (bare.endsWith('\r')) bare.chop(1);
        if (const auto key = 行のキー(bare)) {
            if (o.既存.contains(*key) || --left[*key] > 0) return;
        }
        kept += line;
    };
    lines.追加(added, take);
    lines.終了(take);
    return kept;
}

}  // namespace

void 児童データ追加読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択) {
    if (!書戻し(w)) return;
    const QString path =
        選択.開く(QStringLiteral("児童データを追加読込み"), k児童データ, QString());
    if (path.isEmpty()) return;
    const QString 失敗文 = QStringLiteral("児童データ追加読込みに失敗しました。");
    auto added = 児童データ内容(path, 失敗文, 対話先);
    if (!added) return;
    const auto addedList = 一覧として読む(*added, path, 失敗文, 対話先);
    if (!addedList || !全部読める行か(*added, path, 失敗文, 対話先)) return;
    const auto current = 児童データ内容(c.データパス, 失敗文, 対話先);
    if (!current) return;
    const 重なり o = 重なり調べ(*current, *addedList);
    // A file the class holds whole has nothing to add: no question, no copy.
    if (o.新しい児童 == 0 && !o.既存の児童.isEmpty()) {
        対話先.情報(QStringLiteral("データ追加"),
                    QStringLiteral("追加するファイルの%1人は、みなすでにこのクラスにいます"
                                   "（児童キーが同じです）。\r%2\r"
                                   "新しい児童がいないので、何も追加していません。")
                        .arg(o.既存の児童.size())
                        .arg(名前一覧(o.既存の児童)));
        return;
    }
    if (const auto kept = 重なりを除く(*added, o, 対話先))
        *added = *kept;
    else
        return;
    // The whole new file is made and read as a list before it replaces the
    // old one, so a half-appended file is never on disk, not even for a
    // moment. Lines are joined where one of the two files ends without a
    // line end, as the lines would be written one by one.
    QByteArray joined = *current;
    if (!joined.isEmpty() && !joined.endsWith('\n')) joined += "\r\n";
    joined += *added;
    if (!added->isEmpty() && !added->endsWith('\n')) joined += "\r\n";
    std::vector<読込みエラー> tolerated;
    読込みエラー why;
    if (!PupilDataFile::児童リスト解析(joined, &why, &tolerated)) {
        対話先.警告(k警告, 失敗文 + QStringLiteral("\rこのファイルは正しくない形式です。\r") +
                               path + u'\r' + why.文());
        return;
    }
    const int count = o.新しい児童;
    QString error, made;
    // Nothing is copied for a file that cannot be written.
    if (count > 0 && !fileio::置換可能(c.データパス, &error)) {
        対話先.警告(k警告, 失敗文 + u'\r' + c.データパス + u'\r' + error);
        return;
    }
    if (count > 0 &&
        !c.履歴.作成(c.データパス, *current, バックアップ::操作::追加, &error, &made)) {
        対話先.警告(k警告, 失敗文 + u'\r' + error);
        return;
    }
    if (count > 0 && !fileio::ファイル置換(c.データパス, joined, &error)) {
        バックアップ::取消し(c.データパス, made);
        対話先.警告(k警告, 失敗文 + u'\r' + c.データパス + u'\r' + error);
        return;
    }
    対話先.情報(
        QStringLiteral("データ追加"),
        QString::number(count) + QStringLiteral("件の児童データを追加しました。") +
            (o.既存の児童.isEmpty()
                 ? QString()
                 : QStringLiteral("\r（すでにいた%1人は除きました。）").arg(o.既存の児童.size())) +
            (o.重複行 == 0
                 ? QString()
                 : QStringLiteral("\r（繰り返しの%1行は除き、それぞれ最後の行を追加しました。）")
                       .arg(o.重複行)));
    w.リセット();
}

void 印刷設定読込み(frmメイン& w, アプリ文脈& c, 対話& 対話先, ファイル選択& 選択) {
    // The reset shows the pupil in the new fonts: what is typed goes to the
    // file first.
    if (!書戻し(w)) return;
    const QString path =
        選択.開く(QStringLiteral("他ファイルからの印刷設定読込み"), k印刷設定, c.アプリフォルダ);
    if (path.isEmpty()) return;
    const QString 失敗文 = QStringLiteral("印刷設定の読込みに失敗しました。");
    // Settings written into a class file or the common input would wreck it.
    if (const auto f = 作業ファイルと同じ(c, path, c.印刷設定パス)) {
        対話先.警告(k警告,
                    失敗文 + u'\r' + path +
                        QStringLiteral("\r%1「%2」と同じファイルです。").arg(f->名前, f->パス));
        return;
    }
    QString why;
    if (!fileio::ファイル読込み(path, fileio::読込上限::設定, &why)) {
        対話先.警告(k警告, 失敗文 + u'\r' + path + u'\r' + why);
        return;
    }
    // The next alignment save writes INI lines into it: only print settings,
    // or an empty file that becomes them, may take them.
    const ファイル判定 kind = ファイル種別判定(path);
    if (kind.種別 != ファイル種別::印刷設定 && !空で同じ名前(kind, path, ファイル種別::印刷設定)) {
        対話先.警告(k警告, 失敗文 + u'\r' +
                               ファイル種別文(path, kind, QStringLiteral("印刷設定のファイル")) +
                               QStringLiteral("印刷設定として使うことはできません。"));
        return;
    }
    c.印刷設定パス = path;
    c.PrintSettingsFile.setFile(path);
    設定を覚える(c, 対話先, u"FilePrint", path, QStringLiteral("印刷設定ファイル"));
    w.設定変更後の再表示();
}

void 印刷設定保存(アプリ文脈& c, 対話& 対話先, ファイル選択& 選択) {
    const QString dest = 選択.保存先(QStringLiteral("名前をつけて印刷設定の保存"), k印刷設定);
    if (dest.isEmpty()) return;
    // A scan path kept relative to the settings folder must still name the
    // scan from the copy's folder.
    const QString from = QFileInfo(c.印刷設定パス).absolutePath();
    写し(c, 対話先, c.印刷設定パス, dest, QStringLiteral("印刷設定の保存に失敗しました。"),
         ファイル種別::印刷設定, QStringLiteral("印刷設定のファイル"),
         [&](const QByteArray& content, const QString& to, QString* why) {
             return 様式画像パス移し替え(content, from, QFileInfo(to).absolutePath(), why);
         });
}

}  // namespace ファイルコマンド
