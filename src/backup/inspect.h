#pragma once

// Internal to the backup module: the checks of a zip, run as it is read.

#include "access/password_store.h"
#include "backup/backup.h"
#include "backup/backup_zip.h"
#include "backup/manifest.h"

#include <QByteArray>

#include <optional>

namespace backup {

// Every check inspectZip runs, as a sink of the read: counts what the zip holds, keeps the two
// small entries that must be read (the description and the password store) within their
// bounds, and refuses, before any entry is read, a zip whose entries unpack to more than
// `room` bytes (kNoRoom). A restore reads the zip once, through this and into its staging
// folder.
class ZipChecker final : public backup_zip::Sink
{
public:
    explicit ZipChecker(qint64 room);

    bool start(qint64 total, QString* message) override;
    bool begin(const backup_zip::Entry& entry, QString* message) override;
    bool take(const char* bytes, qsizetype size, QString* message) override;
    bool end(const backup_zip::Entry& entry, QString* message) override;

    // What the read that ended with `end` found.
    Inspection inspection(const backup_zip::ReadEnd& end) const;

private:
    // The refusal of a zip read through, or an empty text when a restore can take it.
    QString refusal() const;

    qint64 m_room;
    Contents m_found;
    std::optional<backup_manifest::Manifest> m_manifest;
    bool m_archive = false;
    std::optional<StoreDefect> m_store; // nothing while the zip has shown no password store
    QByteArray m_kept;
    bool m_keeping = false;
};

} // namespace backup
