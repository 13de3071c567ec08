#pragma once

#include <QString>

class QWidget;

// The file dialogs of the card window, the webcam window and the attachments dialog. Every
// dialog goes through here, so tests can answer them without a real dialog
// (card/card_seams.h).
namespace fileDialogs {

enum class Mode { Open, Save };

// What a dialog asks: its title, its filter list, the proposed name (save only).
struct Request
{
    Mode mode = Mode::Open;
    QString title;
    QString filter; // Qt filter list, ";;" between the types
    QString proposedName;
    QString defaultSuffix;
};

// dlgFile of the card window: a JPEG or bitmap picture to load.
Request openPhoto();
// dlgSalvaFile of the card and webcam windows: where to write the photo, proposed "Foto.jpg".
Request savePhoto();
// dlgFile of the attachments dialog: any file.
Request attachFile();

// Shows the dialog and returns the chosen path, or an empty text when the user cancelled.
QString choose(QWidget* parent, const Request& request);

} // namespace fileDialogs
