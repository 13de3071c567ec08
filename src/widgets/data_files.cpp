#include "widgets/data_files.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/journal.h"
#include "common/program_folder.h"
#include "common/regular_file.h"
#include "stock/movement.h"

#include <QDir>

bool isDataFile(const QString& path)
{
    const QString written = writtenPath(path);
    const QString archive = archivePath();
    for (const QString& data : {archive, archive_journal::journalPath(archive),
                                QDir(programFolder()).filePath(kStoreFileName), movementsPath()}) {
        if (isSameFileOrFolder(written, data))
            return true;
    }
    return false;
}
