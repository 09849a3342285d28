#pragma once

#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str format) of the
// trimmed, lower-cased text, so the case-insensitive match stays and nothing can be decoded.
QString EncodePassword(const QString& typed);
// True when typed (trimmed, lower-cased) matches the stored hash.
bool VerifyPassword(const QString& typed, const QString& storedHash);
