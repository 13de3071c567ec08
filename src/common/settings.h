#pragma once

#include <QString>

#include <optional>

// A text setting of the program: a built-in value (chosen when the program is built) that can
// be replaced for the rest of the run. It reads as a QString wherever one is expected.
class TextSetting final
{
public:
    explicit TextSetting(const char* builtIn);

    QString value() const;
    operator QString() const { return value(); }

    // A new value for the run; std::nullopt brings back the built-in value.
    void set(std::optional<QString> value);

private:
    QString m_builtIn;
    std::optional<QString> m_value;
};

// The maker's contact e-mail address: the information window's link text and its mail link.
extern TextSetting ContactAddress;
// The maker's website address: the copyright window's link text, opened by it and by the
// launcher.
extern TextSetting WebsiteAddress;
