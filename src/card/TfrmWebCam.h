#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmWebCam;
}

// Webcam capture window.
class TfrmWebCam final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWebCam(QWidget* parent = nullptr);
    ~TfrmWebCam() override;

private:
    std::unique_ptr<Ui::TfrmWebCam> m_ui;
};
