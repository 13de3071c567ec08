#include "backup/manifest.h"

#include <QString>
#include <QStringList>

namespace backup_manifest {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

QByteArray text(qint64 cards, const QDateTime& taken, int photos, int attachments)
{
    return QStringLiteral("[Ostrivel-copia]\nformato=1\nschede=%1\ndata=%2\nfoto=%3\nallegati=%4\n")
        .arg(cards)
        .arg(taken.toString(kDateFormat))
        .arg(photos)
        .arg(attachments)
        .toUtf8();
}

std::optional<Manifest> parse(const QByteArray& bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.value(0) != QLatin1String("[Ostrivel-copia]") ||
        !lines.contains(QLatin1String("formato=1")))
        return std::nullopt;
    Manifest manifest;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("data=")))
            manifest.taken = QDateTime::fromString(line.mid(5), kDateFormat);
        else if (line.startsWith(QLatin1String("schede=")))
            manifest.cards = line.mid(7).toLongLong();
    }
    return manifest;
}

} // namespace backup_manifest
