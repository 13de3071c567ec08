#pragma once

#include "stock/movement.h"

#include <QStringList>

// Reading the movement journal. A line that cannot be read (a damaged last line, left by another
// program's crash) is skipped and named in the warnings, never fatal.
struct MovementLog
{
    QList<Movement> movements; // in file order
    QStringList warnings;      // Italian, one per skipped line ("Riga 12 di Movimenti.csv ...")
};
// A missing file is an empty log; a file that cannot be opened throws ArchiveError.
MovementLog readMovements(const QString& path = movementsPath());

// This copy's workstation name for the journal: "host/user".
QString workstationName();
