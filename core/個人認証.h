#pragma once

#include <QString>

class AppSettings;

// The stored password (UserPass) is a salted, slow hash. A value of the
// earlier reversible form is still accepted once and then replaced by a hash.
// With no password stored, only the empty entry opens the program; a settings
// file that cannot be read opens nothing, since the password it holds is not
// known. why, when given, receives the reason of a refusal that is not a
// wrong entry.
bool 個人認証パス照合(const QString& typed, AppSettings& settings, QString* why = nullptr);

// True when the settings could be read and hold no password: the first start.
bool 個人認証パス未設定(AppSettings& settings);

// Stores the hash of a new password.
bool 個人認証パス登録(const QString& password, AppSettings& settings, QString* error = nullptr);

// True for a value in the hashed form.
bool 個人認証パスハッシュ形式(const QString& stored);
