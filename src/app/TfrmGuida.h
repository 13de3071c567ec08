#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmGuida;
}

// Help window: one titled page of guide text.
class TfrmGuida final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* parent = nullptr);
    ~TfrmGuida() override;

    // Shows a help page: its title and its text.
    void setPage(const QString& title, const QString& text);

private:
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmGuida> m_ui;
};
