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

// Whether the typed text opens a stored password. Exact comparison for plain
// text: case counts and no spaces are trimmed.
bool matches(const QString &stored, const QString &typed);

} // namespace PasswordHash

} // namespace purgely
