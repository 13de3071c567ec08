#pragma once

#include <QByteArray>
#include <QString>

// Typed passwords are kept in memory no longer than needed: the bytes handed to the hashing
// library live in a buffer of their own that is zeroed as soon as it is dropped.

// The UTF-8 bytes of a text (as QString::toUtf8 gives them) in one buffer that only this
// object holds, zeroed by wipe() and by the destructor. Not copyable, so no second copy of the
// bytes is ever made.
class SecretUtf8
{
public:
    explicit SecretUtf8(const QString& text);
    ~SecretUtf8();
    SecretUtf8(const SecretUtf8&) = delete;
    SecretUtf8& operator=(const SecretUtf8&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return m_size; }
    // Zeroes the bytes and makes the text empty; the buffer itself is released by the
    // destructor.
    void wipe();

private:
    QByteArray m_bytes;
    unsigned long long m_size = 0;
};

// Zeroes the characters of a text that no other QString shares, then empties it. A shared
// text is only emptied: its characters belong to the other copies too.
void wipeText(QString& text);
