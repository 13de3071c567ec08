#pragma once

#include "card/camera_source.h"
#include "card/card_seams.h"
#include "seam_guard.h"

#include <QImage>
#include <QList>
#include <QSemaphore>

#include <atomic>
#include <memory>
#include <thread>

// A camera for tests: when switched on, a thread of its own delivers the given frames one
// after another (as a real capture thread does). Switching off waits for that thread to end,
// as a real camera waits for its capture thread; with `stopsLater` it only tells the thread to
// stop, as a system camera whose backend goes on delivering for a while, and the thread ends
// later (the camera's gate must keep the promise of stop()).
struct FakeCameraState
{
    bool present = true;
    int made = 0; // cameras the factory made
    QList<QImage> frames;
    int starts = 0;
    int stops = 0;
    bool on = false;
    bool stopsLater = false;
    std::atomic<int> delivered{0};
    QSemaphore aboutToDeliver; // released just before each frame is handed over
};

class FakeCamera final : public GatedCamera
{
public:
    FakeCamera(FrameFunction frames, FakeCameraState* state)
        : GatedCamera(std::move(frames)), m_state(state)
    {
    }
    ~FakeCamera() override
    {
        stop();
        join();
    }

protected:
    bool startDevice() override
    {
        if (!m_state->present)
            return false;
        ++m_state->starts;
        m_state->on = true;
        join(); // a thread of an earlier start that was told to stop
        m_stopping = false;
        const QList<QImage> frames = m_state->frames;
        m_thread = std::thread([this, frames] {
            for (const QImage& frame : frames) {
                if (m_stopping)
                    break;
                m_state->aboutToDeliver.release();
                deliver(frame);
                ++m_state->delivered;
            }
        });
        return true;
    }

    void stopDevice() override
    {
        m_stopping = true;
        if (!m_state->stopsLater)
            join();
        if (m_state->on) {
            ++m_state->stops;
            m_state->on = false;
        }
    }

public:
    static CameraFactory factory(FakeCameraState* state)
    {
        return [state](FrameFunction frames) {
            ++state->made;
            return std::make_unique<FakeCamera>(std::move(frames), state);
        };
    }

private:
    void join()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    FakeCameraState* m_state;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// Installs a fake camera factory for the object's lifetime.
class FakeCameraInstalled final : public SeamGuard<&setCameraForTesting>
{
public:
    explicit FakeCameraInstalled(FakeCameraState* state) : SeamGuard(FakeCamera::factory(state)) {}
};

// A picture of one colour, to tell frames apart.
inline QImage solidFrame(QColor color, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}
