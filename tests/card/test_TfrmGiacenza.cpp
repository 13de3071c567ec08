#include "card/TfrmGiacenza.h"
#include "editing_keys.h"
#include "widgets/resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>

// Lets the enum travel in a QVariant, which addColumn<Operation>() and QFETCH rely on. The macro
// has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(TfrmGiacenza::Operation)

namespace {

using Operation = TfrmGiacenza::Operation;

// The accented letter is an escape, so the comparison does not depend on the encoding assumed for
// the source.
const QString kAdd = QStringLiteral("Quantit\u00E0 da aggiungere:");
const QString kSubtract = QStringLiteral("Quantit\u00E0 da sottrarre:");

// What exec() returns when the steps of a test left the dialog open.
constexpr int kLeftOpen = 42;

// A card window stand-in with its stock, and a fresh dialog owned by it.
struct Adjustment
{
    QWidget card;
    QString cardStock;
    TfrmGiacenza* dialog = new TfrmGiacenza(&card);
    QLineEdit* txtGiacenza = field("txtGiacenza");
    QLineEdit* txtAggiunta = field("txtAggiunta");
    QLineEdit* txtTotale = field("txtTotale");
    QPushButton* btnTotale = button("btnTotale");
    QPushButton* btnAggiorna = button("btnAggiorna");
    QPushButton* btnChiudi = button("btnChiudi");

    QLineEdit* field(const char* name) const
    {
        // Searches all descendants of the dialog and gives null if no line edit bears the name.
        // The tests use the result unchecked, so the object names in the dialog are part of what
        // they rely on.
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // The opener's steps: an empty card stock becomes "0", then the dialog is prepared.
    void open(Operation operation, const QString& stock)
    {
        cardStock = TfrmGiacenza::openingStock(stock);
        dialog->prepare(operation, cardStock);
    }

    // The stock the dialog handed back for the card.
    QString newStock() const { return dialog->newStock().value_or(QStringLiteral("(nothing)")); }

    // Shows the dialog modally, as the card window does, and plays `steps` in its event loop.
    // A dialog the steps leave open is closed with kLeftOpen, so no test can hang.
    int exec(const std::function<void()>& steps)
    {
        bool ranModal = false;
        // Queued before exec() blocks, the timer fires once the dialog's own loop is running. The
        // locals captured by reference outlive the call, because exec() does not return until the
        // dialog is closed.
        QTimer::singleShot(0, dialog, [&] {
            ranModal =
                QApplication::activeModalWidget() == dialog && QTest::qWaitForWindowActive(dialog);
            steps();
            // Steps that click a closing button have hidden the dialog by now, and that button's
            // result stands. A QCOMPARE that fails inside the steps returns from their lambda
            // alone, so the dialog is still open here and gets kLeftOpen, which is neither
            // Accepted nor Rejected.
            if (dialog->isVisible())
                dialog->done(kLeftOpen);
        });
        const int result = dialog->exec();
        if (!ranModal)
            qWarning("the dialog was not the active modal window");
        // -1 differs from Accepted, Rejected and kLeftOpen, so a test that compares the result
        // fails when the dialog was not modal and active.
        return ranModal ? result : -1;
    }

    // Shows the dialog without a modal loop, active, for the keyboard tests.
    bool show()
    {
        dialog->show();
        // Without an active window a field gets no real keyboard focus, so callers check this
        // result before they test focus changes.
        return QTest::qWaitForWindowActive(dialog);
    }

    // The user's way to a quantity: Enter in the current stock selects the whole quantity
    // field, and the digits replace it.
    void typeQuantity(const QString& digits)
    {
        // The mouse reason does not make a line edit select its text, as Tab would. Return then
        // has to move on and select the "0" in the quantity: typing "5" gives "5", where an
        // unselected "0" would leave "05" or "50".
        txtGiacenza->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(txtGiacenza, Qt::Key_Return);
        QTest::keyClicks(txtAggiunta, digits);
    }
};

} // namespace

class TestTfrmGiacenza : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void opening_data();
    void opening();
    void applyWritesTheTotal_data();
    void applyWritesTheTotal();
    void annullaAfterComputeLeavesTheCard();
    void adjustGivesTheNewStockOrNothing_data();
    void adjustGivesTheNewStockOrNothing();
    void unreadableTextWritesZero();
    void onlyDigitsCanBeTyped_data();
    void onlyDigitsCanBeTyped();
    void editingKeysPass();
    void fullFieldCanBeEdited_data();
    void fullFieldCanBeEdited();
    void fullFieldStartsOver_data();
    void fullFieldStartsOver();
    void enterMovesTheFocus();
    void opensWithTheCaretInTheQuantity();
    void leavingNormalises_data();
    void leavingNormalises();
    void centredOnTheScreen();
};

void TestTfrmGiacenza::opening_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("cardStock");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cardAfter"); // the card's field once the opener has run
    QTest::addColumn<QString>("shown");     // current stock and total in the dialog
    QTest::newRow("add") << Operation::Add << QStringLiteral("12") << kAdd << QStringLiteral("12")
                         << QStringLiteral("12");
    QTest::newRow("subtract") << Operation::Subtract << QStringLiteral("12") << kSubtract
                              << QStringLiteral("12") << QStringLiteral("12");
    // The card keeps its blanks, because zeroEmptyStock() replaces a text only when nothing but
    // blanks is in it; the dialog shows the trimmed "7".
    QTest::newRow("blanks around") << Operation::Add << QStringLiteral(" 7\t") << kAdd
                                   << QStringLiteral(" 7\t") << QStringLiteral("7");
    QTest::newRow("empty card stock") << Operation::Subtract << QString() << kSubtract
                                      << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("blank card stock") << Operation::Add << QStringLiteral("   ") << kAdd
                                      << QStringLiteral("0") << QStringLiteral("0");
}

void TestTfrmGiacenza::opening()
{
    QFETCH(Operation, operation);
    QFETCH(QString, cardStock);
    QFETCH(QString, label);
    QFETCH(QString, cardAfter);
    QFETCH(QString, shown);
    Adjustment adjustment;
    adjustment.txtAggiunta->setText(QStringLiteral("5"));
    adjustment.open(operation, cardStock);
    QCOMPARE(adjustment.cardStock, cardAfter);
    QCOMPARE(adjustment.dialog->findChild<QLabel*>(QStringLiteral("lblAggiunta"))->text(), label);
    QCOMPARE(adjustment.txtGiacenza->text(), shown);
    QCOMPARE(adjustment.txtAggiunta->text(), QStringLiteral("0"));
    QCOMPARE(adjustment.txtTotale->text(), shown);
    QVERIFY(adjustment.txtTotale->isReadOnly());
}

// computeFirst tells whether btnTotale is clicked before btnAggiorna. Rows with and without it
// expect the same total, so applying has to do the sum by itself.
void TestTfrmGiacenza::applyWritesTheTotal_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("cardStock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("computeFirst");
    QTest::addColumn<QString>("total");
    QTest::newRow("12 + 5") << Operation::Add << QStringLiteral("12") << QStringLiteral("5") << true
                            << QStringLiteral("17");
    QTest::newRow("12 + 5, without computing")
        << Operation::Add << QStringLiteral("12") << QStringLiteral("5") << false
        << QStringLiteral("17");
    // 12 - 20 gives -8: the result is not stopped at zero.
    QTest::newRow("12 - 20") << Operation::Subtract << QStringLiteral("12") << QStringLiteral("20")
                             << true << QStringLiteral("-8");
    QTest::newRow("12 - 20, without computing")
        << Operation::Subtract << QStringLiteral("12") << QStringLiteral("20") << false
        << QStringLiteral("-8");
    // 12 + 9999 = 10011 has five digits. The line edit used here has no width set, so the whole
    // number must arrive, neither cut nor refused.
    QTest::newRow("wider than the card's field")
        << Operation::Add << QStringLiteral("12") << QStringLiteral("9999") << false
        << QStringLiteral("10011");
    QTest::newRow("empty card stock")
        << Operation::Add << QString() << QStringLiteral("3") << false << QStringLiteral("3");
    // A stock already below zero is valid input: -8 - 2 = -10.
    QTest::newRow("below zero already") << Operation::Subtract << QStringLiteral("-8")
                                        << QStringLiteral("2") << false << QStringLiteral("-10");
}

void TestTfrmGiacenza::applyWritesTheTotal()
{
    QFETCH(Operation, operation);
    QFETCH(QString, cardStock);
    QFETCH(QString, quantity);
    QFETCH(bool, computeFirst);
    QFETCH(QString, total);
    Adjustment adjustment;
    adjustment.open(operation, cardStock);
    QString typedQuantity;
    QString shownTotal;
    const int result = adjustment.exec([&] {
        adjustment.typeQuantity(quantity);
        typedQuantity = adjustment.txtAggiunta->text();
        if (computeFirst)
            QTest::mouseClick(adjustment.btnTotale, Qt::LeftButton);
        shownTotal = adjustment.txtTotale->text();
        QTest::mouseClick(adjustment.btnAggiorna, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(typedQuantity, quantity); // the digits replaced the initial "0"
    QCOMPARE(shownTotal, computeFirst ? total : adjustment.txtGiacenza->text());
    QCOMPARE(adjustment.txtTotale->text(), total);
    QCOMPARE(adjustment.newStock(), total);
}

void TestTfrmGiacenza::annullaAfterComputeLeavesTheCard()
{
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("12"));
    QString shownTotal;
    const int result = adjustment.exec([&] {
        adjustment.typeQuantity(QStringLiteral("5"));
        QTest::mouseClick(adjustment.btnTotale, Qt::LeftButton);
        shownTotal = adjustment.txtTotale->text();
        QTest::mouseClick(adjustment.btnChiudi, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(shownTotal, QStringLiteral("17"));
    QVERIFY(!adjustment.dialog->newStock());
}

void TestTfrmGiacenza::adjustGivesTheNewStockOrNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stock"); // empty: nothing comes back
    QTest::newRow("Applica e chiudi") << QStringLiteral("btnAggiorna") << QStringLiteral("17");
    QTest::newRow("Annulla") << QStringLiteral("btnChiudi") << QString();
}

void TestTfrmGiacenza::adjustGivesTheNewStockOrNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, stock);
    QWidget card;
    bool answered = false;
    QTimer::singleShot(0, &card, [&] {
        auto* dialog = qobject_cast<TfrmGiacenza*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("txtGiacenza"))->text(),
                 QStringLiteral("12"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAggiunta"))->setText(QStringLiteral("5"));
        dialog->findChild<QPushButton*>(button)->click();
        answered = true;
    });
    const std::optional<QString> total =
        TfrmGiacenza::adjust(&card, Operation::Add, QStringLiteral(" 12 "));
    QVERIFY(answered);
    QCOMPARE(total, stock.isEmpty() ? std::nullopt : std::optional<QString>(stock));
}

void TestTfrmGiacenza::unreadableTextWritesZero()
{
    // Only a pasted text can be unreadable; leaving the field would put "0" back, so the
    // field is filled while the focus stays in it and the apply comes from the keyboard.
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("12"));
    const int result = adjustment.exec([&] {
        adjustment.typeQuantity(QStringLiteral("5"));
        adjustment.txtAggiunta->setText(QStringLiteral("5 pezzi"));
        adjustment.btnAggiorna->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(adjustment.txtGiacenza->text(), QStringLiteral("0"));
    QCOMPARE(adjustment.txtAggiunta->text(), QStringLiteral("0"));
    QCOMPARE(adjustment.newStock(), QStringLiteral("0"));
}

void TestTfrmGiacenza::onlyDigitsCanBeTyped_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    for (const char* name : {"txtGiacenza", "txtAggiunta"}) {
        const QString field = QString::fromLatin1(name);
        // The lambda returns a pointer because a plain auto return type would drop the reference
        // that newRow() gives and try to copy the row. Each use dereferences it to go on with <<.
        const auto row = [&](const char* tag) {
            return &QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(tag)));
        };
        *row("digits") << field << QStringLiteral("0123456789") << QStringLiteral("0123456789");
        *row("letters") << field << QStringLiteral("aZx") << QString();
        *row("comma") << field << QStringLiteral("1,5") << QStringLiteral("15");
        *row("point") << field << QStringLiteral("1.5") << QStringLiteral("15");
        *row("signs") << field << QStringLiteral("-3+4") << QStringLiteral("34");
        *row("space") << field << QStringLiteral("1 2 ") << QStringLiteral("12");
        *row("mixed") << field << QStringLiteral("a1b2,3-4 e5") << QStringLiteral("12345");
    }
}

void TestTfrmGiacenza::onlyDigitsCanBeTyped()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Adjustment adjustment;
    QLineEdit* field = adjustment.field(qPrintable(fieldName));
    // The dialog is neither prepared nor shown here. Clearing leaves just the typed keys to
    // compare: "1,5" becomes "15", as a refused key is dropped and the ones after it still count.
    field->clear();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), text);
}

void TestTfrmGiacenza::fullFieldCanBeEdited_data()
{
    // Sixteen digits: the next typing key starts the field over, an editing key never does.
    editing_keys::addRows({{"txtGiacenza", QStringLiteral("1234567890123456")},
                           {"txtAggiunta", QStringLiteral("9876543210987654")},
                           {"txtAggiunta", QStringLiteral("1200")}});
}

void TestTfrmGiacenza::fullFieldCanBeEdited()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    // The columns fetched here are created by editing_keys::addRows(), so their names and types
    // must match what it declares.
    QFETCH(bool, caretAtEnd);
    QFETCH(int, keys);
    QFETCH(QString, after);
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("5"));
    QVERIFY(adjustment.show());
    QLineEdit* edit = adjustment.field(field.toLatin1().constData());
    edit->setFocus();
    // Set after the focus has moved, so that the key presses start from exactly this text.
    edit->setText(text);
    editing_keys::press(edit, caretAtEnd, keys);
    QCOMPARE(edit->text(), after);
}

void TestTfrmGiacenza::editingKeysPass()
{
    Adjustment adjustment;
    for (QLineEdit* field : {adjustment.txtGiacenza, adjustment.txtAggiunta}) {
        // setText() leaves the caret at the end. Two Left keys give 123|45, so Backspace takes the
        // 3 and Delete then takes the 4.
        field->setText(QStringLiteral("12345"));
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Backspace); // 12|45
        QCOMPARE(field->text(), QStringLiteral("1245"));
        QTest::keyClick(field, Qt::Key_Delete); // 12|5
        QCOMPARE(field->text(), QStringLiteral("125"));
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClicks(field, QStringLiteral("9"));
        QCOMPARE(field->text(), QStringLiteral("1259"));
        // Home is not among the keys that pass: the digit goes where the cursor was.
        QTest::keyClick(field, Qt::Key_Home);
        // Had Home moved the caret, the result would be "71259".
        QTest::keyClicks(field, QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("12597"));
    }
}

void TestTfrmGiacenza::fullFieldStartsOver_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    const QString sixteen = QStringLiteral("1234567890123456");
    const QString fifteen = sixteen.left(15);
    QTest::newRow("17th digit") << sixteen << int(Qt::Key_7) << QStringLiteral("7");
    // Fullness is judged before the key goes in: fifteen digits still accept one more and become
    // sixteen.
    QTest::newRow("16th digit") << fifteen << int(Qt::Key_7) << fifteen + QLatin1Char('7');
    // The full field is emptied first and the letter is then refused, so nothing remains.
    QTest::newRow("a letter empties it") << sixteen << int(Qt::Key_A) << QString();
    QTest::newRow("Backspace edits") << sixteen << int(Qt::Key_Backspace) << fifteen;
    QTest::newRow("Left moves") << sixteen << int(Qt::Key_Left) << sixteen;
    // Eighteen characters start over too, so the limit is "sixteen or more" and not "exactly
    // sixteen".
    QTest::newRow("longer than 16")
        << sixteen + QStringLiteral("99") << int(Qt::Key_0) << QStringLiteral("0");
    // Blanks alone trim to nothing: the field does not start over.
    QTest::newRow("blanks only") << QString(16, QLatin1Char(' ')) << int(Qt::Key_5)
                                 << QString(16, QLatin1Char(' ')) + QLatin1Char('5');
}

void TestTfrmGiacenza::fullFieldStartsOver()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    Adjustment adjustment;
    for (QLineEdit* field : {adjustment.txtGiacenza, adjustment.txtAggiunta}) {
        field->setText(before);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), after);
    }
}

// The current stock is already filled in: the user types the quantity at once, and the first
// digit replaces its "0".
void TestTfrmGiacenza::opensWithTheCaretInTheQuantity()
{
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("12"));
    const int result = adjustment.exec([&] {
        QCOMPARE(QApplication::focusWidget(), adjustment.txtAggiunta);
        QTest::keyClicks(adjustment.txtAggiunta, QStringLiteral("5"));
        QCOMPARE(adjustment.txtAggiunta->text(), QStringLiteral("5"));
        adjustment.btnAggiorna->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(adjustment.newStock(), QStringLiteral("17"));
}

void TestTfrmGiacenza::enterMovesTheFocus()
{
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("12"));
    QVERIFY(adjustment.show());
    adjustment.txtGiacenza->setFocus();
    QTRY_COMPARE(adjustment.dialog->focusWidget(), adjustment.txtGiacenza);
    QTest::keyClick(adjustment.txtGiacenza, Qt::Key_Return);
    QCOMPARE(adjustment.dialog->focusWidget(), adjustment.txtAggiunta);
    QTest::keyClick(adjustment.txtAggiunta, Qt::Key_Enter);
    QCOMPARE(adjustment.dialog->focusWidget(), adjustment.btnTotale);
    // Enter only moved the focus: nothing was computed or closed.
    QCOMPARE(adjustment.txtTotale->text(), QStringLiteral("12"));
    QVERIFY(adjustment.dialog->isVisible());
    QVERIFY(!adjustment.dialog->newStock());
}

// The rows run for both fields. "2,5" is read with a decimal comma and its half goes up to 3;
// typed by hand, the comma would be dropped, leaving 25. In the last row 9999999999999999 lies
// above 2^53, where a double holds even whole numbers only, so it becomes 10000000000000000, one
// digit longer than the typed text.
void TestTfrmGiacenza::leavingNormalises_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // typed at the end after `text` is set
    QTest::addColumn<QString>("after");
    for (const char* name : {"txtGiacenza", "txtAggiunta"}) {
        const QString field = QString::fromLatin1(name);
        const auto row = [&](const char* tag) {
            return &QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(tag)));
        };
        *row("007 typed") << field << QString() << QStringLiteral("007") << QStringLiteral("7");
        *row("emptied") << field << QString() << QString() << QStringLiteral("0");
        *row("blanks") << field << QStringLiteral("  ") << QString() << QStringLiteral("0");
        *row("unreadable paste") << field << QStringLiteral("12 pezzi") << QString()
                                 << QStringLiteral("0");
        *row("decimal paste") << field << QStringLiteral("2,5") << QString() << QStringLiteral("3");
        // A stock below zero, handed over by the card, stays as it is.
        *row("whole negative") << field << QStringLiteral("-3") << QString()
                               << QStringLiteral("-3");
        *row("16 digits") << field << QString() << QStringLiteral("9999999999999999")
                          << QStringLiteral("10000000000000000");
    }
}

void TestTfrmGiacenza::leavingNormalises()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Adjustment adjustment;
    adjustment.open(Operation::Add, QStringLiteral("12"));
    QVERIFY(adjustment.show());
    QLineEdit* field = adjustment.field(qPrintable(fieldName));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->setText(text);
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), text + typed); // unchanged while the focus stays
    // Moving the focus to the button triggers the rewrite. The button is not clicked, so the
    // dialog stays open and the field can still be read.
    adjustment.btnChiudi->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(field->text(), after);
}

void TestTfrmGiacenza::centredOnTheScreen()
{
    Adjustment adjustment;
    // A small card in the corner tells the two placements apart: a dialog centred on its parent,
    // the usual place for one, would lie far from the middle of the screen.
    adjustment.card.setGeometry(0, 0, 300, 200);
    adjustment.card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&adjustment.card));
    adjustment.open(Operation::Add, QStringLiteral("1"));
    QPoint centre;
    // Measured while the dialog is visible, with its frame included. The steps leave it open, so
    // exec() closes it, and its result is of no interest here.
    adjustment.exec([&] { centre = adjustment.dialog->frameGeometry().center(); });
    const QPoint offset = centre - adjustment.dialog->screen()->availableGeometry().center();
    // Halving odd sizes can shift the centre by a pixel. The limit is on |x| + |y|: an offset of
    // 1,1 passes and 2,1 fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below it.
QTEST_MAIN(TestTfrmGiacenza)
#include "test_TfrmGiacenza.moc"
