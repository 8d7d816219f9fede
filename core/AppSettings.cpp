/*
 * Keeps per-user settings as values in one section of a UTF-8 INI file, read and written through
 * an IniFileCache that decodes its text as UTF-8. Readers go through 読める値, which checks the
 * cache's read error after fetching so that an unreadable file gives nothing rather than "". 保存
 * checks the key, makes the folder, sets the entry in the cached document and commits it. Values
 * pass through escape on the way in and unescape on the way out.
 */
#include "AppSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString decodeUtf8(QByteArrayView bytes) { return QString::fromUtf8(bytes); }

// Values are escaped so that no value can break the line structure.
QByteArray escape(const QString& value) {
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString unescape(QByteArrayView raw) {
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A lone backslash at the very end is kept as it is; after any other backslash, r and n
        // give back CR and LF and any other byte, a second backslash among them, is kept without
        // the escaping backslash.
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const char n = raw[++i];
        out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    }
    return QString::fromUtf8(out);
}

}  // namespace

QString AppSettings::既定フォルダ() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           アプリ名;
}

AppSettings::AppSettings(const QString& folder) : folder_(folder), cache_(&decodeUtf8) {
    cache_.setPath(folder + QStringLiteral("/Mizorea.ini"));
}

bool AppSettings::読込み可能(QString* why) { return cache_.readable(why); }

QString AppSettings::値(const QString& key) { return 読める値(key).value_or(QString()); }

std::optional<QString> AppSettings::読める値(const QString& key, QString* why) {
    const auto raw = cache_.current().value(セクション, key);
    // The error is checked after current(), so it reflects the look just made at the file.
    if (!cache_.readError().isEmpty()) {
        if (why) *why = cache_.readError();
        return std::nullopt;
    }
    return raw ? unescape(*raw) : QString();
}

bool AppSettings::保存(const QString& key, const QString& value, QString* error) {
    // "=" or a line break in a key would change how the line splits into key and value, so the key
    // is refused before anything is written.
    if (key.isEmpty() || key.contains(u'=') || key.contains(u'\r') || key.contains(u'\n')) {
        if (error) *error = QStringLiteral("設定の名前が正しくありません。");
        return false;
    }
    QDir().mkpath(folder_);
    cache_.current().set(セクション, key, セクション.toUtf8(), key.toUtf8(), escape(value));
    return cache_.commit(error);
}
