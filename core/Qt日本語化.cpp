#include "Qt日本語化.h"

#include <langinfo.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace {

// The few words of Qt's that its Japanese translation lacks: the file
// dialog's type of a folder and a drive.
class MissingJapanese final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        if (qstrcmp(source, "Folder") == 0) return QStringLiteral("フォルダー");
        if (qstrcmp(source, "Drive") == 0) return QStringLiteral("ドライブ");
        if (qstrcmp(source, "Unknown") == 0) return QStringLiteral("不明");
        return {};
    }
};

}  // namespace

Qt日本語化::Qt日本語化() : hadAll_(qEnvironmentVariableIsSet("LC_ALL")), all_(qgetenv("LC_ALL")) {
    qputenv("LC_ALL", "ja_JP.UTF-8");
}

bool Qt日本語化::適用() {
    // Read now, while the environment names Japanese: Qt keeps what it read.
    (void)QLocale::system().name();
    if (hadAll_)
        qputenv("LC_ALL", all_);
    else
        qunsetenv("LC_ALL");
    // The C library took the locale the environment named, which need not
    // exist on the machine: it gets the user's back, and so do the programs
    // started from here.
    std::setlocale(LC_ALL, "");
    // Qt, starting, had made the characters UTF-8 where the user's locale
    // names none (LANG unset): its own conversions assume it, so that much
    // of its choice stays.
    if (qstricmp(nl_langinfo(CODESET), "UTF-8") != 0 && !std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QCoreApplication::installTranslator(new MissingJapanese(QCoreApplication::instance()));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
