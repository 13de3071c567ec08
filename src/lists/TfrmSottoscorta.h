#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSottoscorta;
}

// Stock alert list.
class TfrmSottoscorta final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSottoscorta(QWidget* parent = nullptr);
    ~TfrmSottoscorta() override;

private:
    std::unique_ptr<Ui::TfrmSottoscorta> m_ui;
};
