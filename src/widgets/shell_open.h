#pragma once

#include <QString>

class QUrl;

// Hands a file, folder, web address or mail link to the desktop, which opens it with the
// program associated with it. A target enclosed in double quotes is one target. Nothing is
// reported when it cannot be opened. Tests take the desktop's place (widgets/widgets_seams.h).
namespace TMisc {

void Open(const QString& sCommand);

// The URL that Open hands to the desktop for a command.
QUrl targetOf(const QString& sCommand);

} // namespace TMisc
