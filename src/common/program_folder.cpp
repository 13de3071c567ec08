/*
 * Resolves file names against two process-wide folder texts kept in function-local statics, where
 * an empty text means not set: the shipped folder then falls back to the program folder, and the
 * program folder to the executable's.
 */
#include "common/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString& shippedFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

void setProgramFolder(const QString& folder)
{
    overrideFolder() = folder;
}

QString shippedFile(const QString& name)
{
    return QDir(shippedFolder().isEmpty() ? programFolder() : shippedFolder()).filePath(name);
}

void setShippedFolder(const QString& folder)
{
    shippedFolder() = folder;
}
