#pragma once

#include "codes/code_reader.h"

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Reads the barcodes in a camera's frames on a thread of its own, so that the live picture
// stays fluid however long a frame takes. Only the newest frame waits: a frame offered while
// another is read replaces the one waiting, so frames never pile up. The first code found is
// handed to the user-interface thread; then the decoder rests until it is started again.
class FrameDecoder final : public QObject
{
    Q_OBJECT
public:
    using Reader = std::function<QList<DecodedCode>(const GreyPicture&)>;

    // `reader` reads one frame; by default the quick reading of codes/code_reader.h (tests
    // replace it through codes/codes_seams.h). Lives in the user-interface thread.
    explicit FrameDecoder(QObject* parent = nullptr, Reader reader = {});
    ~FrameDecoder() override;

    // User-interface thread: reads the frames offered from now on.
    void start();
    // User-interface thread: waits for the frame being read, never for a camera; once it
    // returns no code is handed over and no frame is read.
    void stop();

    // Any thread: the frame to read next, in place of one still waiting. False, and the frame
    // dropped, when the decoder is stopped or has found its code.
    bool offer(const QImage& frame);

signals:
    // On the user-interface thread, once per start: the first code of the first frame with one.
    void codeFound(const DecodedCode& code);

private:
    void work(quint64 run);
    void handOver(const DecodedCode& code, quint64 run);

    Reader m_reader;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QImage m_waiting;
    bool m_reading = false; // frames are taken
    quint64 m_run = 0;      // grows on every start and stop: a code of an earlier run is dropped
    std::thread m_worker;
};
