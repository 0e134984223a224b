/*
 * Makes Argon2id strings with libsodium and checks typed text against what is stored. check tells
 * a hash string from plain text by its prefix, then reads the cost with costOf and holds it
 * against withinCeiling before the verifier runs, because verifying spends the memory and passes
 * that the stored string itself names.
 */
#include "core/passwordhash.h"

#include <QRegularExpression>

#include <algorithm>

#include <sodium.h>

namespace purgely::PasswordHash {

namespace {

// What hash() writes must stay well inside what check() accepts.
static_assert(crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024 * 4 <= kMaxMemoryKiB);
static_assert(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE * 2 <= kMaxPasses);

bool sodiumReady()
{
    // sodium_init gives 1 when the library was set up already, hence the test for not negative.
    // The result, a failure too, stands for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

struct Cost
{
    quint64 memoryKiB = 0;
    quint64 passes = 0;
    quint64 lanes = 0;
};

// The cost parameters of "$argon2id$v=19$m=65536,t=2,p=1$salt$hash"; nothing
// when they cannot be read.
std::optional<Cost> costOf(const QString &stored)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\$argon2id\$v=\d{1,10}\$m=(\d{1,20}),t=(\d{1,20}),p=(\d{1,20})\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+$)"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    Cost cost;
    // Twenty digits can still exceed 64 bits, as 99999999999999999999 does; the conversion then
    // clears its flag.
    bool ok[3] = {};
    cost.memoryKiB = match.captured(1).toULongLong(&ok[0]);
    cost.passes = match.captured(2).toULongLong(&ok[1]);
    cost.lanes = match.captured(3).toULongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    return cost;
}

bool withinCeiling(const Cost &cost)
{
    // Argon2 takes at least eight blocks of 1 KiB per lane, whatever m says.
    const quint64 lanes = std::min(cost.lanes, kMaxLanes + 1);
    // The lanes are capped at 17, which keeps this product from wrapping around and still fails
    // the limit of 16. With m=8 and p=4 the memory counted is 32 KiB.
    const quint64 memory = std::max(cost.memoryKiB, 8 * lanes);
    return cost.passes <= kMaxPasses && lanes <= kMaxLanes && memory <= kMaxMemoryKiB;
}

} // namespace

std::optional<QString> hash(const QString &password)
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The string carries its own random salt and cost, so hashing one password twice gives two
    // different strings.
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

Verdict check(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return stored == typed ? Verdict::Opens : Verdict::Refused;
    const std::optional<Cost> cost = costOf(stored);
    // The verifier needs the text in a buffer of its fixed size.
    if (!cost || !withinCeiling(*cost) || stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return Verdict::Uncheckable;
    if (!sodiumReady())
        return Verdict::Refused;
    // The zeros behind the copied text end the string for the verifier; the size check above
    // leaves room for at least one.
    char hashText[crypto_pwhash_STRBYTES] = {};
    const QByteArray latin1 = stored.toLatin1();
    std::copy(latin1.begin(), latin1.end(), hashText);
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText, utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0
               ? Verdict::Opens
               : Verdict::Refused;
}

} // namespace purgely::PasswordHash
