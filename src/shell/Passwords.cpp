/*
 * Hashes passwords as Argon2id strings with libsodium and checks a typed password against a stored
 * value that is either such a hash or older plain text.
 */
#include "shell/Passwords.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace merxa {

namespace {
void ensureSodium()
{
    // std::call_once retries if the lambda throws, so a failed sodium_init is attempted again on
    // the next call instead of being remembered.
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot start");
    });
}
} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // crypto_pwhash_STRBYTES has room for the whole encoded hash, including its terminating NUL,
    // which fromLatin1 reads up to.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    // Values not in hash form are compared as exact, case-sensitive text.
    if (!isPasswordHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    // crypto_pwhash_str_verify returns 0 only on a match. A malformed hash string also yields
    // non-zero, so it counts as no match.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

} // namespace merxa
