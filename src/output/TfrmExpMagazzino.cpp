#include "output/TfrmExpMagazzino.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "common/file_problem.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "import/TfrmImporta.h"
#include "import/import_texts.h"
#include "output/export_grid.h"
#include "output/export_texts.h"
#include "output/sheet_file_dialog.h"
#include "output/spreadsheet.h"
#include "output/typed_sheet.h"
#include "ui_TfrmExpMagazzino.h"
#include "widgets/data_files.h"
#include "widgets/help.h"
#include "widgets/messages.h"
#include "widgets/progress_window.h"
#include "widgets/shell_open.h"
#include "widgets/status_hints.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableView>

#include <new>

namespace {

constexpr int kRowHeight = 21;

} // namespace

TfrmExpMagazzino::TfrmExpMagazzino(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmExpMagazzino>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);

    QTableView* grid = m_ui->grdRecords;
    m_grid = new ExportGrid(this);
    grid->setModel(m_grid);
    setTableKeys(grid);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    setColumnWidths();

    m_hints = new StatusHints(m_ui->panInfo, this);
    m_hints->addHint(m_ui->cmdEsporta, kHintCmdEsporta);
    m_hints->addHint(m_ui->cmdGuida, kHintCmdGuida);
    m_hints->addHint(m_ui->cmdEsci, kHintCmdEsci);
    m_hints->addHint(m_ui->cmdEsportaFoglio, kHintCmdEsportaFoglio);
    QWidget* const clearing[] = {this, m_ui->panContainer, grid->viewport(), m_ui->shpInfo,
                                 m_ui->shpSfondo};
    for (QWidget* area : clearing)
        m_hints->addClearing(area);

    connect(m_ui->cmdEsporta, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdEsportaClick);
    connect(m_ui->cmdGuida, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdGuidaClick);
    connect(m_ui->cmdEsci, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdEsciClick);
    connect(m_ui->cmdEsportaFoglio, &QAbstractButton::clicked, this,
            &TfrmExpMagazzino::cmdEsportaFoglioClick);

    QPushButton* importa = makeImportButton(m_ui->panContainer);
    m_hints->addHint(importa, kHintCmdImporta);
    connect(importa, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdImportaClick);
}

TfrmExpMagazzino::~TfrmExpMagazzino() = default;

void TfrmExpMagazzino::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmExpMagazzino::setColumnWidths()
{
    for (int c = 0; c < ExportGrid::kColumns; ++c)
        m_ui->grdRecords->setColumnWidth(c, ExportGrid::columnWidth(c));
}

void TfrmExpMagazzino::FormShow()
{
    // Fills the grid from the archive. A failure keeps the rows filled so far and says nothing.
    try {
        Archive archive = Archive::OpenArchive();
        // An empty archive gives the 10 empty rows, also after an import was undone.
        const int count = archive.CardCount();
        {
            ArchiveReader reader = ArchiveReader::over(archive);
            const ScanEnd end = m_grid->fill(reader, count);
            setColumnWidths();
            if (end.archiveFailed)
                qWarning("Filling the export grid failed: %s", qPrintable(end.error));
        }
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Filling the export grid failed: %s", error.what());
    } catch (const std::bad_alloc&) {
        setColumnWidths();
        outOfMemory();
        // The grid cannot show the archive: the window closes rather than export an empty grid.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TfrmExpMagazzino::outOfMemory()
{
    messages::show(this, messages::Kind::Plain, kMsgMemoriaEsaurita);
}

bool TfrmExpMagazzino::writeExportFile() const
{
    // The new file replaces the old one only once it is whole and synced: a failure half-way
    // (a full disk) leaves the previous export as it was. Unbuffered, so that a short write
    // shows in write()'s count instead of being lost at commit (the grid writes through its
    // own buffer).
    QSaveFile file(programFile(kSpreadsheetFileName));
    // A folder where no new file may be made, holding a file that may be written: written in
    // place, as there is no other way.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qWarning("Cannot create %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
        return false;
    }
    if (!m_grid->write(file) || !file.commit()) {
        qWarning("Cannot write %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

void TfrmExpMagazzino::cmdEsportaClick()
{
    if (messages::show(this, messages::Kind::Confirmation, kMsgEsportaConferma) ==
        messages::Answer::No)
        return;
    bool written = false;
    try {
        written = writeExportFile();
    } catch (const std::bad_alloc&) {
        // The unfinished new file is dropped; the previous export stays as it was.
        outOfMemory();
        return;
    }
    if (!written) {
        messages::show(this, messages::Kind::Plain, kMsgEsportaFallita);
        return;
    }
    if (messages::show(this, messages::Kind::Confirmation, kMsgEsportaApri) != messages::Answer::No)
        TMisc::Open(QLatin1Char('"') + programFile(kSpreadsheetFileName) + QLatin1Char('"'));
}

void TfrmExpMagazzino::cmdEsportaFoglioClick()
{
    const std::optional<SheetFileChoice> choice = chooseSheetFile(this);
    if (!choice)
        return;
    const QString shown = QDir::toNativeSeparators(choice->path);
    // The file is replaced where a link leads: never one of the data files.
    if (isDataFile(choice->path)) {
        messages::show(this, messages::Kind::Warning, kMsgFoglioSuiDati.arg(shown));
        return;
    }
    TypedSheetResult result;
    try {
        // Shown only when the export takes more than a second.
        ProgressWindow progress(this, kTitleEsportazione, kTextEsportazioneInCorso);
        result = writeTypedSheet(
            choice->path, choice->format, m_grid->cardRows(),
            [this](int row) { return m_grid->typedRow(row); },
            [&progress](int done, int total) {
                return progress.step(done, total, kTextSchedeEsportate.arg(done).arg(total));
            });
    } catch (const std::bad_alloc&) {
        outOfMemory(); // the unfinished new file is dropped; a previous one stays as it was
        return;
    }
    if (result.cancelled) {
        messages::show(this, messages::Kind::Plain, kMsgFoglioInterrotto.arg(shown));
        return;
    }
    if (!result.ok) {
        qWarning("Cannot write %s: %s", qPrintable(shown), qPrintable(result.detail));
        messages::show(this, messages::Kind::Plain,
                       kMsgFoglioFallito.arg(shown, fileProblemText(result.problem)));
        return;
    }
    if (messages::show(this, messages::Kind::Confirmation, kMsgFoglioEsportato.arg(shown)) !=
        messages::Answer::No)
        TMisc::Open(QLatin1Char('"') + choice->path + QLatin1Char('"'));
}

void TfrmExpMagazzino::cmdGuidaClick()
{
    showHelp(this, HelpTopic::Export);
}

void TfrmExpMagazzino::cmdImportaClick()
{
    if (TfrmImporta::importInto(this))
        FormShow();
}

void TfrmExpMagazzino::cmdEsciClick()
{
    close();
}
