#include "cli/photo_reader.h"

#include "common/regular_file.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// Qt refuses to decode a picture of more than 128 MB of pixels (about 33 megapixels at four
// bytes each), less than many phone photos. The limit is raised for the one read to what the
// largest photo takes at eight bytes a pixel (a 16-bit PNG), and put back afterwards.
class PhotoAllocationLimit
{
public:
    PhotoAllocationLimit() : m_previous(QImageReader::allocationLimit())
    {
        constexpr int needMb = int(kMaxPhotoPixels * 8 / (1024 * 1024)) + 1;
        if (m_previous != 0) // 0 is no limit at all; it stays so
            QImageReader::setAllocationLimit(std::max(m_previous, needMb));
    }
    ~PhotoAllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    PhotoAllocationLimit(const PhotoAllocationLimit&) = delete;
    PhotoAllocationLimit& operator=(const PhotoAllocationLimit&) = delete;

private:
    int m_previous;
};

// What Qt's image formats say while a photo is read ("libpng error: ..."): the system's own
// words, kept for the log instead of mixed into the tool's messages.
class QtWordsCaught
{
public:
    QtWordsCaught() : m_previous(qInstallMessageHandler(&keep)) { s_words = &m_words; }
    ~QtWordsCaught()
    {
        qInstallMessageHandler(m_previous);
        s_words = nullptr;
    }
    QtWordsCaught(const QtWordsCaught&) = delete;
    QtWordsCaught& operator=(const QtWordsCaught&) = delete;
    QString words() const { return m_words.join(QStringLiteral("; ")); }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_words)
            s_words->append(text);
    }
    static inline QStringList* s_words = nullptr;
    QStringList m_words;
    QtMessageHandler m_previous;
};

GreyPhoto refused(const QString& problem, const QString& detail = {})
{
    GreyPhoto photo;
    photo.problem = problem;
    photo.detail = detail;
    return photo;
}

// The picture in grey; a transparent ground is white, as on paper (in grey levels it would
// be black, the colour of the bars).
QImage greyOf(QImage image)
{
    if (image.hasAlphaChannel()) {
        QImage ground(image.size(), QImage::Format_RGB32);
        ground.fill(Qt::white);
        QPainter painter(&ground);
        painter.drawImage(0, 0, image);
        painter.end();
        image = ground;
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

GreyPhoto readGreyPhoto(const QString& path)
{
    // A pipe or a device in its place is refused before it is read: it could never end.
    QFile file;
    if (const std::optional<OpenFailure> failure = openRegularFile(file, path, QIODevice::ReadOnly))
        return refused(fileProblemText(failure->problem), openFailureDetail(*failure));

    const QtWordsCaught words;
    QImageReader reader(&file);
    if (!reader.canRead())
        return refused(QStringLiteral("non \u00E8 un'immagine che si possa leggere"),
                       reader.errorString());
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPhotoPixels)
        return refused(QStringLiteral("l'immagine \u00E8 troppo grande (%1 \u00D7 %2 pixel; se ne "
                                      "leggono fino a %3 milioni): ridurla e riprovare")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(kMaxPhotoPixels / 1'000'000));
    QImage image;
    {
        const PhotoAllocationLimit limit;
        image = reader.read();
    }
    if (image.isNull())
        return refused(QStringLiteral("l'immagine \u00E8 danneggiata o troppo grande"),
                       QStringLiteral("%1 %2").arg(reader.errorString(), words.words()));

    const QImage grey = greyOf(std::move(image));
    GreyPhoto photo;
    photo.width = grey.width();
    photo.height = grey.height();
    photo.bytesPerLine = int(grey.bytesPerLine());
    photo.pixels =
        QByteArray(reinterpret_cast<const char*>(grey.constBits()), qsizetype(grey.sizeInBytes()));
    return photo;
}
