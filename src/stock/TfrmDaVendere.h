#pragma once

#include "stock/sell_first.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmDaVendere;
}
class QShowEvent;

// "Da vendere subito": the lots with stock that expire within their category's lead days, the
// soonest first, with their values, markdowns and totals; printed on A4 as the lists are, and
// labelled with the markdown's new price, one label per piece. A value of the settings file that
// cannot be used is named below the table. A fixed dialog, left through "Esci".
class TfrmDaVendere final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDaVendere(QWidget* parent = nullptr);
    ~TfrmDaVendere() override;

    // Opens the window modally over `parent` and destroys it when it closes.
    static void open(QWidget* parent);

    const QList<SellFirstLine>& lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Reads the settings and the archive afresh and fills the table.
    void buildList();
    void cmdStampaClick();
    void cmdEtichetteClick();
    void cmdImpostazioniClick();
    void cmdEsciClick();

    std::unique_ptr<Ui::TfrmDaVendere> m_ui;
    QList<SellFirstLine> m_lines;
};
