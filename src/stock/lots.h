#pragma once

#include "archive/archive.h"
#include "archive/record.h"

#include <QList>
#include <QString>

// The lots of one product: the cards whose trimmed code equals the trimmed `code` (compared
// exactly, as the import compares codes), with their 0-based record index, in record order; none
// for an empty code, and none when the archive is not made yet. Read-only, through the shared
// scan of the lists; throws ArchiveError when the archive cannot be read.
struct CardAt
{
    int index = 0;
    TSchedaProdotto card;
};
QList<CardAt> findLots(const QString& code, const QString& archive = archivePath());
