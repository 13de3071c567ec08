#pragma once

#include "archive/archive.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;

// Read-only access to an archive file, for the list scans: it never creates, writes or
// completes anything, so the report tool leaves the folder exactly as it found it, and a window
// reads through the Archive it opened (which made a missing file and completed a journal). Reads
// follow the rules of Archive's: a shared lock for the time of each read, and the card of a journal
// left by an interrupted rewrite shown in place of the one on disk.
class ArchiveReader
{
public:
    // The archive at `path`; nothing when its folder is there and holds no such file. Throws
    // ArchiveError when the folder is missing or cannot be entered, or when the file cannot be
    // opened for reading or is not a regular file (a pipe in its place never makes it wait).
    static std::optional<ArchiveReader> open(const QString& path);
    // Reads `archive`, opened for writing, through its own file, for as long as it stays open.
    static ArchiveReader over(Archive& archive);

    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;
    ~ArchiveReader();

    // Number of whole records; stray bytes at the end are not a card. Fails as Archive's does
    // for more records than a record number can count.
    int CardCount() const;
    // As Archive::readBlock; several threads may call it at once. They share one shared lock,
    // and a run of reads leaves the file unlocked for a moment now and then, so that an instance
    // waiting to save gets its turn (see lists/scan/list_scan.h).
    int readBlock(int first, int count, char* out);
    // Every whole record, read under one shared lock held for the whole read, with the card of
    // an interrupted rewrite in its place: a copy of the archive in which no card is torn.
    QByteArray readAll();
    // The same copy handed to `sink` a block of whole records at a time, under one shared lock
    // held until the last block: for an archive larger than memory should hold. Returns the
    // number of records.
    qint64 copyAll(const std::function<void(const char* bytes, qsizetype size)>& sink);

private:
    struct Shared;
    ArchiveReader(std::unique_ptr<QFile> owned, QFile& file, QString journal);

    std::unique_ptr<QFile> m_owned;
    QFile* m_file;
    QString m_journal;
    std::unique_ptr<Shared> m_shared;
};
