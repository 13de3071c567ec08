#include "archive/archive_reader.h"

#include "archive/journal.h"
#include "archive/record_io.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

std::optional<ArchiveReader> ArchiveReader::open(const QString& path)
{
    // Checked first, so that a missing file is never created: a QFile opened read-only would
    // not create it either, but this tells "missing" from "cannot be opened".
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        archive_io::fail(*file, "open failed");
    return ArchiveReader(std::move(file), archive_journal::journalPath(path));
}

ArchiveReader::ArchiveReader(std::unique_ptr<QFile> file, QString journal)
    : m_file(std::move(file)), m_journal(std::move(journal))
{
}
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;
ArchiveReader::~ArchiveReader() = default;

int ArchiveReader::CardCount() const
{
    return static_cast<int>(m_file->size() / TSchedaProdotto::Size);
}

int ArchiveReader::ReadBlock(int first, int count, char* out)
{
    return archive_io::readBlock(*m_file, m_journal, first, count, out);
}
