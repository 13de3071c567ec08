#include "archive/codec.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmMagazzino.h"
#include "controls.h"
#include "file_bytes.h"
#include "file_dialog_recorder.h"
#include "message_recorder.h"
#include "opened_urls.h"
#include "program_folder_fixture.h"
#include "widgets/caller_mark.h"
#include "widgets/resources.h"
#include "widgets/shell_open.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Compared as a whole with the message shown, so the accent and both \r\n pairs count as much as
// the words.
const QString kSovrascrivere =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con "
                   "lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");

// Slots count from 1: slotName("txtFile", 2) gives "txtFile02". The zero is fixed, so this works
// for one-digit slots only; 10 would give "010".
QString slotName(const char* prefix, int slot)
{
    return QString::fromLatin1(prefix) + QStringLiteral("0") + QString::number(slot);
}

} // namespace

class TestTfrmAllegaCartella : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test, whereas init() and cleanup() surround each test function
    // and each of its data rows.
    void initTestCase() { initArtwork(); }
    void init();
    void cleanup();

    void slotsOpenWithApriWhereANameIs();
    void firstAttachCreatesTheFolderAndCopies();
    void cancelledFileDialogChangesNothing();
    void attachedUnderANameTheCardCanHold_data();
    void attachedUnderANameTheCardCanHold();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void choosingTheFileAlreadyInTheFolder();
    void folderThatCannotBeCreatedKeepsTheName();
    void clearingANameKeepsTheDescription();
    void annullaKeepsTheCopyAndTheLabels();
    void apriOpensThePlainNameInTheFolder();
    void unsafeNamesNeverReachTheShell_data();
    void unsafeNamesNeverReachTheShell();
    void editGivesTheSlotsOrNothing_data();
    void editGivesTheSlotsOrNothing();
    void cardWindowOpensAndReceivesTheSlots();

private:
    // These helpers take the slot number from 1, while m_files and m_descs are indexed from 0:
    // slot 2 goes with m_files[1].
    QLineEdit* file(int slot) { return control<QLineEdit>(*m_dialog, slotName("txtFile", slot)); }
    QLineEdit* desc(int slot) { return control<QLineEdit>(*m_dialog, slotName("txtDesc", slot)); }
    QAbstractButton* button(const char* prefix, int slot)
    {
        return control<QAbstractButton>(*m_dialog, slotName(prefix, slot));
    }
    QAbstractButton* button(const char* name)
    {
        return control<QAbstractButton>(*m_dialog, QString::fromLatin1(name));
    }
    // A file outside the attachments folder, to be attached.
    QString outside(const QString& name, const QByteArray& bytes)
    {
        // The source folder lies beside Documenti_Allegati in the same temporary program folder,
        // so source and copy are different files even when their names agree. mkpath also succeeds
        // when the folder exists, so a test may call this repeatedly.
        const QString dir = m_folder->file(QStringLiteral("altrove"));
        QDir().mkpath(dir);
        writeAll(dir + u'/' + name, bytes);
        return dir + u'/' + name;
    }
    // An empty name yields the attachments folder itself, which tests pass to mkpath when the
    // folder has to exist beforehand.
    QString inFolder(const QString& name) const
    {
        return m_folder->file(QStringLiteral("Documenti_Allegati/") + name);
    }

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<FileDialogRecorder> m_dialogs;
    std::unique_ptr<OpenedUrls> m_opened;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<TfrmAllegaCartella> m_dialog;
};

void TestTfrmAllegaCartella::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    m_messages = std::make_unique<MessageRecorder>();
    m_dialogs = std::make_unique<FileDialogRecorder>();
    m_opened = std::make_unique<OpenedUrls>();
    m_owner = std::make_unique<QWidget>();
    m_dialog = std::make_unique<TfrmAllegaCartella>(m_owner.get());
    m_dialog->setMemory(kMagazzinoMark);
    m_dialog->setSlotTexts(
        {QStringLiteral(" scheda.pdf "), QString(), QString()},
        {QStringLiteral("Scheda tecnica"), QStringLiteral("Solo testo"), QString()});
}

void TestTfrmAllegaCartella::cleanup()
{
    // The dialog goes before the owner it was built with. A Qt parent deletes its children, so
    // with the order reversed m_dialog could be left holding a deleted object and delete it again.
    m_dialog.reset();
    m_owner.reset();
    m_opened.reset();
    m_dialogs.reset();
    m_messages.reset();
    m_folder.reset();
}

void TestTfrmAllegaCartella::slotsOpenWithApriWhereANameIs()
{
    // The leading blank is part of the expected title.
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral(" Allega file"));
    QCOMPARE(m_dialog->size(), QSize(634, 534));
    // init() passed " scheda.pdf " with blanks at both ends; the field has to show the trimmed
    // name.
    QCOMPARE(file(1)->text(), QStringLiteral("scheda.pdf"));
    QVERIFY(file(1)->isReadOnly());
    QVERIFY(button("btnApri", 1)->isEnabled());
    // Slot 2 has a description but no file name, and that is not enough to enable Apri.
    QVERIFY(!button("btnApri", 2)->isEnabled());
    QVERIFY(!button("btnApri", 3)->isEnabled());
    QCOMPARE(desc(2)->text(), QStringLiteral("Solo testo"));
}

void TestTfrmAllegaCartella::firstAttachCreatesTheFolderAndCopies()
{
    const QString chosen = outside(QStringLiteral("fattura.pdf"), "fattura");
    // Confirms the starting point: the folder is absent, so the click below has to create it as
    // well as copy into it.
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("Documenti_Allegati"))));
    // Has to be queued before the click, because the file dialog is asked, and answered, while
    // click() is still running.
    m_dialogs->answers.enqueue(chosen);
    button("btnSfoglia", 2)->click();
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked[0].title, QStringLiteral("Selezionare il file da allegare:"));
    // Only the first entry of the filter is fixed; further file types after it may change without
    // breaking this test.
    QVERIFY(m_dialogs->asked[0].filter.startsWith(QStringLiteral("Tutti i file (*.*)")));
    QCOMPARE(file(2)->text(), QStringLiteral("fattura.pdf"));
    QVERIFY(button("btnApri", 2)->isEnabled());
    QCOMPARE(readAll(inFolder(QStringLiteral("fattura.pdf"))), QByteArray("fattura"));
    // The chosen file must still be there with its content: attaching copies, it does not move.
    QCOMPARE(readAll(chosen), QByteArray("fattura"));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestTfrmAllegaCartella::attachedUnderANameTheCardCanHold_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Polish") << QStringLiteral("Za\u017C\u00F3\u0142\u0107.pdf")
                            << QStringLiteral("Za_\u00F3__.pdf");
    // The emoji takes two UTF-16 units in a QString but must become one underscore, so replacing
    // unit by unit would fail here.
    QTest::newRow("emoji") << QStringLiteral("foto \U0001F600.jpg") << QStringLiteral("foto _.jpg");
    // This row and the next create a source file with a colon or a backslash in its name, so they
    // need a file system that permits both, as those of Linux do.
    QTest::newRow("colon") << QStringLiteral("ore 10:30.txt") << QStringLiteral("ore 10_30.txt");
    QTest::newRow("backslash") << QStringLiteral("a\\b.txt") << QStringLiteral("a_b.txt");
    // 251 + 4 = 255 characters go in and 246 + 4 = 250 come out. The cut is made before the
    // extension, so the file type survives.
    QTest::newRow("longer than the field") << QString(251, u'x') + QStringLiteral(".odt")
                                           << QString(246, u'x') + QStringLiteral(".odt");
}

// The file is copied under the name the slot shows and the card stores, so "Apri" finds it.
void TestTfrmAllegaCartella::attachedUnderANameTheCardCanHold()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    m_dialogs->answers.enqueue(outside(chosen, "allegato"));
    button("btnSfoglia", 2)->click();
    QCOMPARE(file(2)->text(), stored);
    QCOMPARE(readAll(inFolder(stored)), QByteArray("allegato"));
    QCOMPARE(LoadText(StoreText(file(2)->text(), 250)), stored);
    button("btnApri", 2)->click();
    QCOMPARE(m_opened->urls, QList<QUrl>{QUrl::fromLocalFile(inFolder(stored))});
    button("btnApplica")->click();
    QVERIFY(m_dialog->appliedSlots());
    QCOMPARE(m_dialog->appliedSlots()->files[1], stored);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestTfrmAllegaCartella::cancelledFileDialogChangesNothing()
{
    // No answer is queued, which is how a test plays a cancelled file dialog. The slot keeps its
    // name, and the folder is not created just because the button was pressed.
    button("btnSfoglia", 1)->click();
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(file(1)->text(), QStringLiteral("scheda.pdf"));
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("Documenti_Allegati"))));
}

void TestTfrmAllegaCartella::overwriteQuestion_data()
{
    QTest::addColumn<messages::Answer>("answer");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("Yes: the new file") << messages::Answer::Yes << QByteArray("second");
    QTest::newRow("No: the file already there") << messages::Answer::No << QByteArray("first");
}

void TestTfrmAllegaCartella::overwriteQuestion()
{
    QFETCH(messages::Answer, answer);
    QFETCH(QByteArray, kept);
    // The folder and a file of the same name must exist before the click, otherwise there is
    // nothing to ask about. The contents "first" and "second" tell afterwards which of the two
    // files was kept.
    QVERIFY(QDir().mkpath(inFolder(QString())));
    writeAll(inFolder(QStringLiteral("scheda.pdf")), "first");
    m_dialogs->answers.enqueue(outside(QStringLiteral("scheda.pdf"), "second"));
    m_messages->answers.enqueue(answer);
    button("btnSfoglia", 3)->click();
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Confirmation);
    QCOMPARE(m_messages->shown[0].text, kSovrascrivere);
    // The slot takes the name after No as well: it then refers to the file that was already in the
    // folder.
    QCOMPARE(file(3)->text(), QStringLiteral("scheda.pdf"));
    QCOMPARE(readAll(inFolder(QStringLiteral("scheda.pdf"))), kept);
    // One entry in the folder means that the new file was not added beside the old one under a
    // changed name.
    QCOMPARE(QDir(inFolder(QString())).entryList(QDir::Files),
             QStringList{QStringLiteral("scheda.pdf")});
}

// Source and target are the same path here. The dialog must notice this before the overwrite
// question and before any replacing, since removing the target first would destroy the only copy.
void TestTfrmAllegaCartella::choosingTheFileAlreadyInTheFolder()
{
    QVERIFY(QDir().mkpath(inFolder(QString())));
    writeAll(inFolder(QStringLiteral("manuale.pdf")), "manuale");
    m_dialogs->answers.enqueue(inFolder(QStringLiteral("manuale.pdf")));
    button("btnSfoglia", 2)->click();
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(file(2)->text(), QStringLiteral("manuale.pdf"));
    QCOMPARE(readAll(inFolder(QStringLiteral("manuale.pdf"))), QByteArray("manuale"));
}

void TestTfrmAllegaCartella::folderThatCannotBeCreatedKeepsTheName()
{
    // A plain file that already has the folder's name makes it impossible to create the folder.
    writeAll(m_folder->file(QStringLiteral("Documenti_Allegati")), "a file in the way");
    m_dialogs->answers.enqueue(outside(QStringLiteral("nota.txt"), "nota"));
    button("btnSfoglia", 1)->click();
    // The slot takes the new name even though nothing could be copied, and no message appears. The
    // last check makes sure that the file in the way was not replaced.
    QCOMPARE(file(1)->text(), QStringLiteral("nota.txt"));
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(readAll(m_folder->file(QStringLiteral("Documenti_Allegati"))),
             QByteArray("a file in the way"));
}

void TestTfrmAllegaCartella::clearingANameKeepsTheDescription()
{
    QVERIFY(QDir().mkpath(inFolder(QString())));
    writeAll(inFolder(QStringLiteral("scheda.pdf")), "scheda");
    button("imgCancella", 1)->click();
    QCOMPARE(file(1)->text(), QString());
    QVERIFY(!button("btnApri", 1)->isEnabled());
    QCOMPARE(desc(1)->text(), QStringLiteral("Scheda tecnica"));
    desc(3)->setText(QStringLiteral("  Nuova descrizione "));
    button("btnApplica")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const std::optional<TfrmAllegaCartella::SlotTexts> applied = m_dialog->appliedSlots();
    QVERIFY(applied);
    QCOMPARE(applied->files, (std::array<QString, 3>{QString(), QString(), QString()}));
    QCOMPARE(applied->descriptions,
             (std::array<QString, 3>{QStringLiteral("Scheda tecnica"), QStringLiteral("Solo testo"),
                                     QStringLiteral("Nuova descrizione")}));
    // The file in the folder is untouched.
    QCOMPARE(readAll(inFolder(QStringLiteral("scheda.pdf"))), QByteArray("scheda"));
}

void TestTfrmAllegaCartella::annullaKeepsTheCopyAndTheLabels()
{
    m_dialogs->answers.enqueue(outside(QStringLiteral("bolla.pdf"), "bolla"));
    button("btnSfoglia", 2)->click();
    desc(2)->setText(QStringLiteral("Bolla"));
    button("btnAnnulla")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(readAll(inFolder(QStringLiteral("bolla.pdf"))), QByteArray("bolla"));
    QVERIFY(!m_dialog->appliedSlots());
}

void TestTfrmAllegaCartella::apriOpensThePlainNameInTheFolder()
{
    // This test puts no scheda.pdf in the folder, yet the address is still expected: the dialog
    // asks for it without first requiring the file to exist.
    button("btnApri", 1)->click();
    QCOMPARE(m_opened->urls,
             QList<QUrl>{QUrl::fromLocalFile(inFolder(QStringLiteral("scheda.pdf")))});
}

// Each row is something other than a plain file name. ".." holds no separator at all, so looking
// for slashes would not catch it, and the backslash row must be refused also where a backslash is
// an ordinary character.
void TestTfrmAllegaCartella::unsafeNamesNeverReachTheShell_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << QStringLiteral("../unins000.dll");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("absolute") << QStringLiteral("/bin/sh");
    QTest::newRow("sub folder") << QStringLiteral("a/b.pdf");
    QTest::newRow("backslash") << QStringLiteral("..\\Magazzino.pro");
    QTest::newRow("web address") << QStringLiteral("https://example.org/x");
}

void TestTfrmAllegaCartella::unsafeNamesNeverReachTheShell()
{
    QFETCH(QString, name);
    // Replaces the texts from init(). Names also reach the dialog from the card, without passing
    // through Sfoglia and its replacing of characters, so Apri has to check them itself.
    m_dialog->setSlotTexts({name, QString(), QString()}, {QString(), QString(), QString()});
    QVERIFY(button("btnApri", 1)->isEnabled()); // a name: the button follows the rule
    button("btnApri", 1)->click();
    QVERIFY(m_opened->urls.isEmpty());
}

void TestTfrmAllegaCartella::editGivesTheSlotsOrNothing_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("applied");
    const QString applica = QStringLiteral("btnApplica");
    const QString annulla = QStringLiteral("btnAnnulla");
    QTest::newRow("Applica e chiudi") << kMagazzinoMark << QStringList{applica} << true;
    QTest::newRow("Annulla") << kMagazzinoMark << QStringList{annulla} << false;
    // For a window it does not know the dialog stays open and takes nothing.
    QTest::newRow("another window")
        << QStringLiteral("altro") << QStringList{applica, annulla} << false;
}

void TestTfrmAllegaCartella::editGivesTheSlotsOrNothing()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, buttons);
    QFETCH(bool, applied);
    QWidget card;
    QStringList openAfter;
    QTimer::singleShot(0, &card, [&] {
        auto* dialog = qobject_cast<TfrmAllegaCartella*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(control<QLineEdit>(*dialog, QStringLiteral("txtFile02"))->text(),
                 QStringLiteral("listino.xls"));
        control<QLineEdit>(*dialog, QStringLiteral("txtDesc03"))->setText(QStringLiteral(" Foto "));
        for (const QString& name : buttons) {
            control<QAbstractButton>(*dialog, name)->click();
            openAfter << (dialog->isVisible() ? name : QString());
        }
    });
    const std::optional<TfrmAllegaCartella::SlotTexts> edited =
        TfrmAllegaCartella::edit(&card, tag,
                                 {{QString(), QStringLiteral(" listino.xls"), QString()},
                                  {QStringLiteral("Nota"), QStringLiteral("Listino"), QString()}});
    // Only the last button closed it.
    QStringList expectedOpen = buttons;
    expectedOpen.last().clear();
    QCOMPARE(openAfter, expectedOpen);
    QCOMPARE(bool(edited), applied);
    if (!edited)
        return;
    QCOMPARE(edited->files,
             (std::array<QString, 3>{QString(), QStringLiteral("listino.xls"), QString()}));
    QCOMPARE(edited->descriptions,
             (std::array<QString, 3>{QStringLiteral("Nota"), QStringLiteral("Listino"),
                                     QStringLiteral("Foto")}));
}

void TestTfrmAllegaCartella::cardWindowOpensAndReceivesTheSlots()
{
    TfrmMagazzino window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Slot 2 is filled in the card beforehand to follow it in both directions: into the dialog's
    // fields, and back unchanged after Applica.
    control<QLabel>(window, QStringLiteral("lblFile02"))->setText(QStringLiteral("listino.xls"));
    control<QLabel>(window, QStringLiteral("lblDesc02"))->setText(QStringLiteral("Listino"));
    const QString chosen = outside(QStringLiteral("foto.png"), "png");
    m_dialogs->answers.enqueue(chosen);
    bool seen = false;
    // Has to be scheduled before btnAllegati is clicked, since that click does not return until
    // the modal dialog closes. The steps run inside the dialog's event loop, and the captured
    // locals outlive them for the same reason.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmAllegaCartella*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(control<QLabel>(*dialog, QStringLiteral("lblMemory"))->text(),
                 QStringLiteral("magazzino"));
        QCOMPARE(control<QLineEdit>(*dialog, QStringLiteral("txtFile02"))->text(),
                 QStringLiteral("listino.xls"));
        QVERIFY(control<QAbstractButton>(*dialog, QStringLiteral("btnApri02"))->isEnabled());
        QVERIFY(!control<QAbstractButton>(*dialog, QStringLiteral("btnApri01"))->isEnabled());
        control<QAbstractButton>(*dialog, QStringLiteral("btnSfoglia01"))->click();
        control<QLineEdit>(*dialog, QStringLiteral("txtDesc01"))->setText(QStringLiteral("Foto"));
        // Set after the checks and before Applica closes the dialog. Without it the test could not
        // tell that these steps ran at all.
        seen = true;
        control<QAbstractButton>(*dialog, QStringLiteral("btnApplica"))->click();
    });
    control<QAbstractButton>(window, QStringLiteral("btnAllegati"))->click();
    QVERIFY(seen);
    QCOMPARE(control<QLabel>(window, QStringLiteral("lblFile01"))->text(),
             QStringLiteral("foto.png"));
    QCOMPARE(control<QLabel>(window, QStringLiteral("lblDesc01"))->text(), QStringLiteral("Foto"));
    QCOMPARE(control<QLabel>(window, QStringLiteral("lblFile02"))->text(),
             QStringLiteral("listino.xls"));
    QCOMPARE(readAll(inFolder(QStringLiteral("foto.png"))), QByteArray("png"));
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included here,
// after the definition.
QTEST_MAIN(TestTfrmAllegaCartella)
#include "test_TfrmAllegaCartella.moc"
