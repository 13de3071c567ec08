#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

// The bytes of the member `name` of the zip at `path`, read through libzip; empty when the zip
// cannot be opened or has no such member.
inline QByteArray zipEntry(const QString& path, const QString& name)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), 0)) {
            bytes.resize(qsizetype(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return bytes;
}
