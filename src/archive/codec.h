#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Windows-1252, the one-byte text of the archive fields and of the spreadsheet export.
// A character that Windows-1252 cannot carry becomes '?'. The five bytes that Windows-1252
// leaves undefined (81, 8D, 8F, 90, 9D) decode to the control characters of the same code and
// encode back to the same byte, so no byte read from a file is ever lost or rejected.
QByteArray toWindows1252(QStringView text);
QString fromWindows1252(QByteArrayView bytes);
// The text in Windows-1252, or nothing when it holds a character that no byte decodes to (such
// a text can never equal or occur in a decoded field or line).
std::optional<QByteArray> toWindows1252Exactly(QStringView text);

// Turns a text into a field of width W: the text trimmed, its first 255 characters converted to
// Windows-1252, cut to W bytes; the result is the length byte followed by the bytes kept.
QByteArray StoreText(const QString& text, int width);

// Turns a field (its length byte followed by its W bytes) back into text. A length byte larger
// than the field's width reads the whole width and never past it.
QString LoadText(QByteArrayView field);
