#include "codes/TfrmEtichette.h"
#include "controls.h"
#include "message_recorder.h"
#include "output_seam_guards.h"
#include "sell_first_fixture.h"
#include "stock/TfrmDaVendere.h"
#include "stock/TfrmImpostazioniAvvisi.h"
#include "widgets/resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Shown
{
    Shown()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
    }
    QTableWidget* table() const { return control<QTableWidget>(window, "grdDaVendere"); }
    QStringList column(int c) const { return columnTexts(table(), c); }
    QString text(const char* label) const { return control<QLabel>(window, label)->text(); }
    TfrmDaVendere window;
};

// Runs `act` on the modal window of type W once it is shown (a shortcut clicks its button a
// moment later, so the check comes back until then).
template <typename W, typename Act> void whenShown(bool& seen, Act act, int tries = 300)
{
    QTimer::singleShot(10, [&seen, act, tries] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            seen = true;
            act(*window);
        } else if (tries > 0) {
            whenShown<W>(seen, act, tries - 1);
        }
    });
}

} // namespace

// "Da vendere subito" over the shelf: the lots in order with their values and totals, the
// settings' warning once below the table, printing, labels and the settings window.
class TestTfrmDaVendere : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void theShelf();
    void settingsWarningOnce();
    void printsWithCtrlP();
    void labelsOfTheLots();
    void settingsRebuildTheList_data();
    void settingsRebuildTheList();
};

void TestTfrmDaVendere::theShelf()
{
    SellFirstFolder shelf;
    MessageRecorder recorder;
    Shown w;
    QCOMPARE(w.column(2),
             (QStringList{u"E5"_s, u"A0"_s, u"A1"_s, u"A1"_s, u"F6"_s, u"G7"_s, u"B2"_s, u"S1"_s}));
    QCOMPARE(w.column(0).first(), u"10/06/2026"_s);
    QCOMPARE(w.column(1),
             (QStringList{u"0"_s, u"2"_s, u"2"_s, u"2"_s, u"3"_s, u"5"_s, u"7"_s, u"20"_s}));
    QCOMPARE(w.column(5)[2], u"10"_s);
    QCOMPARE(w.column(6)[2], u"4,50"_s);
    QCOMPARE(w.column(7)[2], u"9,90"_s);
    QCOMPARE(w.column(8), (QStringList{u"60%"_s, u"40%"_s, u"40%"_s, u"40%"_s, u"40%"_s, u"20%"_s,
                                       u"20%"_s, u""_s}));
    QCOMPARE(w.column(9)[4], u"2,00"_s);
    QCOMPARE(w.text("lblTotali"),
             u"Lotti: 8    Valore al costo: \u20AC 25,80    Valore al prezzo: \u20AC 48,53"_s);
    QCOMPARE(w.text("lblAvvisi"), QString());
    QCOMPARE(w.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(recorder.shown.isEmpty());
    // Left only through Esci.
    QTest::keyClick(w.table(), Qt::Key_Escape);
    QVERIFY(w.window.isVisible());
    control<QPushButton>(w.window, "cmdEsci")->click();
    QVERIFY(!w.window.isVisible());
}

// A value of the settings file that cannot be used: its default, and one line below the table.
void TestTfrmDaVendere::settingsWarningOnce()
{
    SellFirstFolder shelf("[Anticipo]\nLatticini=molti\nSurgelati=30\n");
    MessageRecorder recorder;
    Shown w;
    const QStringList warnings = readAlertSettings().warnings;
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(w.text("lblAvvisi"), warnings.first());
    QVERIFY(recorder.shown.isEmpty());
    // Latticini at the default 7 days: the Yogurt of 14/06 is listed too.
    QCOMPARE(w.table()->rowCount(), 9);
}

void TestTfrmDaVendere::printsWithCtrlP()
{
    SellFirstFolder shelf;
    MessageRecorder recorder;
    QTemporaryDir out;
    const QString pdf = out.filePath(u"da_vendere.pdf"_s);
    int asked = 0;
    PrintDialogGuard dialog([&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    Shown w;
    QTest::keySequence(w.table(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(asked, 1);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(recorder.shown.isEmpty());
}

// One label per piece, the markdown in the note line.
void TestTfrmDaVendere::labelsOfTheLots()
{
    SellFirstFolder shelf;
    MessageRecorder recorder;
    Shown w;
    bool seen = false;
    QList<LabelContent> labels;
    whenShown<TfrmEtichette>(seen, [&labels](TfrmEtichette& window) {
        labels = window.labels();
        control<QAbstractButton>(window, "cmdChiudi")->click();
    });
    QTest::keyClick(&w.window, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(seen);
    QCOMPARE(labels.size(), 29);
    QCOMPARE(labels.first().name, u"Latte"_s);
    QCOMPARE(labels.first().note, u"Sconto 60%: \u20AC 0,50"_s);
    QCOMPARE(labels.first().expiry, u"Scad. 10/06/2026"_s);
    QCOMPARE(labels.last().note, QString());
}

void TestTfrmDaVendere::settingsRebuildTheList_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("saved") << true << QStringList{u"E5"_s, u"A0"_s, u"G7"_s, u"B2"_s, u"S1"_s};
    QTest::newRow("cancelled") << false << QStringList{u"E5"_s, u"A0"_s, u"A1"_s, u"A1"_s,
                                                       u"F6"_s, u"G7"_s, u"B2"_s, u"S1"_s};
}

// Latticini set to 0 days in the settings window: after Salva only today's Latte is left of
// them; after Annulla the list is as it was.
void TestTfrmDaVendere::settingsRebuildTheList()
{
    QFETCH(bool, save);
    QFETCH(QStringList, codes);
    SellFirstFolder shelf;
    MessageRecorder recorder;
    Shown w;
    bool seen = false;
    whenShown<TfrmImpostazioniAvvisi>(seen, [save](TfrmImpostazioniAvvisi& window) {
        auto* grid = control<QTableWidget>(window, "grdAnticipo");
        QCOMPARE(grid->item(2, 0)->text(), u"Latticini"_s);
        grid->setCurrentCell(2, 1);
        QTest::keyClicks(grid, u"0"_s); // opens the cell's editor with the digit
        QTRY_VERIFY(grid->findChild<QLineEdit*>());
        QTest::keyClick(grid->findChild<QLineEdit*>(), Qt::Key_Return);
        QTRY_COMPARE(grid->item(2, 1)->text(), u"0"_s);
        control<QAbstractButton>(window, save ? "cmdSalva" : "cmdAnnulla")->click();
    });
    QTest::keyClick(&w.window, Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!QApplication::activeModalWidget() ||
                QApplication::activeModalWidget() == &w.window);
    QCOMPARE(w.column(2), codes);
    QVERIFY(recorder.shown.isEmpty());
}

QTEST_MAIN(TestTfrmDaVendere)
#include "test_TfrmDaVendere.moc"
