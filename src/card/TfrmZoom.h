#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmZoom;
}

// Photo zoom window: opens maximised with the normal title-bar buttons.
class TfrmZoom final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);
    ~TfrmZoom() override;

private:
    std::unique_ptr<Ui::TfrmZoom> m_ui;
};
