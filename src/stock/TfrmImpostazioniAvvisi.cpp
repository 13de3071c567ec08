#include "stock/TfrmImpostazioniAvvisi.h"

#include "access/access_error.h"
#include "archive/archive_error.h"
#include "archive/archive_texts.h"
#include "stock/alert_rows.h"
#include "stock/goods_texts.h"
#include "stock/sell_first_lines.h"
#include "ui_TfrmImpostazioniAvvisi.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/palette.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

constexpr int kRowHeight = 21;
constexpr int kTierRows = 3;
const QRegularExpression kDigits(QStringLiteral("[0-9]{0,3}"));

// Cells edited in a field that takes up to three digits.
class DigitsDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* field = qobject_cast<QLineEdit*>(editor))
            field->setValidator(new QRegularExpressionValidator(kDigits, field));
        return editor;
    }
};

void prepareTable(QTableWidget* grid, const QStringList& headers, const QString& name)
{
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::DoubleClicked);
    grid->setItemDelegate(new DigitsDelegate(grid));
    grid->setAccessibleName(name);
    setTableKeys(grid);
}

QTableWidgetItem* cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    else
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmImpostazioniAvvisi::TfrmImpostazioniAvvisi(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmImpostazioniAvvisi>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    prepareTable(m_ui->grdAnticipo,
                 {QStringLiteral("Categoria merceologica"), QStringLiteral("Giorni di anticipo")},
                 QStringLiteral("Giorni di anticipo per categoria"));
    m_ui->grdAnticipo->setColumnWidth(0, 380);
    m_ui->grdAnticipo->setColumnWidth(1, 150);
    prepareTable(m_ui->grdRibassi, {QStringLiteral("Giorni rimasti"), QStringLiteral("Sconto %")},
                 QStringLiteral("Ribassi"));
    m_ui->grdRibassi->setColumnWidth(0, 140);
    m_ui->grdRibassi->setColumnWidth(1, 140);
    m_ui->txtAnticipoPredefinito->setValidator(
        new QRegularExpressionValidator(kDigits, m_ui->txtAnticipoPredefinito));

    connect(m_ui->cmdSalva, &QPushButton::clicked, this, &TfrmImpostazioniAvvisi::cmdSalvaClick);
    connect(m_ui->cmdAnnulla, &QPushButton::clicked, this,
            &TfrmImpostazioniAvvisi::cmdAnnullaClick);
}

TfrmImpostazioniAvvisi::~TfrmImpostazioniAvvisi() = default;

bool TfrmImpostazioniAvvisi::open(QWidget* parent)
{
    return openModal<TfrmImpostazioniAvvisi>(parent) == QDialog::Accepted;
}

void TfrmImpostazioniAvvisi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centerOnScreen(this);
        FormShow();
    }
}

void TfrmImpostazioniAvvisi::FormShow()
{
    m_settings = readAlertSettings();
    QString status = settingsWarningsText(m_settings.warnings);
    QStringList categories;
    try {
        categories = archiveCategories();
    } catch (const ArchiveError& error) {
        qWarning("Reading the categories failed: %s", error.what());
        status = archiveFailureText(error.problem());
    }
    m_ui->lblAvvisi->setText(status);

    const QList<CategoryLead> leads = categoryLeads(categories, m_settings);
    QTableWidget* grid = m_ui->grdAnticipo;
    grid->setRowCount(int(leads.size()));
    for (int row = 0; row < int(leads.size()); ++row) {
        grid->setItem(row, 0, cell(leads[row].category, false));
        grid->setItem(row, 1, cell(QString::number(leads[row].days), true));
    }
    if (!leads.isEmpty())
        grid->setCurrentCell(0, 1);
    m_ui->txtAnticipoPredefinito->setText(QString::number(m_settings.defaultLeadDays));

    const QList<MarkdownRow> tiers = markdownRows(m_settings.markdowns, kTierRows);
    QTableWidget* tiersGrid = m_ui->grdRibassi;
    tiersGrid->setRowCount(int(tiers.size()));
    for (int row = 0; row < int(tiers.size()); ++row) {
        tiersGrid->setItem(row, 0, cell(tiers[row].days, true));
        tiersGrid->setItem(row, 1, cell(tiers[row].percent, true));
    }
    tiersGrid->setCurrentCell(0, 0);
    (leads.isEmpty() ? static_cast<QWidget*>(m_ui->txtAnticipoPredefinito) : grid)
        ->setFocus(Qt::OtherFocusReason);
}

void TfrmImpostazioniAvvisi::refuse(const QString& text, QWidget* control)
{
    messages::show(this, messages::Kind::Warning, text);
    control->setFocus(Qt::OtherFocusReason);
}

std::optional<AlertSettings> TfrmImpostazioniAvvisi::typedSettings()
{
    AlertSettings settings = m_settings;
    const std::optional<int> others = leadDaysOf(m_ui->txtAnticipoPredefinito->text());
    if (!others) {
        refuse(kMsgAnticipoPredefinitoNonValido, m_ui->txtAnticipoPredefinito);
        return std::nullopt;
    }
    settings.defaultLeadDays = *others;

    QTableWidget* grid = m_ui->grdAnticipo;
    QList<CategoryLead> leads;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString category = grid->item(row, 0)->text();
        const std::optional<int> days = leadDaysOf(grid->item(row, 1)->text());
        if (!days) {
            grid->setCurrentCell(row, 1);
            refuse(kMsgAnticipoNonValido.arg(category), grid);
            return std::nullopt;
        }
        leads.append({category, *days});
    }
    settings = withCategoryLeads(settings, leads);

    QTableWidget* tiersGrid = m_ui->grdRibassi;
    QList<MarkdownRow> rows;
    for (int row = 0; row < tiersGrid->rowCount(); ++row)
        rows.append({tiersGrid->item(row, 0)->text(), tiersGrid->item(row, 1)->text()});
    QString problem;
    const std::optional<QList<Markdown>> tiers = markdownsOf(rows, problem);
    if (!tiers) {
        refuse(problem, tiersGrid);
        return std::nullopt;
    }
    settings.markdowns = *tiers;
    settings.warnings.clear();
    return settings;
}

void TfrmImpostazioniAvvisi::cmdSalvaClick()
{
    // An edit still open in a cell (Alt+S pressed in it) counts as typed: leaving it commits it.
    m_ui->cmdSalva->setFocus(Qt::OtherFocusReason);
    const std::optional<AlertSettings> settings = typedSettings();
    if (!settings)
        return;
    const QString path = settingsPath();
    try {
        writeAlertSettings(*settings, path);
    } catch (const AccessError& error) {
        qWarning("Cannot write the settings %s: %s", qPrintable(path), error.what());
        messages::show(this, messages::Kind::Error,
                       kMsgImpostazioniNonSalvate.arg(QDir::toNativeSeparators(path)));
        return;
    }
    accept();
}

void TfrmImpostazioniAvvisi::cmdAnnullaClick()
{
    reject();
}
