#include "card/camera_source.h"

#include "card/card_seams.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace {

// The system's default video input through Qt Multimedia.
class SystemCamera final : public GatedCamera
{
public:
    explicit SystemCamera(FrameFunction frames) : GatedCamera(std::move(frames))
    {
        // The sink's signal comes on whatever thread the backend renders on; the hand-over
        // takes it from there.
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [this](const QVideoFrame& frame) {
                const QImage image = frame.toImage();
                if (!image.isNull())
                    deliver(image);
            },
            Qt::DirectConnection);
        m_session.setVideoSink(&m_sink);
    }

    ~SystemCamera() override { stop(); }

protected:
    bool startDevice() override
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

    // The backend may still be inside a frame callback on its own thread afterwards; the gate
    // waits for it.
    void stopDevice() override
    {
        if (m_camera)
            m_camera->stop();
    }

private:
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

void FrameGate::open()
{
    const std::lock_guard lock(m_mutex);
    m_open = true;
}

void FrameGate::close()
{
    std::unique_lock lock(m_mutex);
    m_open = false;
    m_idle.wait(lock, [this] { return m_running == 0; });
}

bool FrameGate::pass(const std::function<void()>& call)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_open)
            return false;
        ++m_running;
    }
    // Whatever the call does, the count comes down, or close() would wait forever.
    struct Leave
    {
        FrameGate* gate;
        ~Leave()
        {
            {
                const std::lock_guard lock(gate->m_mutex);
                --gate->m_running;
            }
            gate->m_idle.notify_all();
        }
    } leave{this};
    call();
    return true;
}

GatedCamera::GatedCamera(FrameFunction frames) : m_frames(std::move(frames)) {}

bool GatedCamera::start()
{
    m_gate.open();
    if (startDevice())
        return true;
    m_gate.close();
    return false;
}

void GatedCamera::stop()
{
    stopDevice();
    m_gate.close();
}

void GatedCamera::deliver(const QImage& frame)
{
    m_gate.pass([&] { m_frames(frame); });
}

std::unique_ptr<CameraSource> makeCamera(CameraSource::FrameFunction frames)
{
    if (factory())
        return factory()(std::move(frames));
    return std::make_unique<SystemCamera>(std::move(frames));
}

void setCameraForTesting(CameraFactory f)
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
