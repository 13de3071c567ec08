#pragma once

#include <QString>

#include <functional>

class QUrl;

// Hands a file, folder, web address or mail link to the desktop, which opens it with the
// program associated with it. A target enclosed in double quotes is one target. Nothing is
// reported when it cannot be opened.
namespace TMisc {

void Open(const QString& sCommand);

// The URL that Open hands to the desktop for a command.
QUrl targetOf(const QString& sCommand);

// Receives the URLs instead of the desktop (tests); an empty function restores the desktop.
void setOpener(std::function<void(const QUrl&)> opener);

} // namespace TMisc
