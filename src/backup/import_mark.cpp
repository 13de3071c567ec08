#include "backup/import_mark.h"

#include "archive/archive_error.h"
#include "archive/file_lock.h"
#include "archive/record_io.h"
#include "backup/backup.h"
#include "backup/backup_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace backup {

namespace {

const QByteArray kMarkStart = "[Ostrivel-importazione]\ncopia=";

QString markPathOf(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kImportMarkName);
}

// The backup a mark's text names, as a path inside the data folder; empty when it names none
// or one outside the folder.
QString backupNamedBy(const QByteArray& text, const QString& dataFolder)
{
    if (!text.startsWith(kMarkStart))
        return {};
    const QString relative =
        QString::fromUtf8(text.mid(kMarkStart.size()).split('\n').value(0)).trimmed();
    const QString path = QDir::cleanPath(QDir(dataFolder).filePath(relative));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        !path.startsWith(QDir::cleanPath(dataFolder) + u'/'))
        return {};
    return path;
}

} // namespace

// The mark's open file and the lock on it, held while the import runs.
struct ImportMark::Held
{
    QFile file;
    std::optional<archive_lock::FileLock> lock;
};

ImportMark::ImportMark(const QString& dataFolder, const QString& backupZip)
    : m_held(std::make_unique<Held>()), m_path(markPathOf(dataFolder))
{
    const QString relative = QDir(dataFolder).relativeFilePath(backupZip);
    try {
        // Opened without truncating and locked before it is written: the mark of an import
        // under way in another instance is never overwritten.
        m_held->file.setFileName(m_path);
        if (!m_held->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            archive_io::fail(m_held->file, "open failed");
        m_held->lock.emplace(m_held->file, archive_lock::FileLock::Kind::Exclusive);
        const QByteArray text = kMarkStart + relative.toUtf8() + '\n';
        if (!m_held->file.resize(0) || m_held->file.write(text) != text.size())
            archive_io::fail(m_held->file, "write failed");
        archive_io::syncToDisk(m_held->file);
        archive_io::syncFolderOf(m_path);
        m_ok = true;
    } catch (const ArchiveError& error) {
        qWarning("The import's mark could not be made: %s", error.what());
        m_held.reset();
    }
}

ImportMark::~ImportMark()
{
    end();
}

void ImportMark::end()
{
    if (!m_held)
        return;
    // Removed while it is still locked, so no other instance ever takes a finished import for one
    // cut short.
    if (m_ok && !QFile::remove(m_path))
        qWarning("The import's mark %s could not be removed", qPrintable(m_path));
    try {
        archive_io::syncFolderOf(m_path);
    } catch (const ArchiveError& error) {
        qWarning("Syncing the data folder after an import failed: %s", error.what());
    }
    m_held.reset();
}

InterruptedImport rollBackInterruptedImport(const QString& dataFolder)
{
    InterruptedImport found;
    const QString path = markPathOf(dataFolder);
    if (!QFileInfo(path).isFile())
        return found;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return found;
    std::optional<archive_lock::FileLock> lock;
    try {
        lock.emplace(file, archive_lock::FileLock::Kind::Exclusive);
    } catch (const ArchiveError&) {
        return found; // another instance is importing: its mark is not one left behind
    }
    // Another instance may have ended its import while this one waited for the lock.
    if (!QFileInfo(path).isFile())
        return found;
    found.found = true;
    const QString zip = backupNamedBy(file.read(4096), dataFolder);
    const Outcome restored =
        zip.isEmpty() ? Outcome{false, {}, backup_texts::kNotOurs} : restore(dataFolder, zip);
    found.rolledBack = restored.ok;
    found.message = restored.ok ? backup_texts::kImportRolledBack
                                : backup_texts::kImportNotRolledBack.arg(restored.message);
    // Either way the mark goes: a backup that cannot be restored now never will be, and the
    // user has been told what the archive holds.
    QFile::remove(path);
    try {
        archive_io::syncFolderOf(path);
    } catch (const ArchiveError& error) {
        qWarning("Syncing the data folder after an import's roll-back failed: %s", error.what());
    }
    return found;
}

} // namespace backup
