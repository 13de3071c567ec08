#include "card/TfrmWebCam.h"
#include "controls.h"
#include "fake_camera.h"
#include "file_dialog_recorder.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QImageReader>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {
// QAbstractButton::click() does nothing on a disabled button, so such a click shows up as an
// unchanged state rather than as an error here.
void click(QWidget& window, const char* button)
{
    control<QAbstractButton>(window, button)->click();
}

// Returns the image by value, so a picture kept from before a click can still be compared after
// the view has changed.
QImage picture(QWidget& window, const char* name)
{
    return control<PhotoView>(window, name)->image();
}
} // namespace

class TestTfrmWebCam : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensOffWithItsDrawings();
    void liveViewShowsTheFramesOfTheCameraThread();
    void captureCopiesTheLiveView_data();
    void captureCopiesTheLiveView();
    void importSwitchesOffFirst();
    void captureGivesThePictureOrNothing_data();
    void captureGivesThePictureOrNothing();
    void cameraIsOffWhateverCloses_data();
    void cameraIsOffWhateverCloses();
    void switchingOffWithAFrameInFlight();
    void stopWaitsForAFrameCallStillRunning();
    void switchingOnWithoutACamera();
    void cameraMadeOnlyWhenSwitchedOn();
    void savingTheCapturedPicture_data();
    void savingTheCapturedPicture();
};

void TestTfrmWebCam::initTestCase()
{
    // Qt Test runs initTestCase() once ahead of the test functions, so this precedes the first
    // window, whose drawings must not be null.
    initArtwork();
}

void TestTfrmWebCam::opensOffWithItsDrawings()
{
    FakeCameraState state;
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    QCOMPARE(window.windowTitle(), QStringLiteral(" Cattura foto con webcam"));
    QCOMPARE(window.size(), QSize(807, 405));
    // Two null images compare equal, so without this check the next comparison would also pass
    // with no drawing loaded.
    QVERIFY(!picture(window, "imgCamera").isNull());
    QCOMPARE(picture(window, "imgCamera"), picture(window, "imgBianco"));
    QVERIFY(!picture(window, "imgTarget").isNull());
    QVERIFY(picture(window, "imgTarget") != picture(window, "imgCamera"));
    QCOMPARE(state.starts, 0);
}

void TestTfrmWebCam::liveViewShowsTheFramesOfTheCameraThread()
{
    FakeCameraState state;
    state.frames = {solidFrame(Qt::red), solidFrame(Qt::green, QSize(320, 240))};
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    click(window, "btnAccendi");
    // No event has been handled since the click, so the camera must be started within the click
    // itself.
    QVERIFY(state.on);
    // The live picture takes the frame's own size.
    QTRY_COMPARE(picture(window, "imgCamera"), state.frames.last());
    QCOMPARE(state.delivered.load(), 2);
    click(window, "btnSpegni");
    QVERIFY(!state.on);
    QCOMPARE(picture(window, "imgCamera"), state.frames.last()); // the last frame stays
}

void TestTfrmWebCam::captureCopiesTheLiveView_data()
{
    QTest::addColumn<bool>("switchedOn");
    // Before a first frame the live view holds the same drawing as imgBianco, and that drawing is
    // what a capture copies.
    QTest::newRow("camera never on: the drawing") << false;
    QTest::newRow("after a frame") << true;
}

void TestTfrmWebCam::captureCopiesTheLiveView()
{
    QFETCH(bool, switchedOn);
    FakeCameraState state;
    state.frames = {solidFrame(Qt::blue)};
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    if (switchedOn) {
        click(window, "btnAccendi");
        // QTRY_COMPARE runs the event loop until the pictures match or it times out. A plain
        // comparison could run before the frame arrives.
        QTRY_COMPARE(picture(window, "imgCamera"), state.frames.first());
    }
    click(window, "btnCattura");
    QCOMPARE(picture(window, "imgTarget"),
             switchedOn ? state.frames.first() : picture(window, "imgBianco"));
}

void TestTfrmWebCam::importSwitchesOffFirst()
{
    FakeCameraState state;
    state.frames = {solidFrame(Qt::yellow)};
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    click(window, "btnAccendi");
    QTRY_COMPARE(picture(window, "imgCamera"), state.frames.first());
    click(window, "btnCattura");
    click(window, "btnImportaFoto");
    QVERIFY(!state.on);
    QCOMPARE(state.stops, 1);
    QCOMPARE(window.importedPhoto(), std::optional<QImage>(state.frames.first()));
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestTfrmWebCam::captureGivesThePictureOrNothing_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("Importa foto in scheda") << true;
    QTest::newRow("Annulla") << false;
}

void TestTfrmWebCam::captureGivesThePictureOrNothing()
{
    QFETCH(bool, import);
    FakeCameraState state;
    state.frames = {solidFrame(Qt::cyan)};
    FakeCameraInstalled fake(&state);
    QWidget card;
    bool answered = false;
    QTimer::singleShot(0, &card, [&] {
        auto* window = qobject_cast<TfrmWebCam*>(QApplication::activeModalWidget());
        QVERIFY(window);
        click(*window, "btnAccendi");
        QTRY_COMPARE(picture(*window, "imgCamera"), state.frames.first());
        click(*window, "btnCattura");
        click(*window, import ? "btnImportaFoto" : "btnClose");
        answered = true;
    });
    const std::optional<QImage> captured = TfrmWebCam::capture(&card);
    QVERIFY(answered);
    QVERIFY(!state.on);
    QCOMPARE(captured, import ? std::optional<QImage>(state.frames.first()) : std::nullopt);
}

void TestTfrmWebCam::cameraIsOffWhateverCloses_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Annulla") << QStringLiteral("annulla");
    QTest::newRow("closed by the system") << QStringLiteral("reject");
    // This way matches no branch in the test: the window reaches the end of its scope with the
    // camera still on.
    QTest::newRow("destroyed while on") << QStringLiteral("destroy");
}

void TestTfrmWebCam::cameraIsOffWhateverCloses()
{
    QFETCH(QString, way);
    FakeCameraState state;
    state.frames = {solidFrame(Qt::red)};
    FakeCameraInstalled fake(&state);
    std::optional<QImage> imported;
    {
        TfrmWebCam window;
        click(window, "btnAccendi");
        QTRY_COMPARE(picture(window, "imgCamera"), state.frames.first());
        click(window, "btnCattura");
        if (way == QLatin1String("annulla"))
            click(window, "btnClose");
        else if (way == QLatin1String("reject"))
            window.reject();
        if (way != QLatin1String("destroy"))
            QVERIFY(!state.on);
        imported = window.importedPhoto();
    }
    QVERIFY(!state.on);
    QCOMPARE(state.stops, state.starts);
    QVERIFY(!imported); // only the import hands a picture back
}

void TestTfrmWebCam::switchingOffWithAFrameInFlight()
{
    FakeCameraState state;
    for (int i = 0; i < 50; ++i)
        state.frames.append(solidFrame(QColor(i * 5, 0, 0)));
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    const QImage drawing = picture(window, "imgCamera");
    // The wait that follows uses a semaphore because it blocks without running the event loop.
    // QTRY_COMPARE would handle events and let the frame be shown.
    click(window, "btnAccendi");
    // This thread handles no event while the camera thread hands a frame over: the frame
    // stays in flight until the camera is switched off, which must not wait for it forever.
    QVERIFY(state.aboutToDeliver.tryAcquire(1, 30000));
    click(window, "btnSpegni");
    QVERIFY(!state.on);
    // The frame that was in flight is never shown once the camera is off.
    QCoreApplication::processEvents();
    // The drawing was taken before switching on, so equality means that none of the 50 frames is
    // on view.
    QCOMPARE(picture(window, "imgCamera"), drawing);
}

// A camera whose device goes on delivering after being told to stop, as a system camera's
// backend may: stop() returns only once the frame call running on the camera's thread has
// ended, and no frame call starts afterwards.
void TestTfrmWebCam::stopWaitsForAFrameCallStillRunning()
{
    FakeCameraState state;
    state.stopsLater = true;
    for (int i = 0; i < 5; ++i)
        state.frames.append(solidFrame(QColor(i * 40, 0, 0)));
    FakeCameraInstalled fake(&state);
    // The two semaphores hold a frame call open: the callback releases inCall once it has begun,
    // then blocks on release until the test lets it go.
    QSemaphore inCall;
    QSemaphore release;
    // These are atomic because the camera's thread, the stopper thread and the test thread share
    // them without a lock.
    std::atomic<int> calls{0};
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> callAfterStop{false};
    // The callback captures the locals by reference, so they are declared before the camera and
    // outlive it.
    std::unique_ptr<CameraSource> camera = makeCamera([&](const QImage&) {
        if (stopped)
            callAfterStop = true;
        running = true;
        ++calls;
        // Released after running and calls are set, so a test thread that has acquired inCall sees
        // both values.
        inCall.release();
        release.acquire();
        running = false;
    });
    QVERIFY(camera->start());
    QVERIFY(inCall.tryAcquire(1, 30000)); // the first frame call is running

    // stop() has to block while the callback waits for release, and this thread is the one that
    // grants it. Calling stop() here directly would deadlock.
    std::thread stopper([&] {
        camera->stop();
        stopped = true;
    });
    // However long the call runs, stop() has not returned while it does.
    QTest::qWait(100);
    // Stopped is set only after stop() returns, so false here means the stopper has not got past
    // that call.
    QVERIFY(!stopped);
    QVERIFY(running);
    // Five permits match the five frames. A wrongly delivered later frame would then run through
    // and be counted instead of hanging the test.
    release.release(5);
    stopper.join();
    QVERIFY(stopped);
    QVERIFY(!running);
    camera.reset(); // the device's thread ends here, with the frames it had left
    // Read after the camera is gone, when a late frame would already have been counted. One call
    // out of five frames means the other four were dropped.
    QCOMPARE(calls.load(), 1);
    QVERIFY(!callAfterStop);
}

// A window opened and closed never touches the video devices; one camera serves every
// switching on.
void TestTfrmWebCam::cameraMadeOnlyWhenSwitchedOn()
{
    FakeCameraState state;
    state.frames = {solidFrame(Qt::green)};
    FakeCameraInstalled fake(&state);
    {
        TfrmWebCam window;
        click(window, "btnCattura");
        click(window, "btnClose");
    }
    QCOMPARE(state.made, 0);
    // A second window on the same state, whose counters are still zero, so the totals below belong
    // to this window alone.
    TfrmWebCam window;
    click(window, "btnAccendi");
    click(window, "btnSpegni");
    click(window, "btnAccendi");
    QCOMPARE(state.made, 1);
    QCOMPARE(state.starts, 2);
}

void TestTfrmWebCam::switchingOnWithoutACamera()
{
    FakeCameraState state;
    state.present = false;
    // A frame is scripted although no camera is present: if one were started after all, red could
    // replace the drawing.
    state.frames = {solidFrame(Qt::red)};
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    const QImage drawing = picture(window, "imgCamera");
    click(window, "btnAccendi");
    click(window, "btnSpegni");
    click(window, "btnCattura");
    QCOMPARE(state.starts, 0);
    QCOMPARE(picture(window, "imgCamera"), drawing);
    QCOMPARE(picture(window, "imgTarget"), drawing);
}

void TestTfrmWebCam::savingTheCapturedPicture_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the folder; empty: cancelled
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("fails");
    // The chosen name has no extension, and the file must appear as Foto.jpg.
    QTest::newRow("name without extension") << "Foto"
                                            << "Foto.jpg" << false;
    QTest::newRow("jpg") << "Mia.jpg"
                         << "Mia.jpg" << false;
    QTest::newRow("cancelled") << ""
                               << "" << false;
    QTest::newRow("folder in the way") << "Cartella.jpg"
                                       << "" << true;
}

void TestTfrmWebCam::savingTheCapturedPicture()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, fails);
    TempProgramFolder folder;
    FileDialogRecorder dialogs;
    MessageRecorder messages;
    FakeCameraState state;
    state.frames = {solidFrame(Qt::red, QSize(640, 480))};
    FakeCameraInstalled fake(&state);
    TfrmWebCam window;
    click(window, "btnAccendi");
    QTRY_COMPARE(picture(window, "imgCamera"), state.frames.first());
    click(window, "btnCattura");

    // A directory already bearing the chosen name makes writing a file at that path fail.
    if (fails)
        QVERIFY(QDir(folder.path()).mkdir(chosen));
    // The answer is queued before the click, because the dialog is asked for while the click is
    // being handled.
    dialogs.answers.enqueue(chosen.isEmpty() ? QString() : folder.file(chosen));
    click(window, "btnSalvaFotogramma");
    // QCOMPARE leaves the test on failure, so asked[0] is read only when that entry exists.
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked[0].mode, fileDialogs::Mode::Save);
    QCOMPARE(dialogs.asked[0].title,
             QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(dialogs.asked[0].proposedName, QStringLiteral("Foto.jpg"));

    // A file that cannot be written keeps the captured picture and says so.
    QCOMPARE(picture(window, "imgTarget"), state.frames.first());
    // Comparing the whole list catches a missing message as well as an extra one, including after
    // a cancelled dialog.
    QCOMPARE(messages.texts(),
             fails ? QStringList{QStringLiteral(
                         "Attenzione: non \u00E8 stato possibile salvare la foto nel file "
                         "indicato.\n\r\n\rAccertarsi di possedere i privilegi di scrittura "
                         "nella cartella scelta e di aver indicato un tipo di file adatto alle "
                         "immagini (ad esempio .jpg).")}
                   : QStringList());
    if (!written.isEmpty()) {
        QImageReader reader(folder.file(written));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(640, 480));
    }
    // QDir::Files leaves out directories, so the folder in the way is not counted and the failing
    // case expects an empty list.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             written.isEmpty() ? QStringList() : QStringList{written});
}

// Widgets need a QApplication, which this macro creates. The moc include below it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTfrmWebCam)
#include "test_TfrmWebCam.moc"
