#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Reading and writing photo files, keeping the bytes of a JPEG original so that a photo that
// was not changed is written back exactly as it was read.
//
// A picture moves between image controls by value; a QImage copy shares its pixels and its
// cacheKey, so a picture is "unchanged" while it has the cacheKey of the image decoded from
// the original bytes. Any other picture (a webcam frame, a bitmap, the artwork) has another key.
class PhotoOriginal
{
public:
    // Remembers `bytes` as the JPEG original of `image`; bytes that are not a JPEG are dropped.
    void remember(const QImage& image, const QByteArray& bytes);
    void forget();
    // The original bytes when `image` is still the picture decoded from them, else empty.
    QByteArray bytesFor(const QImage& image) const;

private:
    qint64 m_key = 0;
    QByteArray m_bytes;
};

// A picture file as read: the picture turned upright by its orientation tag, and the file's
// bytes when it is a JPEG.
struct ReadPicture
{
    QImage image;
    QByteArray jpegBytes;
};

// Reads a JPEG, BMP (or the program's SVG artwork). Empty when the file is missing or is not
// a readable picture.
std::optional<ReadPicture> readPicture(const QString& path);

// Writes the picture to the file: the original's bytes when it is unchanged and the file is a
// JPEG file, otherwise the picture encoded in the format of the file's extension (JPEG for
// .jpg and .jpeg). The old file is replaced only by a complete new one. False on any failure.
bool writePicture(const QString& path, const QImage& image, const PhotoOriginal& original);
