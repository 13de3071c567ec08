#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "access/access_texts.h"
#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "archive_cards.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmMagazzino.h"
#include "card/card_texts.h"
#include "common/program_folder.h"
#include "file_dialog_recorder.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "message_recorder.h"
#include "opened_urls.h"
#include "output/TfrmExpMagazzino.h"
#include "store_files.h"
#include "widgets/caller_mark.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"
#include "widgets/shell_open.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>
#include <optional>

using messages::Answer;

namespace {

// The user's files before every case: an archive of two cards, the photo of card 1, an
// earlier export, a photo written out before, an attached file and the password store.
constexpr int kCards = 2;
const QByteArray kOldExport = QByteArray(5000, 'e');
const QByteArray kOldAttachment = QByteArrayLiteral("allegato di prima");
const QString kAttachment = QStringLiteral("scheda.pdf");

const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero "
    "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kAskOpen = QStringLiteral("Le schede in archivio sono state esportate con "
                                        "successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kExportFailed =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");
const QString kAskOverwrite =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con "
                   "lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");
const QString kArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    "programma.");

// What is wrong on disk when the user acts.
enum class Fault {
    DiskFull,               // writes stop at a file size limit (RLIMIT_FSIZE)
    ArchiveIsFolder,        // a folder named Magazzino.pro
    ProgramFolderBelowFile, // the program folder's path runs through a regular file
    PhotoIsFolder,          // a folder where the new card's photo file goes
    PhotoUnreadable,        // the photo file of card 1 holds no picture
    ChosenFileIsFolder,     // a folder named as the file chosen for the photo
    ExportIsFolder,         // a folder named Magazzino.xls: the export file is held
    StoreIsFolder,          // a folder named as the password store
    StoreNotHex,            // a stored value with a pair that is not hexadecimal
    StoreDamagedHash,       // a stored hash that cannot be parsed
    StoreMissing,           // no password store at all
    AttachmentFolderIsFile, // a regular file named Documenti_Allegati
};

// What the user does, through the window that does it.
enum class Action {
    SaveNewCard,      // card window: type a card, Save
    SaveChangedCard,  // card window: show card 1, change its notes, Save
    SaveNewPhotoCard, // card window: show card 1, load a large photo, Save
    Browse,           // card window: first card
    WritePhotoToFile, // card window: show card 1, load a large photo, write it to Foto.jpg
    Export,           // export window: export, do not open
    Login,            // login window: the right password
    ChangePassword,   // change window: right old password, new one twice
    Attach,           // attachments dialog: attach scheda.pdf over the one in the folder
    Search,           // search window: search with no text (every card)
    StockList,        // stock alert list: opened, so built
};

struct Case
{
    const char* name;
    Fault fault;
    Action action;
    qint64 sizeLimit; // for DiskFull: the largest file the process may write
    QStringList messages;
    // Files (relative to the folder of the case) that the action may change.
    QStringList changed;
    // For the card actions: lblPosizione afterwards, and whether the default picture shows.
    QString position;
    bool defaultPhoto;
};

const QString kNoPosition = QStringLiteral("-"); // not a card action

QList<Case> cases()
{
    const QString pro = QStringLiteral("Magazzino.pro");
    const QString xls = QStringLiteral("Magazzino.xls");
    // One case a line: name; fault; action; size limit; messages; files changed; position
    // and default photo (card window only).
    // clang-format off
    return {
        // The archive cannot be opened: a folder in its place, or a program folder below a file.
        {"archive is a folder: save", Fault::ArchiveIsFolder, Action::SaveNewCard, 0,
         {kArchiveFailure}, {}, QString(), true},
        {"archive is a folder: browse", Fault::ArchiveIsFolder, Action::Browse, 0,
         {kArchiveFailure}, {}, QString(), true},
        {"archive is a folder: search", Fault::ArchiveIsFolder, Action::Search, 0,
         {kArchiveFailure}, {}, kNoPosition, false},
        {"archive is a folder: stock alert list", Fault::ArchiveIsFolder, Action::StockList, 0,
         {}, {}, kNoPosition, false},
        {"archive is a folder: export", Fault::ArchiveIsFolder, Action::Export, 0, // an empty grid
         {kAskExport, kAskOpen}, {xls}, kNoPosition, false},
        {"program folder below a file: save", Fault::ProgramFolderBelowFile, Action::SaveNewCard, 0,
         {kArchiveFailure}, {}, QString(), true},
        {"program folder below a file: browse", Fault::ProgramFolderBelowFile, Action::Browse, 0,
         {kArchiveFailure}, {}, QString(), true},
        {"program folder below a file: export", Fault::ProgramFolderBelowFile, Action::Export, 0,
         {kAskExport, kExportFailed}, {}, kNoPosition, false},
        {"program folder below a file: login", Fault::ProgramFolderBelowFile, Action::Login, 0,
         {kMsgPasswordErrata}, {}, kNoPosition, false},
        {"program folder below a file: change", Fault::ProgramFolderBelowFile,
         Action::ChangePassword, 0,
         {kMsgVecchiaPasswordErrata}, {}, kNoPosition, false},
        {"program folder below a file: attach", Fault::ProgramFolderBelowFile, Action::Attach, 0,
         {}, {}, kNoPosition, false},
        // The disk fills up (the size limit is the largest file the process may write).
        {"disk full: append", Fault::DiskFull, Action::SaveNewCard, kCards * 2592 + 1000,
         {kArchiveFailure}, {pro}, QString(), true},
        {"disk full: rewrite", Fault::DiskFull, Action::SaveChangedCard, 1000,
         {kArchiveFailure}, {}, QStringLiteral("1"), false},
        {"disk full: photo of a new card", Fault::DiskFull, Action::SaveNewCard,
         (kCards + 1) * 2592,
         {kMsgSchedaInserita, kMsgFotoNonSalvata}, {pro}, QStringLiteral("3"), true},
        {"disk full: photo of the saved card", Fault::DiskFull, Action::SaveNewPhotoCard, 20000,
         {kMsgSchedaAggiornata, kMsgFotoNonSalvata}, {pro}, QStringLiteral("1"), false},
        {"disk full: photo written to a file", Fault::DiskFull, Action::WritePhotoToFile, 20000,
         {kMsgFotoFileNonSalvata}, {}, QStringLiteral("1"), false},
        {"disk full: export", Fault::DiskFull, Action::Export, 1000,
         {kAskExport, kExportFailed}, {}, kNoPosition, false},
        {"disk full: password change", Fault::DiskFull, Action::ChangePassword, 16,
         {kMsgErroreModifica}, {}, kNoPosition, false},
        {"disk full: attach", Fault::DiskFull, Action::Attach, 1000,
         {kAskOverwrite}, {}, kNoPosition, false},
        // Photos.
        {"photo file is a folder: save", Fault::PhotoIsFolder, Action::SaveNewCard, 0,
         {kMsgSchedaInserita, kMsgFotoNonSalvata}, {pro}, QStringLiteral("3"), true},
        {"photo file unreadable: browse", Fault::PhotoUnreadable, Action::Browse, 0,
         {}, {}, QStringLiteral("1"), true},
        {"chosen photo file is a folder", Fault::ChosenFileIsFolder, Action::WritePhotoToFile, 0,
         {kMsgFotoFileNonSalvata}, {}, QStringLiteral("1"), false},
        // Export.
        {"export file held", Fault::ExportIsFolder, Action::Export, 0,
         {kAskExport, kExportFailed}, {}, kNoPosition, false},
        // Password store.
        {"store is a folder: login", Fault::StoreIsFolder, Action::Login, 0,
         {kMsgErroreLettura}, {}, kNoPosition, false},
        {"store is a folder: change", Fault::StoreIsFolder, Action::ChangePassword, 0,
         {kMsgErroreModifica}, {}, kNoPosition, false},
        {"store not hexadecimal: login", Fault::StoreNotHex, Action::Login, 0,
         {kMsgErroreLettura}, {}, kNoPosition, false},
        {"store not hexadecimal: change", Fault::StoreNotHex, Action::ChangePassword, 0,
         {kMsgErroreModifica}, {}, kNoPosition, false},
        {"store hash damaged: login", Fault::StoreDamagedHash, Action::Login, 0,
         {kMsgErroreLettura}, {}, kNoPosition, false},
        {"store hash damaged: change", Fault::StoreDamagedHash, Action::ChangePassword, 0,
         {kMsgErroreModifica}, {}, kNoPosition, false},
        {"store missing: login", Fault::StoreMissing, Action::Login, 0,
         {kMsgPasswordErrata}, {}, kNoPosition, false},
        {"store missing: change", Fault::StoreMissing, Action::ChangePassword, 0,
         {kMsgVecchiaPasswordErrata}, {}, kNoPosition, false},
        // Attachments.
        {"attachments folder cannot be made", Fault::AttachmentFolderIsFile, Action::Attach, 0,
         {}, {}, kNoPosition, false},
    };
    // clang-format on
}

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// A photo whose JPEG is far larger than the size limits of the cases.
QImage noisyPhoto()
{
    QImage image(600, 400, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

// A card as the card window saves it, every required field filled.
TSchedaProdotto savedCard(const QString& code)
{
    TSchedaProdotto card = cardNamed(code);
    card.setField(Field::Costo, QStringLiteral("1,00"));
    card.setField(Field::Giacenza, QStringLiteral("5"));
    card.setField(Field::Avviso, QStringLiteral("1"));
    card.setField(Field::Tipologia, QStringLiteral("Latticini"));
    card.setField(Field::DataSca, QStringLiteral("05/04/2026"));
    card.setField(Field::Prezzo, QStringLiteral("1,50"));
    return card;
}

// The kind of box each message is shown in.
messages::Kind kindOf(const QString& text, Action action)
{
    using messages::Kind;
    if (text == kAskExport || text == kAskOpen || text == kAskOverwrite)
        return Kind::Confirmation;
    if (text == kMsgSchedaInserita || text == kMsgSchedaAggiornata)
        return Kind::Information;
    if (text == kMsgFotoNonSalvata || text == kMsgFotoFileNonSalvata)
        return Kind::Warning;
    if (text == kArchiveFailure && action != Action::Search)
        return Kind::Error; // the card window's; the search window shows it plain
    return Kind::Plain;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return writeBytes(path, bytes);
}

} // namespace

// Every failure the user can meet, through the window that meets it: the message shown (or
// the silence), and every file of the program folder left as it was.
class TestFailures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failure_data();
    void failure();

private:
    QString m_storeText;  // a store holding the initial password
    QByteArray m_photo1;  // the photo of card 1
    QByteArray m_written; // a photo written out before
};

void TestFailures::initTestCase()
{
    initArtwork();
    QTemporaryDir dir;
    QVERIFY(createInitialStore(dir.path()));
    m_storeText = QString::fromUtf8(readBytes(dir.filePath(kStoreFileName)));
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(QColor(0x46, 0x82, 0xB4));
    m_photo1 = jpegOf(small);
    small.fill(Qt::darkGreen);
    m_written = jpegOf(small);
    QVERIFY(!m_photo1.isEmpty() && m_photo1 != m_written);
}

void TestFailures::failure_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << i;
}

void TestFailures::failure()
{
    QFETCH(int, index);
    const Case c = cases().at(index);

    QTemporaryDir root;
    QTemporaryDir elsewhere; // the user's own files, outside the program folder
    QString folder = root.path();
    if (c.fault == Fault::ProgramFolderBelowFile) {
        QVERIFY(writeFile(root.filePath(QStringLiteral("blocco")), "un file"));
        folder = root.filePath(QStringLiteral("blocco/Ostrivel"));
    }
    setProgramFolder(folder);
    const auto restoreFolder = qScopeGuard([] { setProgramFolder(QString()); });

    // The user's files, then the fault.
    if (c.fault != Fault::ProgramFolderBelowFile) {
        Archive archive = Archive::OpenArchive();
        for (int i = 1; i <= kCards; ++i)
            archive.AppendCard(savedCard(QStringLiteral("C%1").arg(i)));
        archive.CloseArchive();
        QVERIFY(writeFile(programFile(QStringLiteral("1.jpg")), m_photo1));
        QVERIFY(writeFile(programFile(QStringLiteral("Foto.jpg")), m_written));
        QVERIFY(writeFile(programFile(QStringLiteral("Magazzino.xls")), kOldExport));
        QVERIFY(writeFile(programFile(kStoreFileName), m_storeText.toUtf8()));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Documenti_Allegati")));
        QVERIFY(writeFile(programFile(QStringLiteral("Documenti_Allegati/") + kAttachment),
                          kOldAttachment));
    }
    const QString store = programFile(kStoreFileName);
    switch (c.fault) {
    case Fault::ArchiveIsFolder:
        QVERIFY(QFile::remove(archivePath()));
        QVERIFY(QDir().mkdir(archivePath()));
        break;
    case Fault::PhotoIsFolder:
        QVERIFY(QDir().mkdir(programFile(QStringLiteral("3.jpg"))));
        break;
    case Fault::PhotoUnreadable:
        QVERIFY(writeFile(programFile(QStringLiteral("1.jpg")), "non una foto"));
        break;
    case Fault::ChosenFileIsFolder:
        QVERIFY(QFile::remove(programFile(QStringLiteral("Foto.jpg"))));
        QVERIFY(QDir().mkdir(programFile(QStringLiteral("Foto.jpg"))));
        break;
    case Fault::ExportIsFolder:
        QVERIFY(QFile::remove(programFile(QStringLiteral("Magazzino.xls"))));
        QVERIFY(QDir().mkdir(programFile(QStringLiteral("Magazzino.xls"))));
        break;
    case Fault::StoreIsFolder:
        QVERIFY(QFile::remove(store));
        QVERIFY(writeUnusableStore(store, QStringLiteral("folder")));
        break;
    case Fault::StoreNotHex:
        QVERIFY(writeUnusableStore(store, QStringLiteral("bad pair")));
        break;
    case Fault::StoreDamagedHash:
        QVERIFY(writeUnusableStore(store, QStringLiteral("damaged hash")));
        break;
    case Fault::StoreMissing:
        QVERIFY(QFile::remove(store));
        break;
    case Fault::AttachmentFolderIsFile:
        QVERIFY(QDir(programFile(QStringLiteral("Documenti_Allegati"))).removeRecursively());
        QVERIFY(writeFile(programFile(QStringLiteral("Documenti_Allegati")), "un file"));
        break;
    case Fault::DiskFull:
    case Fault::ProgramFolderBelowFile:
        break;
    }
    const QString bigPhoto = elsewhere.filePath(QStringLiteral("grande.jpg"));
    QVERIFY(writeFile(bigPhoto, jpegOf(noisyPhoto())));
    QVERIFY(QFileInfo(bigPhoto).size() > 3 * 20000);
    const QString source = elsewhere.filePath(kAttachment);
    // Smaller than a file's write buffer, so that a write error can only show at the end.
    QVERIFY(writeFile(source, QByteArray(10000, 'n')));

    MessageRecorder recorder;
    FileDialogRecorder dialogs;
    OpenedUrls opened;

    // Each action is prepared (windows opened, fields typed) before the fault can strike, then
    // done under it.
    std::unique_ptr<QWidget> window;
    std::function<void()> act;
    std::function<void()> check;
    const auto control = [&window](const char* name) {
        QWidget* found = window->findChild<QWidget*>(QString::fromLatin1(name));
        if (!found)
            qFatal("control %s not found", name);
        return found;
    };
    const auto click = [&](const char* name) {
        static_cast<QAbstractButton*>(control(name))->click();
    };
    const auto put = [&](const char* name, const QString& text) {
        auto* edit = static_cast<QLineEdit*>(control(name));
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    };
    std::optional<QSignalSpy> loginAccepted;
    TfrmAllegaCartella* attachDialog = nullptr;

    switch (c.action) {
    case Action::SaveNewCard:
    case Action::SaveChangedCard:
    case Action::SaveNewPhotoCard:
    case Action::Browse:
    case Action::WritePhotoToFile: {
        window = std::make_unique<TfrmMagazzino>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (c.action == Action::SaveNewCard) {
            put("txtCodice", QStringLiteral("N1"));
            put("txtCosto", QStringLiteral("2,50"));
            put("txtNome", QStringLiteral("Latte intero"));
            put("txtTipologia", QStringLiteral("Latticini"));
            static_cast<QLineEdit*>(control("txtDataSca"))->setText(QStringLiteral("05/04/2026"));
            put("txtPrezzo", QStringLiteral("3,20"));
            act = [&] { click("btnSalva"); };
        } else if (c.action == Action::Browse) {
            act = [&] { click("cmdPrimo"); };
        } else {
            click("cmdPrimo");
            QCOMPARE(static_cast<QLabel*>(control("lblPosizione"))->text(), QStringLiteral("1"));
            if (c.action == Action::SaveChangedCard) {
                put("txtNote", QStringLiteral("cambiata"));
                act = [&] { click("btnSalva"); };
            } else {
                dialogs.answers.enqueue(bigPhoto);
                click("btnCaricaFoto");
                QCOMPARE(static_cast<PhotoView*>(control("imgFoto"))->image().width(), 600);
                if (c.action == Action::SaveNewPhotoCard) {
                    act = [&] { click("btnSalva"); };
                } else {
                    dialogs.answers.enqueue(programFile(QStringLiteral("Foto.jpg")));
                    act = [&] { click("btnSalvaFoto"); };
                }
            }
        }
        check = [&] {
            QCOMPARE(static_cast<QLabel*>(control("lblPosizione"))->text(), c.position);
            const QImage shown = static_cast<PhotoView*>(control("imgFoto"))->image();
            const QImage fallback = static_cast<PhotoView*>(control("imgBianco"))->image();
            QCOMPARE(shown == fallback, c.defaultPhoto);
        };
        break;
    }
    case Action::Export:
        window = std::make_unique<TfrmExpMagazzino>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        recorder.answers << Answer::Yes << Answer::No;
        act = [&] { click("cmdEsporta"); };
        check = [&] {
            QVERIFY(window->isVisible());
            QVERIFY(opened.urls.isEmpty());
        };
        break;
    case Action::Login: {
        auto* login = new TfrmPassword;
        window.reset(login);
        loginAccepted.emplace(login, &TfrmPassword::passwordAccepted);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        put("txtPassword", QStringLiteral("girasolebianco"));
        act = [&] { click("cmdOK"); };
        check = [&] { QCOMPARE(loginAccepted->count(), 0); };
        break;
    }
    case Action::ChangePassword:
        window = std::make_unique<TfrmCambiaPassword>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        put("txtPasswordOld", QStringLiteral("girasolebianco"));
        put("txtPasswordNew", QStringLiteral("nuova"));
        put("txtConferma", QStringLiteral("nuova"));
        act = [&] { click("cmdOK"); };
        check = [&] { QVERIFY(window->isVisible()); };
        break;
    case Action::Search:
        window = std::make_unique<TfrmTrovaMagazzino>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        act = [&] { click("btnCerca"); };
        check = [&] { QVERIFY(window->isVisible()); };
        break;
    case Action::StockList:
        // Opening the list builds it: the window is shown under the fault.
        window = std::make_unique<TfrmSottoscorta>();
        act = [&] {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        };
        check = [&] { QVERIFY(window->isVisible()); };
        break;
    case Action::Attach: {
        auto owner = std::make_unique<QWidget>();
        attachDialog = new TfrmAllegaCartella(owner.get());
        attachDialog->setMemory(kMagazzinoMark);
        window = std::move(owner);
        dialogs.answers.enqueue(source);
        recorder.answers << Answer::Yes;
        act = [&] { click("btnSfoglia01"); };
        check = [&] {
            // The slot keeps the name; the card is touched only by "Applica e chiudi".
            QCOMPARE(static_cast<QLineEdit*>(control("txtFile01"))->text(), kAttachment);
            QVERIFY(!attachDialog->appliedSlots());
        };
        break;
    }
    }

    const QMap<QString, QByteArray> before = folderSnapshot(root.path());
    recorder.shown.clear();
    {
        std::optional<FileSizeLimit> limit;
        if (c.fault == Fault::DiskFull) {
            limit.emplace(rlim_t(c.sizeLimit));
            QVERIFY(limit->active());
        }
        act();
    }
    const QMap<QString, QByteArray> after = folderSnapshot(root.path());

    QCOMPARE(recorder.texts(), c.messages);
    for (const MessageRecorder::Shown& shown : recorder.shown)
        QCOMPARE(int(shown.kind), int(kindOf(shown.text, c.action)));
    check();

    // Every file is as it was, but those the action may change; nothing new appears (no half
    // file, no temporary file left behind).
    QStringList appeared;
    QStringList vanished;
    for (const QString& name : after.keys()) {
        if (!before.contains(name))
            appeared << name + QStringLiteral(" (") + QString::number(after.value(name).size()) +
                            QStringLiteral(" bytes)");
    }
    for (const QString& name : before.keys()) {
        if (!after.contains(name))
            vanished << name;
    }
    QVERIFY2(appeared.isEmpty(), qPrintable(QStringLiteral("new: ") + appeared.join(u',')));
    QVERIFY2(vanished.isEmpty(), qPrintable(QStringLiteral("gone: ") + vanished.join(u',')));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!c.changed.contains(it.key()))
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" changed")));
    }

    if (c.fault == Fault::DiskFull && c.action == Action::SaveNewCard &&
        c.messages.contains(kArchiveFailure)) {
        // An append cut short by the full disk leaves at most stray bytes after the last whole
        // card, which are no card; the next save, once there is room, takes their place.
        const QByteArray old = before.value(QStringLiteral("Magazzino.pro"));
        const QByteArray now = after.value(QStringLiteral("Magazzino.pro"));
        QVERIFY(now.startsWith(old));
        QVERIFY(now.size() < old.size() + 2592);
        recorder.shown.clear();
        act();
        QCOMPARE(recorder.texts(), QStringList{kMsgSchedaInserita});
        QCOMPARE(static_cast<QLabel*>(control("lblPosizione"))->text(), QStringLiteral("3"));
        const QByteArray saved = archiveFileBytes(archivePath());
        QCOMPARE(saved.size(), 3 * 2592);
        QVERIFY(saved.startsWith(old));
    }
    if (c.fault == Fault::DiskFull && c.action == Action::SaveNewPhotoCard) {
        // The card is saved all the same; only its new photo is missing.
        Archive archive = Archive::OpenArchive();
        QCOMPARE(archive.CardCount(), kCards);
        archive.CloseArchive();
    }
}

QTEST_MAIN(TestFailures)
#include "test_failures.moc"
