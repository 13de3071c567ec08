#include "stock/TfrmCaricoScarico.h"

#include "archive/archive_texts.h"
#include "card/entry_rules.h"
#include "codes/TfrmEtichette.h"
#include "codes/TfrmLeggiCodice.h"
#include "codes/label_content.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common/text.h"
#include "stock/TfrmMovimenti.h"
#include "stock/goods_texts.h"
#include "stock/lot_lines.h"
#include "stock/scan_box.h"
#include "ui_TfrmCaricoScarico.h"
#include "widgets/enter_key.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/number_field.h"
#include "widgets/palette.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

namespace {

// The fields' kinds: digits only for the quantity, the card's money keys for cost and price;
// both may stay empty.
constexpr NumberRules kQuantity{quantityKeyAccepted, insertsCharacter, optionalQuantityRule, false};
constexpr NumberRules kMoney{moneyKeyAccepted, insertsCharacter, optionalMoneyRule, true};

enum Column { Scadenza, Giacenza, Collocazione, Costo, Prezzo, Stato, kColumns };
constexpr int kColumnWidths[kColumns] = {110, 90, 220, 90, 90, 96};

// An expired lot on a pale red, one expiring soon on a pale yellow; the state column says it in
// words as well.
void paintState(QTableWidgetItem* item, LotState state)
{
    if (state == LotState::Expired) {
        item->setBackground(QColor(0xF6, 0xD5, 0xD5));
        item->setForeground(QColor(0x8B, 0x00, 0x00));
    } else if (state == LotState::Expiring) {
        item->setBackground(QColor(0xFF, 0xF2, 0xB3));
        item->setForeground(QColor(0x5A, 0x4A, 0x00));
    }
}

} // namespace

TfrmCaricoScarico::TfrmCaricoScarico(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmCaricoScarico>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    setUpLineTable(m_ui->grdLotti,
                   {QStringLiteral("Scadenza"), QStringLiteral("Giacenza"),
                    QStringLiteral("Collocazione"), QStringLiteral("Costo"),
                    QStringLiteral("Prezzo"), QStringLiteral("Stato")},
                   kColumnWidths, QStringLiteral("Lotti"));

    m_ui->cmbCausale->addItem(QStringLiteral("Scaduto"), int(MovementReason::ScartoScaduto));
    m_ui->cmbCausale->addItem(QStringLiteral("Danneggiato"),
                              int(MovementReason::ScartoDanneggiato));
    m_ui->cmbCausale->addItem(QStringLiteral("Altro"), int(MovementReason::ScartoAltro));
    m_ui->txtScadenza->setAccessibleName(QStringLiteral("Scadenza del lotto (gg/mm/aaaa)"));

    // The digit filter first, so that the Enter filter, installed after it, sees keys first.
    auto* numbers = new NumberFieldFilter(this);
    numbers->add(m_ui->txtQuantita, kQuantity);
    for (QLineEdit* money : {m_ui->txtCosto, m_ui->txtPrezzo})
        numbers->add(money, kMoney);
    // The scanner's Enter after the code shows the lots; Enter in the quantity, or in any of
    // the optional fields after it, performs the action.
    auto* enter = new EnterKeyFilter(this);
    enter->add(m_ui->txtCodice, [this] { txtCodiceEnter(); });
    acceptGroupSeparator(m_ui->txtCodice);
    enter->add(m_ui->txtScadenza, [this] { focusOn(m_ui->txtQuantita); });
    enter->add(m_ui->grdLotti, [this] { focusOn(m_ui->txtQuantita); });
    for (QLineEdit* field :
         {m_ui->txtQuantita, m_ui->txtCosto, m_ui->txtPrezzo, m_ui->txtDocumento, m_ui->txtNota})
        enter->add(field, [this] { cmdEseguiClick(); });

    for (QRadioButton* option : {m_ui->optVendita, m_ui->optCarico, m_ui->optScarto}) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                actionChosen();
        });
    }
    connect(m_ui->cmdEsegui, &QPushButton::clicked, this, &TfrmCaricoScarico::cmdEseguiClick);
    connect(m_ui->cmdAnnullaUltimo, &QPushButton::clicked, this,
            &TfrmCaricoScarico::cmdAnnullaUltimoClick);
    connect(m_ui->cmdStorico, &QPushButton::clicked, this, &TfrmCaricoScarico::cmdStoricoClick);
    connect(m_ui->cmdWebcam, &QPushButton::clicked, this, &TfrmCaricoScarico::cmdWebcamClick);
    connect(m_ui->cmdEtichette, &QPushButton::clicked, this, &TfrmCaricoScarico::cmdEtichetteClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmCaricoScarico::cmdEsciClick);

    m_ui->panCarico->hide();
    m_ui->panScarto->hide();
    m_ui->lblEsito->setText(kTextPronto);
}

TfrmCaricoScarico::~TfrmCaricoScarico() = default;

bool TfrmCaricoScarico::open(QWidget* parent, const QString& code)
{
    bool changed = false;
    openModal<TfrmCaricoScarico>(parent, [&](TfrmCaricoScarico& window) {
        window.setStartingCode(code);
        QObject::connect(&window, &QDialog::finished, &window,
                         [&changed, &window] { changed = window.archiveChanged(); });
    });
    return changed;
}

bool TfrmCaricoScarico::open(QWidget* parent, const ScanLookup& found)
{
    bool changed = false;
    openModal<TfrmCaricoScarico>(parent, [&](TfrmCaricoScarico& window) {
        window.setStartingScan(found);
        QObject::connect(&window, &QDialog::finished, &window,
                         [&changed, &window] { changed = window.archiveChanged(); });
    });
    return changed;
}

void TfrmCaricoScarico::setStartingScan(const ScanLookup& found)
{
    m_startingScan = found;
}

void TfrmCaricoScarico::setStartingCode(const QString& code)
{
    m_ui->txtCodice->setText(trimText(code));
    m_ui->txtCodice->setCursorPosition(0);
}

void TfrmCaricoScarico::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centerOnScreen(this);
    if (m_startingScan) {
        applyScan(*m_startingScan);
        m_startingScan.reset();
        focusOn(firstField());
        return;
    }
    // A code given by the opener is looked up as if scanned, once the window is on the screen.
    if (!trimText(m_ui->txtCodice->text()).isEmpty() && m_code.isEmpty())
        QMetaObject::invokeMethod(this, &TfrmCaricoScarico::txtCodiceEnter, Qt::QueuedConnection);
    else
        focusOn(m_ui->txtCodice);
}

void TfrmCaricoScarico::focusOn(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

TfrmCaricoScarico::Action TfrmCaricoScarico::action() const
{
    if (m_ui->optCarico->isChecked())
        return Action::Carico;
    if (m_ui->optScarto->isChecked())
        return Action::Scarto;
    return Action::Vendita;
}

QWidget* TfrmCaricoScarico::firstField() const
{
    return action() == Action::Carico ? m_ui->txtScadenza : m_ui->txtQuantita;
}

void TfrmCaricoScarico::actionChosen()
{
    m_ui->chkScaduti->setVisible(action() == Action::Vendita);
    m_ui->panCarico->setVisible(action() == Action::Carico);
    m_ui->panScarto->setVisible(action() == Action::Scarto);
    focusOn(m_code.isEmpty() ? m_ui->txtCodice : firstField());
}

void TfrmCaricoScarico::txtCodiceEnter()
{
    if (lookUp())
        focusOn(firstField());
}

bool TfrmCaricoScarico::lookUp()
{
    const QString typed = m_ui->txtCodice->text();
    if (trimText(typed).isEmpty()) {
        focusOn(m_ui->txtCodice);
        return false;
    }
    ScanLookup found;
    try {
        found = lookUpScan(typed);
    } catch (const ArchiveError& error) {
        qWarning("Reading the lots failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        focusOn(m_ui->txtCodice);
        return false;
    }
    if (!found.scan.problem.isEmpty() &&
        messages::show(this, messages::Kind::Confirmation,
                       kMsgProcedereComunque.arg(found.scan.problem)) != messages::Answer::Yes) {
        focusOn(m_ui->txtCodice);
        return false;
    }
    if (found.lots.isEmpty()) {
        showLots({}, {});
        m_ui->txtCodice->setText(found.code);
        messages::show(this, messages::Kind::Plain, kMsgCodiceSconosciuto.arg(found.code));
        focusOn(m_ui->txtCodice);
        return false;
    }
    applyScan(found);
    return true;
}

void TfrmCaricoScarico::applyScan(const ScanLookup& found)
{
    // A GS1 string gives way to the product's code; its expiry waits in the carico's field.
    m_ui->txtCodice->setText(found.code);
    m_ui->txtCodice->setCursorPosition(0);
    m_ui->txtScadenza->setText(found.scan.expiry ? dateText(*found.scan.expiry) : QString());
    m_batch = found.scan.batch;
    showLots(found.code, inFefoOrder(found.lots));
}

void TfrmCaricoScarico::showLots(const QString& code, const QList<CardAt>& lots)
{
    m_code = code;
    m_lots = lots;
    QTableWidget* grid = m_ui->grdLotti;
    grid->setRowCount(int(lots.size()));
    for (int row = 0; row < int(lots.size()); ++row)
        fillRow(row, lots[row]);
    if (!lots.isEmpty())
        grid->setCurrentCell(0, 0);
    m_ui->lblProdotto->setText(lots.isEmpty() ? QString()
                                              : trimText(lots.first().card.field(Field::Nome)));
    m_ui->lblTotale->setText(lots.isEmpty() ? QString() : lotsTotalText(lots));
}

void TfrmCaricoScarico::fillRow(int row, const CardAt& lot)
{
    const TSchedaProdotto& card = lot.card;
    const LotState state = lotState(card.field(Field::DataSca), today());
    const QString texts[kColumns] = {
        trimText(card.field(Field::DataSca)),      QString::number(stockOf(card)),
        trimText(card.field(Field::Collocazione)), trimText(card.field(Field::Costo)),
        trimText(card.field(Field::Prezzo)),       lotStateText(state)};
    for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == Giacenza || c == Costo || c == Prezzo)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintState(item, state);
        m_ui->grdLotti->setItem(row, c, item);
    }
}

qint64 TfrmCaricoScarico::quantity()
{
    const qint64 typed = trimText(m_ui->txtQuantita->text()).toLongLong();
    if (typed <= 0) {
        messages::show(this, messages::Kind::Warning, kMsgQuantitaNonValida);
        focusOn(m_ui->txtQuantita);
    }
    return std::max<qint64>(typed, 0);
}

void TfrmCaricoScarico::cmdEseguiClick()
{
    // A code typed without its Enter is looked up first.
    if ((m_code.isEmpty() || trimText(m_ui->txtCodice->text()) != m_code) && !lookUp())
        return;
    const qint64 typed = quantity();
    if (typed == 0)
        return;
    switch (action()) {
    case Action::Vendita:
        sell(typed);
        break;
    case Action::Carico:
        receive(typed);
        break;
    case Action::Scarto:
        discard(typed);
        break;
    }
}

void TfrmCaricoScarico::sell(qint64 quantity)
{
    const QString code = m_code;
    // Expired lots are passed over, unless the user asks for them this once.
    const bool useExpired = m_ui->chkScaduti->isChecked();
    m_ui->chkScaduti->setChecked(false);
    perform([code, quantity, useExpired] { return sellGoods(code, quantity, useExpired); },
            m_ui->txtQuantita);
}

void TfrmCaricoScarico::receive(qint64 quantity)
{
    const std::optional<QDate> expiry = readDate(m_ui->txtScadenza->text());
    if (!expiry) {
        messages::show(this, messages::Kind::Warning, kMsgScadenzaNonValida);
        focusOn(m_ui->txtScadenza);
        return;
    }
    const Receipt receipt{.code = m_code,
                          .quantity = quantity,
                          .expiry = *expiry,
                          .cost = optionalMoneyRule(m_ui->txtCosto->text()),
                          .price = optionalMoneyRule(m_ui->txtPrezzo->text()),
                          .document = trimText(m_ui->txtDocumento->text()),
                          .batch = m_batch};
    perform([receipt] { return receiveGoods(receipt); }, m_ui->txtQuantita);
}

void TfrmCaricoScarico::discard(qint64 quantity)
{
    const int row = m_ui->grdLotti->currentRow();
    if (row < 0 || row >= int(m_lots.size())) {
        messages::show(this, messages::Kind::Warning, kMsgLottoNonScelto);
        focusOn(m_ui->grdLotti);
        return;
    }
    const auto reason = MovementReason(m_ui->cmbCausale->currentData().toInt());
    const QString note = trimText(m_ui->txtNota->text());
    if (reason == MovementReason::ScartoAltro && note.isEmpty()) {
        messages::show(this, messages::Kind::Warning, kMsgNotaMancante);
        focusOn(m_ui->txtNota);
        return;
    }
    const int index = m_lots[row].index;
    perform([index, quantity, reason, note] { return discardGoods(index, quantity, reason, note); },
            m_ui->txtQuantita);
}

void TfrmCaricoScarico::cmdAnnullaUltimoClick()
{
    if (messages::show(this, messages::Kind::Confirmation, kMsgConfermaAnnullo) !=
        messages::Answer::Yes)
        return;
    perform([] { return undoLastMovement(); }, m_ui->txtCodice);
}

void TfrmCaricoScarico::perform(const std::function<StockOutcome()>& step, QWidget* refusedAt)
{
    StockOutcome outcome;
    try {
        outcome = step();
    } catch (const ArchiveError& error) {
        qWarning("A goods movement failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        focusOn(refusedAt);
        return;
    }
    if (!outcome.done) {
        messages::show(this, messages::Kind::Warning, outcome.refusal);
        focusOn(refusedAt);
        return;
    }
    m_changed = true;
    m_received.reset();
    if (outcome.written.size() == 1 && outcome.written.first().reason == MovementReason::Carico)
        m_received.emplace(outcome.written.first().record - 1, outcome.written.first().quantity);
    showOutcome(outcome);
    if (!outcome.warnings.isEmpty()) {
        messages::show(this, messages::Kind::Warning,
                       outcome.warnings.join(QStringLiteral("\n\r\n\r")));
    }
    focusOn(m_ui->txtCodice);
}

void TfrmCaricoScarico::showOutcome(const StockOutcome& outcome)
{
    m_ui->lblEsito->setText(outcomeText(outcome.written));
    // An undone movement may belong to another product: the window shows that one's lots.
    const QString code =
        outcome.written.isEmpty() ? m_code : trimText(outcome.written.first().code);
    m_ui->txtCodice->setText(code);
    showLots(code, outcome.lots);
    for (QLineEdit* field : {m_ui->txtQuantita, m_ui->txtScadenza, m_ui->txtCosto, m_ui->txtPrezzo,
                             m_ui->txtDocumento, m_ui->txtNota})
        field->clear();
    m_batch.clear();
}

void TfrmCaricoScarico::cmdStoricoClick()
{
    const QString code = trimText(m_ui->txtCodice->text());
    if (code.isEmpty()) {
        focusOn(m_ui->txtCodice);
        return;
    }
    TfrmMovimenti::open(this, {.record = 0, .code = code});
}

void TfrmCaricoScarico::cmdWebcamClick()
{
    const std::optional<DecodedCode> read = TfrmLeggiCodice::read(this);
    // Back from the reader: the keyboard comes back here (a desktop without a window manager
    // does not give it back by itself).
    activateWindow();
    if (!read) {
        focusOn(m_ui->txtCodice);
        return;
    }
    // The read code is looked up as a scan would be; a GS1 code keeps its mark.
    m_ui->txtCodice->setText(read->gs1 ? QStringLiteral("]d2") + read->text : read->text);
    txtCodiceEnter();
}

void TfrmCaricoScarico::cmdEtichetteClick()
{

    const auto lot = std::find_if(m_lots.cbegin(), m_lots.cend(), [this](const CardAt& at) {
        return m_received && at.index == m_received->first;
    });
    if (lot != m_lots.cend()) {
        TfrmEtichette::open(this, {labelOf(lot->card)},
                            int(std::min<qint64>(m_received->second, 999)));
    } else {
        const int row = m_ui->grdLotti->currentRow();
        if (row < 0 || row >= int(m_lots.size())) {
            messages::show(this, messages::Kind::Warning, kMsgEtichetteSenzaLotto);
            focusOn(m_code.isEmpty() ? m_ui->txtCodice : static_cast<QWidget*>(m_ui->grdLotti));
            return;
        }
        TfrmEtichette::open(this, {labelOf(m_lots[row].card)});
    }
    activateWindow();
    focusOn(m_ui->txtCodice);
}

void TfrmCaricoScarico::cmdEsciClick()
{
    accept();
}
