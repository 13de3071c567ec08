#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The launcher's discreet links below its panel's layout: "Copia di sicurezza" writes a backup
// of the data folder into a folder the user chooses outside it; "Ripristina copia" shows what a
// chosen backup holds and, once confirmed, puts it in place of the data folder's files;
// "Importa..." brings cards in from a spreadsheet, as the export window's button does; "Carico e
// scarico" opens the goods window (sales, receipts and discards by lot); "Da vendere subito" the
// lots to sell before they expire. At the end of the row,
// a field for the barcode scanner (stock/scan_box.h).
class BackupLinks final : public QWidget
{
    Q_OBJECT
public:
    // Adds the links to the bottom of `panel`, which grows by their height.
    explicit BackupLinks(QWidget* panel);

    static constexpr int kHeight = 28;

    void btnCopiaSicurezzaClick();
    void btnRipristinaCopiaClick();
    void btnImportaClick();
    void btnCaricoScaricoClick();
    void btnDaVendereClick();

signals:
    // A restore, an import or a goods movement changed the archive: what the launcher shows of it
    // is out of date.
    void archiveChanged();
    // The scanner field's code has no card and the user wants a new one with it.
    void newCardRequested(const QString& code);

private:
    // A folder outside the data folder for the backup, or an empty text when the user cancels.
    // The data folder or a folder inside it is refused and the dialog shown again.
    QString chooseBackupFolder();

    QPushButton* m_copy;
    QPushButton* m_restore;
    QPushButton* m_import;
    QPushButton* m_goods;
    QPushButton* m_sell;
    // The folder the last backup of this run went into, where the next one is proposed. Kept
    // for the run: the launcher lives as long as the program.
    QString m_lastBackupFolder;
};

// The messages of the links. "%1".. are the zip's path, then the contents.
inline const QString kMsgCopiaCreata = QStringLiteral("Copia di sicurezza creata:\n\r\n\r%1");
inline const QString kMsgConfermaRipristino = QStringLiteral(
    "Ripristinare questa copia di sicurezza?\n\r\n\r%1\n\r"
    "Data della copia: %2\n\rSchede: %3\n\rFoto: %4\n\rAllegati: %5\n\r\n\r"
    "Archivio, foto, allegati e password di accesso attuali saranno sostituiti da quelli della "
    "copia. Prima del ripristino i dati attuali vengono salvati in una copia automatica.");
inline const QString kMsgRipristinoFatto = QStringLiteral(
    "Ripristino completato.\n\r\n\rI dati di prima sono salvati nella copia automatica:\n\r%1");
