/*
 * Checks the wording and layout of the help texts in Qt Test. The functions ending in _data supply
 * rows, and the slot of the same name runs once for each row. The paragraph lists are tested for
 * their number, their openings and some full sentences, while the pages are tested as those
 * paragraphs joined by a blank line. Two of the pages must also be unbroken runs of paragraphs
 * from the overview page, so a change to one overview paragraph can affect several tests.
 */
#include "app/help_pages.h"

#include <QtTest>

namespace {

// The split is exact: paragraphs joined by "\n\n" alone would stay in one piece, so the paragraph
// count would come out too low.
const QString kSeparator = QStringLiteral("\r\n\r\n");

} // namespace

class TestHelpPages : public QObject
{
    Q_OBJECT
private slots:
    void pagesHaveNoEmptyEnds_data();
    void pagesHaveNoEmptyEnds();
    void paragraphsAreSingleLines();
    void paragraphOpenings_data();
    void paragraphOpenings();
    void quotedSentences_data();
    void quotedSentences();
    void cardAndExpiryPagesAreRunsOfTheOverview();
};

void TestHelpPages::pagesHaveNoEmptyEnds_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<QString>("expectedTitle");
    // Title and text are taken from the page itself, while the count and the expected title are
    // written by hand, so that a lost paragraph or a changed title shows up.
    const auto row = [](const char* name, const HelpPage& page, int n, const char* title) {
        QTest::newRow(name) << page.title << page.text << n << QString::fromUtf8(title);
    };
    // The counts are tied together: the card page holds overview paragraphs 2 to 13, which makes
    // 12, and the expiry page holds 14 to 17, which makes 4.
    row("overview", overviewPage(), 21, "Uno sguardo a Ostrivel");
    row("cards", cardsPage(), 12, "App Magazzino Prodotti");
    row("expiry", expiryPage(), 4, "App Scadenze Imminenti");
    row("export", exportPage(), 3, "Esportazione magazzino prodotti in Excel");
}

void TestHelpPages::pagesHaveNoEmptyEnds()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, paragraphs);
    QFETCH(QString, expectedTitle);
    QCOMPARE(title, expectedTitle);
    QVERIFY(!text.startsWith(QLatin1Char('\r')) && !text.startsWith(QLatin1Char('\n')));
    QVERIFY(!text.endsWith(QLatin1Char('\r')) && !text.endsWith(QLatin1Char('\n')));
    // split() keeps empty parts, so a doubled separator is noticed: "A", two separators and "B"
    // give "A", "" and "B", which is one part too many.
    const QStringList parts = text.split(kSeparator);
    QCOMPARE(parts.size(), paragraphs);
    for (const QString& p : parts) {
        QVERIFY(!p.isEmpty());
        // Finds a break that is not a full separator, such as a single "\r\n" within a paragraph,
        // which the split leaves in place.
        QVERIFY(!p.contains(QLatin1Char('\r')) && !p.contains(QLatin1Char('\n')));
        QCOMPARE(p.trimmed(), p);
    }
}

void TestHelpPages::paragraphsAreSingleLines()
{
    // The tables further down have fixed lengths of 21 and 3 and address paragraphs by number, so
    // adding or removing a paragraph means changing them as well as this count.
    QCOMPARE(overviewParagraphs().size(), 21);
    QCOMPARE(exportParagraphs().size(), 3);
    for (const QString& p : overviewParagraphs() + exportParagraphs()) {
        QVERIFY2(!p.contains(QLatin1Char('\n')) && !p.contains(QLatin1Char('\r')), qPrintable(p));
        QVERIFY2(!p.contains(QStringLiteral("  ")), qPrintable(p)); // no doubled blank
    }
}

void TestHelpPages::paragraphOpenings_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("opening");
    // The order matters: entry i is compared with overview paragraph i + 1, so a swapped pair of
    // paragraphs fails two rows.
    const char* openings[] = {
        "Ostrivel è un software studiato per commercianti, associazioni, professionisti",
        "L'app Magazzino Prodotti serve a gestire la catalogazione della merce",
        "Per inserire la scheda di un prodotto nell'archivio del magazzino",
        "Per allegare una foto del prodotto",
        "La foto abbinata alla scheda viene ridotta in scala automaticamente",
        "Il campo \"Giacenza\"",
        "Il campo \"Avviso n. pezzi rimasti\"",
        "Il campo \"Note\"",
        "Le ricerche funzionano anche con chiave parziale",
        "L'utente del software ha la possibilità di allegare a ogni scheda",
        "Il pulsante Duplica serve a registrare più velocemente un nuovo prodotto",
        "La casella Pagato va spuntata",
        "La scheda di ciascun prodotto può essere visualizzata in anteprima",
        "L'app Scadenze Imminenti consente di monitorare la scadenza",
        "Per visualizzare l'elenco dei prodotti in scadenza o scaduti",
        "Il riepilogo che appare visualizza",
        "Dopo aver sostituito la merce scaduta con un nuovo carico",
        "Il software può essere utilizzato anche in una rete locale",
        "Ostrivel funziona anche su chiavetta USB.",
        "L'accesso al software è protetto da una password aggiornabile dall'utente",
        "Ostrivel è quindi il software ideale",
    };
    // The bound must equal the number of entries in the array. value(i) gives an empty string past
    // the end of the list, so a missing paragraph shows as a failed row and does not stop the
    // program.
    for (int i = 0; i < 21; ++i) {
        QTest::addRow("%d", i + 1)
            << overviewParagraphs().value(i) << QString::fromUtf8(openings[i]);
    }
    // The last opening is two adjacent literals that the language joins into one string, so the
    // array has three entries and not four.
    const char* exportOpenings[] = {
        "Il pulsante Esporta archivio consente di esportare le schede del magazzino prodotti",
        "Dopo aver aperto la finestra contenente la griglia dei dati",
        "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un "
        "nome qualsiasi.",
    };
    for (int i = 0; i < 3; ++i) {
        // The "E" keeps these row names apart from the overview rows, which are plain numbers: E1
        // is the first export paragraph.
        QTest::addRow("E%d", i + 1)
            << exportParagraphs().value(i) << QString::fromUtf8(exportOpenings[i]);
    }
}

void TestHelpPages::paragraphOpenings()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, opening);
    // Only the start is compared, so the rest of a paragraph may change without failing here. The
    // whole paragraph is printed on failure.
    QVERIFY2(paragraph.startsWith(opening), qPrintable(paragraph));
}

void TestHelpPages::quotedSentences_data()
{
    QTest::addColumn<int>("paragraph"); // 1-based; 0 for E2
    QTest::addColumn<QString>("sentence");
    // The number serves both as the row's name and as its data, so a failing row names its
    // paragraph directly.
    const auto row = [](int n, const char* sentence) {
        QTest::addRow("%d", n) << n << QString::fromUtf8(sentence);
    };
    row(3, "Si tenga presente che i campi riguardanti il codice articolo, il costo unitario, il "
           "nome del prodotto, la categoria merceologica e la data di scadenza sono a "
           "compilazione obbligatoria.");
    row(5, "La foto abbinata alla scheda viene ridotta in scala automaticamente per adeguarsi "
           "alle dimensioni del riquadro di anteprima.");
    // The fragment begins with the full stop of the sentence before it, so the test also requires
    // that this sentence follows directly after another one.
    row(6, ". Tale valore può essere aggiornato in qualsiasi momento attraverso i pulsanti del "
           "segno più e del segno meno che permettono di aggiungere o sottrarre un certo "
           "quantitativo di merce.");
    row(7, "Il campo \"Avviso n. pezzi rimasti\" permette di essere avvisati quando la giacenza "
           "di un articolo in magazzino diventa inferiore al valore minimo indicato.");
    row(9, "Le ricerche funzionano anche con chiave parziale, ossia indicando una o più parole "
           "consecutive contenute in un qualsiasi campo.");
    row(13, "La scheda di ciascun prodotto può essere visualizzata in anteprima o stampata su "
            "foglio A4 con o senza foto.");
    row(16, "Per riepilogare tutti i prodotti in scadenza o scaduti a prescindere dalla categoria "
            "merceologica di appartenenza, è sufficiente premere il pulsante di interesse "
            "lasciando in bianco il campo di testo utilizzato come filtro di ricerca.");
    row(19, "A tal fine, basta copiare la cartella del programma su pen-drive e fare doppio clic "
            "sull'icona dell'applicazione per eseguirla.");
    row(0, "Questa operazione crea in tempo reale un file in formato XLS contenente le schede in "
           "archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
           "messaggio di domanda che appare.");
}

void TestHelpPages::quotedSentences()
{
    QFETCH(int, paragraph);
    QFETCH(QString, sentence);
    // Turns the 1-based number into an index: 3 reads overview index 2, while 0 reads export index
    // 1, the second export paragraph.
    const QString text =
        paragraph == 0 ? exportParagraphs().value(1) : overviewParagraphs().value(paragraph - 1);
    QVERIFY2(text.contains(sentence), qPrintable(text));
}

void TestHelpPages::cardAndExpiryPagesAreRunsOfTheOverview()
{
    const QString overview = overviewPage().text;
    // The separators on both sides make the run begin and end at paragraph borders. They also mean
    // that the card page can include neither the first nor the last overview paragraph.
    QVERIFY(overview.contains(kSeparator + cardsPage().text + kSeparator));
    QVERIFY(overview.contains(kSeparator + expiryPage().text + kSeparator));
    // The card page runs from paragraph 2 to 13, the expiry page from 14 to 17.
    QVERIFY(cardsPage().text.startsWith(overviewParagraphs().at(1)));
    // Indexes are one less than paragraph numbers, so at(12) is paragraph 13. Unlike value(), at()
    // requires the index to exist.
    QVERIFY(cardsPage().text.endsWith(overviewParagraphs().at(12)));
    QVERIFY(expiryPage().text.startsWith(overviewParagraphs().at(13)));
    QVERIFY(expiryPage().text.endsWith(overviewParagraphs().at(16)));
    // Paragraph 20 in full, the first password inside its quotation marks.
    QCOMPARE(overviewParagraphs().at(19),
             QString::fromUtf8("L'accesso al software è protetto da una password aggiornabile "
                               "dall'utente che può essere cambiata tutte le volte che si "
                               "desidera. Per il primo accesso al programma, bisogna utilizzare "
                               "la parola chiave \"girasolebianco\" (scritta senza le "
                               "virgolette)."));
}

QTEST_GUILESS_MAIN(TestHelpPages)
#include "test_help_pages.moc"
