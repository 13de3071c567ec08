#pragma once

#include <QString>

// Salted, slow password hashes (Argon2id, libsodium's interactive limits) in the encoded text
// form "$argon2id$v=19$m=...,t=...,p=...$salt$hash".

// True for a text in the encoded hash form (as opposed to any other stored value).
bool isPasswordHash(const QString& value);

// A new hash of the password, with a fresh random salt. Throws AccessError on failure.
QString hashPassword(const QString& password);

// Whether a hash can be verified: in the encoded form, with parameters libsodium reads and no
// more work than the program's own hashes ask for.
bool isWellFormedPasswordHash(const QString& hash);

// Whether the password is the one of the hash. Throws AccessError when the hash is malformed.
bool verifyPasswordHash(const QString& hash, const QString& password);
