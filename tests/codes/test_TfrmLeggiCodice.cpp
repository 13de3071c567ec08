#include "code_images.h"
#include "codes/TfrmLeggiCodice.h"
#include "codes/gs1.h"
#include "codes_seam_guards.h"
#include "controls.h"
#include "fake_camera.h"
#include "message_recorder.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSemaphore>
#include <QtTest>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString kInquadra = u"Inquadrare il codice a barre: la lettura \u00E8 automatica."_s;

QImage blankFrame()
{
    return solidFrame(Qt::white, QSize(640, 480));
}

// A medicine pack's GS1 Data Matrix (GTIN, expiry February 2027 with day 00, batch AB12) on its
// white label, on a shelf, as the camera sees it.
QImage packFrame()
{
    const QImage symbol =
        codeImage(BARCODE_DATAMATRIX, "[01]08001234567897[17]270200[10]AB12", 4, true);
    return onBusyGround(onWhite(symbol, 16), QSize(640, 480), QPoint(220, 160));
}

QString status(const QWidget& window)
{
    return control<QLabel>(window, "lblStato")->text();
}

// The window opened modally, as the goods window opens it; `whileOpen` runs in it.
std::optional<DecodedCode> readWith(const std::function<void(TfrmLeggiCodice&)>& whileOpen)
{
    QWidget goods;
    QTimer::singleShot(0, &goods, [&] {
        auto* window = qobject_cast<TfrmLeggiCodice*>(QApplication::activeModalWidget());
        QVERIFY(window);
        whileOpen(*window);
        // A failed check leaves the window open: closed here, so the run goes on.
        if (QTest::currentTestFailed())
            window->reject();
    });
    return TfrmLeggiCodice::read(&goods);
}

} // namespace

class TestTfrmLeggiCodice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void readsTheCodeOfAPack();
    void withoutACamera();
    void leftWithoutACode_data();
    void leftWithoutACode();
    void framesDoNotPileUpWhileOneIsRead();
    void closesWhileFramesKeepComing_data();
    void closesWhileFramesKeepComing();
};

// Blank frames, then the pack: the code is read, announced with the camera already off, and
// the window closes by itself with it.
void TestTfrmLeggiCodice::readsTheCodeOfAPack()
{
    FakeCameraState state;
    state.frames = {blankFrame(), blankFrame(), blankFrame(), packFrame()};
    FakeCameraInstalled fake(&state);
    bool announced = false;
    const std::optional<DecodedCode> code = readWith([&](TfrmLeggiCodice& window) {
        QCOMPARE(window.windowTitle(), u" Leggi il codice con la webcam"_s);
        QCOMPARE(state.starts, 1); // the camera is switched on as the window opens
        QTRY_VERIFY(status(window).startsWith(u"Codice letto (Data Matrix): "_s));
        QVERIFY(status(window).contains(u"0108001234567897"_s));
        QVERIFY(!state.on);
        QVERIFY(window.isVisible()); // open a moment longer, so the flash is seen
        announced = true;
    });
    QVERIFY(announced);
    QVERIFY(code);
    QCOMPARE(code->format, u"Data Matrix"_s);
    QVERIFY(code->gs1);
    const ScannedCode scan = readScan(code->text, QDate(2026, 5, 1), code->gs1);
    QCOMPARE(scan.code, u"8001234567897"_s);
    QCOMPARE(scan.expiry, std::optional<QDate>(QDate(2027, 2, 28)));
    QCOMPARE(scan.batch, u"AB12"_s);
    QCOMPARE(scan.problem, QString());
    QCOMPARE(state.stops, state.starts);
}

void TestTfrmLeggiCodice::withoutACamera()
{
    FakeCameraState state;
    state.present = false;
    FakeCameraInstalled fake(&state);
    MessageRecorder messages;
    QWidget goods;
    QVERIFY(!TfrmLeggiCodice::read(&goods));
    QCOMPARE(messages.texts(),
             QStringList{u"Non \u00E8 stata trovata nessuna webcam: collegarne una al computer e "
                         u"riprovare."_s});
    QCOMPARE(messages.shown.at(0).kind, messages::Kind::Warning);
    QCOMPARE(state.starts, 0);
}

void TestTfrmLeggiCodice::leftWithoutACode_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Chiudi") << u"chiudi"_s;
    QTest::newRow("closed by the system") << u"reject"_s;
    QTest::newRow("Escape, then Chiudi") << u"escape"_s;
}

// Frames without a code, then the window is left: nothing is read and the camera is off.
void TestTfrmLeggiCodice::leftWithoutACode()
{
    QFETCH(QString, way);
    FakeCameraState state;
    state.frames = {blankFrame(), solidFrame(Qt::red, QSize(640, 480))};
    FakeCameraInstalled fake(&state);
    const std::optional<DecodedCode> code = readWith([&](TfrmLeggiCodice& window) {
        QCOMPARE(status(window), kInquadra);
        QTRY_COMPARE(control<PhotoView>(window, "imgCamera")->image(), state.frames.last());
        if (way == u"escape") {
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(window.isVisible()); // left only through its own button
        }
        if (way == u"reject")
            window.reject();
        else
            control<QAbstractButton>(window, "cmdChiudi")->click();
        QVERIFY(!state.on);
    });
    QVERIFY(!code);
    QCOMPARE(state.starts, 1);
    QCOMPARE(state.stops, 1);
}

// While one frame is read the live view goes on and the frames that come meanwhile replace
// each other: one more frame is read after it, the newest, not every frame that came.
void TestTfrmLeggiCodice::framesDoNotPileUpWhileOneIsRead()
{
    FakeCameraState state;
    for (int i = 0; i < 50; ++i)
        state.frames.append(solidFrame(QColor(i * 5, i * 5, i * 5), QSize(160, 120)));
    FakeCameraInstalled fake(&state);
    QSemaphore reading;
    QSemaphore goOn;
    std::mutex mutex;
    QList<int> levels;
    FrameReaderInstalled reader([&](const GreyPicture& picture) {
        {
            const std::lock_guard lock(mutex);
            levels.append(picture.pixels[0]);
        }
        reading.release();
        goOn.acquire();
        return QList<DecodedCode>();
    });
    TfrmLeggiCodice window;
    window.show();
    QVERIFY(state.on);
    QVERIFY(reading.tryAcquire(1, 30000)); // the first frame is being read, and stays so
    QTRY_COMPARE(state.delivered.load(), 50);
    QCOMPARE(control<PhotoView>(window, "imgCamera")->image(), state.frames.last());
    goOn.release();
    QVERIFY(reading.tryAcquire(1, 30000));
    goOn.release();
    control<QAbstractButton>(window, "cmdChiudi")->click();
    QVERIFY(!state.on);
    QCOMPARE(levels, (QList<int>{0, 49 * 5}));
    QVERIFY(!window.code());
}

void TestTfrmLeggiCodice::closesWhileFramesKeepComing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("codes");
    QTest::newRow("Chiudi, frames without a code") << u"chiudi"_s << false;
    QTest::newRow("Chiudi, every frame a code") << u"chiudi"_s << true;
    QTest::newRow("destroyed, every frame a code") << u"destroy"_s << true;
}

// The window goes while the camera is still delivering and the decoder is reading: it goes at
// once, with the camera off and nothing read afterwards.
void TestTfrmLeggiCodice::closesWhileFramesKeepComing()
{
    QFETCH(QString, way);
    QFETCH(bool, codes);
    FakeCameraState state;
    for (int i = 0; i < 2000; ++i)
        state.frames.append(solidFrame(QColor(i % 256, 0, 0), QSize(160, 120)));
    FakeCameraInstalled fake(&state);
    DecodedCode some;
    some.text = u"LOTTO-7"_s;
    some.format = u"Code 128"_s;
    QSemaphore reading;
    FrameReaderInstalled reader([&](const GreyPicture&) {
        reading.release();
        return codes ? QList<DecodedCode>{some} : QList<DecodedCode>();
    });
    std::optional<DecodedCode> taken;
    {
        TfrmLeggiCodice window;
        window.show();
        // A frame is read and on its way to this thread: the camera thread waits for it to be
        // shown.
        QVERIFY(reading.tryAcquire(1, 30000));
        if (way == u"chiudi") {
            control<QAbstractButton>(window, "cmdChiudi")->click();
            QVERIFY(!state.on);
            // A code found before Chiudi, on its way to this thread, is not taken.
            QCoreApplication::processEvents();
            taken = window.code();
            QCOMPARE(status(window), kInquadra);
        }
    }
    QVERIFY(!state.on);
    QCOMPARE(state.stops, state.starts);
    // How many of the frames the camera got through before it stopped depends on the machine's
    // speed (on two slow processors, all of them): it is not checked.
    QVERIFY(!taken);
}

QTEST_MAIN(TestTfrmLeggiCodice)
#include "test_TfrmLeggiCodice.moc"
