#include "codes/TfrmEtichette.h"

#include "access/access_error.h"
#include "access/ini_file.h"
#include "codes/codes_texts.h"
#include "codes/label_layout.h"
#include "codes/label_painter.h"
#include "common/formats.h"
#include "stock/alert_settings.h"
#include "ui_TfrmEtichette.h"
#include "widgets/accessibility.h"
#include "widgets/enter_key.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/palette.h"
#include "widgets/shortcuts.h"
#include "widgets/window_style.h"

#include <QShowEvent>

namespace {

constexpr int kMaxCopies = 999;

// A measure of the typed sheet: its field, the label that names it, and the member it fills
// (a count or millimetres).
struct Measure
{
    QLineEdit* field;
    QLabel* label;
    int LabelSheet::*count = nullptr;
    double LabelSheet::*mm = nullptr;
};

QList<Measure> measures(const Ui::TfrmEtichette& ui)
{
    return {
        {ui.txtRighe, ui.lblRighe, &LabelSheet::rows},
        {ui.txtColonne, ui.lblColonne, &LabelSheet::columns},
        {ui.txtLarghezza, ui.lblLarghezza, nullptr, &LabelSheet::labelWidthMm},
        {ui.txtAltezza, ui.lblAltezza, nullptr, &LabelSheet::labelHeightMm},
        {ui.txtMargineSuperiore, ui.lblMargineSuperiore, nullptr, &LabelSheet::topMarginMm},
        {ui.txtMargineSinistro, ui.lblMargineSinistro, nullptr, &LabelSheet::leftMarginMm},
        {ui.txtSpazioColonne, ui.lblSpazioColonne, nullptr, &LabelSheet::columnGapMm},
        {ui.txtSpazioRighe, ui.lblSpazioRighe, nullptr, &LabelSheet::rowGapMm},
    };
}

QString fieldName(const QLabel* label)
{
    return nameFromLabel(label->text());
}

} // namespace

TfrmEtichette::TfrmEtichette(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmEtichette>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    for (const LabelSheet& sheet : commonSheets())
        m_ui->cmbFoglio->addItem(sheet.name);
    m_ui->cmbFoglio->addItem(codes_texts::kTextPersonalizzato);
    m_ui->txtPrimaPosizione->setText(QStringLiteral("1"));
    m_ui->txtCopie->setText(QStringLiteral("1"));

    // Enter in a field goes on to the next control, as Tab does.
    auto* enter = new EnterKeyFilter(this);
    QList<QLineEdit*> fields = sheetFields();
    fields << m_ui->txtPrimaPosizione << m_ui->txtCopie;
    for (QLineEdit* field : std::as_const(fields)) {
        enter->add(field, [this] { focusNextChild(); });
        connect(field, &QLineEdit::textChanged, this, &TfrmEtichette::updateSummary);
    }
    connect(m_ui->cmbFoglio, &QComboBox::currentIndexChanged, this,
            &TfrmEtichette::cmbFoglioChange);
    connect(m_ui->cmdAnteprima, &QPushButton::clicked, this, &TfrmEtichette::cmdAnteprimaClick);
    connect(m_ui->cmdStampa, &QPushButton::clicked, this, &TfrmEtichette::cmdStampaClick);
    pressOnKeys(m_ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_ui->cmdChiudi, &QPushButton::clicked, this, &TfrmEtichette::cmdChiudiClick);
    cmbFoglioChange();
    restoreLayout();
}

TfrmEtichette::~TfrmEtichette() = default;

bool TfrmEtichette::open(QWidget* parent, const QList<LabelContent>& labels, int copies)
{
    bool printed = false;
    openModal<TfrmEtichette>(parent, [&](TfrmEtichette& window) {
        window.setLabels(labels, copies);
        QObject::connect(&window, &QDialog::finished, &window,
                         [&printed, &window] { printed = window.printed(); });
    });
    return printed;
}

void TfrmEtichette::setLabels(const QList<LabelContent>& labels, int copies)
{
    m_labels = labels;
    m_ui->txtCopie->setText(QString::number(std::clamp(copies, 1, kMaxCopies)));
    updateSummary();
}

void TfrmEtichette::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centerOnScreen(this);
    updateSummary();
    m_ui->cmbFoglio->setFocus(Qt::OtherFocusReason);
}

QList<QLineEdit*> TfrmEtichette::sheetFields() const
{
    QList<QLineEdit*> fields;
    for (const Measure& m : measures(*m_ui))
        fields << m.field;
    return fields;
}

bool TfrmEtichette::customSheet() const
{
    return m_ui->cmbFoglio->currentIndex() >= commonSheets().size();
}

void TfrmEtichette::cmbFoglioChange()
{
    // A usual sheet shows its measures, the starting point of a sheet of one's own.
    const bool custom = customSheet();
    if (!custom) {
        const LabelSheet sheet = commonSheets().at(m_ui->cmbFoglio->currentIndex());
        for (const Measure& m : measures(*m_ui)) {
            m.field->setText(m.count ? QString::number(sheet.*m.count) : numberText(sheet.*m.mm));
            m.field->setCursorPosition(0);
        }
    }
    m_ui->panPersonalizzato->setEnabled(custom);
    updateSummary();
}

std::optional<LabelSheet> TfrmEtichette::sheet(Refusal& refusal) const
{
    if (!customSheet())
        return commonSheets().at(m_ui->cmbFoglio->currentIndex());
    LabelSheet typed;
    typed.name = codes_texts::kTextPersonalizzato;
    for (const Measure& m : measures(*m_ui)) {
        if (m.count) {
            const std::optional<int> count = readWholeNumber(m.field->text());
            if (!count) {
                refusal = {codes_texts::kMsgNumeroInteroNonValido.arg(fieldName(m.label)), m.field};
                return std::nullopt;
            }
            typed.*m.count = *count;
        } else {
            const std::optional<double> mm = readNumber(m.field->text());
            if (!mm) {
                refusal = {codes_texts::kMsgNumeroNonValido.arg(fieldName(m.label)), m.field};
                return std::nullopt;
            }
            typed.*m.mm = *mm;
        }
    }
    if (const QString problem = sheetProblem(typed); !problem.isEmpty()) {
        refusal = {problem, m_ui->txtRighe};
        return std::nullopt;
    }
    return typed;
}

std::optional<TfrmEtichette::Job> TfrmEtichette::job(Refusal& refusal) const
{
    const std::optional<LabelSheet> chosen = sheet(refusal);
    if (!chosen)
        return std::nullopt;
    const int perSheet = labelsPerSheet(*chosen);
    const std::optional<int> first = readWholeNumber(m_ui->txtPrimaPosizione->text());
    if (!first || *first < 1 || *first > perSheet) {
        refusal = {codes_texts::kMsgPrimaEtichettaFuoriFoglio.arg(perSheet),
                   m_ui->txtPrimaPosizione};
        return std::nullopt;
    }
    const std::optional<int> copies = readWholeNumber(m_ui->txtCopie->text());
    if (!copies || *copies < 1 || *copies > kMaxCopies) {
        refusal = {codes_texts::kMsgCopieFuoriMisura.arg(kMaxCopies), m_ui->txtCopie};
        return std::nullopt;
    }
    return Job{*chosen, *first, withCopies(m_labels, *copies)};
}

std::optional<TfrmEtichette::Job> TfrmEtichette::checkedJob()
{
    Refusal refusal;
    const std::optional<Job> found = job(refusal);
    if (!found) {
        messages::show(this, messages::Kind::Warning, refusal.text);
        if (refusal.field && refusal.field->isEnabled()) {
            refusal.field->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(refusal.field))
                edit->selectAll();
        }
    }
    return found;
}

void TfrmEtichette::updateSummary()
{
    Refusal refusal;
    const std::optional<Job> found = job(refusal);
    m_ui->lblRiepilogo->setText(found ? labelsSummary(int(found->labels.size()),
                                                      sheetsNeeded(found->sheet, found->firstFree,
                                                                   int(found->labels.size())))
                                      : refusal.text);
    // With no product there is nothing to print.
    m_ui->cmdAnteprima->setEnabled(!m_labels.isEmpty());
    m_ui->cmdStampa->setEnabled(!m_labels.isEmpty());
}

void TfrmEtichette::cmdAnteprimaClick()
{
    const std::optional<Job> found = checkedJob();
    if (found && previewLabels(this, found->sheet, found->firstFree, found->labels,
                               {.qr = m_ui->chkQR->isChecked()})) {
        m_printed = true;
        keepLayout(found->sheet);
    }
}

void TfrmEtichette::cmdStampaClick()
{
    const std::optional<Job> found = checkedJob();
    if (found && printLabels(this, found->sheet, found->firstFree, found->labels,
                             {.qr = m_ui->chkQR->isChecked()})) {
        m_printed = true;
        keepLayout(found->sheet);
    }
}

void TfrmEtichette::restoreLayout()
{
    std::optional<LabelLayout> layout;
    try {
        QList<std::pair<QString, QString>> lines;
        for (const ini::Entry& entry : ini::entries(readIniFile(settingsPath()), kLabelSection))
            lines.append({entry.key, entry.value});
        layout = layoutOf(lines);
    } catch (const AccessError& error) {
        qWarning("The labels' last sheet cannot be read: %s", error.what());
    }
    if (!layout)
        return;
    if (layout->custom) {
        m_ui->cmbFoglio->setCurrentIndex(int(commonSheets().size()));
        for (const Measure& m : measures(*m_ui)) {
            m.field->setText(m.count ? QString::number(*layout->custom.*m.count)
                                     : numberText(*layout->custom.*m.mm));
            m.field->setCursorPosition(0);
        }
    } else {
        m_ui->cmbFoglio->setCurrentIndex(layout->common);
    }
    m_ui->chkQR->setChecked(layout->qr);
    updateSummary();
}

void TfrmEtichette::keepLayout(const LabelSheet& sheet)
{
    LabelLayout layout;
    layout.qr = m_ui->chkQR->isChecked();
    if (customSheet()) {
        layout.common = -1;
        layout.custom = sheet;
    } else {
        layout.common = m_ui->cmbFoglio->currentIndex();
    }
    QList<ini::Entry> entries;
    for (const auto& [key, value] : layoutLines(layout))
        entries.append({key, value});
    // The labels are printed: a settings file that cannot be written only loses the choice.
    try {
        const QString path = settingsPath();
        writeIniFile(path, ini::setSection(readIniFile(path), kLabelSection, entries));
    } catch (const AccessError& error) {
        qWarning("The labels' sheet cannot be kept: %s", error.what());
    }
}

void TfrmEtichette::cmdChiudiClick()
{
    accept();
}
