#pragma once

#include "import/import_plan.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TfrmImporta;
}
class ImportTableModel;
class QPushButton;
class StatusHints;

// The preview of an import from a spreadsheet: the sheet's columns and the card field each goes
// into (changeable), the rows as the cards will store them with the cells in error marked, the
// counts, and the choice between updating the cards with the same code and always adding. Import
// makes a backup of the data folder first; "Annulla importazione" restores it.
class TfrmImporta final : public QDialog
{
    Q_OBJECT
public:
    TfrmImporta(QWidget* parent, Sheet sheet, const QString& fileName, ArchiveCodes existing);
    ~TfrmImporta() override;

    // Asks for a file, reads it and shows its preview. True when the archive changed (cards were
    // imported, or an import was undone).
    static bool importInto(QWidget* owner);

    // The columns of a sheet that can be chosen and imported (the first ones).
    static constexpr int kShownColumns = 256;

    // Whether the archive changed while the window was open.
    bool archiveChanged() const { return m_archiveChanged; }
    const ImportPlan& plan() const { return m_plan; }

private:
    void fillColumns();
    void showCounts();
    // The line under the preview: the current row's outcome and why it is not applied.
    void showRowDetail();
    void headerRowChanged(int line);
    void columnChanged(int column, int choice);
    void optModoClick();
    void cmdImportaClick();
    void cmdAnnullaImportazioneClick();
    void cmdEsciClick();

    std::unique_ptr<Ui::TfrmImporta> m_ui;
    ImportPlan m_plan;
    ImportTableModel* m_model = nullptr;
    QString m_backupZip; // the backup taken before the last import
    bool m_archiveChanged = false;
};

// The "Importa..." button of the export window, placed on its panel in the white header, left
// of the hand.
QPushButton* makeImportButton(QWidget* panel);

// Test seam: answers the file dialog of importInto (an empty path cancels it).
void setImportFileChooserForTesting(std::function<QString(QWidget*)> chooser);
