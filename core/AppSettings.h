#pragma once

#include <QString>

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

    // An absent key reads as "".
    QString 値(const QString& key);
    // Creates or replaces the entry; the file is replaced atomically.
    bool 保存(const QString& key, const QString& value, QString* error = nullptr);

  private:
    QString folder_;
    IniFileCache cache_;
};
