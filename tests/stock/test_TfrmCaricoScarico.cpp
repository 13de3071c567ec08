#include "code_images.h"
#include "codes/TfrmEtichette.h"
#include "controls.h"
#include "fake_camera.h"
#include "goods_fixture.h"
#include "message_recorder.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/goods_texts.h"
#include "typing.h"
#include "widgets/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The window shown and active, driven by the keyboard as a scanner and a user would.
class GoodsWindow
{
public:
    GoodsWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the goods window did not become active");
    }

    QLineEdit* field(const char* name) const { return control<QLineEdit>(window, name); }
    QTableWidget* lots() const { return control<QTableWidget>(window, "grdLotti"); }
    QString text(const char* label) const { return control<QLabel>(window, label)->text(); }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Types into the focused control, then Enter.
    void enter(const QString& text)
    {
        typeText(focus(), text);
        QTest::keyClick(focus(), Qt::Key_Return);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), key, modifiers);
    }
    // An action chosen by its Alt+letter.
    bool choose(Qt::Key letter, const char* option)
    {
        key(letter, Qt::AltModifier);
        return QTest::qWaitFor([&] { return control<QRadioButton>(window, option)->isChecked(); });
    }
    QStringList column(int c) const { return columnTexts(lots(), c); }

    TfrmCaricoScarico window;
};

QList<messages::Kind> kinds(const MessageRecorder& recorder)
{
    QList<messages::Kind> all;
    for (const MessageRecorder::Shown& s : recorder.shown)
        all << s.kind;
    return all;
}

} // namespace

// The goods window by the keyboard alone: a code and Enter show the lots, a quantity and Enter
// perform the action chosen; what was written is read back from the archive and the journal.
class TestTfrmCaricoScarico : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void scanShowsTheLotsFirstToExpireFirst();
    void unknownCode();
    void saleTakesFromTheLotsInOrder();
    void saleFromExpiredLotsWhenAsked();
    void saleRefused();
    void missingQuantity();
    void receipt_data();
    void receipt();
    void receiptWithAnUnreadableExpiry();
    void discardFromTheCurrentRow();
    void discardForAnotherReasonNeedsANote();
    void undoLastMovement_data();
    void undoLastMovement();
    void openerCodeIsLookedUp();
    void gs1ScanFillsTheReceipt();
    void wrongCheckDigitIsQuestioned_data();
    void wrongCheckDigitIsQuestioned();
    void webcamFillsTheReceipt();
    void labelsOfTheLot();
};

void TestTfrmCaricoScarico::scanShowsTheLotsFirstToExpireFirst()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    QCOMPARE(w.focus(), w.field("txtCodice"));
    w.enter(u"A1"_s);
    QCOMPARE(w.column(0), (QStringList{u"20/12/2026"_s, u"05/01/2027"_s, u"12/01/2027"_s}));
    QCOMPARE(w.column(1), (QStringList{u"4"_s, u"2"_s, u"5"_s}));
    QCOMPARE(w.column(2), (QStringList{u"Scaffale 20"_s, u"Scaffale 05"_s, u"Scaffale 12"_s}));
    // The state in words, and in colour as well.
    QCOMPARE(w.column(5), (QStringList{u"scaduto"_s, u"in scadenza"_s, QString()}));
    QVERIFY(w.lots()->item(0, 0)->background() != w.lots()->item(2, 0)->background());
    QVERIFY(w.lots()->item(1, 0)->background() != w.lots()->item(2, 0)->background());
    QCOMPARE(w.text("lblTotale"), u"Totale: 11 pezzi in 3 lotti"_s);
    QCOMPARE(w.text("lblProdotto"), u"Prodotto A1"_s);
    QCOMPARE(w.lots()->currentRow(), 0);
    // Vendita is the action chosen: the quantity waits.
    QVERIFY(control<QRadioButton>(w.window, "optVendita")->isChecked());
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    QVERIFY(recorder.shown.isEmpty());
}

void TestTfrmCaricoScarico::unknownCode()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    w.field("txtCodice")->setFocus();
    w.field("txtCodice")->selectAll();
    w.enter(u"ZZ9"_s);
    QCOMPARE(recorder.texts(), QStringList{kMsgCodiceSconosciuto.arg(u"ZZ9"_s)});
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Plain);
    // The lots of the code before are gone; the code waits, selected, for the next scan.
    QCOMPARE(w.lots()->rowCount(), 0);
    QCOMPARE(w.text("lblTotale"), QString());
    QCOMPARE(w.focus(), w.field("txtCodice"));
    QCOMPARE(w.field("txtCodice")->selectedText(), u"ZZ9"_s);
}

void TestTfrmCaricoScarico::saleTakesFromTheLotsInOrder()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    w.enter(u"3"_s);

    // The expired lot is passed over: 2 from the one expiring first, 1 from the next.
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{4, 0, 4, 9}));
    const QList<Movement> journal = GoodsFolder::journal();
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal[0].record, 2);
    QCOMPARE(journal[0].quantity, qint64(-2));
    QCOMPARE(journal[1].record, 1);
    QCOMPARE(journal[1].quantity, qint64(-1));
    for (const Movement& line : journal) {
        QCOMPARE(line.reason, MovementReason::Vendita);
        QCOMPARE(line.code, u"A1"_s);
    }
    QCOMPARE(
        w.text("lblEsito"),
        u"Venduti 3 pezzi: 2 dal lotto in scadenza il 05/01/2027, 1 dal lotto del 12/01/2027."_s);
    // The warnings of the sale (the expired lot skipped) are messages; no refusal.
    for (const MessageRecorder::Shown& shown : std::as_const(recorder.shown))
        QCOMPARE(shown.kind, messages::Kind::Warning);
    // The lots as they are now, and the code ready for the next scan.
    QCOMPARE(w.column(1), (QStringList{u"4"_s, u"0"_s, u"4"_s}));
    QCOMPARE(w.text("lblTotale"), u"Totale: 8 pezzi in 3 lotti"_s);
    QCOMPARE(w.field("txtQuantita")->text(), QString());
    QCOMPARE(w.focus(), w.field("txtCodice"));
    QCOMPARE(w.field("txtCodice")->selectedText(), u"A1"_s);
    QVERIFY(w.window.archiveChanged());
}

// Asked for by its box (Alt+T), a sale takes from the expired lot first, that once.
void TestTfrmCaricoScarico::saleFromExpiredLotsWhenAsked()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    auto* expired = control<QCheckBox>(w.window, "chkScaduti");
    QVERIFY(expired->isVisible());
    w.key(Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(expired->isChecked());
    w.field("txtQuantita")->setFocus();
    w.enter(u"6"_s);
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{5, 0, 0, 9}));
    const QList<Movement> journal = GoodsFolder::journal();
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal[0].record, 3);
    QCOMPARE(journal[0].quantity, qint64(-4));
    QVERIFY(recorder.shown.isEmpty());
    QVERIFY(!expired->isChecked());
    // Only a sale takes from expired lots.
    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    QVERIFY(!expired->isVisible());
}

void TestTfrmCaricoScarico::saleRefused()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    w.enter(u"8"_s); // 7 are not expired
    QCOMPARE(kinds(recorder), QList<messages::Kind>{messages::Kind::Warning});
    QVERIFY(!recorder.texts().first().isEmpty());
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{5, 2, 4, 9}));
    QVERIFY(GoodsFolder::journal().isEmpty());
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    QVERIFY(!w.window.archiveChanged());
}

void TestTfrmCaricoScarico::missingQuantity()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    // Letters do not reach the field: only digits do.
    w.enter(u"x"_s);
    QCOMPARE(recorder.texts(), QStringList{kMsgQuantitaNonValida});
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    QVERIFY(GoodsFolder::journal().isEmpty());
}

void TestTfrmCaricoScarico::receipt_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QList<qint64>>("stocks");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<int>("record");
    // To the lot with that expiry; a new lot expiring before those on the shelf is one more
    // card, and a warning.
    QTest::newRow("existing expiry") << u"12/01/2027"_s << QList<qint64>{11, 2, 4, 9} << false << 1;
    QTest::newRow("new earlier expiry")
        << u"03/01/2027"_s << QList<qint64>{5, 2, 4, 9, 6} << true << 5;
}

void TestTfrmCaricoScarico::receipt()
{
    QFETCH(QString, expiry);
    QFETCH(QList<qint64>, stocks);
    QFETCH(bool, warned);
    QFETCH(int, record);
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    QCOMPARE(w.focus(), w.field("txtScadenza"));
    w.enter(expiry);
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    typeText(w.focus(), u"6"_s);
    // The optional fields after it, by Tab: the cost, then Enter performs the receipt.
    w.key(Qt::Key_Tab);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focus(), w.field("txtDocumento"));
    typeText(w.focus(), u"DDT 14"_s);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focus(), w.field("txtCosto"));
    w.enter(u"1,2"_s);

    QCOMPARE(GoodsFolder::stocks(), stocks);
    QCOMPARE(kinds(recorder).contains(messages::Kind::Warning), warned);
    const QList<Movement> journal = GoodsFolder::journal();
    QCOMPARE(journal.size(), 1);
    QCOMPARE(journal[0].reason, MovementReason::Carico);
    QCOMPARE(journal[0].quantity, qint64(6));
    QCOMPARE(journal[0].record, record);
    QCOMPARE(journal[0].expiry, expiry);
    QCOMPARE(GoodsFolder::card(record - 1).field(Field::Costo), u"1,20"_s);
    QVERIFY2(
        w.text("lblEsito").startsWith(u"Caricati 6 pezzi nel lotto in scadenza il "_s + expiry),
        qPrintable(w.text("lblEsito")));
    QCOMPARE(w.lots()->rowCount(), int(stocks.size()) - 1);
    QCOMPARE(w.focus(), w.field("txtCodice"));
    QCOMPARE(w.field("txtScadenza")->text(), QString());
}

void TestTfrmCaricoScarico::receiptWithAnUnreadableExpiry()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    w.enter(u"31/02/2027"_s);
    w.enter(u"4"_s);
    QCOMPARE(recorder.texts(), QStringList{kMsgScadenzaNonValida});
    QCOMPARE(w.focus(), w.field("txtScadenza"));
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{5, 2, 4, 9}));
    QVERIFY(GoodsFolder::journal().isEmpty());
}

void TestTfrmCaricoScarico::discardFromTheCurrentRow()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    QVERIFY(w.choose(Qt::Key_S, "optScarto"));
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    // The expired lot is the first row: thrown away as expired, the reason first offered.
    w.enter(u"4"_s);
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{5, 2, 0, 9}));
    QCOMPARE(w.text("lblEsito"),
             u"Scartati 4 pezzi dal lotto in scadenza il 20/12/2026 (scaduto)."_s);

    // Another lot: the table's row moved by the keyboard, Enter there goes to the quantity;
    // the reason chosen in its list.
    w.lots()->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focus(), w.field("txtQuantita"));
    typeText(w.focus(), u"1"_s);
    auto* reason = control<QComboBox>(w.window, "cmbCausale");
    reason->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Down);
    QCOMPARE(reason->currentText(), u"Danneggiato"_s);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focus(), w.field("txtNota"));
    w.enter(u"confezione rotta"_s);

    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{4, 2, 0, 9}));
    const QList<Movement> journal = GoodsFolder::journal();
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal[0].reason, MovementReason::ScartoScaduto);
    QCOMPARE(journal[0].record, 3);
    QCOMPARE(journal[0].quantity, qint64(-4));
    QCOMPARE(journal[1].reason, MovementReason::ScartoDanneggiato);
    QCOMPARE(journal[1].record, 1);
    QCOMPARE(journal[1].quantity, qint64(-1));
    QVERIFY(journal[1].note.contains(u"confezione rotta"_s));
    QVERIFY(recorder.shown.isEmpty());
}

void TestTfrmCaricoScarico::discardForAnotherReasonNeedsANote()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    QVERIFY(w.choose(Qt::Key_S, "optScarto"));
    control<QComboBox>(w.window, "cmbCausale")->setCurrentIndex(2);
    w.enter(u"1"_s);
    QCOMPARE(recorder.texts(), QStringList{kMsgNotaMancante});
    QCOMPARE(w.focus(), w.field("txtNota"));
    QVERIFY(GoodsFolder::journal().isEmpty());
}

void TestTfrmCaricoScarico::undoLastMovement_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void TestTfrmCaricoScarico::undoLastMovement()
{
    QFETCH(bool, confirmed);
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    w.enter(u"A1"_s);
    w.enter(u"3"_s);
    recorder.shown.clear();
    recorder.answers.enqueue(confirmed ? messages::Answer::Yes : messages::Answer::No);
    w.key(Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(recorder.texts().value(0), kMsgConfermaAnnullo);
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Confirmation);

    const QList<Movement> journal = GoodsFolder::journal();
    if (!confirmed) {
        QCOMPARE(journal.size(), 2);
        QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{4, 0, 4, 9}));
        return;
    }
    // The whole sale is reversed, a line for each of its lines, in their order.
    QTRY_COMPARE(GoodsFolder::journal().size(), 4);
    const QList<Movement> reversed = GoodsFolder::journal().mid(2);
    QCOMPARE(reversed[0].reason, MovementReason::Annullamento);
    QCOMPARE(reversed[0].record, 2);
    QCOMPARE(reversed[0].quantity, qint64(2));
    QCOMPARE(reversed[1].reason, MovementReason::Annullamento);
    QCOMPARE(reversed[1].record, 1);
    QCOMPARE(reversed[1].quantity, qint64(1));
    QCOMPARE(GoodsFolder::stocks(), (QList<qint64>{5, 2, 4, 9}));
    QCOMPARE(w.text("lblEsito"), u"Annullato l'ultimo movimento (3 pezzi tornati): 2 nel lotto in "
                                 "scadenza il 05/01/2027, 1 nel lotto del 12/01/2027."_s);
    QCOMPARE(w.column(1), (QStringList{u"4"_s, u"2"_s, u"5"_s}));
    QCOMPARE(w.focus(), w.field("txtCodice"));
}

void TestTfrmCaricoScarico::openerCodeIsLookedUp()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    TfrmCaricoScarico window;
    window.setStartingCode(u" B2 "_s);
    window.show();
    auto* lots = control<QTableWidget>(window, "grdLotti");
    QTRY_COMPARE(lots->rowCount(), 1);
    QCOMPARE(lots->item(0, 0)->text(), u"01/03/2027"_s);
    QCOMPARE(control<QLineEdit>(window, "txtCodice")->text(), u"B2"_s);
}

// A scanner's GS1 string, its separator sent as Ctrl+]: the card's EAN-13 is found, the expiry
// waits in the carico's field and the batch goes into the movement's note.
void TestTfrmCaricoScarico::gs1ScanFillsTheReceipt()
{
    GoodsFolder goods;
    appendCards(
        {listedCard(u"8001234567897"_s, u"Farmaci"_s, u"01/06/2027"_s, u"3"_s, u"1"_s, kPagatoSi)});
    MessageRecorder recorder;
    GoodsWindow w;
    typeText(w.focus(), u"0108001234567897"
                        "10AB12"_s);
    w.key(Qt::Key_BracketRight, Qt::ControlModifier);
    w.enter(u"17270200"_s);
    QCOMPARE(w.field("txtCodice")->text(), u"8001234567897"_s);
    QCOMPARE(w.column(0), QStringList{u"01/06/2027"_s});
    QVERIFY(recorder.shown.isEmpty());
    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    QCOMPARE(w.field("txtScadenza")->text(), u"28/02/2027"_s);
    QCOMPARE(w.focus(), w.field("txtScadenza"));
    w.key(Qt::Key_Return);
    w.enter(u"4"_s);
    const QList<Movement> journal = GoodsFolder::journal();
    QCOMPARE(journal.size(), 1);
    QCOMPARE(journal[0].code, u"8001234567897"_s);
    QCOMPARE(journal[0].expiry, u"28/02/2027"_s);
    QCOMPARE(journal[0].note, u"Lotto AB12"_s);
    QCOMPARE(GoodsFolder::stocks().last(), qint64(4));
}

void TestTfrmCaricoScarico::wrongCheckDigitIsQuestioned_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rows");
    QTest::newRow("used anyway") << int(messages::Answer::Yes) << 1;
    QTest::newRow("typed again") << int(messages::Answer::No) << 0;
}

void TestTfrmCaricoScarico::wrongCheckDigitIsQuestioned()
{
    QFETCH(int, answer);
    QFETCH(int, rows);
    GoodsFolder goods;
    appendCards(
        {listedCard(u"8001234567890"_s, u"Farmaci"_s, u"01/06/2027"_s, u"3"_s, u"1"_s, kPagatoSi)});
    MessageRecorder recorder;
    recorder.answers.enqueue(messages::Answer(answer));
    GoodsWindow w;
    w.enter(u"8001234567890"_s);
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown[0].kind, messages::Kind::Confirmation);
    QVERIFY2(recorder.shown[0].text.contains(u"dovrebbe finire con 7"_s),
             qPrintable(recorder.shown[0].text));
    QCOMPARE(w.lots()->rowCount(), rows);
}

// "Leggi con la webcam" (Alt+W): a GS1 Data Matrix shown to the camera gives the code, its lots
// and, for a carico, the expiry; the batch goes into the movement's note.
void TestTfrmCaricoScarico::webcamFillsTheReceipt()
{
    GoodsFolder goods;
    appendCards(
        {listedCard(u"8001234567897"_s, u"Farmaci"_s, u"01/06/2027"_s, u"3"_s, u"1"_s, kPagatoSi)});
    MessageRecorder recorder;
    FakeCameraState camera;
    const QImage matrix =
        onWhite(codeImage(BARCODE_DATAMATRIX, "[01]08001234567897[17]270200[10]AB12", 4, true), 16);
    camera.frames = {solidFrame(Qt::gray, QSize(640, 480)),
                     onBusyGround(matrix, QSize(640, 480), QPoint(220, 160))};
    FakeCameraInstalled installed(&camera);
    GoodsWindow w;
    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    // A reader that read nothing would wait for more frames: it is closed, and the test fails.
    QTimer::singleShot(20000, [] {
        if (QWidget* reader = QApplication::activeModalWidget())
            control<QAbstractButton>(*reader, "cmdChiudi")->click();
    });
    w.key(Qt::Key_W, Qt::AltModifier);
    QTRY_COMPARE(w.field("txtCodice")->text(), u"8001234567897"_s);
    QCOMPARE(w.column(0), QStringList{u"01/06/2027"_s});
    QCOMPARE(w.field("txtScadenza")->text(), u"28/02/2027"_s);
    QVERIFY(!camera.on);
    QVERIFY(recorder.shown.isEmpty());
    QTRY_COMPARE(w.focus(), w.field("txtScadenza"));
    w.key(Qt::Key_Return);
    w.enter(u"2"_s);
    QCOMPARE(GoodsFolder::journal().size(), 1);
    QCOMPARE(GoodsFolder::journal()[0].note, u"Lotto AB12"_s);
}

// "Etichette" after a carico: the lot received, one label per unit; otherwise the
// table's current lot, one.
void TestTfrmCaricoScarico::labelsOfTheLot()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    GoodsWindow w;
    struct Seen
    {
        QString expiry;
        QString copies;
    } seen;
    const auto look = [&seen] {
        QTimer::singleShot(0, [&seen] {
            QTRY_VERIFY(qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget()));
            auto* window = qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget());
            seen.expiry = window->labels().value(0).expiry;
            seen.copies = control<QLineEdit>(*window, "txtCopie")->text();
            control<QAbstractButton>(*window, "cmdChiudi")->click();
        });
    };
    // No product yet: nothing to label.
    control<QAbstractButton>(w.window, "cmdEtichette")->click();
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown[0].text, kMsgEtichetteSenzaLotto);

    QTRY_COMPARE(w.focus(), w.field("txtCodice"));
    w.enter(u"A1"_s);
    look();
    control<QAbstractButton>(w.window, "cmdEtichette")->click();
    QCOMPARE(seen.expiry, u"Scad. 20/12/2026"_s);
    QCOMPARE(seen.copies, u"1"_s);
    QTRY_COMPARE(w.focus(), w.field("txtCodice"));

    QVERIFY(w.choose(Qt::Key_C, "optCarico"));
    w.enter(u"03/03/2027"_s);
    w.enter(u"6"_s);
    QCOMPARE(GoodsFolder::journal().size(), 1);
    look();
    control<QAbstractButton>(w.window, "cmdEtichette")->click();
    QCOMPARE(seen.expiry, u"Scad. 03/03/2027"_s);
    QCOMPARE(seen.copies, u"6"_s);
}

QTEST_MAIN(TestTfrmCaricoScarico)
#include "test_TfrmCaricoScarico.moc"
