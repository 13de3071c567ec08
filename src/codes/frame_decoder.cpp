#include "codes/frame_decoder.h"

#include "codes/codes_seams.h"

#include <utility>

namespace {

FrameDecoder::Reader& readerForTesting()
{
    static FrameDecoder::Reader reader;
    return reader;
}

// A camera's frames are many: each is read quickly rather than thoroughly.
QList<DecodedCode> readQuickly(const GreyPicture& picture)
{
    return readCodes(picture, false);
}

} // namespace

void setFrameReaderForTesting(FrameDecoder::Reader reader)
{
    readerForTesting() = std::move(reader);
}

FrameDecoder::FrameDecoder(QObject* parent, Reader reader)
    : QObject(parent), m_reader(std::move(reader))
{
    if (!m_reader)
        m_reader = readerForTesting() ? readerForTesting() : Reader(readQuickly);
}

FrameDecoder::~FrameDecoder()
{
    stop();
}

void FrameDecoder::start()
{
    stop();
    quint64 run = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_reading = true;
        m_waiting = QImage();
        run = ++m_run;
    }
    m_worker = std::thread([this, run] { work(run); });
}

void FrameDecoder::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_reading = false;
        m_waiting = QImage();
        ++m_run;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool FrameDecoder::offer(const QImage& frame)
{
    if (frame.isNull())
        return false;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_reading)
            return false;
        m_waiting = frame;
    }
    m_wake.notify_all();
    return true;
}

void FrameDecoder::work(quint64 run)
{
    for (;;) {
        QImage frame;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_run != run || !m_waiting.isNull(); });
            if (m_run != run)
                return;
            frame = std::exchange(m_waiting, QImage());
        }
        const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
        const QList<DecodedCode> codes =
            m_reader({grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine())});
        if (codes.isEmpty())
            continue;
        {
            // One code a run: the frames after it are not taken, and this thread ends.
            const std::lock_guard lock(m_mutex);
            m_reading = false;
            m_waiting = QImage();
        }
        // Handed over even when stop() came meanwhile: the user-interface thread drops a code of
        // a run that is over. Queued to this object: destroying it drops a call that has not run.
        QMetaObject::invokeMethod(
            this, [this, code = codes.first(), run] { handOver(code, run); }, Qt::QueuedConnection);
        return;
    }
}

void FrameDecoder::handOver(const DecodedCode& code, quint64 run)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_run != run)
            return; // stopped, or started again, since the code was found
    }
    emit codeFound(code);
}
