#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmExpMagazzino;
}

// Spreadsheet export window.
class TfrmExpMagazzino final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExpMagazzino(QWidget* parent = nullptr);
    ~TfrmExpMagazzino() override;

private:
    std::unique_ptr<Ui::TfrmExpMagazzino> m_ui;
};
