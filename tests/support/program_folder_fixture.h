#pragma once

#include "common/program_folder.h"

#include <QTemporaryDir>

// A fresh, empty program folder for the lifetime of the object.
class TempProgramFolder
{
public:
    TempProgramFolder() { setProgramFolder(m_dir.path()); }
    ~TempProgramFolder() { setProgramFolder(QString()); }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
