#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAnteprimaMag;
}

// Card print preview dialog.
class TfrmAnteprimaMag final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAnteprimaMag(QWidget* parent = nullptr);
    ~TfrmAnteprimaMag() override;

private:
    std::unique_ptr<Ui::TfrmAnteprimaMag> m_ui;
};
