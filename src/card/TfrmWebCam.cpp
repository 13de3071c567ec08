#include "card/TfrmWebCam.h"

#include "card/camera_source.h"
#include "card/card_texts.h"
#include "card/photo_io.h"
#include "card/photo_store.h"
#include "ui_TfrmWebCam.h"
#include "widgets/file_dialogs.h"
#include "widgets/messages.h"
#include "widgets/photo_view.h"
#include "widgets/window_style.h"

TfrmWebCam::TfrmWebCam(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmWebCam>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, QColor(0x4F, 0x73, 0x97), Qt::white);

    m_handOver = new FrameHandOver([this](const QImage& frame) { camCameraFrame(frame); }, this);

    connect(m_ui->btnAccendi, &QAbstractButton::clicked, this, &TfrmWebCam::btnAccendiClick);
    connect(m_ui->btnSpegni, &QAbstractButton::clicked, this, &TfrmWebCam::btnSpegniClick);
    connect(m_ui->btnCattura, &QAbstractButton::clicked, this, &TfrmWebCam::btnCatturaClick);
    connect(m_ui->btnSalvaFotogramma, &QAbstractButton::clicked, this,
            &TfrmWebCam::btnSalvaFotogrammaClick);
    connect(m_ui->btnImportaFoto, &QAbstractButton::clicked, this,
            &TfrmWebCam::btnImportaFotoClick);
    connect(m_ui->btnClose, &QAbstractButton::clicked, this, &TfrmWebCam::btnCloseClick);
}

TfrmWebCam::~TfrmWebCam()
{
    switchOff();
    m_camera.reset();
}

std::optional<QImage> TfrmWebCam::capture(QWidget* parent)
{
    TfrmWebCam window(parent);
    window.exec();
    return window.importedPhoto();
}

void TfrmWebCam::done(int result)
{
    // However the window is closed, the camera is off before it goes.
    switchOff();
    QDialog::done(result);
}

void TfrmWebCam::switchOn()
{
    if (m_on)
        return;
    // The camera is made when it is first switched on: a window only opened and closed never
    // touches the system's video devices.
    if (!m_camera) {
        // The camera's thread only hands each frame over; the hand-over outlives the camera.
        FrameHandOver* handOver = m_handOver;
        m_camera = makeCamera([handOver](const QImage& frame) { handOver->deliver(frame); });
    }
    m_handOver->open();
    if (!m_camera->start()) {
        // No camera on the system: the live view keeps its drawing.
        m_handOver->close();
        return;
    }
    m_on = true;
}

void TfrmWebCam::switchOff()
{
    // The hand-over is closed first: a camera thread waiting for this thread is released, so
    // the camera can stop even with a frame in flight.
    m_handOver->close();
    if (m_on) {
        m_camera->stop();
        m_on = false;
    }
}

void TfrmWebCam::camCameraFrame(const QImage& frame)
{
    m_ui->imgCamera->setImage(frame);
}

void TfrmWebCam::btnAccendiClick()
{
    switchOn();
}

void TfrmWebCam::btnSpegniClick()
{
    switchOff();
}

void TfrmWebCam::btnCatturaClick()
{
    m_ui->imgTarget->setImage(m_ui->imgCamera->image());
}

void TfrmWebCam::btnSalvaFotogrammaClick()
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::savePhoto());
    if (chosen.isEmpty())
        return;
    // A captured picture has no JPEG original: it always goes through the encoder. When the
    // file cannot be written the picture stays, so the user can choose another place.
    if (!writePicture(withJpegExtension(chosen), m_ui->imgTarget->image(), PhotoOriginal()))
        messages::show(this, messages::Kind::Warning, kMsgFotoFileNonSalvata);
}

void TfrmWebCam::btnImportaFotoClick()
{
    switchOff();
    m_imported = m_ui->imgTarget->image();
    accept();
}

void TfrmWebCam::btnCloseClick()
{
    switchOff();
    reject();
}
