#pragma once

#include <QByteArray>
#include <QString>

// The photo file of a card: its record number followed by ".jpg", in the program folder.
QString photoPath(int number);

// The photo file of the record number shown as `position` (the text of lblPosizione, trimmed);
// empty when the text is not a record number, so that nothing is read or written for it.
QString photoPathFor(const QString& position);

// True when the bytes begin as every JPEG file does (the start-of-image marker).
bool looksLikeJpeg(const QByteArray& bytes);

// The bytes to write for a photo: its original JPEG file's bytes when the picture is still
// exactly the one decoded from them, so that an unchanged photo keeps its quality however
// often it is saved; empty when the picture must go through the encoder.
QByteArray originalBytesToKeep(bool pictureUnchanged, const QByteArray& original);

// A name chosen in the save dialog: a name without an extension gets ".jpg".
QString withJpegExtension(const QString& path);

// True when the file name ends in .jpg or .jpeg (any case).
bool hasJpegExtension(const QString& path);

// Writes the bytes as the whole content of the file. The old file, if any, is replaced only
// once every byte is written and synced, so a failure leaves it as it was. Returns false on
// any failure (a folder in the way, a full disk, a missing folder).
bool replaceFileWith(const QString& path, const QByteArray& bytes);
