#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmWebCam;
}
class CameraSource;
class FrameHandOver;
class PhotoView;

// Webcam capture window: a live view of the camera, a captured picture, and the way to save
// that picture to disk or import it into the card. Opens with the camera off; the camera is
// switched off on every way the window closes.
class TfrmWebCam final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWebCam(QWidget* parent = nullptr);
    ~TfrmWebCam() override;

    // The picture control that "Importa foto in scheda" writes the captured picture into.
    void setDestination(PhotoView* destination);

    void done(int result) override;

private:
    void btnAccendiClick();
    void btnSpegniClick();
    void btnCatturaClick();
    void btnSalvaFotogrammaClick();
    void btnImportaFotoClick();
    void btnCloseClick();
    // The frame-ready handler, on the user-interface thread: the frame becomes the live picture.
    void camCameraFrame(const QImage& frame);

    void switchOn();
    void switchOff();

    std::unique_ptr<Ui::TfrmWebCam> m_ui;
    FrameHandOver* m_handOver = nullptr;
    std::unique_ptr<CameraSource> m_camera;
    bool m_on = false;
    PhotoView* m_destination = nullptr;
};
