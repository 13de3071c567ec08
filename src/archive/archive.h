#pragma once

#include "archive/record.h"

#include <QString>

#include <memory>
#include <stdexcept>

class QFile;

// Any failure to open, read, seek, lock, write, sync or close the archive. The message names
// the failing step, the file and the OS error text, for the log; windows show their own text.
class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The archive file name in the program folder.
QString archivePath();

// Test seam: the next CloseArchive closes the file and then fails, as a failing close of the
// OS (a network share losing the connection) would.
void failNextArchiveCloseForTesting();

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
    // Opens the file for reading and writing; throws ArchiveError when it cannot.
    static Archive OpenArchive(const QString& path = archivePath());

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    // Number of whole records; stray bytes at the end are not a card.
    int CardCount() const;
    // The record at a 0-based index; fails at or beyond CardCount.
    TSchedaProdotto ReadCard(int index);
    // Reads up to `count` whole records from the 0-based `first` into `out` (room for count
    // records), in one read under one shared lock. Returns the number read: fewer at the end,
    // 0 from CardCount on; a negative first or count fails.
    int ReadBlock(int first, int count, char* out);
    // Rewrites the record at the index in place, through the journal.
    void WriteCard(int index, const TSchedaProdotto& card);
    // Writes the record after the last whole one, over any stray bytes an interrupted append
    // left there, and returns its record number.
    int AppendCard(const TSchedaProdotto& card);
    // Closes the file, reporting a failing close.
    void CloseArchive();

private:
    Archive(std::unique_ptr<QFile> file, QString journal);
    // Throws unless the archive is open.
    QFile& file() const;
    // Throws unless the 0-based index names a whole record; `what` is "read" or "write".
    void checkIndex(int index, const char* what) const;

    std::unique_ptr<QFile> m_file;
    QString m_journal;
};
