#include "個人認証.h"

#include <sodium.h>

#include "AppSettings.h"
#include "CBase64.h"

namespace {

const QString kKey = QStringLiteral("UserPass");

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool timingSafeEqual(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

}  // namespace

bool 個人認証パスハッシュ形式(const QString& stored) {
    return stored.startsWith(QStringLiteral("$argon2"));
}

bool 個人認証パス登録(const QString& password, AppSettings& settings, QString* error) {
    if (!ready()) {
        if (error) *error = QStringLiteral("暗号ライブラリを初期化できません。");
        return false;
    }
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray utf8 = password.toUtf8();
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        if (error) *error = QStringLiteral("パスワードを保存するためのメモリが足りません。");
        return false;
    }
    return settings.保存(kKey, QString::fromLatin1(hash), error);
}

bool 個人認証パス照合(const QString& typed, AppSettings& settings) {
    const QString stored = settings.値(kKey);
    if (stored.isEmpty()) return typed.isEmpty();
    if (!ready()) return false;
    if (個人認証パスハッシュ形式(stored)) {
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // The earlier form: Base64 of the code page 932 bytes.
    bool encodable = false;
    const QString encoded = CBase64().StrConvBase64(typed, true, true, &encodable);
    if (!encodable || !timingSafeEqual(encoded.toLatin1(), stored.toLatin1())) return false;
    個人認証パス登録(typed, settings);
    return true;
}
