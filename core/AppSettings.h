#pragma once

#include <QString>
#include <optional>

#include "IniFileCache.h"

// The per-user settings store: one section of a UTF-8 INI file in the user's
// configuration folder. Key names match without regard to case.
class AppSettings {
  public:
    static inline const QString アプリ名 = QStringLiteral("Velkaro Inc.");
    static inline const QString セクション = QStringLiteral("Mizorea");

    // The folder of the user's settings ($XDG_CONFIG_HOME/Velkaro Inc.).
    static QString 既定フォルダ();

    // A store on the settings file of the given folder.
    explicit AppSettings(const QString& folder = 既定フォルダ());

    QString フォルダ() const { return folder_; }
    QString ファイル() const { return cache_.path(); }

    // False, with the reason, when the settings file exists but cannot be
    // read; until it can, nothing is written to it.
    bool 読込み可能(QString* why = nullptr);

    // An absent key reads as "", and so does every key of a file that cannot
    // be read: where that difference matters, ask 読める値.
    QString 値(const QString& key);
    // Nothing (with the reason) when the file cannot be read.
    std::optional<QString> 読める値(const QString& key, QString* why = nullptr);
    // Creates or replaces the entry; the file is replaced atomically.
    // Refused when the file exists but cannot be read.
    bool 保存(const QString& key, const QString& value, QString* error = nullptr);

  private:
    QString folder_;
    IniFileCache cache_;
};
