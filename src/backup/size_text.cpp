#include "backup/size_text.h"

#include "common/formats.h"

#include <QLocale>

#include <cmath>

namespace backup_size {

QString text(qint64 bytes)
{
    constexpr double kK = 1024.0;
    if (bytes < 1024)
        return QStringLiteral("%1 byte").arg(bytes);
    // Decimals enough for two sizes a message compares to read apart.
    const auto shown = [](double value, double scale) {
        return numberText(std::round(value * scale) / scale);
    };
    const double value = double(bytes);
    if (value < kK * kK)
        return shown(value / kK, 1) + QStringLiteral(" KB");
    if (value < kK * kK * kK)
        return shown(value / (kK * kK), 10) + QStringLiteral(" MB");
    return shown(value / (kK * kK * kK), 100) + QStringLiteral(" GB");
}

QString countText(qint64 count)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(count);
}

} // namespace backup_size
