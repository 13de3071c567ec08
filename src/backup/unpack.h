#pragma once

// Internal to the backup module: the unpacking of a zip into a restore's staging folder.

#include "backup/backup.h"

#include <QString>
#include <QStringList>

namespace backup {
class ZipChecker;
}

namespace backup_unpack {

// Reads the zip once, through `checker` (so with every check of inspectZip) and into `folder`,
// each entry written in chunks as it is read. Returns the items the zip brings into the data
// folder, in the zip's order (the archive, the store, each photo, the attachments folder), and
// in `inspection` what the checker found: a zip it refuses leaves part of its files in
// `folder`. A disk that fails throws restore_io::StepFailure.
// `progress` (when given) hears of every entry and chunk; false from it stops the reading with
// backup_texts::kRestoreStopped as the inspection's message.
QStringList unpack(const QString& zipPath, const QString& folder, backup::ZipChecker& checker,
                   backup::Inspection* inspection, const backup::RestoreProgress& progress = {});

} // namespace backup_unpack
