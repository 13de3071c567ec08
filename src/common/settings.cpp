#include "common/settings.h"

// OSTRIVEL_CONTACT_ADDRESS and OSTRIVEL_WEBSITE_ADDRESS come from src/common/CMakeLists.txt,
// whose cache entries of the same names let a build choose its own addresses.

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
