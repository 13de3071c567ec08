#include "common/settings.h"

// A build may choose its own addresses (CMake cache entries of the same names).
#ifndef OSTRIVEL_CONTACT_ADDRESS
#define OSTRIVEL_CONTACT_ADDRESS "info@ostrivel.example"
#endif
#ifndef OSTRIVEL_WEBSITE_ADDRESS
#define OSTRIVEL_WEBSITE_ADDRESS "https://www.ostrivel.example"
#endif

TextSetting::TextSetting(const char* builtIn) : m_builtIn(QString::fromUtf8(builtIn)) {}

QString TextSetting::value() const
{
    return m_value.value_or(m_builtIn);
}

void TextSetting::set(std::optional<QString> value)
{
    m_value = std::move(value);
}

TextSetting ContactAddress(OSTRIVEL_CONTACT_ADDRESS);
TextSetting WebsiteAddress(OSTRIVEL_WEBSITE_ADDRESS);
