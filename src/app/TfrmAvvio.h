#pragma once

#include "lists/summary_counts.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmAvvio;
}

// The launcher: the full-screen start window that leads to the product cards and the expiry
// monitoring, the help page, the information and copyright windows and the website.
class TfrmAvvio final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget* parent = nullptr);
    ~TfrmAvvio() override;

signals:
    void openCards();     // the product card application
    void openExpiry();    // the expiry monitoring application
    void exitRequested(); // the exit picture, or the launcher closed
    // A part of the summary line under the subtitle: the list to open.
    void openSummaryList(SummaryList list);
    // A scanned code that no card has: a new card with it, in the card window.
    void openNewCard(const QString& code);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void imgInfoClick();
    void imgCopyrightClick();
    void imgGuidaClick();
    void imgSitoClick();

    std::unique_ptr<Ui::TfrmAvvio> m_ui;
};
