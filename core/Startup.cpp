#include "Startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <optional>

#include "AppContext.h"
#include "FileIo.h"
#include "SettingsTable.h"
#include "ファイル種別.h"

起動ロック::~起動ロック() {
    if (fd_ >= 0) ::close(fd_);
}

bool 起動ロック::取得(const QString& settingsFolder) {
    QDir().mkpath(settingsFolder);
    const QByteArray path = QFile::encodeName(settingsFolder + QStringLiteral("/Mizorea.lock"));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return true;  // a folder we cannot write: run without the guard
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

namespace {

// A file the program knows as another kind than print settings.
bool 別の種類(const QString& path) {
    switch (ファイル種別判定(path).種別) {
        case ファイル種別::印刷設定:
        case ファイル種別::空:
        case ファイル種別::その他:  // hand-edited settings are told of when a run reads them
        case ファイル種別::読めない:
        case ファイル種別::なし:
        case ファイル種別::通常でない:  // told of as a file not found
            return false;
        default:
            return true;
    }
}

// The remembered path of a working file, or the default file in the
// application folder when the remembered one is gone. A remembered file
// that cannot be looked at (a folder without permission, a share that does
// not answer) is no missing file: nothing is returned and the setting stays,
// so that the teacher is never switched to another class file unawares. The
// caller saves the setting (rewrite) once it may. gone receives the
// remembered path when the default took its place ("" otherwise).
std::optional<QString> 作業ファイル(アプリ文脈& c, QStringView key, bool& rewrite, QString& why,
                                    QString& gone) {
    gone.clear();
    const 設定項目& item = 設定(key);
    const QString fallback = c.アプリフォルダ + u'/' + item.既定.toString();
    QString path = c.設定.値(item.キー.toString());
    rewrite = path.isEmpty();
    if (rewrite) path = fallback;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            why = QStringLiteral("%1\r%2").arg(path, fileio::エラー文(errno));
            return std::nullopt;
        }
        if (path != fallback) {
            rewrite = true;
            gone = path;
        }
        path = fallback;
    } else if (!S_ISREG(st.st_mode) && path != fallback) {
        rewrite = true;
        gone = path;
        path = fallback;
    } else if (バックアップフォルダ内(path)) {
        // A copy edited in place would no longer be the state its name
        // tells: the file it was kept for takes its place, or the default
        // when that is gone.
        rewrite = true;
        gone = path;
        path = バックアップの持ち主(path).value_or(fallback);
    } else if (key == u"FilePrint" && path != fallback && 別の種類(path)) {
        // Chosen by an older program: the next alignment would append INI
        // lines to a class or a phrase list.
        rewrite = true;
        gone = path;
        path = fallback;
    }
    if (!fileio::ファイル存在(path)) fileio::空ファイル作成(path, nullptr);
    return path;
}

void 作業ファイル保存(アプリ文脈& c, QStringView key, const QString& path) {
    c.設定.保存(設定(key).キー.toString(), path);
}

// What the teacher is told when a remembered file was gone and the one in
// the program's folder took its place: a memory stick left unplugged must
// not make the program work on another file unnoticed.
QString 置き換えの文(const QString& what, const QString& gone, const QString& used,
                     const QString& command) {
    if (バックアップフォルダ内(gone))
        return QStringLiteral(
                   "前回使っていた%1はバックアップフォルダの中のコピーです。\r%2\r"
                   "コピーをそのまま編集することはできないため、次のファイルを使います。"
                   "\r%3\rコピーの内容に戻すときは「バックアップから復元」を"
                   "使ってください。")
            .arg(what, gone, used);
    if (what == QStringLiteral("印刷設定ファイル") && 別の種類(gone))
        return QStringLiteral(
                   "前回使っていた%1「%2」は%3です。印刷設定として使うと壊れるため、"
                   "次のファイルを使います。\r%4")
            .arg(what, gone, ファイル種別判定(gone).名前, used);
    QString s = QStringLiteral(
                    "前回使っていた%1が見つかりません。\r%2\r"
                    "代わりにプログラムのフォルダの次のファイルを使います。\r%3")
                    .arg(what, gone, used);
    if (!command.isEmpty())
        s += QStringLiteral(
                 "\r前のファイルを使うときは、USBメモリなどをつないでから"
                 "「%1」で選び直してください。")
                 .arg(command);
    return s;
}

}  // namespace

起動結果 起動処理(アプリ文脈& c, 起動ロック& lock, 報告先& 報告) {
    if (!lock.取得(c.設定.フォルダ())) {
        報告.警告(QStringLiteral("Mizorea"), QStringLiteral("Mizoreaは既に起動しています。"));
        return 起動結果::多重起動;
    }
    // A save killed before its rename leaves its temp file; with the lock
    // held, no other copy can be writing one now.
    if (lock.保持中()) fileio::残った一時ファイル削除(c.設定.ファイル());
    QString why;
    if (!c.設定.読込み可能(&why)) {
        報告.警告(QStringLiteral("警告"),
                  QStringLiteral("設定ファイルを読み込めないため、起動できません。\r%1\r%2\r"
                                 "ファイルを読めるようにしてから、もう一度起動してください。")
                      .arg(c.設定.ファイル(), why));
        return 起動結果::設定読込み不可;
    }
    auto cannotOpen = [&](const QString& what) {
        報告.警告(QStringLiteral("警告"),
                  QStringLiteral("覚えている%1を開けないため、起動できません。\r%2\r"
                                 "ファイルを開けるようにしてから、もう一度起動してください。")
                      .arg(what, why));
        return 起動結果::作業ファイル不可;
    };
    bool rewrite = false;
    QString gone;
    QStringList replaced;
    // A working file settled: remembered when the setting must change, and
    // named in the message when it stands in for a remembered file that is gone.
    const auto settled = [&](QStringView key, const QString& what, const QString& path,
                             const QString& command) {
        if (rewrite) 作業ファイル保存(c, key, path);
        if (!gone.isEmpty()) replaced << 置き換えの文(what, gone, path, command);
    };
    const auto data = 作業ファイル(c, u"FileData", rewrite, why, gone);
    if (!data) return cannotOpen(QStringLiteral("データファイル"));
    c.データパス = *data;
    switch (c.データロック.取得(c.データパス)) {
        case データファイルロック::結果::使用中:
            // Refused before anything is saved: this copy's settings keep
            // whatever they held.
            報告.警告(QStringLiteral("警告"),
                      QStringLiteral("データファイル %1 は、ほかに起動している Mizorea "
                                     "で開かれています。\r同じファイルを二つの Mizorea "
                                     "で同時に編集することはできません。")
                          .arg(c.データパス));
            return 起動結果::データ使用中;
        case データファイルロック::結果::取得:
            fileio::残った一時ファイル削除(c.データパス);
            break;
        case データファイルロック::結果::ロックなし:
            break;  // a read-only folder: nothing can be written there anyway
    }
    settled(u"FileData", QStringLiteral("データファイル"), c.データパス,
            QStringLiteral("他ファイルの児童データ読込み"));
    c.一時パス = c.アプリフォルダ + QStringLiteral("/児童データ.tmp");
    const auto print = 作業ファイル(c, u"FilePrint", rewrite, why, gone);
    if (!print) return cannotOpen(QStringLiteral("印刷設定ファイル"));
    c.印刷設定パス = *print;
    settled(u"FilePrint", QStringLiteral("印刷設定ファイル"), c.印刷設定パス,
            QStringLiteral("他ファイルからの印刷設定読込み"));
    c.PrintSettingsFile.setFile(c.印刷設定パス);
    const auto common = 作業ファイル(c, u"FileCommonInput", rewrite, why, gone);
    if (!common) return cannotOpen(QStringLiteral("共通入力ファイル"));
    c.共通入力パス = *common;
    settled(u"FileCommonInput", QStringLiteral("共通入力ファイル"), c.共通入力パス, QString());
    c.CommonInputFile.setFile(c.共通入力パス);

    // Readable, as checked above; a value the table does not accept leaves
    // its default in memory and its text in the file.
    const auto d = 利用者既定値読込み(c.設定, true).value_or(利用者既定値{});
    c.既定フォント = d.フォント;
    c.既定フォントサイズ = d.フォントサイズ;
    c.全体シフトX = d.シフトX;
    c.全体シフトY = d.シフトY;
    c.既定印刷 = d.印刷;
    c.既定学年 = d.学年;
    const 設定項目& limit = 設定(u"BackupLimitMB");
    c.履歴.上限 = static_cast<qint64>(*設定数値(limit, c.設定.値(limit.キー.toString()))) << 20;
    // One message for every file replaced, before any window shows.
    if (!replaced.isEmpty())
        報告.警告(QStringLiteral("警告"), replaced.join(QStringLiteral("\r\r")));
    return 起動結果::成功;
}
