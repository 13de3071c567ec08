#include "codes/TfrmLeggiCodice.h"

#include "card/camera_source.h"
#include "codes/codes_texts.h"
#include "codes/frame_decoder.h"
#include "ui_TfrmLeggiCodice.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/photo_view.h"
#include "widgets/window_style.h"

#include <QApplication>
#include <QTimer>

namespace {

// How long the flash is seen before the window closes with the code.
constexpr int kFlashMs = 400;

const QString kFlashStyle =
    QStringLiteral("#panCamera { background-color: #C9EFC9; border: 4px solid #2E9E44; }");

} // namespace

TfrmLeggiCodice::TfrmLeggiCodice(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmLeggiCodice>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    m_handOver = new FrameHandOver([this](const QImage& frame) { camCameraFrame(frame); }, this);
    m_decoder = new FrameDecoder(this);
    connect(m_decoder, &FrameDecoder::codeFound, this, &TfrmLeggiCodice::codeRead);
    m_closing = new QTimer(this);
    m_closing->setSingleShot(true);
    m_closing->setInterval(kFlashMs);
    connect(m_closing, &QTimer::timeout, this, &QDialog::accept);

    connect(m_ui->cmdChiudi, &QAbstractButton::clicked, this, &TfrmLeggiCodice::cmdChiudiClick);
}

TfrmLeggiCodice::~TfrmLeggiCodice()
{
    switchOff();
    m_camera.reset();
}

std::optional<DecodedCode> TfrmLeggiCodice::read(QWidget* parent)
{
    TfrmLeggiCodice window(parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.code();
}

void TfrmLeggiCodice::done(int result)
{
    // However the window is closed, the camera is off before it goes.
    m_closing->stop();
    switchOff();
    QDialog::done(result);
}

void TfrmLeggiCodice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TfrmLeggiCodice::FormShow()
{
    if (switchOn())
        return;
    // Without a camera there is nothing to read: said, then the window closes. Queued, as a
    // dialog closed while exec() is still showing it would never leave exec().
    QMetaObject::invokeMethod(
        this,
        [this] {
            messages::show(this, messages::Kind::Warning, codes_texts::kNessunaWebcam);
            reject();
        },
        Qt::QueuedConnection);
}

bool TfrmLeggiCodice::switchOn()
{
    if (m_on)
        return true;
    if (!m_camera) {
        // The camera's thread offers each frame to the decoder and hands it over for the live
        // view; both outlive the camera.
        FrameHandOver* handOver = m_handOver;
        FrameDecoder* decoder = m_decoder;
        m_camera = makeCamera([handOver, decoder](const QImage& frame) {
            decoder->offer(frame);
            handOver->deliver(frame);
        });
    }
    m_handOver->open();
    m_decoder->start();
    if (!m_camera->start()) {
        m_handOver->close();
        m_decoder->stop();
        return false;
    }
    m_on = true;
    return true;
}

void TfrmLeggiCodice::switchOff()
{
    // The hand-over is closed first: a camera thread waiting for this thread is released, so
    // the camera can stop even with a frame in flight. The decoder stops last, once no frame
    // can be offered any more.
    m_handOver->close();
    if (m_on) {
        m_camera->stop();
        m_on = false;
    }
    m_decoder->stop();
}

void TfrmLeggiCodice::camCameraFrame(const QImage& frame)
{
    m_ui->imgCamera->setImage(frame);
}

void TfrmLeggiCodice::codeRead(const DecodedCode& code)
{
    if (m_code)
        return;
    m_code = code;
    switchOff();
    QApplication::beep();
    m_ui->panCamera->setStyleSheet(kFlashStyle);
    m_ui->lblStato->setText(
        codes_texts::kCodiceLetto.arg(code.format, readableCodeText(code.text)));
    m_closing->start();
}

void TfrmLeggiCodice::cmdChiudiClick()
{
    switchOff();
    reject();
}
