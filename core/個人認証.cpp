/*
 * Stores and checks the personal password kept under UserPass in the settings. A new password is
 * saved as a libsodium Argon2 string. Checking takes one of three paths: an empty stored value, a
 * hash string, or the older Base64 form. The hash path first limits the costs the stored string
 * asks for. A match on the older form stores a hash in its place.
 */
#include "個人認証.h"

#include <sodium.h>

#include <QStringList>
#include <optional>

#include "AppSettings.h"
#include "CBase64.h"

namespace {

const QString kKey = QStringLiteral("UserPass");

bool ready() {
    // `sodium_init` runs once, and its result is kept in a function-local static.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool timingSafeEqual(const QByteArray& a, const QByteArray& b) {
    // The sizes are compared first. `sodium_memcmp` then compares the bytes in a time that does
    // not depend on where they differ.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

// A stored hash asks for no more work than is sensible on the window's
// thread: four times what 個人認証パス登録 sets (a second or two), far below the
// minutes of work and gigabytes of memory that a hand-edited value can ask for.
bool 個人認証パスハッシュ妥当(const QString& stored) {
    // $argon2id$v=19$m=65536,t=2,p=1$salt$hash (memory in KiB)
    const QStringList parts = stored.split(u'$');
    // Splitting on '$' gives six parts, the first empty because the string starts with '$'.
    if (parts.size() != 6 || !parts[0].isEmpty()) return false;
    if (parts[1] != u"argon2id" && parts[1] != u"argon2i") return false;
    if (!parts[2].startsWith(u"v=")) return false;
    const QStringList costs = parts[3].split(u',');
    if (costs.size() != 3) return false;
    const auto cost = [&](int i, QStringView name) -> std::optional<qulonglong> {
        if (!costs[i].startsWith(name)) return std::nullopt;
        bool ok = false;
        const qulonglong v = costs[i].mid(name.size()).toULongLong(&ok);
        return ok ? std::optional(v) : std::nullopt;
    };
    const auto m = cost(0, u"m="), t = cost(1, u"t="), p = cost(2, u"p=");
    if (!m || !t || !p) return false;
    // m is in KiB, so libsodium's byte limit is divided by 1024. t may be four times the
    // interactive pass count, and p allows one to four lanes.
    return *m <= 4ULL * crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           *t <= 4ULL * crypto_pwhash_OPSLIMIT_INTERACTIVE && *p >= 1 && *p <= 4;
}

}  // namespace

bool 個人認証パスハッシュ形式(const QString& stored) {
    // Only the prefix is tested here; the costs are checked when the password is compared.
    return stored.startsWith(QStringLiteral("$argon2"));
}

bool 個人認証パス登録(const QString& password, AppSettings& settings, QString* error) {
    if (!ready()) {
        if (error) *error = QStringLiteral("暗号ライブラリを初期化できません。");
        return false;
    }
    // `crypto_pwhash_str` writes an ASCII, NUL-ended string holding the algorithm, costs, a random
    // salt and the hash.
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

bool 個人認証パス未設定(AppSettings& settings) {
    const auto stored = settings.読める値(kKey);
    // A value that cannot be read gives false, so an unreadable settings file is not taken as a
    // first start.
    return stored && stored->isEmpty();
}

bool 個人認証パス照合(const QString& typed, AppSettings& settings, QString* why) {
    const auto stored = settings.読める値(kKey, why);
    if (!stored) return false;
    if (stored->isEmpty()) return typed.isEmpty();
    if (!ready()) {
        if (why) *why = QStringLiteral("暗号ライブラリを初期化できません。");
        return false;
    }
    if (個人認証パスハッシュ形式(*stored)) {
        // The costs are checked before verifying, so a hand-edited value cannot make the check run
        // for minutes.
        if (!個人認証パスハッシュ妥当(*stored)) {
            if (why)
                *why = QStringLiteral("保存されている個人認証パスワードの形式が正しくありません。");
            return false;
        }
        const QByteArray hash = stored->toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // The earlier form: Base64 of the code page 932 bytes.
    bool encodable = false;
    // A typed character with no code page 932 form makes `encodable` false, and then the entry
    // cannot match.
    const QString encoded = CBase64().StrConvBase64(typed, true, true, &encodable);
    if (!encodable || !timingSafeEqual(encoded.toLatin1(), stored->toLatin1())) return false;
    // The result is not checked: the entry opens either way, and if saving fails the older form
    // stays for the next check.
    個人認証パス登録(typed, settings);
    return true;
}
