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

// Lets calls through only while open, and closing waits for the calls already running: after
// close() returns no call runs or starts. A camera's frame callback goes through it, so that
// switching the camera off keeps the promise of CameraSource::stop even when the system's
// camera stops delivering only later. close() must not be called from inside a call.
class FrameGate
{
public:
    void open();
    void close();
    // Runs `call` when the gate is open; false when it is closed.
    bool pass(const std::function<void()>& call);

private:
    std::mutex m_mutex;
    std::condition_variable m_idle;
    bool m_open = false;
    int m_running = 0;
};

// A camera whose frames reach the frame function through a gate, so that stop() keeps its
// promise whatever the device does: once the device is told to stop, stop() waits for a frame
// call still running on the device's thread, and later frames are dropped. Devices implement
// the two switches and hand every frame to deliver().
class GatedCamera : public CameraSource
{
public:
    bool start() final;
    void stop() final;

protected:
    explicit GatedCamera(FrameFunction frames);
    virtual bool startDevice() = 0;
    virtual void stopDevice() = 0;
    // Any thread: passes the frame to the frame function unless the camera was stopped.
    void deliver(const QImage& frame);

private:
    FrameFunction m_frames;
    FrameGate m_gate;
};

// Makes the camera for a webcam window: the system's default video input (tests replace it
// through card/card_seams.h).
std::unique_ptr<CameraSource> makeCamera(CameraSource::FrameFunction frames);
using CameraFactory = std::function<std::unique_ptr<CameraSource>(CameraSource::FrameFunction)>;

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
