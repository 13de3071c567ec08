#pragma once

#include <QString>

class QWidget;

// The file dialogs of the card window, the webcam window, the attachments dialog and the
// launcher's backups. Every dialog goes through here, so tests can answer them without a real
// dialog (card/card_seams.h).
namespace fileDialogs {

enum class Mode { Open, Save, Folder };

// What a dialog asks: its title, its filter list, the proposed name (save only).
struct Request
{
    Mode mode = Mode::Open;
    QString title;
    QString filter; // Qt filter list, ";;" between the types
    QString proposedName;
    QString defaultSuffix;
    QString folder; // where the dialog opens; empty: where it opened last
};

// dlgFile of the card window: a JPEG or bitmap picture to load.
Request openPhoto();
// dlgSalvaFile of the card and webcam windows: where to write the photo, proposed "Foto.jpg".
Request savePhoto();
// dlgFile of the attachments dialog: any file.
Request attachFile();

// The launcher's backup: the folder to write it into.
Request backupFolder();
// The launcher's restore: the backup zip to restore, looked for first among `folder`'s.
Request openBackup(const QString& folder);

// Shows the dialog and returns the chosen path, or an empty text when the user cancelled.
QString choose(QWidget* parent, const Request& request);

} // namespace fileDialogs
