#pragma once

// The test seams of archive/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include <functional>

class QFile;

namespace archive_io {

// The points a save passes, in order, and the close that ends every action. A test hook sees each
// one and may end the process there (as a crash or a power loss would) or throw (as a failing disk
// would). "Half" points lie in the middle of a write: the first half of the bytes is in the file,
// the rest is not.
enum class Step {
    // rewrite of a record in place
    JournalOpened,  // journal file created, still empty
    JournalHalf,    // half of the journal written
    JournalWritten, // whole journal written, not yet synced
    JournalSynced,  // journal synced to disk
    FolderSynced,   // the folder holding the journal synced
    RecordHalf,     // half of the record written in place
    RecordWritten,  // whole record written in place, not yet synced
    RecordSynced,   // record synced
    JournalRemoved, // journal removed: the rewrite is complete
    // a batch (Archive::WriteBatch): its journal passes the steps above from JournalOpened to
    // FolderSynced, then these, then JournalRemoved. Completing a batch's journal passes these
    // again, then RecoveryRemoved.
    BatchRecordsHalf,    // half of the batch's rewritten records written in place
    BatchRecordsWritten, // every rewritten record written, not yet synced
    BatchAppendHalf,     // half of the batch's new records written after the last whole one
    BatchAppendWritten,  // every new record written, not yet synced
    BatchSynced,         // the archive synced
    TextHalf,            // half of the bytes appended to the text file (when there are any)
    TextWritten,         // every byte appended, not yet synced
    TextSynced,          // the text file synced
    // completion of a journal left by an interrupted rewrite
    RecoveryHalf,    // half of the journal's record written in place
    RecoveryWritten, // whole record written, not yet synced
    RecoverySynced,  // record synced, journal not yet removed
    RecoveryRemoved, // journal removed
    // append
    AppendHalf,    // half of the new record written after the last whole one
    AppendWritten, // whole record written, not yet synced
    AppendSynced,  // record synced
    // the end of an action
    ArchiveClosed, // the archive file closed: a hook that throws here is a close that fails
};
inline constexpr int kStepCount = int(Step::ArchiveClosed) + 1;

// The step's name, for test data and messages.
const char* stepName(Step step);

// Every following step is reported to `hook`. With a hook set, each write goes out in two
// halves so that the Half steps exist.
void setStepHookForTesting(std::function<void(Step step)> hook);

} // namespace archive_io

namespace archive_lock {

enum class Attempt; // archive/file_lock.h: the outcome of one try at a lock

// Every following try at the exclusive (write) or shared (read) lock goes through `attempt`
// instead of the OS call.
void setAttemptForTesting(std::function<Attempt(QFile& file)> attempt);
void setSharedAttemptForTesting(std::function<Attempt(QFile& file)> attempt);

} // namespace archive_lock
