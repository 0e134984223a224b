#pragma once

#include <QString>

#include <optional>

namespace purgely {

// How the start-up password is kept. New passwords are stored as Argon2id hash
// strings; a value stored before hashing was introduced, or put into the store
// by hand, is any other text and is compared exactly as typed.
namespace PasswordHash {

// A fresh Argon2id hash string for the password; nothing when hashing could
// not be done (out of memory).
std::optional<QString> hash(const QString &password);

bool isHash(const QString &stored);

enum class Verdict
{
    Opens,
    Refused,
    // A stored hash that is not checked at all: its parameters cannot be
    // read, or checking it would take more memory or time than we allow. A
    // planted hash would otherwise hold the program for minutes or take
    // gigabytes.
    Uncheckable
};

// Whether the typed text opens a stored password. Exact comparison for plain
// text: case counts and no spaces are trimmed.
Verdict check(const QString &stored, const QString &typed);
inline bool matches(const QString &stored, const QString &typed)
{
    return check(stored, typed) == Verdict::Opens;
}

// The most a stored hash may ask for before it is refused unchecked: four
// times the memory and twice the passes of what hash() writes.
constexpr quint64 kMaxMemoryKiB = 256 * 1024;
constexpr quint64 kMaxPasses = 4;
constexpr quint64 kMaxLanes = 16;

} // namespace PasswordHash

} // namespace purgely
