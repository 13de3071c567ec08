#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

// Pictures of the program's windows for the manual and the desktop's software centre, taken
// on the offscreen platform over the example archive (example_archive.h) on a fixed day, so
// that the same build gives the same pictures.

// The day the pictures are taken on: the program's clock is set to it.
inline const QDate kPictureDay{2026, 10, 12};

// The file names of the pictures, in the order they are taken ("login.png", "avvio.png", ...).
QStringList windowPictureNames();

// Fills the program folder with the example archive, then opens each window, grabs it and
// saves it as a PNG file into `folder`. Needs a QApplication and the artwork; sets the clock and
// leaves it set. Returns an empty text on success, else what went wrong (a window that showed a
// message or did not come to the state its picture shows, a picture that could not be written).
QString takeWindowPictures(const QString& folder);
