#include "output/TfrmExpMagazzino.h"

#include "archive/archive.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "output/TfrmImporta.h"
#include "output/export_texts.h"
#include "output/import_texts.h"
#include "output/spreadsheet.h"
#include "ui_TfrmExpMagazzino.h"
#include "widgets/help.h"
#include "widgets/messages.h"
#include "widgets/shell_open.h"
#include "widgets/status_hints.h"
#include "widgets/window_style.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>

namespace {

struct GridColumn
{
    const char16_t* header;
    int width;
    bool editable;
};

// Column 0 is the record number; columns 1 to 17 are the exported fields (kExportFields).
constexpr GridColumn kColumns[] = {
    {u"N.", 60, false},
    {u"Codice articolo", 160, false},
    {u"Costo unitario", 150, false},
    {u"Nome prodotto", 250, true},
    {u"Giacenza", 100, false},
    {u"Aspetto esteriore del bene", 250, true},
    {u"Categoria merceologica", 250, true},
    {u"Caratteristiche", 300, false},
    {u"Collocazione in magazzino", 250, false},
    {u"Ditta fornitrice", 250, false},
    {u"Agente", 250, false},
    {u"Recapito telefonico", 200, true},
    {u"Documento di acquisto", 250, false},
    {u"Modalit\u00F2 di pagamento", 250, false},
    {u"Data scadenza", 150, false},
    {u"Note", 300, true},
    {u"Prezzo di vendita", 150, true},
    {u"Pagato", 120, true},
};
static_assert(std::size(kColumns) == kExportFields.size() + 1);

constexpr int kDesignRows = 10;
constexpr int kRowHeight = 21;

// A grid cell with the text; read-only unless its column is editable.
QTableWidgetItem* cellOf(int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    if (!kColumns[column].editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TfrmExpMagazzino::TfrmExpMagazzino(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmExpMagazzino>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);

    QTableWidget* grid = m_ui->grdRecords;
    grid->setColumnCount(int(std::size(kColumns)));
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        grid->setHorizontalHeaderItem(c,
                                      new QTableWidgetItem(QString::fromUtf16(kColumns[c].header)));
        grid->setColumnWidth(c, kColumns[c].width);
    }
    grid->setRowCount(kDesignRows);
    for (int r = 0; r < kDesignRows; ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, cellOf(c, QString()));
    }

    m_hints = new StatusHints(m_ui->panInfo, this);
    m_hints->addHint(m_ui->cmdEsporta, kHintCmdEsporta);
    m_hints->addHint(m_ui->cmdGuida, kHintCmdGuida);
    m_hints->addHint(m_ui->cmdEsci, kHintCmdEsci);
    QWidget* const clearing[] = {this, m_ui->panContainer, grid->viewport(), m_ui->shpInfo,
                                 m_ui->shpSfondo};
    for (QWidget* area : clearing)
        m_hints->addClearing(area);

    connect(m_ui->cmdEsporta, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdEsportaClick);
    connect(m_ui->cmdGuida, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdGuidaClick);
    connect(m_ui->cmdEsci, &QAbstractButton::clicked, this, &TfrmExpMagazzino::cmdEsciClick);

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

void TfrmExpMagazzino::FormShow()
{
    // Fills the grid from the archive. A failure keeps the rows filled so far and says nothing.
    QTableWidget* grid = m_ui->grdRecords;
    try {
        Archive archive = Archive::OpenArchive();
        const int count = archive.CardCount();
        if (count == 0) {
            archive.CloseArchive();
            return;
        }
        grid->setRowCount(count);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(r, c, cellOf(c, QString()));
        }
        for (int r = 0; r < count; ++r) {
            const SpreadsheetRow row = spreadsheetRowOf(archive.ReadCard(r));
            grid->item(r, 0)->setText(QString::number(r + 1));
            for (int c = 1; c < grid->columnCount(); ++c)
                grid->item(r, c)->setText(row.at(c - 1));
        }
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Filling the export grid failed: %s", error.what());
    }
}

bool TfrmExpMagazzino::writeExportFile() const
{
    const QTableWidget* grid = m_ui->grdRecords;
    QList<SpreadsheetRow> rows;
    rows.reserve(grid->rowCount());
    for (int r = 0; r < grid->rowCount(); ++r) {
        SpreadsheetRow row;
        for (int c = 1; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            row.append(item ? item->text() : QString());
        }
        rows.append(row);
    }

    // The new file replaces the old one only once it is whole and synced: a failure half-way
    // (a full disk) leaves the previous export as it was. Unbuffered, so that a short write
    // shows in write()'s count instead of being lost at commit.
    QSaveFile file(programFile(kSpreadsheetFileName));
    // A folder where no new file may be made, holding a file that may be written: written in
    // place, as there is no other way.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qWarning("Cannot create %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
        return false;
    }
    if (!writeSpreadsheet(file, rows) || !file.commit()) {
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
    if (!writeExportFile()) {
        messages::show(this, messages::Kind::Plain, kMsgEsportaFallita);
        return;
    }
    if (messages::show(this, messages::Kind::Confirmation, kMsgEsportaApri) != messages::Answer::No)
        TMisc::Open(QLatin1Char('"') + programFile(kSpreadsheetFileName) + QLatin1Char('"'));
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
