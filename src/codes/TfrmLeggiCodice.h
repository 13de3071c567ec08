#pragma once

#include "codes/code_reader.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TfrmLeggiCodice;
}
class CameraSource;
class FrameDecoder;
class FrameHandOver;
class QImage;
class QTimer;

// Reads a barcode with the webcam: the live view, read as it comes on a thread of its own. The
// first code read is announced (a beep, a green flash around the picture, its text) and the
// window closes by itself a moment later. The camera is on while the window is shown and off
// on every way the window closes.
class TfrmLeggiCodice final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLeggiCodice(QWidget* parent = nullptr);
    ~TfrmLeggiCodice() override;

    // Opens the window: the code read, or nothing when it is left with Chiudi or the system has
    // no camera (which a message says).
    static std::optional<DecodedCode> read(QWidget* parent);

    // The code read; nothing before one is.
    std::optional<DecodedCode> code() const { return m_code; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cmdChiudiClick();
    // The frame-ready handler, on the user-interface thread: the frame becomes the live picture.
    void camCameraFrame(const QImage& frame);
    // The decoder's code, on the user-interface thread.
    void codeRead(const DecodedCode& code);

    bool switchOn();
    void switchOff();

    std::unique_ptr<Ui::TfrmLeggiCodice> m_ui;
    FrameHandOver* m_handOver = nullptr;
    FrameDecoder* m_decoder = nullptr;
    QTimer* m_closing = nullptr; // the moment the flash is seen, before the window closes
    std::unique_ptr<CameraSource> m_camera;
    bool m_on = false;
    bool m_shownOnce = false;
    std::optional<DecodedCode> m_code;
};
