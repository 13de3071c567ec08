#include "code_images.h"
#include "codes/frame_decoder.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A frame of one grey level, to tell frames apart by their first pixel.
QImage greyFrame(int level)
{
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(QColor(level, level, level));
    return frame;
}

QImage blankFrame()
{
    return greyFrame(255);
}

// A reader that notes the first grey level of each frame it is given, then reads it.
struct CountingReader
{
    std::mutex mutex;
    QList<int> levels;

    FrameDecoder::Reader reader(FrameDecoder::Reader then = {})
    {
        return [this, then](const GreyPicture& picture) {
            {
                const std::lock_guard lock(mutex);
                levels.append(picture.pixels[0]);
            }
            return then ? then(picture) : QList<DecodedCode>();
        };
    }
    qsizetype count()
    {
        const std::lock_guard lock(mutex);
        return levels.size();
    }
};

DecodedCode someCode()
{
    DecodedCode code;
    code.text = u"8001234567897"_s;
    code.format = u"EAN-13"_s;
    return code;
}

} // namespace

// Camera frames read on the decoder's own thread: only the newest waits, one code a run, and
// nothing comes after stop().
class FrameDecoderTest final : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFirstCodeOfARun();
    void onlyTheNewestFrameWaits();
    void noCodeAfterStop();
    void stopsWhateverItIsDoing();
    void framesFromAnotherThreadWhileStartingAndStopping();
};

void FrameDecoderTest::readsTheFirstCodeOfARun()
{
    CountingReader counting;
    FrameDecoder decoder(nullptr, counting.reader([](const GreyPicture& picture) {
        return readCodes(picture, false);
    }));
    QSignalSpy found(&decoder, &FrameDecoder::codeFound);
    const QImage ean = onWhite(codeImage(BARCODE_EANX_CHK, "8001234567897", 3), 20);
    const QImage code128 = onWhite(codeImage(BARCODE_CODE128, "LOTTO-7", 3), 20);
    QVERIFY(!decoder.offer(ean)); // not started yet
    decoder.start();
    QVERIFY(decoder.offer(blankFrame()));
    QVERIFY(decoder.offer(ean));
    QTRY_COMPARE(found.count(), 1);
    const auto code = found.at(0).at(0).value<DecodedCode>();
    QCOMPARE(code.text, u"8001234567897"_s);
    QCOMPARE(code.format, u"EAN-13"_s);

    // Once a code is found the run is over: later frames are not taken.
    const qsizetype reads = counting.count();
    QVERIFY(!decoder.offer(code128));
    decoder.stop();
    QCOMPARE(counting.count(), reads);
    QCoreApplication::processEvents();
    QCOMPARE(found.count(), 1);

    // Started again, it reads again.
    decoder.start();
    QVERIFY(decoder.offer(code128));
    QTRY_COMPARE(found.count(), 2);
    QCOMPARE(found.at(1).at(0).value<DecodedCode>().text, u"LOTTO-7"_s);
}

// Frames offered while one is read replace each other: the reader then gets the newest alone.
void FrameDecoderTest::onlyTheNewestFrameWaits()
{
    QSemaphore reading;
    QSemaphore goOn;
    CountingReader counting;
    FrameDecoder decoder(nullptr, counting.reader([&](const GreyPicture&) {
        reading.release();
        goOn.acquire();
        return QList<DecodedCode>();
    }));
    decoder.start();
    decoder.offer(greyFrame(10));
    QVERIFY(reading.tryAcquire(1, 30000));
    for (int level = 20; level <= 200; level += 10)
        decoder.offer(greyFrame(level));
    goOn.release();
    QVERIFY(reading.tryAcquire(1, 30000));
    goOn.release();
    decoder.stop();
    QCOMPARE(counting.levels, (QList<int>{10, 200}));
}

// A code found just before stop() is dropped, though its hand-over was already on its way to
// this thread.
void FrameDecoderTest::noCodeAfterStop()
{
    QSemaphore returning;
    FrameDecoder decoder(nullptr, [&](const GreyPicture&) {
        returning.release();
        return QList<DecodedCode>{someCode()};
    });
    QSignalSpy found(&decoder, &FrameDecoder::codeFound);
    decoder.start();
    decoder.offer(blankFrame());
    QVERIFY(returning.tryAcquire(1, 30000));
    decoder.stop();
    QCoreApplication::processEvents();
    QCOMPARE(found.count(), 0);
}

void FrameDecoderTest::stopsWhateverItIsDoing()
{
    CountingReader counting;
    {
        FrameDecoder never(nullptr, counting.reader());
        never.stop(); // never started
        never.stop();
    }
    {
        FrameDecoder waiting(nullptr, counting.reader());
        waiting.start(); // waits for a frame that never comes; the destructor stops it
    }
    FrameDecoder decoder(nullptr, counting.reader());
    decoder.start();
    decoder.stop();
    QVERIFY(!decoder.offer(blankFrame()));
    decoder.start();
    decoder.stop();
    QCOMPARE(counting.count(), 0);
}

// A camera thread offers frames all along while the user-interface thread starts and stops
// the decoder: no frame is read while it is stopped, and nothing waits for ever.
void FrameDecoderTest::framesFromAnotherThreadWhileStartingAndStopping()
{
    CountingReader counting;
    FrameDecoder decoder(nullptr, counting.reader());
    std::atomic<bool> done{false};
    std::thread camera([&] {
        for (int i = 0; !done; ++i)
            decoder.offer(greyFrame(i % 256));
    });
    for (int round = 0; round < 200; ++round) {
        decoder.start();
        decoder.stop();
    }
    const qsizetype whileStopped = counting.count();
    QTest::qWait(20); // frames go on coming while the decoder is stopped
    QCOMPARE(counting.count(), whileStopped);
    decoder.start();
    QTRY_VERIFY(counting.count() > whileStopped);
    done = true;
    camera.join();
    decoder.stop();
}

QTEST_MAIN(FrameDecoderTest)
#include "test_frame_decoder.moc"
