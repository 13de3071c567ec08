#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmTrovaMagazzino;
}

// Search window.
class TfrmTrovaMagazzino final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrovaMagazzino(QWidget* parent = nullptr);
    ~TfrmTrovaMagazzino() override;

private:
    std::unique_ptr<Ui::TfrmTrovaMagazzino> m_ui;
};
