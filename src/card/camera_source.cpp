#include "card/camera_source.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace {

// The system's default video input through Qt Multimedia.
class SystemCamera final : public CameraSource
{
public:
    explicit SystemCamera(FrameFunction frames) : m_frames(std::move(frames))
    {
        // The sink's signal comes on whatever thread the backend renders on; the hand-over
        // takes it from there.
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [this](const QVideoFrame& frame) {
                const QImage image = frame.toImage();
                if (!image.isNull())
                    m_frames(image);
            },
            Qt::DirectConnection);
        m_session.setVideoSink(&m_sink);
    }

    ~SystemCamera() override { stop(); }

    bool start() override
    {
        if (!m_camera) {
            const QCameraDevice device = QMediaDevices::defaultVideoInput();
            if (device.isNull())
                return false;
            m_camera = std::make_unique<QCamera>(device);
            m_session.setCamera(m_camera.get());
        }
        m_camera->start();
        return true;
    }

    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }

private:
    FrameFunction m_frames;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
};

CameraFactory& factory()
{
    static CameraFactory f;
    return f;
}

} // namespace

std::unique_ptr<CameraSource> makeCamera(CameraSource::FrameFunction frames)
{
    if (factory())
        return factory()(std::move(frames));
    return std::make_unique<SystemCamera>(std::move(frames));
}

void setCameraFactory(CameraFactory f)
{
    factory() = std::move(f);
}

FrameHandOver::FrameHandOver(Show show, QObject* parent) : QObject(parent), m_show(std::move(show))
{
}

void FrameHandOver::open()
{
    const std::lock_guard lock(m_mutex);
    m_open = true;
    ++m_generation;
}

void FrameHandOver::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_open = false;
        ++m_generation;
    }
    m_done.notify_all();
}

bool FrameHandOver::isOpen() const
{
    const std::lock_guard lock(m_mutex);
    return m_open;
}

bool FrameHandOver::deliver(const QImage& frame)
{
    // A backend that renders on the user-interface thread itself must not wait for itself.
    if (QThread::currentThread() == thread()) {
        if (!isOpen())
            return false;
        m_show(frame);
        return true;
    }

    std::unique_lock lock(m_mutex);
    if (!m_open)
        return false;
    const quint64 generation = m_generation;
    const quint64 ticket = ++m_posted;
    // The call is queued to this object: destroying it drops calls that have not run.
    QMetaObject::invokeMethod(
        this, [this, frame, generation, ticket] { showOnUi(frame, generation, ticket); },
        Qt::QueuedConnection);
    m_done.wait(lock, [&] { return m_shown >= ticket || m_generation != generation; });
    return m_shown >= ticket && m_generation == generation;
}

void FrameHandOver::showOnUi(const QImage& frame, quint64 generation, quint64 ticket)
{
    bool current = false;
    {
        const std::lock_guard lock(m_mutex);
        current = m_open && m_generation == generation;
    }
    if (current)
        m_show(frame);
    {
        const std::lock_guard lock(m_mutex);
        m_shown = std::max(m_shown, ticket);
    }
    m_done.notify_all();
}
