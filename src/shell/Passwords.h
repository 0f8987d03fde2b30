#pragma once
// User passwords are kept as Argon2id hashes, never in clear.
#include <QString>

namespace merxa {

// An Argon2id hash string of the password (interactive limits).
QString hashPassword(const QString& password);
// True when the stored value is one of our hash strings.
bool isPasswordHash(const QString& stored);
// Compares a typed password with the stored value, exactly. An empty stored
// value matches only an empty password; a value from before hashing (plain
// text) is compared as it is.
bool passwordMatches(const QString& stored, const QString& typed);

} // namespace merxa
