#include "access/password_store.h"
#include "archive/archive.h"
#include "archive_cards.h"
#include "card/TfrmMagazzino.h"
#include "expected_spreadsheet.h"
#include "export_grid_allocation.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "import/sheet.h"
#include "message_recorder.h"
#include "opened_urls.h"
#include "output/TfrmExpMagazzino.h"
#include "output_seam_guards.h"
#include "program_folder_fixture.h"
#include "random_cards.h"
#include "test_paths.h"
#include "typed_sheet_cards.h"
#include "typing.h"
#include "widgets/help.h"
#include "widgets/resources.h"
#include "widgets/shell_open.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using messages::Answer;
using messages::Kind;

namespace {

const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero "
    "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kAskOpen = QStringLiteral("Le schede in archivio sono state esportate con "
                                        "successo.\r\n\r\nSi vuole aprire il file di Excel?");
// The breaks here are "\n\r", not "\r\n" as in the two questions, and the tests compare the text
// exactly.
const QString kExportFailed =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");

const QString kSheetFilters =
    QStringLiteral("Foglio di calcolo Excel (*.xlsx);;Foglio di calcolo OpenDocument (*.ods)");

// Answers the typed export's save dialog with `path` and `filter` (an empty path cancels it) and
// keeps the filters it was shown.
struct SheetDialog
{
    SheetDialog(const QString& path, const QString& filter)
        : guard([this, path, filter](QWidget*, const QString& filters) {
              shown << filters;
              return SheetDialogAnswer{path, filter};
          })
    {
    }
    QStringList shown;
    SheetFileDialogGuard guard;
};

// The export window shown on its own (its show step fills the grid) with its controls.
struct ExportWindow
{
    // Cards appended after this point would not be in the grid: show() has already filled it.
    ExportWindow()
    {
        window.show();
        grid = window.findChild<QTableView*>(QStringLiteral("grdRecords"));
        status = window.findChild<QLabel*>(QStringLiteral("panInfo"));
    }
    // The button does its work inside click(), message answers included, so the answers must be
    // queued beforehand. The name is the control's object name and has to exist, as the result of
    // the search is used unchecked.
    void click(const char* name)
    {
        window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
    }

    // The text of a cell, its flags, a column's title; the number of rows.
    QString text(int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }
    Qt::ItemFlags flags(int row, int column) const
    {
        return grid->model()->index(row, column).flags();
    }
    QString header(int column) const
    {
        return grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    int rowCount() const { return grid->model()->rowCount(); }

    // Owns the two controls below, which are therefore valid just as long as this object.
    TfrmExpMagazzino window;
    QTableView* grid = nullptr;
    QLabel* status = nullptr;
};

// The row of a cardNamed card as exported: code, name and paid mark.
QByteArrayList namedCells(const QByteArray& code, const QByteArray& name = {})
{
    // Cell positions are one less than grid columns, because the running number in grid column 0
    // is not exported: the name is cell 2 here and column 3 in the grid.
    QByteArrayList cells(17);
    cells[0] = code;
    cells[2] = name.isEmpty() ? "Prodotto " + code : name;
    // "Sì" in Windows-1252, where the accented letter is the single byte EC.
    cells[16] = "S\xEC";
    return cells;
}

} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void gridColumns();
    void emptyArchiveExportsTenEmptyRows();
    void cardsExportInArchiveOrder();
    void gridEditReachesTheFileNotTheArchive();
    void tabFromACellEditorLeavesTheGrid_data();
    void tabFromACellEditorLeavesTheGrid();
    void answers_data();
    void answers();
    void secondExportReplacesTheFile();
    void fileThatCannotBeWritten_data();
    void fileThatCannotBeWritten();
    void statusHints_data();
    void statusHints();
    void helpButtonOpensTheExportPage();
    void cardWindowOpensExportAndHelp();
    void damagedCardsExportAsBefore();
    void outOfMemory_data();
    void outOfMemory();
    void typedExportButton();
    void typedExportWritesTheGrid_data();
    void typedExportWritesTheGrid();
    void typedExportOutcomes_data();
    void typedExportOutcomes();
    void typedExportNeverReplacesADataFile();
};

void TestExportWindow::gridColumns()
{
    // The archive is empty, yet row 0 exists for the height and flag checks because an empty
    // archive shows ten blank rows.
    TempProgramFolder folder;
    ExportWindow w;
    QCOMPARE(w.window.windowTitle(),
             QStringLiteral(" Esporta magazzino prodotti in Microsoft Excel"));
    QCOMPARE(w.status->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    const QStringList headers =
        QString::fromUtf8(
            "N.|Codice articolo|Costo unitario|Nome prodotto|Giacenza|Aspetto esteriore del bene|"
            "Categoria merceologica|Caratteristiche|Collocazione in magazzino|Ditta fornitrice|"
            "Agente|Recapito telefonico|Documento di acquisto|Modalit\xC3\xB2 di pagamento|"
            "Data scadenza|Note|Prezzo di vendita|Pagato")
            .split(QLatin1Char('|'));
    // Widths of the grid on screen, unrelated to those in the file: the article code is 160 here
    // and 250 in the exported title row.
    const int widths[] = {60,  160, 150, 250, 100, 250, 250, 300, 250,
                          250, 250, 200, 250, 250, 150, 300, 150, 120};
    // Name, outward appearance, category, telephone, notes, selling price and paid mark; the
    // remaining columns must refuse editing.
    const QSet<int> editable = {3, 5, 6, 11, 15, 16, 17};
    QCOMPARE(w.grid->model()->columnCount(), 18);
    QVERIFY(w.grid->alternatingRowColors());
    for (int c = 0; c < 18; ++c) {
        QCOMPARE(w.header(c), headers.at(c));
        QCOMPARE(w.grid->columnWidth(c), widths[c]);
        QCOMPARE(w.grid->rowHeight(0), 21);
        const bool canEdit = w.flags(0, c).testFlag(Qt::ItemIsEditable);
        // Comparing the two flags for equality catches both a locked column that should be
        // editable and the reverse.
        QVERIFY2(canEdit == editable.contains(c), qPrintable(headers.at(c)));
    }
}

void TestExportWindow::emptyArchiveExportsTenEmptyRows()
{
    TempProgramFolder folder;
    MessageRecorder recorder;
    // Answers are used in the order of the questions: first whether to export, then whether to
    // open the file.
    recorder.answers << Answer::Yes << Answer::No;
    ExportWindow w;
    QCOMPARE(w.rowCount(), 10);
    w.click("cmdEsporta");
    // Ten default lists, which expectedRow turns into rows of seventeen empty cells; the blank
    // grid rows are exported too.
    QCOMPARE(readAll(folder.file(QStringLiteral("Magazzino.xls"))),
             expectedSpreadsheet(QList<QByteArrayList>(10)));
    QCOMPARE(recorder.shown.size(), 2);
    QCOMPARE(recorder.shown.at(0).kind, Kind::Confirmation);
    QCOMPARE(recorder.shown.at(0).text, kAskExport);
    QCOMPARE(recorder.shown.at(1).kind, Kind::Confirmation);
    QCOMPARE(recorder.shown.at(1).text, kAskOpen);
    QVERIFY(w.window.isVisible()); // the window stays open
}

void TestExportWindow::cardsExportInArchiveOrder()
{
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("B2"), QStringLiteral("A1"), QStringLiteral("C3")}));
    MessageRecorder recorder;
    recorder.answers << Answer::Yes << Answer::No;
    ExportWindow w;
    QCOMPARE(w.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(w.text(r, 0), QString::number(r + 1));
    QCOMPARE(w.text(1, 1), QStringLiteral("A1"));
    w.click("cmdEsporta");
    QCOMPARE(readAll(folder.file(QStringLiteral("Magazzino.xls"))),
             expectedSpreadsheet({namedCells("B2"), namedCells("A1"), namedCells("C3")}));
}

void TestExportWindow::gridEditReachesTheFileNotTheArchive()
{
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A1")}));
    const QByteArray archiveBefore = archiveFileBytes(archivePath());
    {
        MessageRecorder recorder;
        recorder.answers << Answer::Yes << Answer::No;
        ExportWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const QModelIndex name = w.grid->model()->index(0, 3);
        w.grid->setCurrentIndex(name);
        w.grid->edit(name);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        typeText(editor, QStringLiteral("Caff\u00E8 <tostato>"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the edit when the event loop runs.
        QTRY_COMPARE(w.text(0, 3), QStringLiteral("Caff\u00E8 <tostato>"));
        w.click("cmdEsporta");
        QCOMPARE(readAll(folder.file(QStringLiteral("Magazzino.xls"))),
                 expectedSpreadsheet({namedCells("A1", "Caff\xE8 &lt;tostato&gt;")}));
    }
    QCOMPARE(archiveFileBytes(archivePath()), archiveBefore);
    ExportWindow again;
    QCOMPARE(again.text(0, 3), QStringLiteral("Prodotto A1"));
}

void TestExportWindow::tabFromACellEditorLeavesTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false;
}

// From a cell being edited, Tab and Shift+Tab keep the edit and leave the grid; Ctrl+Tab keeps
// it and goes to the next cell.
void TestExportWindow::tabFromACellEditorLeavesTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A1")}));
    ExportWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTRY_VERIFY(w.grid->isVisible());
    const QModelIndex name = w.grid->model()->index(0, 3);
    w.grid->setFocus();
    w.grid->setCurrentIndex(name);
    w.grid->edit(name);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, QStringLiteral("Burro"));
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(w.text(0, 3), QStringLiteral("Burro"));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (leaves) {
        QVERIFY2(focus != w.grid && !w.grid->isAncestorOf(focus), qPrintable(focus->objectName()));
        QVERIFY(w.window.isAncestorOf(focus));
    } else {
        QCOMPARE(w.grid->currentIndex(), w.grid->model()->index(0, 4));
    }
}

// The answers also set how many questions are expected: after a "no" to exporting, the one about
// opening must not appear.
void TestExportWindow::answers_data()
{
    QTest::addColumn<QList<Answer>>("given");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no to export") << QList<Answer>{Answer::No} << false << false;
    QTest::newRow("no to open") << QList<Answer>{Answer::Yes, Answer::No} << true << false;
    QTest::newRow("yes to both") << QList<Answer>{Answer::Yes, Answer::Yes} << true << true;
}

void TestExportWindow::answers()
{
    QFETCH(QList<Answer>, given);
    QFETCH(bool, written);
    QFETCH(bool, opened);
    // A program folder with a blank in its name: the file still goes to the desktop as one.
    QTemporaryDir dir;
    const QString folderPath = dir.filePath(QStringLiteral("Mia cartella"));
    QVERIFY(QDir().mkpath(folderPath));
    // The folder needs a particular name, so the test sets it directly instead of using
    // TempProgramFolder, and clears the setting after the window is gone.
    setProgramFolder(folderPath);
    QList<QUrl> urls;
    {
        OpenedUrls desktop;
        MessageRecorder recorder;
        recorder.answers << given;
        ExportWindow w;
        w.click("cmdEsporta");
        QCOMPARE(recorder.shown.size(), given.size());
        // Copied out because the recorder of opened addresses ends with this block.
        urls = desktop.urls;
    }
    setProgramFolder(QString());
    const QString file = folderPath + QStringLiteral("/Magazzino.xls");
    QCOMPARE(QFile::exists(file), written);
    // One address holding the whole path; a path cut at the blank would give a different list.
    QCOMPARE(urls, opened ? QList<QUrl>{QUrl::fromLocalFile(file)} : QList<QUrl>{});
}

void TestExportWindow::secondExportReplacesTheFile()
{
    TempProgramFolder folder;
    const QString file = folder.file(QStringLiteral("Magazzino.xls"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the new file, whose ten blank rows take 604 bytes each. Writing over the
        // old content without cutting it off would leave a tail of "x".
        old.write(QByteArray(100000, 'x'));
    }
    MessageRecorder recorder;
    // Two questions per export, so two exports take four answers.
    recorder.answers << Answer::Yes << Answer::No << Answer::Yes << Answer::No;
    ExportWindow w;
    w.click("cmdEsporta");
    const QByteArray first = readAll(file);
    QCOMPARE(first, expectedSpreadsheet(QList<QByteArrayList>(10)));
    w.click("cmdEsporta");
    // The same window exports twice, so anything carried over from the first run would show as a
    // difference.
    QCOMPARE(readAll(file), first);
}

// Two points of failure: a directory bearing the file's name stops it from being opened, and a
// size limit lets it open but stops the writing.
void TestExportWindow::fileThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("directoryInTheWay");
    QTest::newRow("cannot be created") << true;
    QTest::newRow("write fails") << false;
}

void TestExportWindow::fileThatCannotBeWritten()
{
    QFETCH(bool, directoryInTheWay);
    TempProgramFolder folder;
    if (directoryInTheWay)
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Magazzino.xls")));
    // Optional so that the recording can be ended by hand, before the checks that may leave the
    // test early.
    std::optional<OpenedUrls> opened;
    opened.emplace();
    MessageRecorder recorder;
    // The second "yes" is a trap: if the question about opening came up after a failure, it would
    // be accepted and an address recorded.
    recorder.answers << Answer::Yes << Answer::Yes;
    ExportWindow w;
    {
        std::optional<FileSizeLimit> limit;
        if (!directoryInTheWay) {
            // The fixed start alone is longer than 1000 bytes, so even an empty archive runs into
            // the limit. The limit is lifted at the end of the block.
            limit.emplace(1000);
            QVERIFY(limit->active());
        }
        // Besides silencing the warning, this requires it: Qt Test fails the test when an
        // announced message does not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Cannot .*Magazzino.xls")));
        w.click("cmdEsporta");
    }
    const QList<QUrl> urls = opened->urls;
    opened.reset();
    // The question whether to export and the failure notice, with no question about opening.
    QCOMPARE(recorder.shown.size(), 2);
    QCOMPARE(recorder.shown.at(1).kind, Kind::Plain);
    QCOMPARE(recorder.shown.at(1).text, kExportFailed);
    QVERIFY(urls.isEmpty());
    QVERIFY(w.window.isVisible());
}

void TestExportWindow::statusHints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("export") << QStringLiteral("cmdEsporta")
                            << QStringLiteral("Esporta l'archivio in formato Microsoft Excel.");
    QTest::newRow("help") << QStringLiteral("cmdGuida")
                          << QStringLiteral(
                                 "Visualizza la pagina della guida sensibile al contesto.");
    QTest::newRow("exit") << QStringLiteral("cmdEsci")
                          << QStringLiteral("Esci da questo ambiente di lavoro.");
    QTest::newRow("import") << QStringLiteral("cmdImporta")
                            << QStringLiteral("Importa le schede da un foglio di calcolo (CSV, "
                                              "Excel, OpenDocument).");
    QTest::newRow("typed export") << QStringLiteral("cmdEsportaFoglio")
                                  << QStringLiteral("Esporta in un foglio di calcolo Excel o "
                                                    "OpenDocument, con numeri e date.");
}

void TestExportWindow::statusHints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    TempProgramFolder folder;
    ExportWindow w;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w.window.findChild<QWidget*>(control), &enter);
    QCOMPARE(w.status->text(), hint);
    // The status text leaves room for the button beside it: every hint still fits.
    QVERIFY(w.status->fontMetrics().horizontalAdvance(hint) <= w.status->width());
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.grid->viewport(), &move);
    QCOMPARE(w.status->text(), QString());
}

void TestExportWindow::helpButtonOpensTheExportPage()
{
    TempProgramFolder folder;
    QList<HelpTopic> topics;
    QWidget* owner = nullptr;
    // The handler refers to local variables, so it is removed right after the click, ahead of the
    // comparisons that could end the test.
    setHelpWindow([&](QWidget* o, HelpTopic t) {
        owner = o;
        topics.append(t);
    });
    ExportWindow w;
    w.click("cmdGuida");
    setHelpWindow({});
    QCOMPARE(topics, QList<HelpTopic>{HelpTopic::Export});
    QCOMPARE(owner, &w.window);
}

void TestExportWindow::cardWindowOpensExportAndHelp()
{
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A1")}));
    TfrmMagazzino cards;
    QPointer<QWidget> opened;
    int rows = 0;
    QTimer::singleShot(0, [&] {
        opened = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<TfrmExpMagazzino*>(opened.data())) {
            rows = w->findChild<QTableView*>(QStringLiteral("grdRecords"))->model()->rowCount();
            w->findChild<QAbstractButton*>(QStringLiteral("cmdEsci"))->click();
        }
    });
    cards.findChild<QAbstractButton*>(QStringLiteral("btnEsporta"))->click();
    QCOMPARE(rows, 1);
    QVERIFY(opened.isNull()); // destroyed when closed

    QList<HelpTopic> topics;
    setHelpWindow([&](QWidget* owner, HelpTopic t) {
        QCOMPARE(owner, &cards);
        topics.append(t);
    });
    cards.findChild<QAbstractButton*>(QStringLiteral("btnGuida"))->click();
    setHelpWindow({});
    QCOMPARE(topics, QList<HelpTopic>{HelpTopic::Cards});
}

// Cards with every byte value and damaged length bytes reach the file through the grid exactly as
// the export wrote them before it streamed.
void TestExportWindow::damagedCardsExportAsBefore()
{
    TempProgramFolder folder;
    appendCards(randomCards(40));
    QFile golden(testPath(OSTRIVEL_SPREADSHEET_GOLDEN));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    MessageRecorder recorder;
    recorder.answers << Answer::Yes << Answer::No;
    ExportWindow w;
    QCOMPARE(w.rowCount(), 40);
    w.click("cmdEsporta");
    QCOMPARE(readAll(folder.file(QStringLiteral("Magazzino.xls"))), golden.readAll());
}

void TestExportWindow::outOfMemory_data()
{
    // How many requests for memory succeed before one is refused: with 0 the first fails, with 1
    // the second.
    QTest::addColumn<int>("granted");
    QTest::newRow("at the start") << 0;
    QTest::newRow("half-way") << 1;
}

// An archive too large for the memory: a message, the window closes, and neither the archive
// nor the previous export is touched.
void TestExportWindow::outOfMemory()
{
    QFETCH(int, granted);
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A1"), QStringLiteral("B2")}));
    const QByteArray archiveBefore = archiveFileBytes(archivePath());
    const QString file = folder.file(QStringLiteral("Magazzino.xls"));
    writeAll(file, "previous");
    MessageRecorder recorder;
    {
        ExportGridOutOfMemory memory(granted);
        ExportWindow w;
        QCOMPARE(memory.asked, granted + 1);
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral(
                     "Attenzione: la memoria del computer non basta per esportare tutte le "
                     "schede dell'archivio.\r\n\r\nL'archivio non \u00E8 stato modificato. "
                     "Chiudere gli altri programmi aperti e riprovare.")});
        QCOMPARE(recorder.shown.at(0).kind, Kind::Plain);
        QTRY_VERIFY(!w.window.isVisible());
    }
    QCOMPARE(archiveFileBytes(archivePath()), archiveBefore);
    QCOMPARE(readAll(file), QByteArray("previous"));
}

// The button sits in the status bar beside the status text, shows all its caption, is named for
// assistive technology, and is reached and pressed from the keyboard.
void TestExportWindow::typedExportButton()
{
    TempProgramFolder folder;
    SheetDialog dialog{QString(), QString()}; // cancels
    MessageRecorder recorder;
    ExportWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    auto* button = w.window.findChild<QPushButton*>(QStringLiteral("cmdEsportaFoglio"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Esporta come foglio di calcolo"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Esporta come foglio di calcolo"));
    QVERIFY(!button->autoDefault());
    QVERIFY(button->sizeHint().width() <= button->width());
    const QRect bar = w.window.findChild<QWidget*>(QStringLiteral("shpInfo"))->geometry();
    QVERIFY(bar.contains(button->geometry()));
    QVERIFY(!button->geometry().intersects(w.status->geometry()));
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(dialog.shown, QStringList{kSheetFilters});
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(dialog.shown, (QStringList{kSheetFilters, kSheetFilters}));
    QVERIFY(recorder.shown.isEmpty()); // cancelled: nothing written, nothing said
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("Magazzino.pro")});
}

void TestExportWindow::typedExportWritesTheGrid_data()
{
    QTest::addColumn<QString>("name");   // as the dialog answers it
    QTest::addColumn<QString>("filter"); // the filter chosen
    QTest::addColumn<QString>("written");
    const QString xlsx = QStringLiteral("Foglio di calcolo Excel (*.xlsx)");
    const QString ods = QStringLiteral("Foglio di calcolo OpenDocument (*.ods)");
    QTest::newRow("xlsx") << "schede.xlsx" << xlsx << "schede.xlsx";
    QTest::newRow("ods") << "schede.ods" << ods << "schede.ods";
    QTest::newRow("no suffix, ods filter") << "schede" << ods << "schede.ods";
    QTest::newRow("suffix over filter") << "schede.xlsx" << ods << "schede.xlsx";
}

// The typed export writes the grid's cards, with the user's edits, and offers to open the file.
void TestExportWindow::typedExportWritesTheGrid()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    TempProgramFolder folder;
    QTemporaryDir target;
    appendCards(typedSheetCards());
    SheetDialog dialog(target.filePath(name), filter);
    MessageRecorder recorder;
    recorder.answers << Answer::No;
    ExportWindow w;
    QVERIFY(
        w.grid->model()->setData(w.grid->model()->index(1, 3), QStringLiteral("T\u00E8 verde")));
    w.click("cmdEsportaFoglio");
    const QString path = target.filePath(written);
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("Le schede in archivio sono state esportate con successo "
                                        "nel foglio di calcolo %1.\r\n\r\nSi vuole aprire il "
                                        "foglio di calcolo?")
                             .arg(path)});
    QCOMPARE(recorder.shown.at(0).kind, Kind::Confirmation);
    SheetResult read = readSheetFile(path);
    QCOMPARE(read.error, QString());
    QList<QStringList> expected = typedSheetRowsReadBack();
    expected[2][2] = QStringLiteral("T\u00E8 verde");
    QCOMPARE(read.rows.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        if (r == 1 && written.endsWith(u".xlsx"))
            read.rows[r][13] = expected[r][13]; // the xlsx reader gives a date's serial number
        QCOMPARE(read.rows.at(r), expected.at(r));
    }
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
}

void TestExportWindow::typedExportOutcomes_data()
{
    QTest::addColumn<QString>("name"); // below the scratch folder
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QString>("message"); // %1: the file
    QTest::addColumn<bool>("opened");
    const QString done = QStringLiteral("Le schede in archivio sono state esportate con successo "
                                        "nel foglio di calcolo %1.\r\n\r\nSi vuole aprire il "
                                        "foglio di calcolo?");
    QTest::newRow("opened") << "vuoto.ods" << QList<Answer>{Answer::Yes} << done << true;
    QTest::newRow("missing folder")
        << "manca/vuoto.xlsx" << QList<Answer>{}
        << QStringLiteral("Attenzione: non \u00E8 stato possibile esportare le schede nel file "
                          "%1: non esiste.\r\n\r\nSe il file esisteva gi\u00E0, non \u00E8 "
                          "stato modificato.")
        << false;
}

// An empty archive gives the header alone; a file that cannot be written says why.
void TestExportWindow::typedExportOutcomes()
{
    QFETCH(QString, name);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    TempProgramFolder folder;
    QTemporaryDir target;
    const QString path = target.filePath(name);
    SheetDialog dialog(path, QString());
    OpenedUrls desktop;
    MessageRecorder recorder;
    recorder.answers << answers;
    ExportWindow w;
    QCOMPARE(w.rowCount(), 10);
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot write ")));
    w.click("cmdEsportaFoglio");
    QCOMPARE(recorder.texts(), QStringList{message.arg(path)});
    QCOMPARE(recorder.shown.at(0).kind, opened ? Kind::Confirmation : Kind::Plain);
    QCOMPARE(desktop.urls, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    if (opened)
        QCOMPARE(readSheetFile(path).rows.size(), 1);
    else
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
}

void TestExportWindow::typedExportNeverReplacesADataFile()
{
    // A link named as a sheet that leads to the archive or to the password store: refused, the
    // file untouched. (A name of the data folder itself gets the sheet's extension added.)
    TempProgramFolder folder;
    {
        Archive stored = Archive::OpenArchive();
        stored.AppendCard(cardNamed(QStringLiteral("A")));
        stored.CloseArchive();
    }
    const QString store = QDir(folder.path()).filePath(kStoreFileName);
    QVERIFY(createInitialStore(folder.path()));
    QTemporaryDir target;
    for (const auto& [name, data] : {std::pair{QStringLiteral("schede.xlsx"), archivePath()},
                                     std::pair{QStringLiteral("schede.ods"), store}}) {
        const QString link = target.filePath(name);
        QVERIFY(QFile::link(data, link));
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        SheetDialog dialog(link, QString());
        MessageRecorder recorder;
        ExportWindow w;
        w.click("cmdEsportaFoglio");
        QCOMPARE(recorder.texts().size(), 1);
        QVERIFY2(recorder.texts().first().contains(QStringLiteral("file dei dati di Ostrivel")),
                 qPrintable(recorder.texts().first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
}

// Supplies main() with a QApplication, which widgets need.
QTEST_MAIN(TestExportWindow)
#include "test_TfrmExpMagazzino.moc"
