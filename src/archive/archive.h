#pragma once

#include "archive/archive_error.h"
#include "archive/record.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QFile;

// The archive's file name, and its path in the program folder.
inline const QString kArchiveFileName = QStringLiteral("Magazzino.pro");
QString archivePath();

// Puts the file `replacement` (in the archive's folder) in place of the archive at `path`, or
// removes the archive when `replacement` is empty, under the archive's write lock, so that no
// save of another instance is halfway through it. The rename is atomic: a crash leaves the old or
// the new archive. A journal left beside the old archive belongs to it and is removed. Throws
// ArchiveError when the lock cannot be taken or the file cannot be replaced.
void ReplaceArchive(const QString& path, const QString& replacement);

// The archive as a batch's plan sees it, under the batch's exclusive lock (see WriteBatch): read
// straight from the file, which nothing else writes meanwhile. Valid only during the plan's call.
class LockedArchive
{
public:
    virtual ~LockedArchive() = default;
    virtual int CardCount() const = 0;
    // The record at a 0-based index, as on disk; fails at or beyond CardCount.
    virtual TSchedaProdotto ReadCard(int index) const = 0;
};

// What one durable step writes.
struct ArchiveBatch
{
    struct Rewrite
    {
        int index = 0; // 0-based, below CardCount
        TSchedaProdotto card;
    };
    std::vector<Rewrite> rewrites;        // distinct indexes
    std::vector<TSchedaProdotto> appends; // new cards after the last whole one, in order
    QString appendPath;                   // the file whose end gets appendBytes, in the archive's
                                          // folder (a journal names it relative to that folder)
    QByteArray appendBytes;               // appended as they are; the caller writes the header of
                                          // a missing or empty file into them (a step that
                                          // failed may leave the file created and empty)
    bool empty() const { return rewrites.empty() && appends.empty() && appendBytes.isEmpty(); }
};

// The product archive: fixed 2592-byte records, no header; record number = index + 1.
// An Archive is the archive opened for one action (opening creates a missing file empty) and
// is closed when the action ends; the destructor closes it on every path, failures included.
// Several running copies may share the file: each write holds an exclusive OS lock on it only
// for the time of that write, and is synced to disk before it returns; each read holds a shared
// lock for the time of the read. A lock held elsewhere is waited for a bounded time, then the
// action fails; a file system that cannot lock is used without the lock.
// A rewrite in place goes through a redo journal beside the file (see archive/journal.h), so a
// crash or power loss leaves the old or the new card, never a mix: opening the archive and every
// write complete a journal left behind, and every read shows the journal's card in its place.
class Archive
{
public:
    // Opens the file for reading and writing; throws ArchiveError when it cannot, or when it is
    // not a regular file (a pipe in its place never makes the open wait).
    static Archive OpenArchive(const QString& path = archivePath());

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    // Number of whole records; stray bytes at the end are not a card. An archive of more records
    // than a record number can count (over 5 TiB, a damaged or sparse file) fails as too large.
    int CardCount() const;
    // The record at a 0-based index; fails at or beyond CardCount.
    TSchedaProdotto ReadCard(int index);
    // Reads up to `count` whole records from the 0-based `first` into `out` (room for count
    // records), in one read under one shared lock. Returns the number read: fewer at the end,
    // 0 from CardCount on; a negative first or count fails.
    int readBlock(int first, int count, char* out);
    // Rewrites the record at the index in place, through the journal.
    void WriteCard(int index, const TSchedaProdotto& card);
    // Writes the record after the last whole one, over any stray bytes an interrupted append
    // left there, and returns its record number. Fails when that number could not be counted.
    int AppendCard(const TSchedaProdotto& card);
    // Appends `count` cards as AppendCard does, in one write under one lock and one sync (an
    // import of many cards), and returns the record number of the first. A failure part-way
    // leaves the whole cards written before it and, at most, stray bytes after them.
    int AppendCards(const TSchedaProdotto* cards, int count);
    // One durable step of several cards and lines of a text file beside the archive (the
    // movement journal): after a crash at any point, all of it or none. Under one exclusive
    // lock, held for the whole step, `plan` is called once with the archive as it is (a journal
    // left by an interrupted step completed first) and returns what to write; nothing is written
    // when it returns an empty batch or throws (the exception goes on to the caller). A batch
    // with an index out of range or twice, or text bytes without a file, fails with nothing
    // written. The batch is written to the redo journal and synced (archive/batch_journal.h), then
    // the records are rewritten and appended, the bytes appended to `appendPath` (created when
    // missing), each synced, and the journal removed. A failure after the journal is whole
    // leaves it for the next writer or opening to complete; reads show its cards meanwhile.
    // Returns the record number of the first appended card, 0 when none.
    int WriteBatch(const std::function<ArchiveBatch(const LockedArchive&)>& plan);
    // Closes the file, reporting a failing close.
    void CloseArchive();

private:
    friend class ArchiveReader;
    Archive(std::unique_ptr<QFile> file, QString journal);
    // Throws unless the archive is open.
    QFile& file() const;
    // Throws unless the 0-based index names a whole record; `what` is "read" or "write".
    void checkIndex(int index, const char* what) const;

    std::unique_ptr<QFile> m_file;
    QString m_journal;
};

// Paces a writer of many cards (an import). Each write takes the archive's lock and lets it go,
// but takes it again at once: another instance, which tries for the lock every few milliseconds,
// would hardly ever find it free and its save would fail. Called between two writes, this
// pauses the writer, with the lock free, for longer than the other instance's pause between tries,
// once the writer has been writing for a while since its last pause.
class WritePacer
{
public:
    // How long the writer goes on between two pauses, and how long it pauses.
    static constexpr std::chrono::milliseconds kWriting{200};
    static constexpr std::chrono::milliseconds kPause{30};

    void betweenWrites();

private:
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};
