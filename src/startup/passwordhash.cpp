/*
 * Makes and checks stored passwords with libsodium. The stored text tells its own kind: matches()
 * verifies what isHash() knows by its Argon2id prefix and compares the rest directly.
 */
#include "startup/passwordhash.h"

#include <sodium.h>

namespace purgely::PasswordHash {

namespace {

bool sodiumReady()
{
    // Runs once, on first use. sodium_init() gives 1 when the library was already set up, so only
    // a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<QString> hash(const QString &password)
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The resulting string carries its salt and limits, so matches() needs nothing else to verify
    // it.
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool matches(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return stored == typed;
    // Without libsodium a hash matches nothing, while plain text was already settled above.
    if (!sodiumReady())
        return false;
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace purgely::PasswordHash
