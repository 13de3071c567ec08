#pragma once

#include "lists/ListWindow.h"

#include <memory>

namespace Ui {
class TfrmSottoscorta;
}

// Stock alert list: the cards whose stock is at or below their warning threshold.
class TfrmSottoscorta final : public ListWindow
{
    Q_OBJECT
public:
    explicit TfrmSottoscorta(QWidget* parent = nullptr);
    ~TfrmSottoscorta() override;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmSottoscorta> m_ui;
};
