#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmStampaMag;
}

// Card print dialog.
class TfrmStampaMag final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStampaMag(QWidget* parent = nullptr);
    ~TfrmStampaMag() override;

private:
    std::unique_ptr<Ui::TfrmStampaMag> m_ui;
};
