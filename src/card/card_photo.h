#pragma once

#include "card/photo_io.h"

class PhotoView;

// The photo of the card shown: read from the card's photo file and written back to it, a
// JPEG's own bytes kept while its picture is unchanged, and a photo file that cannot be read
// left as it is while the default picture stands in for it.
class CardPhoto final
{
public:
    // `view` shows the photo; `blank` holds the default picture.
    CardPhoto(PhotoView* view, const PhotoView* blank);

    // Shows the photo of the record number shown as `position`, or the default picture. No
    // message: a missing or unreadable file shows the default picture.
    void load(const QString& position);
    // The default picture of a card that has no photo file yet.
    void clear();
    void showDefault();
    // Shows a picture file, remembering a JPEG's bytes; false when unreadable (nothing changes).
    bool show(const QString& path);
    // Writes the picture as the photo file of the record number; false when it could not be
    // written (the picture stays shown). An unread photo file left alone is kept as it is.
    bool store(int number);
    // Writes the picture to a file of the user's; false when it could not be written.
    bool saveAs(const QString& path) const;

private:
    PhotoView* m_view;
    const PhotoView* m_blank;
    // The JPEG file bytes of the photo shown, while it is unchanged.
    PhotoOriginal m_original;
    // The card's photo file that could not be read, and the picture shown in its place.
    struct UnreadPhoto
    {
        int number = 0;
        qint64 pictureKey = 0;
    };
    UnreadPhoto m_unread;
};
