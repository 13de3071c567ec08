#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAllegaCartella;
}

// Attachments dialog.
class TfrmAllegaCartella final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    ~TfrmAllegaCartella() override;

private:
    std::unique_ptr<Ui::TfrmAllegaCartella> m_ui;
};
