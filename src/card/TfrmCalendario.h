#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmCalendario;
}

// Date picker dialog.
class TfrmCalendario final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);
    ~TfrmCalendario() override;

private:
    std::unique_ptr<Ui::TfrmCalendario> m_ui;
};
