#pragma once

#include "archive/archive.h"

#include <QString>

#include <memory>
#include <optional>

class QFile;

// Read-only access to an archive file, for tools that must leave the folder exactly as they
// found it: it never creates, writes or completes anything. Reads follow the rules of
// Archive's: a shared lock for the time of each read, and the card of a journal left by an
// interrupted rewrite shown in place of the one on disk.
class ArchiveReader
{
public:
    // The archive at `path`; nothing when its folder is there and holds no such file. Throws
    // ArchiveError when the folder is missing or cannot be entered, or when the file cannot be
    // opened for reading or is not a regular file (a pipe in its place never makes it wait).
    static std::optional<ArchiveReader> open(const QString& path);

    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;
    ~ArchiveReader();

    // Number of whole records; stray bytes at the end are not a card. Fails as Archive's does
    // for more records than a record number can count.
    int CardCount() const;
    // As Archive::ReadBlock; several threads may call it at once.
    int ReadBlock(int first, int count, char* out);

private:
    struct Shared;
    ArchiveReader(std::unique_ptr<QFile> file, QString journal);

    std::unique_ptr<QFile> m_file;
    QString m_journal;
    std::unique_ptr<Shared> m_shared;
};
