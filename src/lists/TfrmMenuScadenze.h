#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmMenuScadenze;
}

// The expiry monitoring menu, one of the program's main windows (shown maximised).
class TfrmMenuScadenze final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMenuScadenze(QWidget* parent = nullptr);
    ~TfrmMenuScadenze() override;

signals:
    // The window was closed; the launcher comes back.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmMenuScadenze> m_ui;
};
