#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmGiacenza;
}

// Stock adjustment dialog.
class TfrmGiacenza final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGiacenza(QWidget* parent = nullptr);
    ~TfrmGiacenza() override;

private:
    std::unique_ptr<Ui::TfrmGiacenza> m_ui;
};
