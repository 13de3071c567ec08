#pragma once

#include "access/password_hash.h"

#include <QHash>
#include <QString>

// The stored hash of a prepared password. Hashing is slow on purpose; each password is hashed
// once for the whole run of a test executable.
inline QString hashOf(const QString& prepared)
{
    static QHash<QString, QString> cache;
    if (!cache.contains(prepared))
        cache.insert(prepared, hashPassword(prepared));
    return cache.value(prepared);
}
