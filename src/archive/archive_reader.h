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
    // The archive at `path`; nothing when there is no such file (its folder possibly missing
    // too). Throws ArchiveError when the file exists but cannot be opened for reading.
    static std::optional<ArchiveReader> open(const QString& path);

    ArchiveReader(ArchiveReader&&) noexcept;
    ArchiveReader& operator=(ArchiveReader&&) noexcept;
    ~ArchiveReader();

    // Number of whole records; stray bytes at the end are not a card.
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
