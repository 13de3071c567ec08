#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "archive_cards.h"
#include "card/TfrmMagazzino.h"
#include "codes/TfrmEtichette.h"
#include "common/clock.h"
#include "common_seam_guards.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "message_recorder.h"
#include "output/report_painter.h"
#include "output_seam_guards.h"
#include "program_folder_fixture.h"
#include "typing.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kEmptyList = u"Ricerca non applicabile: la lista non contiene nessuna voce."_s;

// Today is 10/06/2025 in these fixtures.
QList<TSchedaProdotto> fixture()
{
    return {
        listedCard(u"B2"_s, u"Latticini"_s, u"10/06/2025"_s, u"5"_s, u"5"_s, u"No"_s),
        listedCard(u"A10"_s, u"LATTICINI"_s, u"17/06/2025"_s, u"9"_s, u"5"_s, u"S\u00EC"_s),
        listedCard(u"A1"_s, u"Bibite"_s, u"10/07/2025"_s, u"-3"_s, u"0"_s, u"No"_s),
        listedCard(u"C3"_s, u""_s, u"01/01/2020"_s, u"0"_s, u"0"_s, u"S\u00EC"_s),
        listedCard(u"a2"_s, u"latticini"_s, u"11/07/2025"_s, u"2,5"_s, u"3"_s, u"S\u00EC"_s),
    };
}

QStringList codesShown(const ListWindow& window)
{
    QStringList codes;
    for (const QString& line : window.lines())
        codes << line.mid(5, 20).trimmed();
    return codes;
}

QListView* listOf(QWidget* w)
{
    return w->findChild<QListView*>(u"lstRecords"_s);
}

// Without a type argument it finds a button. The result is null when no child has that name and
// type, which expiryWindows uses to show that a window has no find box.
template <typename T = QAbstractButton> T* child(QWidget* w, const QString& name)
{
    return w->findChild<T*>(name);
}

int selectedRow(QWidget* w)
{
    const QModelIndexList rows = listOf(w)->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void doubleClickRow(QWidget* w, int row)
{
    QListView* list = listOf(w);
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // The first click selects the row, since recall works on the selected line and not on the
    // place double-clicked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Picks the line from the keyboard (the list's first line, then down to `row`) and presses
// `key`: Return, or the keypad's Enter.
void enterOnRow(QWidget* w, int row, Qt::Key key)
{
    QListView* list = listOf(w);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int k = 0; k < row; ++k)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(selectedRow(w), row);
    QTest::keyClick(list, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// Pages of a PDF file written by Qt.
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // A page object has /Type /Page, while a node of the page tree has /Type /Pages; the lookahead
    // keeps the nodes out of the count. Latin-1 turns each byte into one character, so binary
    // parts do not disturb the search.
    return int(text.count(QRegularExpression(u"/Type\\s*/Page(?!s)"_s)));
}

// Prints to a PDF file instead of showing the print dialog.
class PdfPrinting
{
public:
    QString path() const { return m_dir.filePath(u"lista.pdf"_s); }
    int dialogs = 0;

private:
    // Declared before m_printing, so on destruction the print hook goes first and the folder
    // holding the PDF goes after it.
    QTemporaryDir m_dir;
    // The lambda stands in for the dialog and returns true as if it had been accepted. It holds
    // this, so the object has to stay where it was built.
    PrintDialogGuard m_printing{[this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path());
        ++dialogs;
        return true;
    }};
};

} // namespace

class TestListWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void init() { m_clock.emplace(QDate(2025, 6, 10)); }
    void searchScanOffersANewCard();
    void labelsOfTheListsCards();
    void cleanup() { m_clock.reset(); }

    void stockAndUnpaidLists();
    void damagedRecordEndsTheList();
    void missingArchiveGivesEmptyList();
    void findInList();
    void enterInFindBoxOnlyMovesFocus();
    void recallIntoCardWindow_data();
    void recallIntoCardWindow();
    void doubleClickWithoutSelectionOnlyCloses();
    void enterWithoutALineDoesNothing();
    void clickBelowTheLinesKeepsTheSelection();
    void searchWindow_data();
    void searchWindow();
    void searchEnterCycle();
    void searchFailureKeepsEntryPanel();
    void searchRecallNeedsCallerMark();
    void expiryWindows_data();
    void expiryWindows();
    void expiryMenuOpensOneList_data();
    void expiryMenuOpensOneList();
    void printing_data();
    void printing();

private:
    std::optional<FixedClock> m_clock;
};

void TestListWindows::stockAndUnpaidLists()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmSottoscorta stock;
    stock.show();
    QCOMPARE(stock.windowTitle(), u" Merce in esaurimento"_s);
    QCOMPARE(codesShown(stock), (QStringList{u"A1"_s, u"a2"_s, u"B2"_s, u"C3"_s}));
    QCOMPARE(stock.lines().first(),
             RigaRiepilogo(fixture().at(2), LineLayout::General)); // general layout
    QVERIFY(listOf(&stock)->uniformItemSizes());
    QCOMPARE(listOf(&stock)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(stock.focusWidget(), child<QLineEdit>(&stock, u"txtTrova"_s));

    TfrmDaSaldare unpaidList;
    unpaidList.show();
    QCOMPARE(unpaidList.windowTitle(), u" Riepilogo pagamenti non saldati"_s);
    QCOMPARE(codesShown(unpaidList), (QStringList{u"A1"_s, u"B2"_s}));
    QCOMPARE(unpaidList.lines().first(), RigaRiepilogo(fixture().at(2), LineLayout::Unpaid));
    QVERIFY(unpaidList.lines().first().contains(u"Ditta A1"_s));

    // Closing removes the lines.
    unpaidList.close();
    QVERIFY(unpaidList.lines().isEmpty());
}

void TestListWindows::damagedRecordEndsTheList()
{
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards = fixture();
    cards.insert(2, listedCard(u"Z9"_s, u"X"_s, u"xx"_s, u"abc"_s, u"0"_s, u"No"_s));
    QVERIFY(writeArchiveFile(archivePath(), cards));
    MessageRecorder recorder;
    TfrmSottoscorta stock;
    stock.show();
    QCOMPARE(codesShown(stock), QStringList{u"B2"_s});
    TfrmScad_30_Giorni_Tutti expiry;
    expiry.show();
    QCOMPARE(codesShown(expiry), (QStringList{u"A10"_s, u"B2"_s}));
    QVERIFY(recorder.shown.isEmpty());
}

void TestListWindows::missingArchiveGivesEmptyList()
{
    TempProgramFolder folder;
    TfrmDaSaldare list;
    list.show();
    QVERIFY(list.lines().isEmpty());
    QVERIFY(QFile::exists(archivePath()));
}

void TestListWindows::findInList()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    MessageRecorder recorder;
    TfrmSottoscorta stock;
    stock.show();
    auto* text = child<QLineEdit>(&stock, u"txtTrova"_s);
    auto* find = child(&stock, u"btnTrova"_s);
    // Lines: A1, a2, B2, C3; "latticini" is the category of a2 and B2.
    text->setText(u"LATTICINI"_s);
    find->click();
    QCOMPARE(selectedRow(&stock), 1);
    find->click();
    QCOMPARE(selectedRow(&stock), 2);
    text->setText(u"latticini"_s); // the same text in another case continues and wraps
    find->click();
    QCOMPARE(selectedRow(&stock), 1);
    text->setText(u"c3"_s); // a new text starts from the top
    find->click();
    QCOMPARE(selectedRow(&stock), 3);
    text->setText(QString());
    find->click();
    QCOMPARE(selectedRow(&stock), 3);
    QVERIFY(recorder.shown.isEmpty());

    // Every opening starts with an empty find box and a new find.
    stock.close();
    stock.show();
    QVERIFY(text->text().isEmpty());
    text->setText(u"latticini"_s);
    find->click();
    QCOMPARE(selectedRow(&stock), 1);

    TfrmDaSaldare empty;
    QVERIFY(writeArchiveFile(archivePath(), {}));
    empty.show();
    child(&empty, u"btnTrova"_s)->click();
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Plain);
    QCOMPARE(recorder.shown.first().text, kEmptyList);
}

void TestListWindows::enterInFindBoxOnlyMovesFocus()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmSottoscorta stock;
    stock.show();
    QVERIFY(QTest::qWaitForWindowActive(&stock));
    auto* text = child<QLineEdit>(&stock, u"txtTrova"_s);
    text->setFocus();
    QTest::keyClicks(text, u"c3"_s);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&stock, u"btnTrova"_s));
    QCOMPARE(selectedRow(&stock), -1);
    QVERIFY(stock.isVisible());
}

void TestListWindows::recallIntoCardWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("key"); // 0: a double click
    QTest::newRow("stock alert") << u"btnSottoscorta"_s << 0 << 3 << 0;
    QTest::newRow("unpaid") << u"btnScaduti"_s << 1 << 1 << 0;
    QTest::newRow("duplicate recalls the later card") << u"btnSottoscorta"_s << 4 << 6 << 0;
    QTest::newRow("stock alert, Return") << u"btnSottoscorta"_s << 0 << 3 << int(Qt::Key_Return);
    QTest::newRow("unpaid, keypad Enter") << u"btnScaduti"_s << 1 << 1 << int(Qt::Key_Enter);
    QTest::newRow("duplicate, Return") << u"btnSottoscorta"_s << 4 << 6 << int(Qt::Key_Return);
}

void TestListWindows::recallIntoCardWindow()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(int, number);
    QFETCH(int, key);
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards = fixture();
    TSchedaProdotto duplicate = cards.at(3); // C3, listed in the stock alert list
    duplicate.setField(Field::Note, u"copia"_s);
    cards << duplicate;
    QVERIFY(writeArchiveFile(archivePath(), cards));
    TfrmMagazzino window;
    window.show();
    bool listSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto* list = qobject_cast<ListWindow*>(QApplication::activeModalWidget());
        QVERIFY(list);
        listSeen = true;
        if (key == 0)
            doubleClickRow(list, row);
        else
            enterOnRow(list, row, Qt::Key(key));
        // A list left open fails below rather than waiting for ever.
        if (list->isVisible())
            list->close();
    });
    child(&window, button)->click();
    QVERIFY(listSeen);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(child<QLabel>(&window, u"lblPosizione"_s)->text(), QString::number(number));
    QCOMPARE(child<QLineEdit>(&window, u"txtCodice"_s)->text(),
             cards.at(number - 1).field(Field::Codice));
    QCOMPARE(child<QLineEdit>(&window, u"txtNote"_s)->text(),
             cards.at(number - 1).field(Field::Note));
}

void TestListWindows::doubleClickWithoutSelectionOnlyCloses()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmSottoscorta stock;
    int recalled = 0;
    stock.setRecallTarget([&](const TSchedaProdotto&, int) { ++recalled; });
    stock.show();
    QListView* list = listOf(&stock);
    // Below the last line: nothing selected.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       QPoint(10, list->viewport()->height() - 3));
    QVERIFY(!stock.isVisible());
    QCOMPARE(recalled, 0);
}

// Enter in a list with no line selected recalls nothing, keeps the window open and presses no
// button (a dialog's default button would take it).
void TestListWindows::enterWithoutALineDoesNothing()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmSottoscorta stock;
    int recalled = 0;
    stock.setRecallTarget([&](const TSchedaProdotto&, int) { ++recalled; });
    MessageRecorder recorder;
    PdfPrinting printing;
    stock.show();
    QVERIFY(QTest::qWaitForWindowActive(&stock));
    QListView* list = listOf(&stock);
    list->setFocus();
    QCOMPARE(selectedRow(&stock), -1);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(stock.isVisible());
    QCOMPARE(recalled, 0);
    QCOMPARE(recorder.shown.size(), 0);
    QCOMPARE(printing.dialogs, 0);
    QCOMPARE(QApplication::focusWidget(), list);
}

// A click in the empty area keeps the selected line; a double click there recalls it.
void TestListWindows::clickBelowTheLinesKeepsTheSelection()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmSottoscorta stock;
    QList<int> recalled;
    stock.setRecallTarget([&](const TSchedaProdotto&, int number) { recalled << number; });
    stock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stock));
    QListView* list = listOf(&stock);
    QCOMPARE(codesShown(stock).first(), u"A1"_s); // record 3
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(selectedRow(&stock), 0);
    const QPoint below(10, list->viewport()->height() - 3);
    QVERIFY(!list->indexAt(below).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(selectedRow(&stock), 0);
    QVERIFY(stock.isVisible());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(recalled, QList<int>{3});
    QVERIFY(!stock.isVisible());
}

void TestListWindows::searchWindow_data()
{
    QTest::addColumn<QStringList>("typed"); // field name, text, field name, text...
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("nothing typed lists every card")
        << QStringList{} << QStringList{u"A1"_s, u"A10"_s, u"a2"_s, u"B2"_s, u"C3"_s};
    QTest::newRow("partial code") << QStringList{u"txtCodice"_s, u"a1"_s}
                                  << QStringList{u"A1"_s, u"A10"_s};
    // A card has to hit in both fields: B2 is a Latticini card but has no "a" in its code, and A1
    // has the "a" but the category Bibite.
    QTest::newRow("two fields") << QStringList{u"txtCodice"_s, u"a"_s, u"txtTipologia"_s, u"latt"_s}
                                << QStringList{u"A10"_s, u"a2"_s};
    // The blank in the name field is a hit on every card, so all five are listed although c3 fits
    // the code of one.
    QTest::newRow("blank field counts as a hit")
        << QStringList{u"txtCodice"_s, u"c3"_s, u"txtNome"_s, u" "_s}
        << QStringList{u"A1"_s, u"A10"_s, u"a2"_s, u"B2"_s, u"C3"_s};
    QTest::newRow("nothing found") << QStringList{u"txtNote"_s, u"zzz"_s} << QStringList{};
}

void TestListWindows::searchWindow()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, codes);
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    MessageRecorder recorder;
    TfrmTrovaMagazzino search;
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    QCOMPARE(search.windowTitle(), u" Trova prodotti in magazzino"_s);
    QVERIFY(child<QWidget>(&search, u"panAvvio"_s)->isVisibleTo(&search));
    QVERIFY(!child<QWidget>(&search, u"panContainer"_s)->isVisibleTo(&search));
    QCOMPARE(search.focusWidget(), child<QWidget>(&search, u"txtCodice"_s));
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        child<QLineEdit>(&search, typed.at(i))->setText(typed.at(i + 1));
    auto* cerca = child(&search, u"btnCerca"_s);
    QTest::mousePress(cerca, Qt::LeftButton);
    QVERIFY(child<QWidget>(&search, u"lblAttendere"_s)->isVisibleTo(&search));
    QTest::mouseRelease(cerca, Qt::LeftButton);
    QCOMPARE(codesShown(search), codes);
    QVERIFY(!child<QWidget>(&search, u"panAvvio"_s)->isVisibleTo(&search));
    QVERIFY(child<QWidget>(&search, u"panContainer"_s)->isVisibleTo(&search));
    QCOMPARE(child<QLabel>(&search, u"lblTrovate"_s)->text(),
             u"Il presente riepilogo contiene %1 schede."_s.arg(codes.size()));
    QCOMPARE(search.focusWidget(), child<QWidget>(&search, u"txtTrova"_s));
    child(&search, u"btnTrova"_s)->click();
    QCOMPARE(recorder.shown.size(), codes.isEmpty() ? 1 : 0);
}

// The scanner field below the search window: a code no card has, once the user agrees, closes
// the window and goes to the caller's new card.
void TestListWindows::searchScanOffersANewCard()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    MessageRecorder recorder;
    recorder.answers.enqueue(messages::Answer::Yes);
    TfrmTrovaMagazzino search;
    QStringList newCards;
    search.setNewCardTarget([&newCards](const QString& code) { newCards << code; });
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    auto* scan = child<QLineEdit>(&search, u"txtScansione"_s);
    QVERIFY(scan->isVisible());
    QVERIFY(scan->mapTo(&search, QPoint()).y() >
            child<QWidget>(&search, u"panAvvio"_s)->geometry().bottom());
    QTest::keyClicks(scan, u"4006381333931"_s);
    QTest::keyClick(scan, Qt::Key_Return);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(newCards, QStringList{u"4006381333931"_s});
    QVERIFY(!search.isVisible());
}

// "Etichette" (Ctrl+E) beside "Stampa": one label per line's card, in the list's order; an
// empty list says so and opens nothing.
void TestListWindows::labelsOfTheListsCards()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    MessageRecorder recorder;
    TfrmSottoscorta stock;
    stock.show();
    QVERIFY(QTest::qWaitForWindowActive(&stock));
    auto* labels = child<QPushButton>(&stock, u"btnEtichette"_s);
    auto* print = child<QPushButton>(&stock, u"btnStampa"_s);
    QCOMPARE(labels->y(), print->y());
    QVERIFY(labels->geometry().right() < print->x());
    QStringList codes;
    QTimer::singleShot(0, [&codes] {
        auto* window = qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget());
        QVERIFY(window);
        for (const LabelContent& label : window->labels())
            codes << label.code;
        child<QPushButton>(window, u"cmdChiudi"_s)->click();
    });
    QTest::keyClick(&stock, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(codes, codesShown(stock));
    QCOMPARE(codes.size(), 4);
    QVERIFY(recorder.shown.isEmpty());

    TempProgramFolder empty;
    TfrmDaSaldare unpaid;
    unpaid.show();
    child<QPushButton>(&unpaid, u"btnEtichette"_s)->click();
    QCOMPARE(
        recorder.texts(),
        QStringList{u"L'elenco non contiene nessuna scheda: nessuna etichetta da stampare."_s});
}

void TestListWindows::searchEnterCycle()
{
    TempProgramFolder folder;
    TfrmTrovaMagazzino search;
    search.show();
    QVERIFY(QTest::qWaitForWindowActive(&search));
    // The first field comes again at the end, so the loop sends ten Returns and the last one has
    // to lead from txtNote back to txtCodice.
    const QStringList order = {u"txtCodice"_s,    u"txtCosto"_s,           u"txtNome"_s,
                               u"txtTipologia"_s, u"txtCaratteristiche"_s, u"txtCollocazione"_s,
                               u"txtDitta"_s,     u"txtAgente"_s,          u"txtDocumento"_s,
                               u"txtNote"_s,      u"txtCodice"_s};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget* field = child<QWidget>(&search, order.at(i));
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(field->parentWidget()->findChild<QWidget*>()); // on the entry panel
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&search, u"txtCodice"_s));
    QVERIFY(child<QWidget>(&search, u"effCampo01"_s)->isVisible());
    QVERIFY(!child<QWidget>(&search, u"effCampo04"_s)->isVisible());
    QVERIFY(child<QWidget>(&search, u"panAvvio"_s)->isVisibleTo(&search)); // Enter never searches
}

void TestListWindows::searchFailureKeepsEntryPanel()
{
    TempProgramFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(u"Magazzino.pro"_s));
    MessageRecorder recorder;
    TfrmTrovaMagazzino search;
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    QTest::mouseClick(child(&search, u"btnCerca"_s), Qt::LeftButton);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Plain);
    QCOMPARE(recorder.shown.first().text, kMsgArchiveFailure);
    QVERIFY(child<QWidget>(&search, u"panAvvio"_s)->isVisibleTo(&search));
    // After a failed search the wait label stays on; closing the window is what hides it.
    QVERIFY(child<QWidget>(&search, u"lblAttendere"_s)->isVisibleTo(&search));
    search.close();
    QVERIFY(!child<QWidget>(&search, u"lblAttendere"_s)->isVisibleTo(&search));
}

void TestListWindows::searchRecallNeedsCallerMark()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    for (const QString& mark : {u" magazzino "_s, u"lblMemory"_s}) {
        TfrmTrovaMagazzino search;
        int recalled = 0;
        search.setRecallTarget([&](const TSchedaProdotto&, int number) { recalled = number; });
        search.setCallerMark(mark);
        search.show();
        child(&search, u"btnCerca"_s)->click();
        doubleClickRow(&search, 0); // A1, record 3
        QVERIFY(!search.isVisible());
        QCOMPARE(recalled, mark == u"lblMemory"_s ? 0 : 3);
    }
}

void TestListWindows::expiryWindows_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("title");
    const QString today = u"Prodotti scaduti o in scadenza oggi"_s;
    const QString week = u"Prodotti scaduti o in scadenza nei prossimi 7 giorni"_s;
    const QString month = u"Prodotti scaduti o in scadenza nei prossimi 30 giorni"_s;
    QTest::newRow("0, all") << 0 << QString() << QStringList{u"B2"_s} << today;
    QTest::newRow("0, cat") << 0 << u"latticini"_s << QStringList{u"B2"_s} << today;
    QTest::newRow("7, all") << 7 << QString() << QStringList{u"A10"_s, u"B2"_s} << week;
    // A1 is the one Bibite card and expires in 30 days, beyond the 7, so the list is empty.
    QTest::newRow("7, cat") << 7 << u" Bibite "_s << QStringList{} << week;
    QTest::newRow("30, all") << 30 << QString() << QStringList{u"A1"_s, u"A10"_s, u"B2"_s} << month;
    // Blanks around the category and its case do not count. a2 has the category too, but expires
    // in 31 days.
    QTest::newRow("30, cat") << 30 << u"  latticini "_s << QStringList{u"A10"_s, u"B2"_s} << month;
}

void TestListWindows::expiryWindows()
{
    QFETCH(int, days);
    QFETCH(QString, category);
    QFETCH(QStringList, codes);
    QFETCH(QString, title);
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    std::unique_ptr<ExpiryListWindow> window;
    const bool byCategory = !category.isNull();
    switch (days * 2 + int(byCategory)) {
    case 0:
        window = std::make_unique<TfrmScad_00_Giorni_Tutti>();
        break;
    case 1:
        window = std::make_unique<TfrmScad_00_Giorni_Cat>();
        break;
    case 14:
        window = std::make_unique<TfrmScad_07_Giorni_Tutti>();
        break;
    case 15:
        window = std::make_unique<TfrmScad_07_Giorni_Cat>();
        break;
    case 60:
        window = std::make_unique<TfrmScad_30_Giorni_Tutti>();
        break;
    default:
        window = std::make_unique<TfrmScad_30_Giorni_Cat>();
        break;
    }
    QCOMPARE(window->periodDays(), days);
    QCOMPARE(window->byCategory(), byCategory);
    window->setCategory(category);
    window->show();
    QCOMPARE(codesShown(*window), codes);
    QCOMPARE(window->windowTitle(), u" "_s + title);
    QCOMPARE(window->reportTitle(), title);
    QCOMPARE(child<QLabel>(window.get(), u"lblRigo03"_s)->text(),
             u"Il presente riepilogo visualizza i p"_s + title.mid(1));
    QVERIFY(!child<QWidget>(window.get(), u"txtTrova"_s));
    if (!codes.isEmpty()) {
        QCOMPARE(window->lines().first().mid(63, 8), u"  Scad. "_s); // expiry layout
        // No recall here: a double click on a line neither closes the list nor loses the line.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        doubleClickRow(window.get(), 0);
        QVERIFY(window->isVisible());
        QCOMPARE(selectedRow(window.get()), 0);
    }
}

void TestListWindows::expiryMenuOpensOneList_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("today, all") << u"btnScadenze_Oggi"_s << u""_s << u"TfrmScad_00_Giorni_Tutti"_s
                                << QStringList{u"B2"_s};
    QTest::newRow("7, blanks mean all")
        << u"btnScadenze_07_Giorni"_s << u"   "_s << u"TfrmScad_07_Giorni_Tutti"_s
        << QStringList{u"A10"_s, u"B2"_s};
    QTest::newRow("30, category") << u"btnScadenze_30_Giorni"_s << u"  latticini "_s
                                  << u"TfrmScad_30_Giorni_Cat"_s << QStringList{u"A10"_s, u"B2"_s};
    // The category has to match whole, so "Latt" lists nothing, while in the search window "latt"
    // finds Latticini.
    QTest::newRow("30, partial category")
        << u"btnScadenze_30_Giorni"_s << u"Latt"_s << u"TfrmScad_30_Giorni_Cat"_s << QStringList{};
}

void TestListWindows::expiryMenuOpensOneList()
{
    QFETCH(QString, button);
    QFETCH(QString, category);
    QFETCH(QString, windowClass);
    QFETCH(QStringList, codes);
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), fixture()));
    TfrmMenuScadenze menu;
    menu.show();
    auto* field = child<QLineEdit>(&menu, u"txtTipologia"_s);
    QCOMPARE(menu.focusWidget(), field);
    field->setText(category);
    QStringList opened;
    for (int press = 0; press < 2; ++press) {
        QTimer::singleShot(0, this, [&] {
            auto* list = qobject_cast<ExpiryListWindow*>(QApplication::activeModalWidget());
            QVERIFY(list);
            opened << QString::fromLatin1(list->metaObject()->className());
            QCOMPARE(codesShown(*list), codes);
            child(list, u"btnChiudi"_s)->click();
        });
        child(&menu, button)->click();
    }
    QCOMPARE(opened, (QStringList{windowClass, windowClass}));
    QCOMPARE(field->text(), category);                         // kept between presses
    QVERIFY(menu.findChildren<ExpiryListWindow*>().isEmpty()); // destroyed when closed

    QSignalSpy closed(&menu, &TfrmMenuScadenze::closed);
    child(&menu, u"imgEsci"_s)->click();
    QCOMPARE(closed.size(), 1);
    menu.show();
    QVERIFY(field->text().isEmpty());
}

void TestListWindows::printing_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("pages");
    QTest::newRow("empty list: title and footer") << 0 << 1;
    QTest::newRow("one page") << 20 << 1;
    QTest::newRow("three pages") << 130 << 3;
}

void TestListWindows::printing()
{
    QFETCH(int, cards);
    QFETCH(int, pages);
    TempProgramFolder folder;
    QList<TSchedaProdotto> many;
    for (int i = 0; i < cards; ++i)
        many << listedCard(u"K%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"X"_s, u"01/01/2025"_s,
                           u"0"_s, u"0"_s, u"No"_s);
    QVERIFY(writeArchiveFile(archivePath(), many));
    PdfPrinting pdf;
    TfrmDaSaldare list;
    list.show();
    QCOMPARE(list.lines().size(), cards);
    child(&list, u"btnStampa"_s)->click();
    QCOMPARE(pdf.dialogs, 1);
    QCOMPARE(pdfPages(pdf.path()), pages);
    QVERIFY(list.isVisible());
}

QTEST_MAIN(TestListWindows)
#include "test_list_windows.moc"
