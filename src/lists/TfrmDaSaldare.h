#pragma once

#include "lists/ListWindow.h"

#include <memory>

namespace Ui {
class TfrmDaSaldare;
}

// Unpaid list: the purchases whose paid box was left unticked, with their supplier.
class TfrmDaSaldare final : public ListWindow
{
    Q_OBJECT
public:
    explicit TfrmDaSaldare(QWidget* parent = nullptr);
    ~TfrmDaSaldare() override;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmDaSaldare> m_ui;
};
