#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmDaSaldare;
}

// Unpaid purchases list.
class TfrmDaSaldare final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDaSaldare(QWidget* parent = nullptr);
    ~TfrmDaSaldare() override;

private:
    std::unique_ptr<Ui::TfrmDaSaldare> m_ui;
};
