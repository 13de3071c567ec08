#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmExpMagazzino;
}
class ExportGrid;
class QShowEvent;
class StatusHints;

// The spreadsheet export window: the whole archive in a grid (output/export_grid.h), written on
// request to Magazzino.xls in the program folder, or as a typed spreadsheet (.xlsx or .ods,
// output/typed_sheet.h) to a file the user chooses. A few columns can be edited; edits reach the
// files only, never the archive. Created afresh for each use; the grid is filled when it is shown.
// An archive too large for the memory ends in a message and closes the window.
class TfrmExpMagazzino final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExpMagazzino(QWidget* parent = nullptr);
    ~TfrmExpMagazzino() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void setColumnWidths();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void cmdImportaClick();
    void cmdEsportaFoglioClick();
    // Writes the grid to the export file; false when the file cannot be created or written.
    bool writeExportFile() const;

    // Says that the memory ran out, and that the archive is as it was.
    void outOfMemory();

    std::unique_ptr<Ui::TfrmExpMagazzino> m_ui;
    ExportGrid* m_grid = nullptr;
    StatusHints* m_hints = nullptr;
};
