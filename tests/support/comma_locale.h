#pragma once

#include <QByteArray>

#include <clocale>
#include <cstring>

// An installed C locale whose decimal point is a comma, or empty when there is none. scripts/test
// builds one into the build tree (LOCPATH), so that CI runs the locale cases.
inline QByteArray findCommaLocale()
{
    const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
    QByteArray found;
    for (const char* name :
         {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
    std::setlocale(LC_NUMERIC, saved.constData());
    return found;
}
