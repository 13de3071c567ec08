#pragma once

#include <QString>

// The maker's addresses, opened by the launcher and the information windows.
inline const QString WebsiteAddress = QStringLiteral("https://www.ostrivel.example");
inline const QString ContactAddress = QStringLiteral("info@ostrivel.example");
