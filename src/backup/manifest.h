#pragma once

// Internal to the backup module: the description "Ostrivel-copia.ini" a zip of ours holds.

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <optional>

namespace backup_manifest {

// What a description says.
struct Manifest
{
    qint64 cards = -1; // -1 when it does not say
    QDateTime taken;   // invalid when it does not say
};

// The description of a backup taken at `taken`.
QByteArray text(qint64 cards, const QDateTime& taken, int photos, int attachments);

// What the description `bytes` says; nothing when it is not one of ours.
std::optional<Manifest> parse(const QByteArray& bytes);

} // namespace backup_manifest
