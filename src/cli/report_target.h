#pragma once

#include <QString>

#include <optional>

// Where the report tool may write an export file. It only reads the data folder: it never
// writes onto the archive, its journal or the password store, whatever path or link leads to
// them, nor anywhere inside the data folder.

// Why the export may not be written at `target` for the data folder `folder`, as the message
// says it; nothing when it may.
std::optional<QString> refusedExportTarget(const QString& target, const QString& folder);

// Why a backup may not be written into `destination` for the data folder `folder` (it is the
// data folder or inside it), as the message says it; nothing when it may.
std::optional<QString> refusedBackupFolder(const QString& destination, const QString& folder);
