#include "RuntimeDir.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

bool 実行時フォルダ用意() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return true;
    const uid_t uid = geteuid();
    const passwd* pw = getpwuid(uid);
    const QString user = pw != nullptr && *pw->pw_name != '\0' ? QString::fromLocal8Bit(pw->pw_name)
                                                               : QString::number(uid);
    const QByteArray path =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + user);

    // mkdir first: a check before it would race whoever creates the name in
    // between. What was already there must be this user's own folder, not a
    // link to one, since the folder in a shared temp folder may be planted.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid) return false;
    // Qt accepts the folder only with mode 0700 exactly, whatever the umask
    // or an older program left on it.
    if ((st.st_mode & 07777) != 0700 && chmod(path.constData(), 0700) != 0) return false;
    return qputenv("XDG_RUNTIME_DIR", path);
}
