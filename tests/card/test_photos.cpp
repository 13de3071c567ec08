/*
 * Drives the real card window through its buttons and checks the photo in three places: the view
 * in the window, the file 1.jpg in a temporary program folder and the messages shown. Recorders
 * stand in for the message boxes and file dialogs: a test queues the answers first, clicks, then
 * looks at what was asked. The helpers at the top build test pictures and compare them, exactly
 * where bytes or pixels must survive and loosely where JPEG coding comes between. Each test gets a
 * new window, folder and recorders from init, so the first card saved is number 1.
 */
#include "archive/archive.h"
#include "card/TfrmMagazzino.h"
#include "controls.h"
#include "fake_camera.h"
#include "file_bytes.h"
#include "file_dialog_recorder.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include <functional>

namespace {

// The message texts are compared whole with those recorded, so accents, blanks and line ends
// count, down to the \n\r order in the warnings below.
const QString kInserita = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
const QString kAggiornata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kSalvareModifiche = QStringLiteral("Salvare le modifiche alla scheda corrente?");
const QString kFotoNonSalvata = QStringLiteral(
    "Attenzione: la scheda \u00E8 stata salvata, ma non \u00E8 stato possibile salvare la sua "
    "foto.\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella cartella del "
    "programma.");
const QString kFotoFileNonSalvata = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile salvare la foto nel file indicato.\n\r\n\rAccertarsi "
    "di possedere i privilegi di scrittura nella cartella scelta e di aver indicato un tipo di "
    "file adatto alle immagini (ad esempio .jpg).");

// Call this before the click that opens the dialog, because that click does not return until the
// dialog is closed. The zero timer fires in the dialog's own event loop, and action then has to
// close the window. Lambdas may capture locals by reference, as the caller is still waiting in its
// click.
void onNextModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

// A picture with a different colour in each quarter, so that size, turn and content all show.
QImage quarters(QSize size)
{
    // For 40 x 20 the quarters are 20 x 10 each: red top left, green top right, blue bottom left,
    // black bottom right.
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    image.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor c = x < w ? (y < h ? Qt::red : Qt::blue) : (y < h ? Qt::green : Qt::black);
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

// Returns the content of an image file without touching the disk. The fixed quality of 60 makes
// JPEG lossy, so decoded pictures have to be compared with alike, not with ==.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 60);
    return bytes;
}

// Gives the lowest given number of bytes of value, highest first: bigEndian(0x0112, 2) is 01 12
// and bigEndian(6, 2) is 00 06.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A JPEG file as a phone writes it when held sideways: the pixels stored as taken, with an
// orientation tag (6: turn 90 degrees clockwise to show).
QByteArray withOrientationTag(const QByteArray& jpeg)
{
    // The header: "MM" for big-endian order, the fixed mark 42 and the offset of the directory.
    // That is 8, as the header itself takes 4 + 4 bytes. The last two bytes say that the directory
    // has one entry.
    QByteArray tiff = QByteArray("MM\x00\x2A", 4) + bigEndian(8, 4) + bigEndian(1, 2);
    // The entry takes 12 bytes: tag 0x0112 for orientation, type 3 for a 16-bit number, count 1
    // and the value 6. The value field is four bytes wide, so two zero bytes fill it up.
    tiff += bigEndian(0x0112, 2) + bigEndian(3, 2) + bigEndian(1, 4) + bigEndian(6, 2) +
            bigEndian(0, 2);
    // A next-directory offset of zero ends the list.
    tiff += bigEndian(0, 4);
    const QByteArray app1 = QByteArray("Exif\x00\x00", 6) + tiff;
    // The length field counts its own two bytes but not the marker: 6 + 26 bytes of content give
    // 34.
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + bigEndian(app1.size() + 2, 2) + app1;
    // The segment goes straight after the two-byte start marker, which has to stay first; the rest
    // of the file follows unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Two pictures alike but for the losses of JPEG coding: the same size and, on average over
// the picture, nearly the same colours (JPEG blurs only sharp edges).
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        qWarning() << "sizes differ:" << a.size() << b.size();
        return false;
    }
    qint64 difference = 0;
    qint64 samples = 0;
    // Large pictures are sampled on a grid to save time: a width of 4000 gives a step of 20, so
    // 4000 x 3000 needs 200 x 150 samples. Below a width of 200 the division gives 0, and without
    // the max the loops would never advance.
    const int step = std::max(1, a.width() / 200);
    for (int y = 0; y < a.height(); y += step) {
        for (int x = 0; x < a.width(); x += step) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q));
            ++samples;
        }
    }
    // Three channels per sample, so the mean is on the scale of 0 to 255: a picture 5 off in every
    // channel still passes, one 7 off does not. Two null images have equal sizes but no samples; 0
    // / 0 is not a number, the last comparison is then false, and unreadable pictures never count
    // as alike.
    const double mean = double(difference) / double(3 * samples);
    if (mean > 6.0)
        qWarning() << "mean difference per channel" << mean;
    return mean <= 6.0;
}

// Applies the orientation tag, so the result is the picture as it should be seen. A file that
// cannot be read gives a null image, which alike rejects.
QImage readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

QByteArray formatOf(const QString& path)
{
    QImageReader reader(path);
    // Without this the reader could go by the .jpg in the name, and a bitmap stored under that
    // name might go unnoticed.
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

} // namespace

// The card's photo: the photo file read and written with the card, the five photo buttons,
// the zoom window and the webcam import.
class TestPhotos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void init();
    void cleanup();

    void saveWritesThePictureShown_data();
    void saveWritesThePictureShown();
    void loadedPhotoKeepsItsSizeAndBytes_data();
    void loadedPhotoKeepsItsSizeAndBytes();
    void ownPhotoUprightAndRewrittenByteForByte();
    void unreadablePhotoFileShowsTheDefault_data();
    void unreadablePhotoFileShowsTheDefault();
    void unreadablePhotoFileIsKeptBySave_data();
    void unreadablePhotoFileIsKeptBySave();
    void largePhotoIsLoadedAndKept();
    void failingPhotoWriteKeepsThePictureAndWarns();
    void loadingCancelledOrFailing_data();
    void loadingCancelledOrFailing();
    void writingThePhotoToAChosenFile_data();
    void writingThePhotoToAChosenFile();
    void zoomShowsThePhotoAndClosesOnAClick();
    void webcamImportReachesTheCard();

private:
    template <typename T = QWidget> T* control(const char* name) const
    {
        // The leading :: is needed: a plain control here would find this member and not the free
        // function that searches the window.
        return ::control<T>(*m_window, name);
    }
    void click(const char* button) { control<QAbstractButton>(button)->click(); }
    QImage photo() const { return control<PhotoView>("imgFoto")->image(); }
    // The window holds its default and white pictures in views of its own, so the tests compare
    // with the very images it uses and need no copies.
    QImage defaultPicture() const { return control<PhotoView>("imgBianco")->image(); }
    QImage whitePicture() const { return control<PhotoView>("imgGomma")->image(); }
    void type(const char* name, const QString& text)
    {
        // The old text is selected first, so the typed keys replace it instead of being added to
        // it.
        auto* edit = control<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void typeValidCard();
    // One saved card in the archive, shown in the window.
    void saveOneCard();
    QStringList shown() const { return m_messages->texts(); }

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<FileDialogRecorder> m_dialogs;
    std::unique_ptr<TfrmMagazzino> m_window;
};

void TestPhotos::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    m_messages = std::make_unique<MessageRecorder>();
    m_dialogs = std::make_unique<FileDialogRecorder>();
    // The window comes last, so that the folder and both recorders are in place before any of its
    // code runs.
    m_window = std::make_unique<TfrmMagazzino>();
    m_window->show();
    // Typing needs a window that is really on the screen, so the tests wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPhotos::cleanup()
{
    // Taken down in the reverse order of init: the window goes first, while the folder and
    // recorders it may use still exist.
    m_window.reset();
    m_dialogs.reset();
    m_messages.reset();
    m_folder.reset();
}

void TestPhotos::typeValidCard()
{
    type("txtCodice", QStringLiteral("A1"));
    type("txtCosto", QStringLiteral("2,5"));
    type("txtNome", QStringLiteral("Latte intero"));
    type("txtTipologia", QStringLiteral("Latticini"));
    control<QLineEdit>("txtDataSca")->setText(QStringLiteral("05/04/2026"));
    type("txtPrezzo", QStringLiteral("3,2"));
}

void TestPhotos::saveOneCard()
{
    typeValidCard();
    click("btnSalva");
    // Position 1 shows that the save went through, which the callers rely on when they use 1.jpg.
    // The confirmation is then forgotten, so shown() lists just the messages the test itself
    // causes.
    QCOMPARE(control<QLabel>("lblPosizione")->text(), QStringLiteral("1"));
    m_messages->shown.clear();
}

void TestPhotos::saveWritesThePictureShown_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("new card: the default picture") << false;
    QTest::newRow("cleared: the white picture") << true;
}

void TestPhotos::saveWritesThePictureShown()
{
    QFETCH(bool, cleared);
    typeValidCard();
    if (cleared)
        click("btnCancFoto");
    const QImage expected = cleared ? whitePicture() : defaultPicture();
    // Exact here, as the picture has not yet been through a file; after the save only alike can
    // hold.
    QCOMPARE(photo(), expected);
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    const QString file = m_folder->file(QStringLiteral("1.jpg"));
    QCOMPARE(formatOf(file), QByteArray("jpeg"));
    QVERIFY(alike(readImage(file), expected.convertToFormat(QImage::Format_RGB32)));
    // Showing card 1 again shows what was stored.
    click("btnNuovo");
    // Going to a new card and back makes the window read the photo from its file instead of
    // keeping the one in view.
    click("cmdPrimo");
    QVERIFY(alike(photo().convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32)));
}

void TestPhotos::loadedPhotoKeepsItsSizeAndBytes_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG 4000 x 3000: the same bytes") << QByteArray("jpg") << "grande.jpeg";
    QTest::newRow("bitmap 4000 x 3000: coded as JPEG") << QByteArray("bmp") << "grande.bmp";
}

void TestPhotos::loadedPhotoKeepsItsSizeAndBytes()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, name);
    const QImage source = quarters(QSize(4000, 3000));
    const QString chosen = m_folder->file(name);
    const QByteArray sourceBytes = encoded(source, format.constData());
    // The source lies in the program folder too, but under another name, so it cannot be mistaken
    // for the stored 1.jpg.
    writeAll(chosen, sourceBytes);

    typeValidCard();
    // The answer must be queued before the click, since the dialog is asked for and answered
    // during it.
    m_dialogs->answers.enqueue(chosen);
    click("btnCaricaFoto");
    QCOMPARE(m_dialogs->asked.size(), 1);
    const fileDialogs::Request& asked = m_dialogs->asked[0];
    QCOMPARE(asked.mode, fileDialogs::Mode::Open);
    QCOMPARE(asked.title,
             QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap."));
    QVERIFY(asked.filter.startsWith(QStringLiteral("Immagine JPEG (*.jpg; *.jpeg)")));
    QVERIFY(asked.filter.contains(QStringLiteral(";;Immagine Bitmap (*.bmp)")));
    QCOMPARE(photo().size(), QSize(4000, 3000));

    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    const QString file = m_folder->file(QStringLiteral("1.jpg"));
    QCOMPARE(formatOf(file), QByteArray("jpeg"));
    // A JPEG must be stored without coding it again, which would lose quality. A bitmap has no
    // such bytes to keep, so for it the format, size and look are all that can be checked.
    if (format == "jpg")
        QCOMPARE(readAll(file), sourceBytes);
    const QImage stored = readImage(file);
    QCOMPARE(stored.size(), QSize(4000, 3000));
    QVERIFY(alike(stored, source));
}

void TestPhotos::ownPhotoUprightAndRewrittenByteForByte()
{
    saveOneCard();
    // Stored sideways, 40 x 20, with the tag that turns it upright.
    const QByteArray sideways = withOrientationTag(encoded(quarters(QSize(40, 20)), "jpg"));
    const QString file = m_folder->file(QStringLiteral("1.jpg"));
    // Replaces the file behind the window's back, so the card has to be left and shown again
    // before the new photo appears.
    writeAll(file, sideways);

    click("btnNuovo");
    click("cmdPrimo");
    // The stored 40 x 20 pixels are shown as 20 x 40, so the tag was followed.
    QCOMPARE(photo().size(), QSize(20, 40));
    // Turned clockwise, the red top-left quarter is now at the top right.
    QVERIFY(qRed(photo().pixel(15, 5)) > 200 && qGreen(photo().pixel(15, 5)) < 60);

    // Clearing without saving leaves the file as it was.
    click("btnCancFoto");
    QCOMPARE(photo(), whitePicture());
    // The cleared photo counts as a change, so moving away asks whether to save. No drops the
    // change, and card 1 is shown again with the photo from its file.
    m_messages->answers.enqueue(messages::Answer::No);
    click("cmdPrimo");
    QCOMPARE(readAll(file), sideways);

    // Saving the card with its own photo unchanged writes the very same bytes, however often.
    click("btnSalva");
    click("btnSalva");
    // The question comes from the move to the first card, then one confirmation from each save.
    // Byte equality below shows that the sideways pixels and their tag survive both saves.
    QCOMPARE(shown(), (QStringList{kSalvareModifiche, kAggiornata, kAggiornata}));
    QCOMPARE(readAll(file), sideways);
}

void TestPhotos::unreadablePhotoFileShowsTheDefault_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("deleted") << QStringLiteral("missing");
    QTest::newRow("not a picture") << QStringLiteral("broken");
    QTest::newRow("cut short") << QStringLiteral("truncated");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestPhotos::unreadablePhotoFileShowsTheDefault()
{
    QFETCH(QString, file);
    saveOneCard();
    const QString path = m_folder->file(QStringLiteral("1.jpg"));
    // The readable file written by saveOneCard has to go first; the "deleted" row stops there, and
    // the "folder" row needs the name to be free.
    QVERIFY(QFile::remove(path));
    if (file == QLatin1String("broken"))
        writeAll(path, "not a picture at all");
    else if (file == QLatin1String("truncated"))
        writeAll(path, encoded(quarters(QSize(300, 200)), "jpg").left(20));
    else if (file == QLatin1String("folder"))
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("1.jpg")));

    // Another picture first, so that the default picture has to come back; the changed photo
    // is dropped.
    click("btnCancFoto");
    m_messages->answers.enqueue(messages::Answer::No);
    click("cmdPrimo");
    QCOMPARE(photo(), defaultPicture());
    // The question about the cleared picture is the one message: an unreadable file brings up the
    // default picture without a warning.
    QCOMPARE(shown(), QStringList{kSalvareModifiche});
}

void TestPhotos::unreadablePhotoFileIsKeptBySave_data()
{
    QTest::addColumn<bool>("changed"); // the user put another picture in before saving
    QTest::newRow("photo left alone") << false;
    QTest::newRow("photo cleared") << true;
}

// A photo file that cannot be read is not replaced by the default picture shown in its place,
// unless the user changed the photo.
void TestPhotos::unreadablePhotoFileIsKeptBySave()
{
    QFETCH(bool, changed);
    saveOneCard();
    const QString path = m_folder->file(QStringLiteral("1.jpg"));
    // The first 40 bytes still begin like a JPEG but hold no picture, so the file is recognisable
    // and yet cannot be shown.
    const QByteArray unreadable = encoded(quarters(QSize(300, 200)), "jpg").left(40);
    writeAll(path, unreadable);
    // Card 1 is already shown, and First shows it again, which reads the damaged file. Nothing was
    // changed, so no question is asked.
    click("cmdPrimo");
    QCOMPARE(photo(), defaultPicture());
    if (changed)
        click("btnCancFoto");
    click("btnSalva");
    // Both rows expect the plain confirmation: leaving the unreadable file in place is not
    // reported as a failed write.
    QCOMPARE(shown(), QStringList{kAggiornata});
    if (changed)
        QVERIFY(alike(readImage(path), whitePicture().convertToFormat(QImage::Format_RGB32)));
    else
        QCOMPARE(readAll(path), unreadable);
}

// A photo of 8160 x 6120 (50 megapixels, over Qt's usual limit of 128 MB of pixels) is
// loaded, shown and stored byte for byte; saving its card again keeps it.
void TestPhotos::largePhotoIsLoadedAndKept()
{
    // At four bytes a pixel this is 8160 x 6120 x 4 = 199756800 bytes, about 190 MB once decoded,
    // although the JPEG file is far smaller.
    const QSize size(8160, 6120);
    QByteArray bytes;
    {
        // The inner block frees this picture before the window loads its own copy, so both are not
        // in memory together.
        QImage plain(size, QImage::Format_RGB32);
        plain.fill(QColor(40, 120, 200));
        bytes = encoded(plain, "jpg");
    }
    const QString chosen = m_folder->file(QStringLiteral("grande.jpg"));
    writeAll(chosen, bytes);
    typeValidCard();
    m_dialogs->answers.enqueue(chosen);
    click("btnCaricaFoto");
    QCOMPARE(photo().size(), size);
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    const QString stored = m_folder->file(QStringLiteral("1.jpg"));
    QCOMPARE(readAll(stored), bytes);
    // Shown again from its file and saved again: still the same photo.
    click("btnNuovo");
    click("cmdPrimo");
    QCOMPARE(photo().size(), size);
    click("btnSalva");
    // The second save starts from the photo read back from 1.jpg, so it also covers a large file
    // being kept on that path and not just after loading.
    QCOMPARE(readAll(stored), bytes);
}

void TestPhotos::failingPhotoWriteKeepsThePictureAndWarns()
{
    // A folder named 1.jpg, made before the card gets its number, makes the photo write fail while
    // the card itself can still be saved.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("1.jpg")));
    typeValidCard();
    // With the white picture in view, a fall back to the default one after the failed write would
    // be noticed.
    click("btnCancFoto");
    click("btnSalva");
    // The card is saved and confirmed; the photo is not lost from the window, and the user is
    // told that its file could not be written.
    QCOMPARE(shown(), (QStringList{kInserita, kFotoNonSalvata}));
    QCOMPARE(m_messages->shown[1].kind, messages::Kind::Warning);
    QCOMPARE(photo(), whitePicture());
    QCOMPARE(control<QLabel>("lblPosizione")->text(), QStringLiteral("1"));
    QVERIFY(QFileInfo(m_folder->file(QStringLiteral("1.jpg"))).isDir());
}

void TestPhotos::loadingCancelledOrFailing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("defaultShown");
    // Cancelling keeps the picture in view, while a chosen file that cannot be read brings in the
    // default one.
    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("not a picture") << QStringLiteral("testo.jpg") << true;
    QTest::newRow("missing") << QStringLiteral("sparito.bmp") << true;
}

void TestPhotos::loadingCancelledOrFailing()
{
    QFETCH(QString, answer);
    QFETCH(bool, defaultShown);
    writeAll(m_folder->file(QStringLiteral("testo.jpg")), "only text");
    // Starting from the white picture makes the two outcomes differ: still white after cancelling,
    // the default picture after a failure.
    click("btnCancFoto");
    // An empty answer is how the recorder plays a cancelled dialog. The file of the "missing" row
    // is never written.
    m_dialogs->answers.enqueue(answer.isEmpty() ? QString() : m_folder->file(answer));
    click("btnCaricaFoto");
    QCOMPARE(photo(), defaultShown ? defaultPicture() : whitePicture());
    QCOMPARE(shown(), QStringList());
}

void TestPhotos::writingThePhotoToAChosenFile_data()
{
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("fails");
    QTest::newRow("name without extension") << "Foto"
                                            << "Foto.jpg" << false;
    QTest::newRow("jpg") << "Copia.jpg"
                         << "Copia.jpg" << false;
    QTest::newRow("cancelled") << ""
                               << "" << false;
    QTest::newRow("folder in the way") << "Cartella.jpg"
                                       << "" << true;
}

void TestPhotos::writingThePhotoToAChosenFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, fails);
    // A folder of its own for the output, so that listing it shows just what the save button wrote
    // and not the loaded file.
    const QString out = m_folder->file(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QByteArray original = encoded(quarters(QSize(120, 90)), "jpg");
    writeAll(m_folder->file(QStringLiteral("caricata.jpg")), original);
    m_dialogs->answers.enqueue(m_folder->file(QStringLiteral("caricata.jpg")));
    click("btnCaricaFoto");
    const QImage loaded = photo();

    if (fails)
        QVERIFY(QDir(out).mkdir(chosen));
    // The name goes in as the user typed it: for "Foto" the window gets out/Foto and has to add
    // .jpg itself.
    m_dialogs->answers.enqueue(chosen.isEmpty() ? QString() : out + u'/' + chosen);
    click("btnSalvaFoto");
    // Loading the photo was the first request, so the save dialog is the second, at index 1.
    QCOMPARE(m_dialogs->asked.size(), 2);
    const fileDialogs::Request& asked = m_dialogs->asked[1];
    QCOMPARE(asked.mode, fileDialogs::Mode::Save);
    QCOMPARE(asked.title,
             QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(asked.filter, QStringLiteral("File Jpeg (*.jpg) (*.jpg)"));
    QCOMPARE(asked.proposedName, QStringLiteral("Foto.jpg"));

    // A file that cannot be written leaves the picture shown and says so.
    QCOMPARE(photo(), loaded);
    // Only files are listed, so the folder that blocks the write in the last row does not count
    // and the expected list is empty.
    QCOMPARE(QDir(out).entryList(QDir::Files),
             written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QCOMPARE(readAll(out + u'/' + written), original); // unchanged: the same bytes
    QCOMPARE(shown(), fails ? QStringList{kFotoFileNonSalvata} : QStringList());
}

void TestPhotos::zoomShowsThePhotoAndClosesOnAClick()
{
    const QImage picture = quarters(QSize(80, 60));
    // A bitmap loses nothing in coding, which allows the exact comparison with picture at the end.
    writeAll(m_folder->file(QStringLiteral("z.bmp")), encoded(picture, "bmp"));
    m_dialogs->answers.enqueue(m_folder->file(QStringLiteral("z.bmp")));
    click("btnCaricaFoto");

    // A failed check inside the lambda leaves just the lambda, so this flag tells the test that
    // the checks on the zoom window were passed.
    bool seen = false;
    onNextModal([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(),
                 QStringLiteral(" Fai clic sulla foto per chiudere questa finestra"));
        auto* view = modal->findChild<PhotoView*>(QStringLiteral("imgFoto"));
        QVERIFY(view);
        QCOMPARE(view->image(), photo());
        const QSize screen = modal->screen()->size();
        // The view fills the screen but for a margin: on a screen of 1920 x 1080 it is 1860 x 990,
        // whatever the size of the photo.
        QCOMPARE(view->size(), screen - QSize(60, 90));
        QCOMPARE(modal->findChild<QWidget*>(QStringLiteral("panContainer"))->size(),
                 screen - QSize(60, 90));
        seen = true;
        // The click on the photo closes the zoom window, and with that the click on btnZoomFoto
        // below returns.
        QTest::mouseClick(view, Qt::LeftButton);
    });
    click("btnZoomFoto");
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(photo().convertToFormat(QImage::Format_RGB32), picture);
}

void TestPhotos::webcamImportReachesTheCard()
{
    // Declared before fake, which holds a pointer to it, so that it is destroyed after it.
    FakeCameraState camera;
    camera.frames = {quarters(QSize(320, 240))};
    FakeCameraInstalled fake(&camera);
    typeValidCard();
    onNextModal([&](QWidget* modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral(" Cattura foto con webcam"));
        modal->findChild<QAbstractButton*>(QStringLiteral("btnAccendi"))->click();
        auto* live = modal->findChild<PhotoView*>(QStringLiteral("imgCamera"));
        // The frame arrives some time after the camera is switched on, so the comparison is
        // repeated until it holds or times out. Capturing before that could take an empty picture.
        QTRY_COMPARE(live->image(), camera.frames.first());
        modal->findChild<QAbstractButton*>(QStringLiteral("btnCattura"))->click();
        modal->findChild<QAbstractButton*>(QStringLiteral("btnImportaFoto"))->click();
    });
    click("btnAcquisisciFoto");
    // The import has to leave the camera switched off, and one visit to the window may start it
    // just once.
    QVERIFY(!camera.on);
    QCOMPARE(camera.starts, 1);
    QCOMPARE(photo(), camera.frames.first());

    click("btnSalva");
    // The imported frame reached the card unchanged, but there is no JPEG file behind it; saving
    // codes it, so the stored picture is only alike.
    QVERIFY(alike(readImage(m_folder->file(QStringLiteral("1.jpg"))), camera.frames.first()));
}

// These tests show windows and send keys and clicks, so they need the full application object,
// unlike tests that can run with the guiless main.
QTEST_MAIN(TestPhotos)
#include "test_photos.moc"
