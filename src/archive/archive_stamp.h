#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// What the archive's files look like from outside, for telling whether something read from the
// archive may have changed since: the archive's and its journal's presence, size, modification
// time and identity (a file put in the archive's place by a restore is another file).
struct ArchiveStamp
{
    struct File
    {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0; // since the epoch
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const File&) const = default;
    };
    bool readable = false; // the files could be looked at
    File archive;
    File journal;
    bool operator==(const ArchiveStamp&) const = default;
};

// The stamp of the archive at `path` (and of its journal beside it), as the files are now.
ArchiveStamp archiveStampOf(const QString& path);

// Whether what was read from the archive when `before` was taken (at `takenAt`) still holds now
// that its files show `after`: the same stamp, and the archive and journal last changed well
// before `takenAt`. A file system may keep modification times to a second or two (a USB
// stick's), so a change in the moments around the reading could leave the same time behind.
bool archiveUnchangedSince(const ArchiveStamp& before, const QDateTime& takenAt,
                           const ArchiveStamp& after);
