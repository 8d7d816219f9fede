/*
 * Turns three kinds of error codes into fixed Japanese sentences: errno values, QFileDevice file
 * errors and the 画像読込みエラー image-reading reasons. Each is handled by one switch whose unmatched
 * values reach a general sentence, so every code but QFileDevice::NoError yields text a user can
 * read.
 */
#include "エラー文表.h"

#include <cerrno>

namespace fileio {

// Several related errno codes share one sentence. An unlisted number such as 1234 falls to the
// default, which puts the number into the text as （エラー番号 1234）, so the code itself is not lost.
QString エラー文(int errnum) {
    switch (errnum) {
        case ENOENT:
            return QStringLiteral("ファイルが見つかりません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("ファイルへのアクセスが拒否されました。");
        // A full disk and an exhausted disk quota read the same to the user.
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("ディスクの空き領域が不足しています。");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます。");
        case EROFS:
            return QStringLiteral("読み取り専用のディスクには書き込めません。");
        case EISDIR:
            return QStringLiteral("ファイルではなくフォルダです。");
        case ENOTDIR:
            return QStringLiteral("パスの途中にフォルダではないものがあります。");
        case EIO:
            return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("ファイルは使用中です。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名が長すぎます。");
        case ELOOP:
            return QStringLiteral("シンボリックリンクが循環しているか、多すぎます。");
        case EEXIST:
            return QStringLiteral("同じ名前のファイルがすでにあります。");
        case ENOTEMPTY:
            return QStringLiteral("フォルダが空ではありません。");
        case EXDEV:
            return QStringLiteral("別のディスクへは移動できません。");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます。");
        case ENOMEM:
            return QStringLiteral("メモリが不足しています。");
        case EINVAL:
            return QStringLiteral("ファイル名または操作が正しくありません。");
        // Both are transient, so the sentence asks for another attempt rather than naming a
        // lasting problem.
        case EAGAIN:
        case EINTR:
            return QStringLiteral("処理が中断されました。もう一度やり直してください。");
        // Stale handles and connection or host failures are all reported as an unreachable network
        // folder.
        case ESTALE:
        case ENOTCONN:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ETIMEDOUT:
        case ECONNRESET:
        case ECONNREFUSED:
            return QStringLiteral("ネットワーク上のフォルダに接続できません。");
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return QStringLiteral("ディスクや装置が見つかりません。");
        case EMLINK:
            return QStringLiteral("リンクが多すぎます。");
        case EOVERFLOW:
            return QStringLiteral("ファイルが大きすぎて扱えません。");
        // An operation that the file system or kernel does not provide is described as unsupported
        // on this disk.
        case ENOTSUP:
        case ENOSYS:
            return QStringLiteral("このディスクではその操作ができません。");
        case EBADF:
            return QStringLiteral("ファイルが開かれていません。");
        default:
            return QStringLiteral("システムのエラーが発生しました（エラー番号 %1）。").arg(errnum);
    }
}

}  // namespace fileio

QString ファイル装置エラー文(QFileDevice::FileError error) {
    switch (error) {
        // No error gives an empty string, so a caller can test the result with isEmpty().
        case QFileDevice::NoError:
            return {};
        case QFileDevice::ReadError:
            return QStringLiteral("ファイルの読み込み中にエラーが発生しました。");
        case QFileDevice::WriteError:
            return QStringLiteral("ファイルの書き込み中にエラーが発生しました。");
        case QFileDevice::FatalError:
            return QStringLiteral("ファイルの処理中に重大なエラーが発生しました。");
        case QFileDevice::ResourceError:
            return QStringLiteral("ディスクの空き領域かメモリが不足しています。");
        case QFileDevice::OpenError:
            return QStringLiteral("ファイルを開けません。");
        case QFileDevice::AbortError:
            return QStringLiteral("処理が中止されました。");
        case QFileDevice::TimeOutError:
            return QStringLiteral("時間切れになりました。");
        case QFileDevice::RemoveError:
            return QStringLiteral("ファイルを削除できません。");
        case QFileDevice::RenameError:
            return QStringLiteral("ファイルの名前を変更できません。");
        case QFileDevice::PositionError:
            return QStringLiteral("ファイルの読み書きの位置を移せません。");
        case QFileDevice::ResizeError:
            return QStringLiteral("ファイルの大きさを変えられません。");
        case QFileDevice::PermissionsError:
            return QStringLiteral("ファイルのアクセス権を変えられません。");
        case QFileDevice::CopyError:
            return QStringLiteral("ファイルをコピーできません。");
        // Breaks rather than returns, so it shares the closing general sentence with any value
        // outside the listed enumerators.
        case QFileDevice::UnspecifiedError:
            break;
    }
    return QStringLiteral("ファイルの処理中にエラーが発生しました。");
}

QString 画像読込みエラー文(画像読込みエラー error) {
    switch (error) {
        case 画像読込みエラー::ファイルなし:
            return QStringLiteral("ファイルが見つかりません。");
        case 画像読込みエラー::装置:
            return QStringLiteral("ファイルを読み込めません。");
        case 画像読込みエラー::形式非対応:
            return QStringLiteral("この形式の画像は読めません。");
        case 画像読込みエラー::データ不正:
            return QStringLiteral("画像のデータが壊れているか、画像ではありません。");
        // As with UnspecifiedError above, 不明 and any value outside the enumeration reach the
        // general image sentence at the end.
        case 画像読込みエラー::不明:
            break;
    }
    return QStringLiteral("画像を読み込めません。");
}
