#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <functional>

// Every file and folder under a folder: relative path -> bytes ("<folder>" for a folder; a file
// that cannot be read is "<unreadable>"). Paths for which `skip` answers true are left out.
inline QMap<QString, QByteArray>
folderSnapshot(const QString& root, const std::function<bool(const QString&)>& skip = {})
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (skip && skip(name))
            continue;
        QFile file(path);
        files.insert(name, it.fileInfo().isDir()            ? QByteArrayLiteral("<folder>")
                           : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                            : QByteArrayLiteral("<unreadable>"));
    }
    return files;
}
