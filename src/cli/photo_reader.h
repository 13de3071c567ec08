#pragma once

#include "codes/code_reader.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A photo file's picture as 8-bit grey levels, for the code reader of the report tool's codice,
// or why there is none.
struct GreyPhoto
{
    QByteArray pixels; // `height` lines of `bytesPerLine` bytes
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    QString problem; // Italian, to follow "impossibile leggere la foto ...: "; empty when read
    QString detail;  // the system's own words on a failure, for the log only

    GreyPicture picture() const
    {
        return {reinterpret_cast<const unsigned char*>(pixels.constData()), width, height,
                bytesPerLine};
    }
};

// Reads the photo at a path.
using PhotoReader = std::function<GreyPhoto(const QString& path)>;

// The photo reader on Qt's image formats (in a library of its own, the only part of the report
// tool on Qt Gui: cli/photo_reader_image.cpp). Photos of up to kMaxPhotoPixels are read.
GreyPhoto readGreyPhoto(const QString& path);
inline constexpr qint64 kMaxPhotoPixels = 64'000'000;
