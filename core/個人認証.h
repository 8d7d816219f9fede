#pragma once

#include <QString>

class AppSettings;

// The stored password (UserPass) is a salted, slow hash. A value of the
// earlier reversible form is still accepted once and then replaced by a hash.
// With no password stored, only the empty entry opens the program.
bool 個人認証パス照合(const QString& typed, AppSettings& settings);

// Stores the hash of a new password.
bool 個人認証パス登録(const QString& password, AppSettings& settings, QString* error = nullptr);

// True for a value in the hashed form.
bool 個人認証パスハッシュ形式(const QString& stored);
