#pragma once

// An import is all or nothing, even when the program is killed or the power goes during it.
// Before its first write, the data folder gets a mark naming the automatic backup taken just
// before; the mark stays locked by the importing copy and goes when the import ends. A mark
// found at start-up that no copy holds was left by an import cut short: the backup it names is
// restored, so the archive is as it was before that import.

#include <QString>

#include <memory>

namespace backup {

// The mark's file in the data folder.
inline const QString kImportMarkName = QStringLiteral(".importazione");

// The mark of a running import, for the object's lifetime. Made with the backup just taken
// (inside the data folder); ok() is false when it could not be written and synced, and the
// import must then write nothing.
class ImportMark
{
public:
    ImportMark(const QString& dataFolder, const QString& backupZip);
    ~ImportMark();
    ImportMark(const ImportMark&) = delete;
    ImportMark& operator=(const ImportMark&) = delete;

    bool ok() const { return m_ok; }
    // The import has ended (whole, or stopped by an error the user is told of): the mark goes.
    void end();

private:
    struct Held;
    std::unique_ptr<Held> m_held;
    QString m_path;
    bool m_ok = false;
};

// What the start-up found of an import cut short.
struct InterruptedImport
{
    bool found = false;      // a mark that no copy holds was there
    bool rolledBack = false; // the backup was restored: the archive is as before that import
    QString message;         // for the user, in Italian, when found
};

// Looks for the mark of an import cut short in the data folder and rolls that import back.
// A mark another running copy holds (an import under way) is left alone.
InterruptedImport rollBackInterruptedImport(const QString& dataFolder);

} // namespace backup
