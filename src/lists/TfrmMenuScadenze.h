#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmMenuScadenze;
}

// The expiry monitoring menu, one of the program's main windows (shown maximised): a category
// and three buttons that open the expiry list of their period.
class TfrmMenuScadenze final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMenuScadenze(QWidget* parent = nullptr);
    ~TfrmMenuScadenze() override;

signals:
    // The window was closed; the launcher comes back.
    void closed();
    // The help picture was clicked: the help window opens on the expiry menu's page.
    void helpRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    // Opens the list of the period: the category window when a category is typed, the
    // all-categories window otherwise.
    template <typename CategoryWindow, typename AllWindow> void openPeriod();

    std::unique_ptr<Ui::TfrmMenuScadenze> m_ui;
};
