#include "access/password_store.h"
#include "app/TfrmAvvio.h"
#include "app/backup_links.h"
#include "archive/archive.h"
#include "archive_cards.h"
#include "backup/backup.h"
#include "backup/backup_texts.h"
#include "backup/destination_places.h"
#include "backup_seam_guards.h"
#include "common/clock.h"
#include "common/common_seams.h"
#include "common_seam_guards.h"
#include "file_bytes.h"
#include "file_dialog_recorder.h"
#include "folder_snapshot.h"
#include "import/TfrmImporta.h"
#include "import_file_chooser.h"
#include "lot_cards.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmDaVendere.h"
#include "summary_scan_override.h"
#include "widgets/file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Snapshot of the folder without the automatic copies. A restore adds such a copy itself, so a
// full snapshot could not be equal before and after it.
QMap<QString, QByteArray> dataState(const QString& folder)
{
    return folderSnapshot(folder, [](const QString& name) {
        return name.startsWith(QLatin1String("Copie_Automatiche"));
    });
}

// Searches the whole tree of children by object name and gives null when no push button has that
// name.
QPushButton* link(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// A scratch home folder, with no folder of the desktop's configuration, for the object's
// lifetime: the user's documents folder is then its "Documents".
class ScratchHome final
{
public:
    ScratchHome()
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(m_dir.path()).filePath(u".config"_s).toLocal8Bit());
    }
    ~ScratchHome()
    {
        restore("HOME", m_home);
        restore("XDG_CONFIG_HOME", m_config);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    QString path(const QString& relative) const { return QDir(m_dir.path()).filePath(relative); }

private:
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    static std::optional<QByteArray> saved(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    std::optional<QByteArray> m_home = saved("HOME");
    std::optional<QByteArray> m_config = saved("XDG_CONFIG_HOME");
    QTemporaryDir m_dir;
};

// The working folder moved for the object's lifetime.
class WorkingFolder final
{
public:
    explicit WorkingFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString m_previous = QDir::currentPath();
};

} // namespace

class TestBackupLinks : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The lambda holds the moment by value, so it stays valid after init() returns. Copies
        // made under it carry 2026-03-14-092653 in their name.
        setClockForTesting([m = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53))] { return m; });
    }
    // Runs after a failed test too, so the later date set by the restore test does not reach the
    // next one.
    void cleanup() { setClockForTesting({}); }

    void linksStandBelowTheLauncherPanel();
    void backupIntoTheChosenFolder();
    void backupCancelledWritesNothing();
    void backupFailureIsShown();
    void backupInsideTheDataFolderIsRefused();
    void backupInsideTheDataFolderIsAskedAgain_data();
    void backupInsideTheDataFolderIsAskedAgain();
    void backupRefusedThenCancelledWritesNothing();
    void backupDialogStartsOutsideTheDataFolder_data();
    void backupDialogStartsOutsideTheDataFolder();
    void removableDrivesAmongTheDialogPlaces();
    void restoreAfterConfirmation();
    void restoreDeclinedChangesNothing();
    void foreignZipIsRefusedBeforeAsking();
    void importOpensThePreviewOfTheChosenFile();
    void importCancelledOpensNothing();
    void importCountsTheSummaryAgain();
    void goodsLinkOpensTheGoodsWindow_data();
    void goodsLinkOpensTheGoodsWindow();
    void sellFirstLinkOpensItsWindow();
};

void TestBackupLinks::linksStandBelowTheLauncherPanel()
{
    TfrmAvvio launcher;
    QWidget* panel = launcher.findChild<QWidget*>(QStringLiteral("panContainer"));
    QVERIFY(panel);
    QCOMPARE(panel->minimumSize(), QSize(995, 692 + BackupLinks::kHeight));
    QWidget* card = launcher.findChild<QWidget*>(QStringLiteral("shpSfondo"));
    QCOMPARE(card->geometry().bottom(), 4 + 684 + BackupLinks::kHeight - 1);
    QWidget* links = launcher.findChild<QWidget*>(QStringLiteral("panCopie"));
    QVERIFY(links);
    // Below every control of the launcher's own layout, inside the white card.
    for (const char* name : {"imgSito", "imgCopyright", "imgEsci", "btnApp01", "btnApp02"}) {
        QWidget* control = launcher.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(control->geometry().bottom() < links->geometry().top(), name);
    }
    QVERIFY(links->geometry().bottom() <= card->geometry().bottom());
    QCOMPARE(link(launcher, "btnCopiaSicurezza")->text(), QStringLiteral("Copia di sicurezza"));
    QCOMPARE(link(launcher, "btnRipristinaCopia")->text(), QStringLiteral("Ripristina copia"));
    // Reached by Tab, never by a click, which leaves the focus where it is.
    QCOMPARE(link(launcher, "btnCopiaSicurezza")->focusPolicy(), Qt::TabFocus);
    QCOMPARE(link(launcher, "btnImporta")->text(), QStringLiteral("Importa..."));
    QCOMPARE(link(launcher, "btnImporta")->focusPolicy(), Qt::TabFocus);
    QCOMPARE(link(launcher, "btnCaricoScarico")->text(), QStringLiteral("Carico e scarico"));
    QCOMPARE(link(launcher, "btnCaricoScarico")->focusPolicy(), Qt::TabFocus);
    QCOMPARE(link(launcher, "btnDaVendere")->text(), QStringLiteral("Da vendere subito"));
    QCOMPARE(link(launcher, "btnDaVendere")->focusPolicy(), Qt::TabFocus);
    // One row, left to right, every link whole inside it.
    links->layout()->activate();
    int left = 0;
    for (const char* name : {"btnCopiaSicurezza", "btnRipristinaCopia", "btnImporta",
                             "btnCaricoScarico", "btnDaVendere"}) {
        const QRect at = link(launcher, name)->geometry();
        QVERIFY2(at.left() >= left && links->rect().contains(at), name);
        left = at.right();
    }
}

void TestBackupLinks::backupIntoTheChosenFolder()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("AB")));
    QTemporaryDir out;
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    dialogs.answers.enqueue(out.path());
    link(launcher, "btnCopiaSicurezza")->click();
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().mode, fileDialogs::Mode::Folder);
    const QString zip =
        QDir(out.path()).filePath(QStringLiteral("Ostrivel-copia-2026-03-14-092653.zip"));
    QVERIFY(QFileInfo::exists(zip));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, messages::Kind::Plain);
    QCOMPARE(messages.shown.first().text, kMsgCopiaCreata.arg(zip));
}

void TestBackupLinks::backupCancelledWritesNothing()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs; // no answer: the dialog is cancelled
    link(launcher, "btnCopiaSicurezza")->click();
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY(messages.shown.isEmpty());
}

void TestBackupLinks::backupFailureIsShown()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    QTemporaryDir out;
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    const QString missing = QDir(out.path()).filePath(QStringLiteral("manca"));
    dialogs.answers.enqueue(missing);
    link(launcher, "btnCopiaSicurezza")->click();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, messages::Kind::Error);
    QVERIFY2(messages.shown.first().text.contains(QStringLiteral("non esiste")),
             qPrintable(messages.shown.first().text));
}

void TestBackupLinks::backupInsideTheDataFolderIsRefused()
{
    // As the report tool refuses it: a backup kept among the data it should protect.
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    const QString inside = data.file(QStringLiteral("Documenti_Allegati"));
    QVERIFY(QDir().mkpath(inside));
    const QMap<QString, QByteArray> before = dataState(data.path());
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    dialogs.answers.enqueue(inside);
    link(launcher, "btnCopiaSicurezza")->click();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, messages::Kind::Error);
    QVERIFY2(messages.shown.first().text.startsWith(
                 QStringLiteral("Impossibile creare la copia di sicurezza nella cartella "
                                "\u00AB%1\u00BB: si trova nella cartella dei dati")
                     .arg(inside)),
             qPrintable(messages.shown.first().text));
    QCOMPARE(dataState(data.path()), before);
}

// "@" stands for the data folder, "~" for a folder outside it.
void TestBackupLinks::backupInsideTheDataFolderIsAskedAgain_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the data folder") << u"@"_s;
    QTest::newRow("the attachments folder") << u"@/Documenti_Allegati"_s;
    QTest::newRow("the automatic backups") << u"@/Copie_Automatiche"_s;
    QTest::newRow("a path climbing back into it") << u"@/Documenti_Allegati/.."_s;
    QTest::newRow("a link to it from outside") << u"~/collegamento"_s;
}

void TestBackupLinks::backupInsideTheDataFolderIsAskedAgain()
{
    QFETCH(QString, chosen);
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    for (const char* folder : {"Documenti_Allegati", "Copie_Automatiche"})
        QVERIFY(QDir(data.path()).mkpath(QString::fromLatin1(folder)));
    QTemporaryDir out;
    QVERIFY(QFile::link(data.path(), QDir(out.path()).filePath(u"collegamento"_s)));
    chosen.replace(u'@', data.path()).replace(u'~', out.path());
    const QMap<QString, QByteArray> before = folderSnapshot(data.path());
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    RemovableDrivesOverride noDrives([](const QString&) { return QStringList(); });
    dialogs.answers << chosen << out.path();
    link(launcher, "btnCopiaSicurezza")->click();

    // Refused before anything is written, then asked again, outside the data folder.
    QCOMPARE(
        messages.texts(),
        (QStringList{backup_texts::kInsideDataFolder.arg(chosen),
                     kMsgCopiaCreata.arg(
                         QDir(out.path()).filePath(u"Ostrivel-copia-2026-03-14-092653.zip"_s))}));
    QCOMPARE(messages.shown.first().kind, messages::Kind::Error);
    QCOMPARE(dialogs.asked.size(), 2);
    QVERIFY2(!backup::insideDataFolder(dialogs.asked[1].folder, data.path()),
             qPrintable(dialogs.asked[1].folder));
    QCOMPARE(folderSnapshot(data.path()), before);
}

void TestBackupLinks::backupRefusedThenCancelledWritesNothing()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    QTemporaryDir out;
    const QMap<QString, QByteArray> before = folderSnapshot(data.path());
    TfrmAvvio launcher;
    MessageRecorder messages;
    messages.answers.enqueue(messages::Answer::Cancel);
    FileDialogRecorder dialogs;
    dialogs.answers << data.path() << out.path();
    link(launcher, "btnCopiaSicurezza")->click();
    QCOMPARE(messages.texts(), QStringList{backup_texts::kInsideDataFolder.arg(data.path())});
    QCOMPARE(dialogs.asked.size(), 1); // back to the launcher
    QCOMPARE(folderSnapshot(data.path()), before);
    QVERIFY(QDir(out.path()).isEmpty());
}

// The documents folder is "~/Documents" of a scratch home; "usb" and "last" are folders
// outside the data folder, which is the working folder.
void TestBackupLinks::backupDialogStartsOutsideTheDataFolder_data()
{
    QTest::addColumn<bool>("documents");   // whether ~/Documents exists
    QTest::addColumn<bool>("drive");       // whether a removable drive "usb" is mounted
    QTest::addColumn<QString>("backedUp"); // "last" or "usb": a backup made there before
    QTest::addColumn<bool>("lastGone");    // the folder of that backup since removed
    QTest::addColumn<QString>("expected"); // "docs", "home", "usb" or "last"

    QTest::newRow("documents folder") << true << false << u""_s << false << u"docs"_s;
    QTest::newRow("no documents folder") << false << false << u""_s << false << u"home"_s;
    QTest::newRow("removable drive") << true << true << u""_s << false << u"usb"_s;
    QTest::newRow("folder of the last backup") << true << true << u"last"_s << false << u"last"_s;
    QTest::newRow("last backup on the drive") << true << true << u"usb"_s << false << u"usb"_s;
    QTest::newRow("folder of the last backup gone")
        << true << false << u"last"_s << true << u"docs"_s;
    QTest::newRow("folder of the last backup gone, a drive")
        << true << true << u"last"_s << true << u"usb"_s;
}

void TestBackupLinks::backupDialogStartsOutsideTheDataFolder()
{
    QFETCH(bool, documents);
    QFETCH(bool, drive);
    QFETCH(QString, backedUp);
    QFETCH(bool, lastGone);
    QFETCH(QString, expected);
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    WorkingFolder here(data.path()); // where a dialog with no folder of its own would open
    ScratchHome home;
    if (documents)
        QVERIFY(QDir().mkpath(home.path(u"Documents"_s)));
    QTemporaryDir places;
    const QMap<QString, QString> folders{{u"docs"_s, home.path(u"Documents"_s)},
                                         {u"home"_s, home.path(u""_s)},
                                         {u"usb"_s, QDir(places.path()).filePath(u"usb"_s)},
                                         {u"last"_s, QDir(places.path()).filePath(u"last"_s)}};
    QVERIFY(QDir().mkpath(folders[u"usb"_s]) && QDir().mkpath(folders[u"last"_s]));
    const QStringList drives = drive ? QStringList{folders[u"usb"_s]} : QStringList();
    RemovableDrivesOverride mounted([&](const QString&) { return drives; });
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    if (!backedUp.isEmpty()) {
        dialogs.answers.enqueue(folders[backedUp]);
        link(launcher, "btnCopiaSicurezza")->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().kind, messages::Kind::Plain);
        if (lastGone)
            QVERIFY(QDir(folders[backedUp]).removeRecursively());
    }
    link(launcher, "btnCopiaSicurezza")->click(); // cancelled
    QCOMPARE(dialogs.asked.last().mode, fileDialogs::Mode::Folder);
    QCOMPARE(dialogs.asked.last().folder, folders[expected]);
    QCOMPARE(dialogs.asked.last().places, drives);
}

void TestBackupLinks::removableDrivesAmongTheDialogPlaces()
{
    QTemporaryDir usb;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QList<QUrl> own = dialog.sidebarUrls();
    fileDialogs::prepare(dialog, fileDialogs::backupFolder(usb.path(), {usb.path()}));
    QCOMPARE(dialog.sidebarUrls(), own + QList<QUrl>{QUrl::fromLocalFile(usb.path())});
    QCOMPARE(QFileInfo(dialog.directory().path()), QFileInfo(usb.path()));
    QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
}

void TestBackupLinks::restoreAfterConfirmation()
{
    TempProgramFolder data;
    QVERIFY(createInitialStore(data.path())); // as in every folder the program works in
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("ABC")));
    writeAll(data.file(QStringLiteral("4.jpg")), "\xFF\xD8 photo");
    const QMap<QString, QByteArray> taken = dataState(data.path());
    QTemporaryDir out;
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY(made.ok);
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("Z")));

    setClockForTesting([m = QDateTime(QDate(2026, 3, 20), QTime(12, 0, 0))] { return m; });
    TfrmAvvio launcher;
    MessageRecorder messages;
    messages.answers.enqueue(messages::Answer::Yes);
    FileDialogRecorder dialogs;
    dialogs.answers.enqueue(made.zipPath);
    link(launcher, "btnRipristinaCopia")->click();

    QCOMPARE(dialogs.asked.first().folder, backup::automaticFolder(data.path()));
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown[0].kind, messages::Kind::Confirmation);
    QCOMPARE(messages.shown[0].text,
             QStringLiteral("Ripristinare questa copia di sicurezza?\n\r\n\r%1\n\r"
                            "Data della copia: 14/03/2026 09:26:53\n\rSchede: 3\n\rFoto: 1\n\r"
                            "Allegati: 0\n\r\n\rArchivio, foto, allegati e password di accesso "
                            "attuali saranno sostituiti da quelli della copia. Prima del "
                            "ripristino i dati attuali vengono salvati in una copia automatica.")
                 .arg(made.zipPath));
    QCOMPARE(messages.shown[1].kind, messages::Kind::Plain);
    QCOMPARE(messages.shown[1].text,
             kMsgRipristinoFatto.arg(
                 QDir(backup::automaticFolder(data.path()))
                     .filePath(QStringLiteral("Ostrivel-copia-2026-03-20-120000.zip"))));
    QCOMPARE(dataState(data.path()), taken);
}

void TestBackupLinks::restoreDeclinedChangesNothing()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    QTemporaryDir out;
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY(made.ok);
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("ZY")));
    const QMap<QString, QByteArray> before = folderSnapshot(data.path());
    TfrmAvvio launcher;
    MessageRecorder messages;
    messages.answers.enqueue(messages::Answer::No);
    FileDialogRecorder dialogs;
    dialogs.answers.enqueue(made.zipPath);
    link(launcher, "btnRipristinaCopia")->click();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(folderSnapshot(data.path()), before);
}

void TestBackupLinks::foreignZipIsRefusedBeforeAsking()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    QTemporaryDir out;
    const QString notZip = QDir(out.path()).filePath(QStringLiteral("foto.zip"));
    writeAll(notZip, "just some bytes, not a zip at all");
    const QMap<QString, QByteArray> before = folderSnapshot(data.path());
    TfrmAvvio launcher;
    MessageRecorder messages;
    FileDialogRecorder dialogs;
    dialogs.answers.enqueue(notZip);
    link(launcher, "btnRipristinaCopia")->click();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, messages::Kind::Error);
    QCOMPARE(messages.shown.first().text,
             QStringLiteral("Il file scelto non \u00E8 una copia di sicurezza di Ostrivel."));
    QCOMPARE(folderSnapshot(data.path()), before);
}

void TestBackupLinks::importOpensThePreviewOfTheChosenFile()
{
    TempProgramFolder data;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), filledCards("A")));
    const QString csv = data.file(QStringLiteral("listino.csv"));
    // No cost column: the new cards take "0,00", as a new card in the card window.
    writeAll(csv, "Codice;Descrizione;Categoria;Prezzo;Scadenza\r\n"
                  "N1;Burro;Latticini;3;15/01/2027\r\n"
                  "N2;Panna;Latticini;2;16/01/2027\r\n");
    TfrmAvvio launcher;
    MessageRecorder messages;
    ImportFileChooser chooser;
    chooser.answers.enqueue(csv);
    QString shownFile;
    int shownRows = -1;
    QStringList firstRow;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmImporta*>(QApplication::activeModalWidget()));
        auto* preview = qobject_cast<TfrmImporta*>(QApplication::activeModalWidget());
        shownFile = preview->findChild<QLabel*>(QStringLiteral("lblFile"))->text();
        const QAbstractItemModel* rows =
            preview->findChild<QTableView*>(QStringLiteral("grdAnteprima"))->model();
        shownRows = rows->rowCount();
        for (int c = 0; c < 4; ++c) // the outcome, the code, the cost, the name
            firstRow << rows->index(0, c).data().toString();
        preview->findChild<QAbstractButton*>(QStringLiteral("cmdEsci"))->click();
    });
    QSignalSpy changed(launcher.findChild<BackupLinks*>(), &BackupLinks::archiveChanged);
    link(launcher, "btnImporta")->click();
    QCOMPARE(chooser.asked, 1);
    QCOMPARE(changed.size(), 0); // closed without importing
    QCOMPARE(shownFile, QStringLiteral("listino.csv"));
    QCOMPARE(shownRows, 2);
    QCOMPARE(firstRow, (QStringList{u"2. Nuova scheda"_s, u"N1"_s, u"0,00"_s, u"Burro"_s}));
    QVERIFY(messages.shown.isEmpty());
}

void TestBackupLinks::importCancelledOpensNothing()
{
    TempProgramFolder data;
    TfrmAvvio launcher;
    MessageRecorder messages;
    ImportFileChooser chooser; // no answer: the dialog is cancelled
    link(launcher, "btnImporta")->click();
    QCOMPARE(chooser.asked, 1);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Runs a real import of one row and checks that the launcher then scans the archive for its
// summary once more.
void TestBackupLinks::importCountsTheSummaryAgain()
{
    TempProgramFolder data;
    const QString csv = data.file(QStringLiteral("listino.csv"));
    writeAll(csv,
             "Codice;Descrizione;Categoria;Prezzo;Scadenza\r\nN1;Burro;Latticini;3;15/01/2027\r\n");
    // Atomic, so the count stays right even if the scan runs on another thread.
    std::atomic<int> scans = 0;
    // Declared before the launcher and therefore destroyed after it, so the replacement scan is in
    // place for the launcher's whole life. The empty Summary is enough, as only the calls are
    // counted.
    SummaryScanOverride counted([&](const QString&, QDate, int) {
        ++scans;
        return Summary{};
    });
    TfrmAvvio launcher; // not shown: only the import makes the line count
    MessageRecorder messages;
    ImportFileChooser chooser;
    chooser.answers.enqueue(csv);
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmImporta*>(QApplication::activeModalWidget()));
        QWidget* preview = QApplication::activeModalWidget();
        preview->findChild<QAbstractButton*>(QStringLiteral("cmdImporta"))->click();
        // The import leaves the preview open, so it is closed separately to let the click on the
        // link return.
        preview->findChild<QAbstractButton*>(QStringLiteral("cmdEsci"))->click();
    });
    link(launcher, "btnImporta")->click();
    QCOMPARE(messages.shown.size(), 1); // the import is done
    // Polled, because the scan may come after the click has returned. A scan made while the
    // launcher was being built would bring the count to 2.
    QTRY_COMPARE(scans.load(), 1);
}

// The goods link opens the goods window; the launcher's summary is counted again only when a
// movement was written there.
void TestBackupLinks::goodsLinkOpensTheGoodsWindow_data()
{
    QTest::addColumn<bool>("sold");
    QTest::newRow("a sale") << true;
    QTest::newRow("nothing done") << false;
}

void TestBackupLinks::goodsLinkOpensTheGoodsWindow()
{
    QFETCH(bool, sold);
    TempProgramFolder data;
    appendCards({listedCard(u"A1"_s, u"Latticini"_s, u"12/01/2099"_s, u"5"_s, u"1"_s, u"No"_s)});
    TfrmAvvio launcher;
    MessageRecorder messages;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmCaricoScarico*>(QApplication::activeModalWidget()));
        QWidget* goods = QApplication::activeModalWidget();
        opened = true;
        if (sold) {
            goods->findChild<QLineEdit*>(u"txtCodice"_s)->setText(u"A1"_s);
            goods->findChild<QLineEdit*>(u"txtQuantita"_s)->setText(u"2"_s);
            goods->findChild<QAbstractButton*>(u"cmdEsegui"_s)->click();
        }
        goods->findChild<QAbstractButton*>(u"cmdEsci"_s)->click();
    });
    QSignalSpy changed(launcher.findChild<BackupLinks*>(), &BackupLinks::archiveChanged);
    link(launcher, "btnCaricoScarico")->click();
    QVERIFY(opened);
    QCOMPARE(changed.size(), sold ? 1 : 0);
    Archive archive = Archive::OpenArchive();
    QCOMPARE(archive.ReadCard(0).field(Field::Giacenza), sold ? u"3"_s : u"5"_s);
    archive.CloseArchive();
}

// "Da vendere subito" opens its window over the shelf's lots to sell first.
void TestBackupLinks::sellFirstLinkOpensItsWindow()
{
    TempProgramFolder data;
    const FixedClock clock(QDate(2026, 6, 10));
    appendCards(lotShelf());
    TfrmAvvio launcher;
    MessageRecorder messages;
    int lots = -1;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmDaVendere*>(QApplication::activeModalWidget()));
        auto* window = qobject_cast<TfrmDaVendere*>(QApplication::activeModalWidget());
        lots = int(window->lines().size());
        window->findChild<QAbstractButton*>(u"cmdEsci"_s)->click();
    });
    link(launcher, "btnDaVendere")->click();
    // Without a settings file every category gets 7 days: the Yogurt of 14/06 is listed, the
    // Piselli of 30/06 not.
    QCOMPARE(lots, 8);
    QVERIFY(messages.shown.isEmpty());
}

// Supplies the main() with the QApplication that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestBackupLinks)
#include "test_backup_links.moc"
