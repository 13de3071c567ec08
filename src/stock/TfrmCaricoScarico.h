#pragma once

#include "stock/lots.h"
#include "stock/scan_lookup.h"
#include "stock/stock_actions.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmCaricoScarico;
}
class QShowEvent;

// The goods window, for the counter and the stock room: a code read by the barcode scanner (or
// typed) and Enter show the product's lots, first to expire first; a quantity and Enter sell
// from them (Vendita), receive into a lot (Carico, with the lot's expiry) or throw away from the
// lot of the table's current row (Scarto). Each action is one durable step (stock_actions.h);
// its outcome shows in the line above the buttons and the focus goes back to the code, ready
// for the next scan. A fixed dialog, left through "Esci".
class TfrmCaricoScarico final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCaricoScarico(QWidget* parent = nullptr);
    ~TfrmCaricoScarico() override;

    // Opens the window, showing the lots of `code` when it is not empty. True when an action
    // changed the archive while it was open.
    static bool open(QWidget* parent, const QString& code = {});
    // Opens the window on a scan already looked up (a scanner field elsewhere): its lots, and
    // the expiry and batch a GS1 code carried, for a carico.
    static bool open(QWidget* parent, const ScanLookup& found);

    // Written by the opener before the window is shown: the code whose lots it opens on.
    void setStartingCode(const QString& code);
    void setStartingScan(const ScanLookup& found);
    bool archiveChanged() const { return m_changed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Action { Vendita, Carico, Scarto };

    void txtCodiceEnter();
    void cmdEseguiClick();
    void cmdAnnullaUltimoClick();
    void cmdStoricoClick();
    // Reads a code with the webcam (codes/TfrmLeggiCodice.h) and looks it up as a scan.
    void cmdWebcamClick();
    // Labels of the lot just received, one per unit (the copies can be changed), or else of
    // the table's current lot, one.
    void cmdEtichetteClick();
    void cmdEsciClick();
    void actionChosen();

    Action action() const;
    // Reads the lots of the code typed or scanned; false, after a message, when there are none
    // (or when the user does not want a code whose check digit is wrong).
    bool lookUp();
    // Shows what a scan found: its code, its lots, and the expiry and batch of a GS1 code.
    void applyScan(const ScanLookup& found);
    void showLots(const QString& code, const QList<CardAt>& lots);
    // The focus in `field`, its text selected.
    static void focusOn(QWidget* field);
    // Where the focus goes once the lots are shown: the first field the action needs.
    QWidget* firstField() const;
    // The quantity typed, or 0 after a message when it is missing.
    qint64 quantity();
    // Runs one of the actions and shows what it did; the archive's failures end in its message.
    void perform(const std::function<StockOutcome()>& step, QWidget* refusedAt);
    // The three actions on the quantity typed; each checks its own fields first.
    void sell(qint64 quantity);
    void receive(qint64 quantity);
    void discard(qint64 quantity);
    void showOutcome(const StockOutcome& outcome);
    void fillRow(int row, const CardAt& lot);

    std::unique_ptr<Ui::TfrmCaricoScarico> m_ui;
    QString m_code;       // the code whose lots the table shows; empty: none
    QList<CardAt> m_lots; // the table's rows, in FEFO order
    QString m_batch;      // the batch a GS1 code gave, for the next carico's note
    // The lot of the last carico and its quantity, for its labels; cleared by another action.
    std::optional<std::pair<int, qint64>> m_received;
    std::optional<ScanLookup> m_startingScan;
    bool m_changed = false;
};
