#include "card/photo_io.h"

#include "card/photo_store.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

void PhotoOriginal::remember(const QImage& image, const QByteArray& bytes)
{
    if (image.isNull() || !looksLikeJpeg(bytes)) {
        forget();
        return;
    }
    m_key = image.cacheKey();
    m_bytes = bytes;
}

void PhotoOriginal::forget()
{
    m_key = 0;
    m_bytes.clear();
}

QByteArray PhotoOriginal::bytesFor(const QImage& image) const
{
    return originalBytesToKeep(!image.isNull() && image.cacheKey() == m_key, m_bytes);
}

namespace {

// Qt refuses to decode a picture of more than 128 MB of pixels (about 33 megapixels), which
// many phone and camera photos are. Photos may take up to 1 GB (a 250-megapixel picture), for
// the one read only.
constexpr int kPhotoAllocationLimitMb = 1024;

class PhotoAllocationLimit
{
public:
    PhotoAllocationLimit() : m_previous(QImageReader::allocationLimit())
    {
        // 0 is no limit at all; it stays so.
        if (m_previous != 0)
            QImageReader::setAllocationLimit(std::max(m_previous, kPhotoAllocationLimitMb));
    }
    ~PhotoAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    PhotoAllocationLimit(const PhotoAllocationLimit&) = delete;
    PhotoAllocationLimit& operator=(const PhotoAllocationLimit&) = delete;

private:
    int m_previous;
};

} // namespace

std::optional<ReadPicture> readPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format comes from the content; the extension only helps where the content cannot
    // tell (the SVG artwork).
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setDecideFormatFromContent(true);
    // A phone photo taken sideways carries an orientation tag: it is shown upright.
    reader.setAutoTransform(true);
    QImage image;
    {
        const PhotoAllocationLimit limit;
        image = reader.read();
    }
    if (image.isNull())
        return std::nullopt;
    ReadPicture result;
    result.image = std::move(image);
    if (looksLikeJpeg(bytes))
        result.jpegBytes = bytes;
    return result;
}

bool writePicture(const QString& path, const QImage& image, const PhotoOriginal& original)
{
    if (image.isNull())
        return false;
    const bool jpeg = hasJpegExtension(path);
    QByteArray bytes = jpeg ? original.bytesFor(image) : QByteArray();
    if (bytes.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format =
            jpeg ? QByteArray("jpg") : QFileInfo(path).suffix().toLower().toLatin1();
        QImageWriter writer(&buffer, format);
        QImage opaque = image;
        if (jpeg) {
            writer.setQuality(90);
            // JPEG has no transparency: transparent parts become white, not black.
            if (image.hasAlphaChannel()) {
                opaque = QImage(image.size(), QImage::Format_RGB32);
                opaque.fill(Qt::white);
                QPainter painter(&opaque);
                painter.drawImage(0, 0, image);
            }
        }
        if (!writer.write(opaque))
            return false;
    }
    return replaceFileWith(path, bytes);
}
