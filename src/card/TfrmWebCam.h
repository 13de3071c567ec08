#pragma once

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

namespace Ui {
class TfrmWebCam;
}
class CameraSource;
class FrameHandOver;

// Webcam capture window: a live view of the camera, a captured picture, and the way to save
// that picture to disk or hand it back for the card. Opens with the camera off; the camera is
// switched off on every way the window closes.
class TfrmWebCam final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWebCam(QWidget* parent = nullptr);
    ~TfrmWebCam() override;

    // Opens the window: the captured picture "Importa foto in scheda" took, or nothing when the
    // window is left without one.
    static std::optional<QImage> capture(QWidget* parent);

    // The picture "Importa foto in scheda" took; nothing before it.
    std::optional<QImage> importedPhoto() const { return m_imported; }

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
    std::optional<QImage> m_imported;
};
