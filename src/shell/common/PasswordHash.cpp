/*
 * Hashes and checks passwords with libsodium. Both ways in normalise the typed text alike;
 * changing that step would stop stored hashes from matching.
 */
#include "shell/common/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace {
QByteArray Normalised(const QString& typed) {
    return typed.trimmed().toLower().toUtf8();
}

void EnsureSodium() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString EncodePassword(const QString& typed) {
    EnsureSodium();
    const QByteArray pw = Normalised(typed);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& typed, const QString& storedHash) {
    EnsureSodium();
    const QByteArray pw = Normalised(typed);
    const QByteArray stored = storedHash.toLatin1();
    // STRBYTES counts the terminating zero, so text of that length or more cannot be a hash.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(stored.constData(), pw.constData(), quint64(pw.size())) == 0;
}
