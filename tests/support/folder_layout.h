#pragma once

#include "common/data_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// A scratch tree with every place the data folder can be found in, named as the cases name
// them:
//   prog/                a portable program folder
//   usr/bin/             an installed program's folder (usr/share/ostrivel beside it)
//   home/                the user's home folder (no .local/share yet)
//   xdg/                 a folder for $XDG_DATA_HOME
//   chosen/, other/      empty folders to choose
//   file                 a regular file
class FolderLayout
{
public:
    FolderLayout()
    {
        const QDir root(m_dir.path());
        for (const char* folder :
             {"prog", "usr/bin", "usr/share/ostrivel", "home", "xdg", "chosen", "other"})
            root.mkpath(QString::fromLatin1(folder));
        QFile file(root.filePath(QStringLiteral("file")));
        m_ready = m_dir.isValid() && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

    bool ready() const { return m_ready; }

    // The path of a place of the tree ("" for the root itself).
    QString path(const QString& relative) const
    {
        return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
    }

    // Every file and folder of the tree, relative to its root, sorted: to see that a step made
    // nothing, or only what it should.
    QStringList entries() const
    {
        QStringList entries;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << QDir(m_dir.path()).relativeFilePath(it.next());
        entries.sort();
        return entries;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};
