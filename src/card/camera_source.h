#pragma once

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The camera of the webcam window, behind an interface so that tests use a fake frame source.
// A camera calls its frame function on a thread of its own while it is on.
class CameraSource
{
public:
    using FrameFunction = std::function<void(const QImage&)>;

    virtual ~CameraSource() = default;
    // Switches the camera on. Returns false, and does nothing, when the system has no camera.
    virtual bool start() = 0;
    // Switches the camera off; once it returns no frame function call is running or follows.
    virtual void stop() = 0;
};

// Makes the camera for a webcam window: the system's default video input (tests replace it).
std::unique_ptr<CameraSource> makeCamera(CameraSource::FrameFunction frames);

// Replaces the camera of every webcam window made from now on (tests); an empty function
// restores the system camera.
using CameraFactory = std::function<std::unique_ptr<CameraSource>(CameraSource::FrameFunction)>;
void setCameraFactory(CameraFactory factory);

// Hands frames from the camera's thread to the user-interface thread, synchronously: deliver()
// waits until the frame has been shown, so pictures are only ever touched by the user-interface
// thread. Closing releases a camera thread that waits, so switching the camera off while a
// frame is in flight cannot hang: the user-interface thread must close before it waits for the
// camera to stop.
class FrameHandOver final : public QObject
{
    Q_OBJECT
public:
    using Show = std::function<void(const QImage&)>;
    // Lives in the creating (user-interface) thread; `show` runs there only.
    explicit FrameHandOver(Show show, QObject* parent = nullptr);

    // User-interface thread: frames delivered from now on are shown.
    void open();
    // User-interface thread: no frame is shown after this returns; waiting deliveries return.
    void close();
    bool isOpen() const;

    // Any thread: shows the frame on the user-interface thread and waits until it has been
    // shown. Returns false when the hand-over was closed before the frame was shown.
    bool deliver(const QImage& frame);

private:
    void showOnUi(const QImage& frame, quint64 generation, quint64 ticket);

    Show m_show;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_open = false;
    quint64 m_generation = 0; // grows on every open and close: frames of an earlier run are dropped
    quint64 m_posted = 0;
    quint64 m_shown = 0;
};
