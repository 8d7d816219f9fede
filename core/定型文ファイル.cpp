/*
 * Maps each family of phrase lists to its files and reads or writes one list file. Every name
 * comes from the one table k名前, indexed by kind, so ファイル名 and ファイル名か agree on the names. 読込み
 * creates a missing file, refuses any content that is not code page 932, and splits the rest into
 * lines. 保存 encodes the editor's text first and replaces the file only when every character
 * encodes.
 */
#include "定型文ファイル.h"

#include "FileIo.h"
#include "文字コード検査.h"

namespace 定型文 {

namespace {
constexpr const char16_t* k名前[種別数] = {u"総合所見", u"備考", u"道徳", u"外国語活動"};
}

QString 名前(int kind) {
    return kind >= 0 && kind < 種別数 ? QString::fromUtf16(k名前[kind]) : QString();
}

std::optional<種別> 名前から(QStringView name) {
    for (int kind = 0; kind < 種別数; ++kind)
        if (name == QStringView(k名前[kind])) return static_cast<種別>(kind);
    return std::nullopt;
}

int 一覧数(int kind) { return kind == 備考 ? 5 : 8; }

QString ファイル名(int kind, int index) {
    return QStringLiteral("%1%2.cfg").arg(名前(kind)).arg(index + 1);
}

bool ファイル名か(QStringView name) {
    const QStringView ending = u".cfg";
    if (!name.endsWith(ending, Qt::CaseInsensitive)) return false;
    const QStringView stem = name.chopped(ending.size());
    // One digit: the lists count from 1 and no family has ten.
    if (stem.size() < 2) return false;
    // A last character that is not a digit gives an n outside 1..一覧数 and is refused. For "道徳3.cfg"
    // the stem is "道徳3", n is 3 and the kind is 道徳, so the name is accepted. "備考6.cfg" is refused
    // because 備考 has only 5 lists.
    const int n = stem.back().unicode() - u'0';
    const auto kind = 名前から(stem.chopped(1));
    return kind && n >= 1 && n <= 一覧数(*kind);
}

QString パス(const QString& appFolder, int kind, int index) {
    return appFolder + u'/' + ファイル名(kind, index);
}

std::optional<QStringList> 読込み(const QString& path, QString* error) {
    // Creating the file empty means a new list reads as no phrases rather than as an error.
    if (!fileio::ファイル存在(path) && !fileio::空ファイル作成(path, error)) return std::nullopt;
    const auto bytes = fileio::ファイル読込み(path, fileio::読込上限::設定, error);
    if (!bytes) return std::nullopt;
    // Phrases read in another encoding would be shown garbled, and a save
    // from the editor would store the garble.
    qsizetype bad = 0;
    // Another encoding is named before the code page 932 byte check runs, so a UTF-8 file is
    // reported by its encoding and not by a byte offset.
    if (const QString encoding = 文字コード::判定(*bytes); !encoding.isEmpty()) {
        if (error)
            *error = QStringLiteral(
                         "%1 で保存されています（Shift_JIS のはずです）。"
                         "Shift_JIS（CP932）で保存し直してください。")
                         .arg(encoding);
        return std::nullopt;
    }
    if (!cp932::isValid(*bytes, &bad)) {
        if (error)
            *error = QStringLiteral(
                         "Shift_JIS（CP932）として読めないバイトがあります（先頭から%1バイト目）。"
                         "Shift_JIS（CP932）で保存し直してください。")
                         .arg(bad + 1);
        return std::nullopt;
    }
    const QString text = cp932::decode(*bytes);
    QStringList phrases;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        phrases << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) phrases << text.mid(start);
    return phrases;
}

QString 本文(const QStringList& phrases) {
    QString text;
    for (const QString& p : phrases) text += p + QStringLiteral("\r\n");
    return text;
}

保存結果 保存(const QString& path, const QString& text) {
    保存結果 result;
    const auto bytes = cp932::encode(text);
    if (!bytes) {
        // The write is never tried, so 成功 stays false and the old file stays as it was.
        result.保存不可 = cp932::未対応文字検査(text);
        return result;
    }
    result.成功 = fileio::ファイル置換(path, *bytes, &result.エラー);
    return result;
}

}  // namespace 定型文
