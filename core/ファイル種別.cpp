#include "ファイル種別.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>

#include "Cp932.h"
#include "FileIo.h"
#include "バックアップ.h"
#include "定型文ファイル.h"
#include "文字コード検査.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Enough to hold any print settings file, far less than a class can be.
constexpr qsizetype 読む上限 = 16 * 1024 * 1024;

std::optional<QByteArray> 先頭読込み(const QString& path, QString* why) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = fileio::エラー文(errno);
        return std::nullopt;
    }
    QByteArray content;
    char buffer[65536];
    while (content.size() < 読む上限) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = fileio::エラー文(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}

ファイル判定 判定(ファイル種別 kind, const QString& name) { return {kind, name, {}}; }

bool 画像か(const QByteArray& head) {
    return head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8\xFF") ||
           head.startsWith("GIF8") || head.startsWith(QByteArrayView("II*\0", 4)) ||
           head.startsWith(QByteArrayView("MM\0*", 4)) ||
           (head.startsWith("BM") && head.size() > 14) ||
           (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP");
}

// Pupil lines: each a run of quoted fields, the first the key.
bool 児童データか(const QByteArray& content) {
    qsizetype end = content.indexOf('\n');
    if (end < 0) end = content.size();
    const QByteArray first = content.left(end);
    return first.startsWith('"') && first.count("\",\"") >= 20;
}

// What an INI of code page 932 holds by its sections: print settings when
// every section is a print item (only the keys the print settings dialog
// writes) or [様式画像]; the common input and the settings by their sections.
// Anything that is not "[section]", "key=value", a comment or a blank line
// makes the file no INI.
std::optional<ファイル種別> INIの種類(const QByteArray& content) {
    static const QSet<QString> itemKeys{QStringLiteral("font"),      QStringLiteral("fontsize"),
                                        QStringLiteral("print"),     QStringLiteral("shift_x"),
                                        QStringLiteral("shift_y"),   QStringLiteral("項目間隔_x"),
                                        QStringLiteral("項目間隔_y")};
    QString section;
    bool anySection = false, common = false, settings = false, other = false;
    bool itemSection = false;
    for (const QByteArray& raw : content.split('\n')) {
        const QString line = cp932::decode(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            anySection = true;
            itemSection = false;
            if (section == QStringLiteral("様式1") || section == QStringLiteral("様式2"))
                common = true;
            else if (section.compare(QStringLiteral("Mizorea"), Qt::CaseInsensitive) == 0)
                settings = true;
            else if (section != QStringLiteral("様式画像"))
                itemSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || section.isEmpty()) return std::nullopt;
        if (itemSection && !itemKeys.contains(line.left(eq).trimmed().toCaseFolded())) other = true;
    }
    if (!anySection) return std::nullopt;
    if (settings) return ファイル種別::設定;
    if (common) return ファイル種別::共通入力;
    if (other) return std::nullopt;
    return ファイル種別::印刷設定;
}

}  // namespace

bool 定型文ファイル名か(const QString& name) { return 定型文::ファイル名か(name); }

bool バックアップフォルダ内(const QString& path) {
    const auto backupFolder = [](const QString& folder) {
        return QFileInfo(folder).fileName().endsWith(QStringLiteral(".backup"));
    };
    const QFileInfo named(path);
    if (backupFolder(named.absolutePath())) return true;
    // Through a link to a copy, or a link to the folder.
    const QFileInfo target(fileio::リンク先(path).value_or(path));
    if (backupFolder(target.absolutePath())) return true;
    const QString real = QFileInfo(target.absolutePath()).canonicalFilePath();
    return !real.isEmpty() && backupFolder(real);
}

std::optional<QString> バックアップの持ち主(const QString& copyPath) {
    const QFileInfo copy(fileio::リンク先(copyPath).value_or(copyPath));
    QString folder = QFileInfo(copy.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) folder = copy.absolutePath();
    const QString folderName = QFileInfo(folder).fileName();
    if (!folderName.endsWith(QStringLiteral(".backup"))) return std::nullopt;
    const QString stem = folderName.chopped(7);
    const QString ext = copy.suffix().toLower() == QStringLiteral("ini") ? QStringLiteral("ini")
                                                                         : QStringLiteral("csv");
    const QDir parent = QFileInfo(folder).dir();
    // The usual name first, then any other ending a class file was given.
    QStringList names{stem + u'.' + ext};
    for (const QString& name : parent.entryList({stem + QStringLiteral(".*")}, QDir::Files))
        if (QFileInfo(name).completeBaseName() == stem && !names.contains(name) &&
            バックアップ::控え拡張子(name) == ext)
            names << name;
    for (const QString& name : names) {
        const QString path = parent.filePath(name);
        struct stat st {};
        if (::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            QFileInfo(バックアップ::フォルダ(path)).canonicalFilePath() == folder)
            return path;
    }
    return std::nullopt;
}

ファイル判定 ファイル種別判定(const QString& path) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0) {
        const int e = errno;
        if (e == ENOENT) {
            // A link that leads nowhere stands for a file not made yet; a
            // name in a missing folder is no file either.
            return 判定(ファイル種別::なし, {});
        }
        return {ファイル種別::読めない, QStringLiteral("読めないファイル"), fileio::エラー文(e)};
    }
    if (!S_ISREG(st.st_mode))
        return 判定(ファイル種別::通常でない, S_ISDIR(st.st_mode)
                                                  ? QStringLiteral("フォルダ")
                                                  : QStringLiteral("通常のファイルではないもの"));
    const QString name = QFileInfo(fileio::リンク先(path).value_or(path)).fileName();
    // By place and name first: a lock file is empty, and a copy holds a
    // class as the class file does.
    static const QRegularExpression lockName(QStringLiteral("^\\..+\\.lock$"));
    if (name == QStringLiteral("Mizorea.lock") || lockName.match(name).hasMatch())
        return 判定(ファイル種別::ロック, QStringLiteral("ロックファイル"));
    if (バックアップフォルダ内(path))
        return 判定(ファイル種別::バックアップ, QStringLiteral("バックアップのコピー"));
    if (st.st_size == 0) return 判定(ファイル種別::空, QStringLiteral("空のファイル"));
    QString why;
    const auto content = 先頭読込み(path, &why);
    if (!content) return {ファイル種別::読めない, QStringLiteral("読めないファイル"), why};
    if (content->startsWith("%PDF-"))
        return 判定(ファイル種別::PDF, QStringLiteral("PDFのファイル"));
    if (画像か(*content)) return 判定(ファイル種別::画像, QStringLiteral("画像のファイル"));
    if (定型文ファイル名か(name))
        return 判定(ファイル種別::定型文, QStringLiteral("定型文のファイル"));
    if (児童データか(*content))
        return 判定(ファイル種別::児童データ, QStringLiteral("児童データのファイル"));
    const bool bounded = content->size() < 読む上限;
    if (const auto ini = INIの種類(*content)) {
        switch (*ini) {
            case ファイル種別::設定:
                return 判定(*ini, QStringLiteral("Mizorea の設定ファイル"));
            case ファイル種別::共通入力:
                return 判定(*ini, QStringLiteral("共通入力のファイル"));
            case ファイル種別::印刷設定:
                // Settings in another encoding would be read as no items at all.
                if (bounded && 文字コード::判定(*content).isEmpty())
                    return 判定(*ini, QStringLiteral("印刷設定のファイル"));
                break;
            default:
                break;
        }
    }
    return 判定(ファイル種別::その他, {});
}

QString ファイル種別文(const QString& path, const ファイル判定& kind, const QString& 求める) {
    switch (kind.種別) {
        case ファイル種別::その他:
        case ファイル種別::なし:
            return QStringLiteral("「%1」は%2ではありません。").arg(path, 求める);
        case ファイル種別::読めない:
            return QStringLiteral("「%1」を読めません。%2").arg(path, kind.理由);
        default:
            return QStringLiteral("「%1」は%2です。").arg(path, kind.名前);
    }
}
