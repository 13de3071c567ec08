#include "access/secret_text.h"

#include <sodium.h>

// toUtf8 makes a new array that nothing else shares; it is filled up to its size only, so
// zeroing that much wipes every byte of the text.
SecretUtf8::SecretUtf8(const QString& text)
    : m_bytes(text.toUtf8()), m_size(static_cast<unsigned long long>(m_bytes.size()))
{
}

SecretUtf8::~SecretUtf8()
{
    wipe();
}

void SecretUtf8::wipe()
{
    if (m_size > 0)
        sodium_memzero(m_bytes.data(), std::size_t(m_size));
    m_size = 0;
}

void wipeText(QString& text)
{
    if (text.isDetached() && !text.isEmpty())
        sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    // Emptied; the zeroed buffer stays with the text until the text goes.
    text.resize(0);
}
