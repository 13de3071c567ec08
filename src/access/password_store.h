#pragma once

#include <QByteArray>
#include <QString>

// The access password store: an INI text file in the program folder, section "Accesso", key
// "Valore". The value is an Argon2id hash of the prepared password; a value written in the
// older ciphered hexadecimal form is still accepted, but every new password is stored hashed.

inline const QString kStoreFileName = QStringLiteral("unins000.dll");
inline const QString kStoreSection = QStringLiteral("Accesso");
inline const QString kStoreKey = QStringLiteral("Valore");

// The first password of a new installation, the one the user guide tells the user to type.
inline const QString kInitialPassword = QStringLiteral("GIRASOLEBIANCO");

// The store file of the program folder.
QString passwordStorePath();

// The stored value; empty when the file, section or key is missing. Throws AccessError when
// the file cannot be read.
QString readPasswordStore();

// Replaces the stored value, leaving the rest of the file alone. Throws AccessError when the
// store cannot be written; the old value then stays.
void writePasswordStore(const QString& value);

// A typed password as it is compared and stored: a-z folded to A-Z, then trimmed.
QString preparePassword(const QString& typed);

// Whether the typed password is the one of the stored value (a hash, or else the ciphered
// hexadecimal form, compared after deciphering and trimming). A blank password matches
// nothing. Throws AccessError when the stored value cannot be deciphered or verified.
bool passwordMatches(const QString& stored, const QString& typed);

// Whether a typed password is the first password of a new installation.
bool isInitialPassword(const QString& typed);

// The value to store for a typed password: a fresh hash of its prepared form.
QString storedValueFor(const QString& typed);

// Creates the store of a new installation in the folder, holding the initial password, unless
// a store is already there (it holds the user's password). Returns whether it was created;
// throws AccessError when it cannot be written.
bool createInitialStore(const QString& folder);

// What keeps the text of a store file from ever letting a password in.
enum class StoreDefect {
    None,      // a password can match it
    TooLarge,  // over the size of an INI file the program reads (kIniFileLimit)
    NoValue,   // no section "Accesso" with a key "Valore", or an empty value
    Malformed, // a value that is neither a hash that can be verified nor the older ciphered form
};
StoreDefect storeDefectOf(const QByteArray& text);
