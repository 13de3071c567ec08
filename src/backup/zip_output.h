#pragma once

// Internal to the backup module: where libzip writes a new zip. The zip is written into a
// temporary file "<path>.XXXXXX" beside `path` (six letters or digits), held under a lock for
// as long as it is written, synced and renamed to `path` once whole, and removed on any
// failure. A temporary file left by a backup that was killed carries no lock any more, and
// removeStaleTemporaries clears it away.

#include <QDateTime>
#include <QString>

#include <zip.h>

#include <functional>

namespace zip_output {

// A libzip source that writes a new zip at `path`, which must not exist: for
// zip_open_from_source with ZIP_CREATE. Nothing, with `error` set, when it cannot be made.
zip_source_t* create(const QString& path, zip_error_t* error);

// Removes the temporary files in `folder` for which `ours` answers true (given a file's name)
// that no running write holds and that were last changed before `changedBefore`: a temporary
// file an older version left unlocked is spared while it may still be written. Anything that
// cannot be checked is left where it is.
void removeStaleTemporaries(const QString& folder, const std::function<bool(const QString&)>& ours,
                            const QDateTime& changedBefore);

} // namespace zip_output
