#include "card/card_photo.h"

#include "card/photo_store.h"
#include "card/save_rules.h"
#include "widgets/photo_view.h"

#include <QFileInfo>

CardPhoto::CardPhoto(PhotoView* view, const PhotoView* blank) : m_view(view), m_blank(blank) {}

void CardPhoto::load(const QString& position)
{
    // A file that is there but cannot be read is remembered, so that Save does not replace it
    // by the default picture while the user leaves the photo alone.
    m_unread = {};
    const QString path = photoPathFor(position);
    if (path.isEmpty() || !show(path)) {
        showDefault();
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_unread = {recordNumberOf(position), m_view->image().cacheKey()};
    }
}

void CardPhoto::clear()
{
    showDefault();
    m_unread = {};
}

void CardPhoto::showDefault()
{
    m_view->setImage(m_blank->image());
}

bool CardPhoto::show(const QString& path)
{
    const std::optional<ReadPicture> read = readPicture(path);
    if (!read)
        return false;
    m_view->setImage(read->image);
    m_original.remember(read->image, read->jpegBytes);
    return true;
}

bool CardPhoto::store(int number)
{
    // A photo file that could not be read, with the default picture shown in its place since:
    // the file stays as it is.
    const QImage shown = m_view->image();
    if (m_unread.number == number && shown.cacheKey() == m_unread.pictureKey &&
        QFileInfo::exists(photoPath(number)))
        return true;
    // The card is already saved; a photo that cannot be written stays shown (the caller says
    // so), so the user can save it again or elsewhere.
    if (!writePicture(photoPath(number), shown, m_original)) {
        qWarning("The photo of card %d could not be written", number);
        return false;
    }
    m_unread = {};
    return true;
}

bool CardPhoto::saveAs(const QString& path) const
{
    return writePicture(path, m_view->image(), m_original);
}
