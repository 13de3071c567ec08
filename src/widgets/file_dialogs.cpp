#include "widgets/file_dialogs.h"

#include "widgets/widgets_seams.h"

#include <QFileDialog>
#include <QUrl>

namespace fileDialogs {

namespace {
using Dialog = std::function<QString(QWidget*, const Request&)>;
Dialog& testDialog()
{
    static Dialog dialog;
    return dialog;
}
} // namespace

void setFileDialogForTesting(Dialog dialog)
{
    testDialog() = std::move(dialog);
}

Request openPhoto()
{
    Request r;
    r.mode = Mode::Open;
    r.title = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
    r.filter = QStringLiteral("Immagine JPEG (*.jpg; *.jpeg) (*.jpg *.jpeg);;"
                              "Immagine Bitmap (*.bmp) (*.bmp)");
    return r;
}

Request savePhoto()
{
    Request r;
    r.mode = Mode::Save;
    r.title = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
    r.filter = QStringLiteral("File Jpeg (*.jpg) (*.jpg)");
    r.proposedName = QStringLiteral("Foto.jpg");
    r.defaultSuffix = QStringLiteral("jpg");
    return r;
}

Request attachFile()
{
    Request r;
    r.mode = Mode::Open;
    r.title = QStringLiteral("Selezionare il file da allegare:");
    r.filter = QStringLiteral("Tutti i file (*.*) (*)");
    return r;
}

Request backupFolder(const QString& folder, const QStringList& drives)
{
    Request r;
    r.mode = Mode::Folder;
    r.title = QStringLiteral("Selezionare la cartella in cui salvare la copia di sicurezza.");
    r.folder = folder;
    r.places = drives;
    return r;
}

Request openBackup(const QString& folder)
{
    Request r;
    r.mode = Mode::Open;
    r.title = QStringLiteral("Selezionare la copia di sicurezza da ripristinare.");
    r.filter = QStringLiteral("Copia di sicurezza di Ostrivel (*.zip) (*.zip)");
    r.folder = folder;
    return r;
}

Request saveMovements(const QString& proposedName)
{
    Request r;
    r.mode = Mode::Save;
    r.title = QStringLiteral("Selezionare dove salvare i movimenti.");
    r.filter = QStringLiteral("File CSV (*.csv) (*.csv)");
    r.proposedName = proposedName;
    r.defaultSuffix = QStringLiteral("csv");
    return r;
}

void prepare(QFileDialog& dialog, const Request& request)
{
    if (!request.filter.isEmpty())
        dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    dialog.setSizeGripEnabled(true);
    // Each type is shown by its description alone; the pattern in the last brackets is Qt's.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (request.mode == Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.selectFile(request.proposedName);
    } else if (request.mode == Mode::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.places.isEmpty()) {
        QList<QUrl> places = dialog.sidebarUrls();
        for (const QString& folder : request.places) {
            const QUrl place = QUrl::fromLocalFile(folder);
            if (!places.contains(place))
                places << place;
        }
        dialog.setSidebarUrls(places);
    }
}

QString choose(QWidget* parent, const Request& request)
{
    if (testDialog())
        return testDialog()(parent, request);

    QFileDialog dialog(parent, request.title);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace fileDialogs
