#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The file dialogs of the card window, the webcam window, the attachments dialog, the
// launcher's backups and the movements' export. Every dialog goes through here, so tests can answer
// them without a real dialog (card/card_seams.h).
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
    // Folders added to the places at the dialog's side (Qt's own dialog; a desktop's dialog
    // lists its drives itself).
    QStringList places;
};

// dlgFile of the card window: a JPEG or bitmap picture to load.
Request openPhoto();
// dlgSalvaFile of the card and webcam windows: where to write the photo, proposed "Foto.jpg".
Request savePhoto();
// dlgFile of the attachments dialog: any file.
Request attachFile();

// The launcher's backup: the folder to write it into, opened in `folder`, with the removable
// drives `drives` among the places.
Request backupFolder(const QString& folder, const QStringList& drives);
// The launcher's restore: the backup zip to restore, looked for first among `folder`'s.
Request openBackup(const QString& folder);

// The movements window's export: the CSV file to write, proposed `proposedName`.
Request saveMovements(const QString& proposedName);

// Sets `dialog` up as `request` asks; choose does it before it shows the dialog.
void prepare(QFileDialog& dialog, const Request& request);

// Shows the dialog and returns the chosen path, or an empty text when the user cancelled.
QString choose(QWidget* parent, const Request& request);

} // namespace fileDialogs
