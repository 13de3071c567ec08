#include "import/TfrmImporta.h"

#include "archive/archive.h"
#include "backup/backup.h"
#include "backup/import_mark.h"
#include "common/program_folder.h"
#include "import/import_table_model.h"
#include "import/import_texts.h"
#include "ui_TfrmImporta.h"
#include "widgets/messages.h"
#include "widgets/progress_window.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>

namespace {

std::function<QString(QWidget*)>& fileChooser()
{
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

QString chooseFile(QWidget* owner)
{
    if (fileChooser())
        return fileChooser()(owner);
    return QFileDialog::getOpenFileName(owner, kTitleScegliFoglio, programFolder(), kFilterFogli);
}

// Waits with the busy pointer while a long step runs.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The name a screen reader gives a column's combo box: %1 the column's number in the sheet, %2
// its title there.
const QString kNameColonna = QStringLiteral("Colonna %1: %2");
const QString kNameColonnaSenzaTitolo = QStringLiteral("Colonna %1");

// The entry of a column's combo box for a field: 0 for none, then the fields of kImportFields.
int choiceOf(std::optional<Field> field)
{
    const auto at =
        field ? std::find(kImportFields.begin(), kImportFields.end(), *field) : kImportFields.end();
    return at == kImportFields.end() ? 0 : int(at - kImportFields.begin()) + 1;
}

} // namespace

void setImportFileChooserForTesting(std::function<QString(QWidget*)> chooser)
{
    fileChooser() = std::move(chooser);
}

QPushButton* makeImportButton(QWidget* panel)
{
    auto* button = new QPushButton(kTextImporta, panel);
    button->setObjectName(QStringLiteral("cmdImporta"));
    button->setAutoDefault(false);
    button->setGeometry(530, 24, 100, 28);
    return button;
}

TfrmImporta::TfrmImporta(QWidget* parent, Sheet sheet, const QString& fileName,
                         ArchiveCodes existing)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmImporta>()),
      m_plan(std::move(sheet), std::move(existing))
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    m_ui->lblFile->setText(fileName);
    m_ui->panInfo->setText(kInfoAnteprima);

    m_model = new ImportTableModel(m_plan, this);
    QTableView* view = m_ui->grdAnteprima;
    view->setModel(m_model);
    // Fixed sizes: measuring 100,000 rows to fit them would take longer than reading them.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(21);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setDefaultSectionSize(130);
    view->setColumnWidth(0, 150);
    setTableKeys(view);
    setTableKeys(m_ui->grdColonne);
    // The detail line says what the table shows only by colour and tooltip.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmImporta::showRowDetail);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmImporta::showRowDetail);

    QSpinBox* headerRow = m_ui->spnRigaIntestazioni;
    headerRow->setRange(
        1, std::max(1, std::min(m_plan.sheetRowCount(), int(ImportPlan::kHeaderSearchRows) * 50)));
    headerRow->setValue(m_plan.headerRow() + 1);
    headerRow->setToolTip(kTipRigaIntestazioni.arg(m_plan.headerRow() + 1));
    headerRow->setAccessibleName(m_ui->lblRigaIntestazioni->text().remove(QLatin1Char('&')));
    // Changed when the user stops typing or steps with the arrows, not at every digit.
    headerRow->setKeyboardTracking(false);
    fillColumns();
    showCounts();

    connect(headerRow, &QSpinBox::valueChanged, this, &TfrmImporta::headerRowChanged);
    connect(m_ui->optAggiorna, &QAbstractButton::clicked, this, &TfrmImporta::optModoClick);
    connect(m_ui->optAggiungi, &QAbstractButton::clicked, this, &TfrmImporta::optModoClick);
    connect(m_ui->cmdImporta, &QAbstractButton::clicked, this, &TfrmImporta::cmdImportaClick);
    connect(m_ui->cmdAnnullaImportazione, &QAbstractButton::clicked, this,
            &TfrmImporta::cmdAnnullaImportazioneClick);
    connect(m_ui->cmdEsci, &QAbstractButton::clicked, this, &TfrmImporta::cmdEsciClick);
}

TfrmImporta::~TfrmImporta() = default;

void TfrmImporta::fillColumns()
{
    QTableWidget* grid = m_ui->grdColonne;
    const QStringList& header = m_plan.header();
    // Only the first columns can be chosen: a sheet of thousands would make as many lists, and
    // no shop's sheet has that many. A column beyond them is never imported.
    const int shown = int(std::min<qsizetype>(header.size(), kShownColumns));
    for (int c = shown; c < m_plan.mapping().size(); ++c) {
        if (m_plan.mapping().at(c))
            m_plan.setColumnField(c, std::nullopt);
    }
    grid->clear();
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("Nel foglio"), QStringLiteral("Nella scheda")});
    grid->setColumnWidth(0, 120);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setRowCount(shown);
    for (int c = 0; c < shown; ++c) {
        auto* name = new QTableWidgetItem(header.at(c));
        name->setToolTip(header.at(c));
        grid->setItem(c, 0, name);
        auto* combo = new QComboBox(grid);
        combo->setObjectName(QStringLiteral("cboColonna%1").arg(c));
        combo->addItem(kTextNonImportata);
        for (Field f : kImportFields)
            combo->addItem(fieldTitle(f));
        combo->setCurrentIndex(choiceOf(m_plan.mapping().value(c)));
        combo->setAccessibleName(header.at(c).isEmpty()
                                     ? kNameColonnaSenzaTitolo.arg(c + 1)
                                     : kNameColonna.arg(c + 1).arg(header.at(c)));
        // Reached by Ctrl+Tab in the table, not in the window's Tab chain.
        combo->setFocusPolicy(Qt::ClickFocus);
        grid->setCellWidget(c, 1, combo);
        connect(combo, &QComboBox::activated, this,
                [this, c](int choice) { columnChanged(c, choice); });
    }
}

void TfrmImporta::showCounts()
{
    m_ui->lblConteggi->setText(m_plan.countsText());
    QStringList hints;
    for (const ImportPlan::Hint& hint : m_plan.hints())
        hints << kTextColonnaSimile.arg(m_plan.header().at(hint.column), fieldTitle(hint.field));
    m_ui->lblAvvisiColonne->setText(hints.join(QLatin1Char('\n')));
    m_ui->lblAvvisiColonne->setToolTip(hints.join(QLatin1Char('\n')));
}

void TfrmImporta::showRowDetail()
{
    const QModelIndex current = m_ui->grdAnteprima->currentIndex();
    const QString detail = current.isValid() ? m_model->rowDetail(current.row()) : QString();
    m_ui->lblDettaglioRiga->setText(detail);
    m_ui->grdAnteprima->setAccessibleDescription(detail);
}

void TfrmImporta::headerRowChanged(int line)
{
    BusyCursor busy;
    m_plan.setHeaderRow(line - 1);
    m_ui->spnRigaIntestazioni->setToolTip(kTipRigaIntestazioni.arg(m_plan.headerRow() + 1));
    fillColumns();
    m_model->planChanged();
    showCounts();
}

void TfrmImporta::columnChanged(int column, int choice)
{
    BusyCursor busy;
    m_plan.setColumnField(column, choice <= 0 ? std::nullopt
                                              : std::optional<Field>(kImportFields[choice - 1]));
    // Another column may have given up the field: every combo shows the plan again.
    for (int c = 0; c < m_ui->grdColonne->rowCount(); ++c) {
        auto* combo = qobject_cast<QComboBox*>(m_ui->grdColonne->cellWidget(c, 1));
        combo->setCurrentIndex(choiceOf(m_plan.mapping().at(c)));
    }
    m_model->planChanged();
    showCounts();
}

void TfrmImporta::optModoClick()
{
    m_plan.setMode(m_ui->optAggiungi->isChecked() ? ImportPlan::Mode::AlwaysAdd
                                                  : ImportPlan::Mode::UpdateByCode);
    m_model->planChanged();
    showCounts();
}

void TfrmImporta::cmdImportaClick()
{
    const ImportPlan::Counts counts = m_plan.counts();
    if (counts.added + counts.updated == 0) {
        messages::show(this, messages::Kind::Plain, kMsgNienteDaImportare);
        return;
    }
    if (counts.skipped + counts.ambiguous > 0 &&
        messages::show(this, messages::Kind::Confirmation,
                       importWithErrorsQuestion(counts.skipped, counts.ambiguous,
                                                counts.added + counts.updated)) !=
            messages::Answer::Yes)
        return;

    backup::Outcome copy;
    ImportResult result;
    // Marks the import as under way from before its first write to its end, so that one cut
    // short by a crash is rolled back at the next start.
    std::optional<backup::ImportMark> mark;
    backup::Outcome undone; // the roll-back of an import the user stopped
    {
        BusyCursor busy;
        ProgressWindow progress(this, kTitleImportazione, kTextImportazioneInCorso);
        result = runImport(
            m_plan, archivePath(),
            [&copy, &mark] {
                copy = backup::makeAutomaticBackup(programFolder());
                if (!copy.ok)
                    return false;
                mark.emplace(programFolder(), copy.zipPath);
                return mark->ok();
            },
            [&progress](int written, int total) {
                return progress.step(written, total,
                                     kTextImportazioneSchede.arg(written).arg(total));
            });
        // Stopped by the user or by a failed write: whole or absent, so the cards written so
        // far go again.
        if (result.cancelled || result.failed)
            undone = backup::restore(programFolder(), copy.zipPath);
        if (mark)
            mark->end();
    }
    if (result.cancelled) {
        m_archiveChanged = true;
        messages::show(this, undone.ok ? messages::Kind::Plain : messages::Kind::Warning,
                       undone.ok ? kMsgImportazioneFermata
                                 : kMsgAnnullaFallita.arg(undone.message));
        return;
    }
    if (result.backupFailed) {
        messages::show(this, messages::Kind::Warning,
                       copy.ok ? kMsgPreparazioneFallita : kMsgCopiaFallita.arg(copy.message));
        return;
    }
    m_archiveChanged = true;
    const bool inUse = result.problem == FileProblem::InUse;
    if (result.failed && undone.ok) {
        qWarning("Import stopped and undone: %s", qPrintable(result.detail));
        messages::show(
            this, messages::Kind::Warning,
            (inUse ? kMsgImportazioneInterrottaInUsoRitirata : kMsgImportazioneInterrottaRitirata)
                .arg(result.written)
                .arg(result.total));
        return;
    }
    m_backupZip = copy.zipPath;
    m_ui->cmdImporta->setEnabled(false);
    m_ui->cmdAnnullaImportazione->setEnabled(!m_backupZip.isEmpty());
    if (result.failed) {
        qWarning("Import stopped: %s", qPrintable(result.detail));
        messages::show(this, messages::Kind::Warning,
                       (inUse ? kMsgImportazioneInterrottaInUso : kMsgImportazioneInterrotta)
                               .arg(result.written)
                               .arg(result.total) +
                           kMsgRitiroFallito.arg(undone.message));
    } else {
        messages::show(this, messages::Kind::Plain,
                       importDoneMessage(counts.added, counts.updated));
    }
}

void TfrmImporta::cmdAnnullaImportazioneClick()
{
    if (messages::show(this, messages::Kind::Confirmation, kMsgAnnullaConferma) !=
        messages::Answer::Yes)
        return;
    backup::Outcome outcome;
    {
        BusyCursor busy;
        outcome = backup::restore(programFolder(), m_backupZip);
    }
    if (!outcome.ok) {
        messages::show(this, messages::Kind::Warning, kMsgAnnullaFallita.arg(outcome.message));
        return;
    }
    m_ui->cmdAnnullaImportazione->setEnabled(false);
    messages::show(this, messages::Kind::Plain, kMsgAnnullata);
}

void TfrmImporta::cmdEsciClick()
{
    close();
}

bool TfrmImporta::importInto(QWidget* owner)
{
    const QString path = chooseFile(owner);
    if (path.isEmpty())
        return false;
    SheetResult sheet;
    ArchiveCodes codes;
    {
        BusyCursor busy;
        sheet = readSheetFile(path);
        if (sheet.error.isEmpty()) {
            try {
                codes = archiveCodes(archivePath());
            } catch (const ArchiveError& error) {
                qWarning("Reading the codes for an import failed: %s", error.what());
                sheet.error = kMsgArchivioIllegibile;
            }
        }
    }
    if (!sheet.error.isEmpty()) {
        messages::show(owner, messages::Kind::Plain, sheet.error);
        return false;
    }
    // The columns of the row taken as the header: a title row above it may be narrower.
    const qsizetype columns = sheet.rows.value(findHeaderRow(sheet.rows)).size();
    if (columns > kShownColumns)
        messages::show(owner, messages::Kind::Plain,
                       kMsgTroppeColonne.arg(columns).arg(kShownColumns));
    TfrmImporta window(owner, std::move(sheet.rows), QFileInfo(path).fileName(), std::move(codes));
    window.exec();
    return window.archiveChanged();
}
