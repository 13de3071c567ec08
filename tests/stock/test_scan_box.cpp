#include "controls.h"
#include "goods_fixture.h"
#include "message_recorder.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/scan_box.h"
#include "typing.h"
#include "widgets/resources.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What the goods window showed when a scan opened it, read before it is closed again.
struct GoodsSeen
{
    bool opened = false;
    QString code;
    int rows = 0;
    QString expiry;
};

// Closes the goods window the scan opens, noting what it showed.
void closeGoodsWindow(GoodsSeen& seen)
{
    QTimer::singleShot(0, [&seen] {
        QTRY_VERIFY(qobject_cast<TfrmCaricoScarico*>(QApplication::activeModalWidget()));
        auto* goods = QApplication::activeModalWidget();
        seen.opened = true;
        QTRY_VERIFY(control<QTableWidget>(*goods, "grdLotti")->rowCount() > 0);
        seen.code = control<QLineEdit>(*goods, "txtCodice")->text();
        seen.rows = control<QTableWidget>(*goods, "grdLotti")->rowCount();
        seen.expiry = control<QLineEdit>(*goods, "txtScadenza")->text();
        control<QPushButton>(*goods, "cmdEsci")->click();
    });
}

} // namespace

// The scanner field of the launcher and the search window: a code and Enter lead to the goods
// window, or to a new card for a code no card has.
class TestScanBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }

    void knownCodeOpensTheGoodsWindow_data()
    {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("expiry");
        QTest::newRow("shop's code") << u"A1"_s << u"A1"_s << 3 << QString();
        QTest::newRow("GS1 with expiry")
            << u"(01)08001234567897(17)270315"_s << u"8001234567897"_s << 1 << u"15/03/2027"_s;
    }
    void knownCodeOpensTheGoodsWindow()
    {
        QFETCH(QString, scan);
        QFETCH(QString, code);
        QFETCH(int, rows);
        QFETCH(QString, expiry);
        GoodsFolder goods;
        appendCards({listedCard(u"8001234567897"_s, u"Farmaci"_s, u"01/06/2027"_s, u"3"_s, u"1"_s,
                                kPagatoSi)});
        MessageRecorder recorder;
        QWidget window;
        ScanBox box(&window);
        QSignalSpy newCard(&box, &ScanBox::newCardRequested);
        window.show();
        GoodsSeen seen;
        closeGoodsWindow(seen);
        typeText(box.field(), scan);
        QTest::keyClick(box.field(), Qt::Key_Return);
        QVERIFY(seen.opened);
        QCOMPARE(seen.code, code);
        QCOMPARE(seen.rows, rows);
        QCOMPARE(seen.expiry, expiry);
        QVERIFY(recorder.shown.isEmpty());
        QVERIFY(newCard.isEmpty());
        // Ready for the next scan.
        QCOMPARE(box.field()->text(), QString());
    }

    void unknownCodeOffersANewCard_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("yes") << int(messages::Answer::Yes) << 1;
        QTest::newRow("no") << int(messages::Answer::No) << 0;
    }
    void unknownCodeOffersANewCard()
    {
        QFETCH(int, answer);
        QFETCH(int, requests);
        GoodsFolder goods;
        MessageRecorder recorder;
        recorder.answers.enqueue(messages::Answer(answer));
        QWidget window;
        ScanBox box(&window);
        QSignalSpy newCard(&box, &ScanBox::newCardRequested);
        typeText(box.field(), u" 4006381333931 "_s);
        QTest::keyClick(box.field(), Qt::Key_Return);
        QCOMPARE(recorder.texts(),
                 QStringList{u"Nessuna scheda in archivio ha il codice 4006381333931.\n\r\n\r"
                             "Creare una nuova scheda con questo codice?"_s});
        QCOMPARE(newCard.size(), requests);
        if (requests)
            QCOMPARE(newCard[0][0].toString(), u"4006381333931"_s);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A wrong check digit is questioned first; "No" leaves the code in the field to be read
    // again, and nothing else happens.
    void wrongCheckDigit()
    {
        GoodsFolder goods;
        MessageRecorder recorder;
        recorder.answers.enqueue(messages::Answer::No);
        QWidget window;
        ScanBox box(&window);
        QSignalSpy newCard(&box, &ScanBox::newCardRequested);
        typeText(box.field(), u"4006381333932"_s);
        QTest::keyClick(box.field(), Qt::Key_Return);
        QCOMPARE(recorder.shown.size(), 1);
        QVERIFY(recorder.shown[0].text.startsWith(u"Il codice 4006381333932 ha la forma"_s));
        QCOMPARE(box.field()->text(), u"4006381333932"_s);
        QVERIFY(newCard.isEmpty());
    }

    // The scanner's group separator, sent as Ctrl+] or as the character itself, reaches the
    // field (a line edit drops control characters).
    void groupSeparatorReachesTheField()
    {
        QLineEdit field;
        acceptGroupSeparator(&field);
        typeText(&field, u"10A"_s);
        QTest::keyClick(&field, Qt::Key_BracketRight, Qt::ControlModifier);
        QKeyEvent gs(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x1D)));
        QApplication::sendEvent(&field, &gs);
        typeText(&field, u"17"_s);
        QCOMPARE(field.text(), u"10A\u001D\u001D17"_s);
    }
};

QTEST_MAIN(TestScanBox)
#include "test_scan_box.moc"
