#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "archive_cards.h"
#include "card/TfrmMagazzino.h"
#include "common/clock.h"
#include "common_seam_guards.h"
#include "controls.h"
#include "editing_keys.h"
#include "held_lock.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include <functional>

namespace {

// The number fields and their record fields.
const QHash<QString, Field> kFields = {{QStringLiteral("txtGiacenza"), Field::Giacenza},
                                       {QStringLiteral("txtAvviso"), Field::Avviso},
                                       {QStringLiteral("txtCosto"), Field::Costo},
                                       {QStringLiteral("txtPrezzo"), Field::Prezzo}};

// The message tells the two kinds of save apart: this one means a card was appended, the next that
// an archived card was rewritten in place.
const QString kInserita = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
const QString kAggiornata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Builds the whole warning, so that tests compare the exact text. The argument is the Italian name
// with its article: "il costo unitario" gives "... necessario indicare il costo unitario."
QString required(const char* what)
{
    return QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ") +
           QString::fromUtf8(what) + u'.';
}

// Runs `action` on the modal window that the next step opens, once it is shown.
void onNextModal(std::function<void(QWidget*)> action)
{
    // The zero timer fires when an event loop next runs, and that is the loop of the modal window
    // itself, while the caller is still blocked in the click. This function must therefore be
    // called before the step that opens the window. The action is captured by value because this
    // function has returned by the time it runs.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

} // namespace

// Typing a card, saving it, new and duplicate, the entry rules of the fields, and the two
// dialogs whose results go into the card: the date picker and the stock adjustment.
class TestCardEditing : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before init creates the first window.
    void initTestCase() { initArtwork(); }
    // QtTest runs init and cleanup around each data row too, so no row sees the cards or messages
    // of another.
    void init();
    void cleanup();

    void moneyFieldNormalisedOnLeaving_data();
    void moneyFieldNormalisedOnLeaving();
    void quantityFieldTakesOnlyDigits();
    void fullNumberFieldCanBeEdited_data();
    void fullNumberFieldCanBeEdited();
    void keypadDecimalTypesAComma();
    void enterWalksTheCycle();
    void requiredFieldsInOrder();
    void saveAppendsThenUpdatesInPlace();
    void emptyStockSavedAsZero();
    void duplicate();
    void newEmptiesTheCard();
    void changedCardAsksBeforeItIsReplaced_data();
    void changedCardAsksBeforeItIsReplaced();
    void answerToTheQuestionThenWhatIsShown_data();
    void answerToTheQuestionThenWhatIsShown();
    void unchangedCardAsksNothing();
    void failedSaveOfTheQuestionKeepsTheCard();
    void noFieldFocusedAfterSave();
    void failingArchiveKeepsTheTypedCard();
    void archiveHeldByAnotherCopySaysSo();
    void numberTooLongForTheArchiveIsRefused();
    void expiryDateField();
    void stockAdjustment_data();
    void stockAdjustment();

private:
    // Looks the control up in the current window at each call, so no pointer outlives the window
    // that init replaces. Line edits are the default type; labels, check boxes and buttons name
    // theirs.
    template <typename T = QLineEdit> T* field(const char* name) const
    {
        return control<T>(*m_window, name);
    }
    // The checks after a click rely on the handler having finished when this returns, with any
    // dialog it opened already closed.
    void click(const char* button) { field<QAbstractButton>(button)->click(); }
    // Types into a field as the user does: focus, select all, keys.
    void type(const char* name, const QString& text)
    {
        // Selecting everything makes the first key replace the old content. With an empty text no
        // key is sent, so the old content stays; tests that need an empty field call clear()
        // instead.
        QLineEdit* edit = field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Fills the six required fields of a card that can be saved.
    void typeValidCard(const QString& code);
    // Counts the cards through an archive opened here, so the number comes from what was stored
    // and not from the window.
    int cardCount() const
    {
        Archive archive = Archive::OpenArchive();
        const int count = archive.CardCount();
        archive.CloseArchive();
        return count;
    }
    // Takes the number that lblPosizione shows, which starts at 1, while ReadCard counts from 0:
    // card(8) reads index 7. The number must be at least 1.
    TSchedaProdotto card(int number) const
    {
        Archive archive = Archive::OpenArchive();
        TSchedaProdotto read = archive.ReadCard(number - 1);
        archive.CloseArchive();
        return read;
    }
    // The texts recorded since the test began or since it last cleared m_messages->shown.
    QStringList shown() const { return m_messages->texts(); }

    // These four are set up by init and released by cleanup in an order that matters: the window
    // comes last and goes first, because the others must be in place for as long as it exists.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::optional<FixedClock> m_clock;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmMagazzino> m_window;
};

// Folder, recorder and clock are ready before the window is constructed, so its constructor
// already runs with them. The date is fixed so that the date picker has a known today to start on.
void TestCardEditing::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    m_messages = std::make_unique<MessageRecorder>();
    m_clock.emplace(QDate(2026, 3, 5));
    m_window = std::make_unique<TfrmMagazzino>();
    m_window->show();
    // Focus changes and the rules that run on leaving a field need an active window. If this check
    // fails, QtTest does not run the test function.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestCardEditing::cleanup()
{
    // The window goes first, while the recorder, folder and clock that it may still use exist.
    m_window.reset();
    m_messages.reset();
    m_folder.reset();
    m_clock.reset();
}

// Cost and price are typed short on purpose: "2,5" and "3,2" must reach the archive as "2,50" and
// "3,20". The price comes last and keeps the focus, so a Save that follows meets a field not yet
// left.
void TestCardEditing::typeValidCard(const QString& code)
{
    type("txtCodice", code);
    type("txtCosto", QStringLiteral("2,5"));
    type("txtNome", QStringLiteral("Latte intero"));
    type("txtTipologia", QStringLiteral("Latticini"));
    // Set directly because keys act differently in this field: a letter opens the date picker,
    // which would block here.
    field("txtDataSca")->setText(QStringLiteral("05/04/2026"));
    type("txtPrezzo", QStringLiteral("3,2"));
}

// Rounding follows the double nearest to the typed number, so half cents do not all go up. 12,345
// is stored slightly above the half and gives 12,35; 2,675 is stored slightly below and gives
// 2,67, as 0,015 gives 0,01. Two commas make no number, so "1,2,3" becomes 0,00.
void TestCardEditing::moneyFieldNormalisedOnLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Every row of the money table, typed key by key.
    const char* const rows[][2] = {
        {"12", "12,00"},     {"12,5", "12,50"}, {"12,346", "12,35"}, {"12,344", "12,34"},
        {"12,345", "12,35"}, {"2,675", "2,67"}, {"0,015", "0,01"},   {"0,004", "0,00"},
        {",5", "0,50"},      {"5,", "5,00"},    {"007", "7,00"},     {"1,2,3", "0,00"},
    };
    // Rows are named after the typed text, so the empty text needs a name of its own.
    QTest::newRow("nothing") << QString() << QStringLiteral("0,00");
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    // Letters, point, sign and blank are not typed at all.
    QTest::newRow("filtered keys") << QStringLiteral("1a.-2 ,5") << QStringLiteral("12,50");
}

void TestCardEditing::moneyFieldNormalisedOnLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    for (const char* name : {"txtCosto", "txtPrezzo"}) {
        type(name, typed);
        // Tab leaves the field, and that is when the text is rewritten. In the last row the filter
        // has already reduced "1a.-2 ,5" to "12,5", which becomes "12,50" here.
        QTest::keyClick(field(name), Qt::Key_Tab);
        QCOMPARE(field(name)->text(), shown);
    }
}

void TestCardEditing::quantityFieldTakesOnlyDigits()
{
    // The filter drops the comma, the minus and the letter as they are typed and keeps 0, 0, 1 and
    // 2. The leading zeros go on leaving, not before.
    type("txtGiacenza", QStringLiteral("0,0-1a2"));
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("0012"));
    field("txtNome")->setFocus();
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("12"));

    // A pasted text goes through the same rule on leaving; a whole negative stays.
    field("txtAvviso")->setFocus();
    // setText bypasses the key filter, which refuses a minus, so the sign reaches the rule that
    // runs on leaving.
    field("txtAvviso")->setText(QStringLiteral("-3"));
    field("txtNome")->setFocus();
    QCOMPARE(field("txtAvviso")->text(), QStringLiteral("-3"));
    field("txtAvviso")->setFocus();
    // An emptied quantity becomes 0 on leaving instead of staying blank.
    field("txtAvviso")->clear();
    field("txtNome")->setFocus();
    QCOMPARE(field("txtAvviso")->text(), QStringLiteral("0"));
}

// Only the field and its text are given here. The test also fetches caretAtEnd, keys and after, so
// addRows has to supply those columns.
void TestCardEditing::fullNumberFieldCanBeEdited_data()
{
    // Full to the record field's width, and a stock longer than that (put there by the stock
    // dialog, refused by Save) that the user must be able to shorten.
    editing_keys::addRows({{"txtGiacenza", QStringLiteral("1200")},
                           {"txtGiacenza", QStringLiteral("10011")},
                           {"txtAvviso", QStringLiteral("150")},
                           {"txtCosto", QStringLiteral("123456789,00")},
                           {"txtPrezzo", QStringLiteral("987654321,50")}});
}

void TestCardEditing::fullNumberFieldCanBeEdited()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, caretAtEnd);
    QFETCH(int, keys);
    QFETCH(QString, after);
    // The fetched column named field hides the member function, hence this->. The text is set
    // after the focus, so the field is already entered when it gets its full content.
    QLineEdit* edit = this->field(field.toLatin1().constData());
    edit->setFocus();
    edit->setText(text);
    editing_keys::press(edit, caretAtEnd, keys);
    QCOMPARE(edit->text(), after);
    // Still full or fuller: a digit is held back; where there is room it is typed.
    const int width = layoutOf(kFields.value(field)).width;
    // A digit goes in only while the text is shorter than the record field. If the stock 10011 is
    // shortened to 1001 it still fills its 4 characters and the 7 is refused; at 100 there is room
    // and it is typed.
    QTest::keyClick(edit, Qt::Key_7);
    QCOMPARE(edit->text().size(), after.size() + (after.size() < width ? 1 : 0));
}

void TestCardEditing::keypadDecimalTypesAComma()
{
    // A keyboard whose keypad sends a point: in a money field it is the decimal comma.
    type("txtCosto", QStringLiteral("4"));
    // The modifier alone decides: the same key without KeypadModifier is dropped in a money field.
    QTest::keyClick(field("txtCosto"), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(field("txtCosto"), QStringLiteral("9"));
    QCOMPARE(field("txtCosto")->text(), QStringLiteral("4,9"));
    QTest::keyClick(field("txtCosto"), Qt::Key_Tab);
    QCOMPARE(field("txtCosto")->text(), QStringLiteral("4,90"));
    // The main keyboard's point stays discarded, and the keypad types no comma in a quantity.
    type("txtPrezzo", QStringLiteral("4.9"));
    // The point is lost, not converted, so 4.9 typed on the main keyboard reads 49 and not 4,9.
    QCOMPARE(field("txtPrezzo")->text(), QStringLiteral("49"));
    type("txtGiacenza", QStringLiteral("4"));
    QTest::keyClick(field("txtGiacenza"), Qt::Key_Period, Qt::KeypadModifier);
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("4"));
}

namespace {

// A card that can be saved, in the stock alert list (stock 0, threshold 5).
TSchedaProdotto completeCard(const QString& code)
{
    // Save needs cost, price, category and expiry date. Adding them here lets a Yes to the
    // question really save the card. Being in the stock alert list makes the card reachable by the
    // recall road too.
    TSchedaProdotto c = cardNamed(code);
    c.setField(Field::Costo, QStringLiteral("1,00"));
    c.setField(Field::Prezzo, QStringLiteral("2,00"));
    c.setField(Field::Giacenza, QStringLiteral("0"));
    c.setField(Field::Avviso, QStringLiteral("5"));
    c.setField(Field::Tipologia, QStringLiteral("Latticini"));
    c.setField(Field::DataSca, QStringLiteral("05/04/2026"));
    return c;
}

// The question asked when a changed card is about to be replaced or its window closed.
const QString kSalvareModifiche = QStringLiteral("Salvare le modifiche alla scheda corrente?");

} // namespace

// Five ways of leaving the card times three answers, 15 rows in all. The answer travels as an int
// and is turned back into messages::Answer when it is queued.
void TestCardEditing::changedCardAsksBeforeItIsReplaced_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("answer");
    for (const char* road : {"arrow", "Nuovo", "recall", "Esci", "close box"}) {
        QTest::addRow("%s, yes", road) << QString::fromLatin1(road) << int(messages::Answer::Yes);
        QTest::addRow("%s, no", road) << QString::fromLatin1(road) << int(messages::Answer::No);
        QTest::addRow("%s, cancel", road)
            << QString::fromLatin1(road) << int(messages::Answer::Cancel);
    }
}

// Typing into a card shown from the archive, then leaving it: Yes saves and goes on, No goes
// on and drops the typing, Cancel stays on the typed card.
void TestCardEditing::changedCardAsksBeforeItIsReplaced()
{
    QFETCH(QString, road);
    QFETCH(int, answer);
    appendCards({completeCard(QStringLiteral("C1")), completeCard(QStringLiteral("C2"))});
    click("cmdPrimo");
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QStringLiteral("1"));
    type("txtNote", QStringLiteral("cambiata"));
    m_messages->answers.enqueue(messages::Answer(answer));

    if (road == QLatin1String("arrow")) {
        click("cmdUltimo");
    } else if (road == QLatin1String("Nuovo")) {
        click("btnNuovo");
    } else if (road == QLatin1String("recall")) {
        onNextModal([](QWidget* list) {
            QVERIFY(QTest::qWaitForWindowExposed(list));
            auto* view = list->findChild<QListView*>(QStringLiteral("lstRecords"));
            const QRect second = view->visualRect(view->model()->index(1, 0)); // C2
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        });
        click("btnSottoscorta");
        QVERIFY(!QApplication::activeModalWidget());
    } else if (road == QLatin1String("Esci")) {
        click("btnEsci");
    } else {
        m_window->close();
    }

    QCOMPARE(shown().value(0), kSalvareModifiche);
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Question);
    const bool goesOn = answer != int(messages::Answer::Cancel);
    const bool leaves = road == QLatin1String("Esci") || road == QLatin1String("close box");
    QCOMPARE(m_window->isVisible(), !(goesOn && leaves));
    if (!goesOn) {
        QCOMPARE(shown().size(), 1);
        QCOMPARE(field("txtNote")->text(), QStringLiteral("cambiata"));
        QCOMPARE(field<QLabel>("lblPosizione")->text(), QStringLiteral("1"));
    } else if (!leaves) {
        const QString now = road == QLatin1String("Nuovo") ? QString() : QStringLiteral("2");
        QCOMPARE(field<QLabel>("lblPosizione")->text(), now);
        QCOMPARE(field("txtNote")->text(), QString());
    }
    const bool saved = answer == int(messages::Answer::Yes);
    QCOMPARE(shown().contains(kAggiornata), saved);
    QCOMPARE(card(1).field(Field::Note), saved ? QStringLiteral("cambiata") : QString());
    QCOMPARE(cardCount(), 2);
}

void TestCardEditing::answerToTheQuestionThenWhatIsShown_data()
{
    QTest::addColumn<int>("start");     // the card changed: its number, or 0 for a new card
    QTest::addColumn<QString>("road");  // what leaves it
    QTest::addColumn<bool>("yes");      // the answer to the question: Yes, else No
    QTest::addColumn<QString>("shown"); // lblPosizione afterwards; "closed": the window left
    QTest::addColumn<bool>("changed");  // the card shown carries the typed note

    const QString closed = QStringLiteral("closed");
    // Yes: the card is saved, then the road shows the archive as it is after the save.
    QTest::newRow("1, First, yes") << 1 << "cmdPrimo" << true << "1" << true;
    QTest::newRow("2, First, yes") << 2 << "cmdPrimo" << true << "1" << false;
    QTest::newRow("2, Previous, yes") << 2 << "cmdIndietro" << true << "1" << false;
    QTest::newRow("2, Next, yes") << 2 << "cmdAvanti" << true << "3" << false;
    QTest::newRow("3, Last, yes") << 3 << "cmdUltimo" << true << "3" << true;
    QTest::newRow("2, Last, yes") << 2 << "cmdUltimo" << true << "3" << false;
    QTest::newRow("new, First, yes") << 0 << "cmdPrimo" << true << "1" << false;
    QTest::newRow("new, Previous, yes") << 0 << "cmdIndietro" << true << "1" << false;
    QTest::newRow("new, Next, yes") << 0 << "cmdAvanti" << true << "1" << false;
    QTest::newRow("new, Last, yes") << 0 << "cmdUltimo" << true << "4" << true;
    QTest::newRow("2, recall of the same card, yes") << 2 << "C2" << true << "2" << true;
    QTest::newRow("2, recall of another card, yes") << 2 << "C1" << true << "1" << false;
    QTest::newRow("new, recall, yes") << 0 << "C3" << true << "3" << false;
    QTest::newRow("2, Nuovo, yes") << 2 << "btnNuovo" << true << "" << false;
    QTest::newRow("new, Nuovo, yes") << 0 << "btnNuovo" << true << "" << false;
    QTest::newRow("2, Esci, yes") << 2 << "btnEsci" << true << closed << false;
    QTest::newRow("new, Esci, yes") << 0 << "btnEsci" << true << closed << false;
    // No: the changes are dropped and the road shows the card as the archive holds it.
    QTest::newRow("1, First, no") << 1 << "cmdPrimo" << false << "1" << false;
    QTest::newRow("3, Last, no") << 3 << "cmdUltimo" << false << "3" << false;
    QTest::newRow("new, Last, no") << 0 << "cmdUltimo" << false << "3" << false;
    QTest::newRow("2, recall of the same card, no") << 2 << "C2" << false << "2" << false;
    QTest::newRow("2, Nuovo, no") << 2 << "btnNuovo" << false << "" << false;
    QTest::newRow("new, Esci, no") << 0 << "btnEsci" << false << closed << false;
}

// A changed card (one of three in the archive, or a new one) is left by a road and the question
// answered. Then the window shows the card the road leads to as the archive holds it, and a
// further Save of what is shown never writes an older version of a card back.
void TestCardEditing::answerToTheQuestionThenWhatIsShown()
{
    QFETCH(int, start);
    QFETCH(QString, road);
    QFETCH(bool, yes);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    const QString note = QStringLiteral("cambiata");
    appendCards({completeCard(QStringLiteral("C1")), completeCard(QStringLiteral("C2")),
                 completeCard(QStringLiteral("C3"))});
    if (start > 0) {
        m_window->ShowCard(card(start), start);
    } else {
        typeValidCard(QStringLiteral("C4"));
    }
    type("txtNote", note);
    m_messages->answers.enqueue(yes ? messages::Answer::Yes : messages::Answer::No);

    if (road.startsWith(u'C')) {
        onNextModal([road](QWidget* list) {
            QVERIFY(QTest::qWaitForWindowExposed(list));
            auto* view = list->findChild<QListView*>(QStringLiteral("lstRecords"));
            const QModelIndexList rows = view->model()->match(
                view->model()->index(0, 0), Qt::DisplayRole, road, 1, Qt::MatchContains);
            QCOMPARE(rows.size(), 1);
            const QRect row = view->visualRect(rows.first());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
        });
        click("btnSottoscorta");
        QVERIFY(!QApplication::activeModalWidget());
    } else {
        click(road.toLatin1().constData());
    }

    QCOMPARE(this->shown().value(0), kSalvareModifiche);
    const int saved = yes ? (start > 0 ? start : 4) : 0; // the card the answer saved
    QCOMPARE(cardCount(), saved == 4 ? 4 : 3);
    for (int k = 1; k <= cardCount(); ++k)
        QCOMPARE(card(k).field(Field::Note), k == saved ? note : QString());
    if (shown == QLatin1String("closed")) {
        QVERIFY(!m_window->isVisible());
        return;
    }
    QVERIFY(m_window->isVisible());
    QCOMPARE(field<QLabel>("lblPosizione")->text(), shown);
    QCOMPARE(field("txtNote")->text(), changed ? note : QString());
    if (shown.isEmpty())
        return;
    QCOMPARE(field("txtCodice")->text(), card(shown.toInt()).field(Field::Codice));

    // What is shown is what the archive holds: saving it again changes no card.
    QByteArrayList before;
    for (int k = 1; k <= cardCount(); ++k)
        before << recordBytes(card(k));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(this->shown(), QStringList{kAggiornata});
    QCOMPARE(cardCount(), int(before.size()));
    for (int k = 1; k <= cardCount(); ++k)
        QCOMPARE(recordBytes(card(k)), before.at(k - 1));
}

// Browsing, New and leaving a card as it was shown ask nothing; neither does a card saved.
void TestCardEditing::unchangedCardAsksNothing()
{
    appendCards({completeCard(QStringLiteral("C1")), completeCard(QStringLiteral("C2"))});
    click("btnNuovo");
    click("cmdPrimo");
    field("txtNote")->setFocus(); // entered and left, nothing typed
    click("cmdAvanti");
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QStringLiteral("2"));
    type("txtNote", QStringLiteral("nuova nota"));
    click("btnSalva");
    click("cmdPrimo");
    click("btnDuplica"); // the copy as it is shown
    click("btnNuovo");
    click("btnEsci");
    QVERIFY(!shown().contains(kSalvareModifiche));
    QVERIFY(!m_window->isVisible());
}

// Yes on a card that cannot be saved (a required field is empty) keeps it in the window.
void TestCardEditing::failedSaveOfTheQuestionKeepsTheCard()
{
    type("txtNome", QStringLiteral("Latte"));
    // Yes leads to a save, which stops at the first required field, the code. That gives two
    // messages in order, the question and then the warning, and New is not carried out.
    m_messages->answers.enqueue(messages::Answer::Yes);
    click("btnNuovo");
    QCOMPARE(shown(), (QStringList{kSalvareModifiche, required("il codice articolo")}));
    QCOMPARE(field("txtNome")->text(), QStringLiteral("Latte"));
    // Either form counts as nothing saved: no archive file at all, or an archive without cards.
    QVERIFY(!QFile::exists(archivePath()) || cardCount() == 0);
}

// After Save, and after its message box has given the focus back, no field has the focus.
void TestCardEditing::noFieldFocusedAfterSave()
{
    typeValidCard(QStringLiteral("A1"));
    // Gives Save a focus to remove; the note is a field that Save has no reason to focus itself.
    field("txtNote")->setFocus();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    // A message box takes the window's activation and gives it back when it closes.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // On activation Qt gives the focus back to the widget the window remembers. Save must
    // therefore clear that memory as well, or a field would regain the focus here.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (QLineEdit* edit : m_window->findChildren<QLineEdit*>())
        QVERIFY2(!edit->hasFocus(), qPrintable(edit->objectName()));
    // The eff widget of a field shows while the field has the focus, so these must be hidden too.
    QVERIFY(!field<QWidget>("effCodice")->isVisible());
    QVERIFY(!field<QWidget>("effNote")->isVisible());
}

// Enter moves through 15 fields from the code to the expiry date. The walk stops there because
// Enter in the date field opens the picker. The way from the note to the price and back to the
// code is checked separately, with both Return and the keypad's Enter.
void TestCardEditing::enterWalksTheCycle()
{
    const char* const cycle[] = {"txtCodice",    "txtCosto",           "txtNome",
                                 "txtGiacenza",  "txtAvviso",          "txtUM",
                                 "txtTipologia", "txtCaratteristiche", "txtCollocazione",
                                 "txtDitta",     "txtAgente",          "txtRecapito",
                                 "txtDocumento", "txtPagamento",       "txtDataSca"};
    field(cycle[0])->setFocus();
    for (std::size_t i = 1; i < std::size(cycle); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(cycle[i]));
    }
    field("txtNote")->setFocus();
    QTest::keyClick(field("txtNote"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtPrezzo"));
    QTest::keyClick(field("txtPrezzo"), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtCodice"));
    // The highlight follows the focus: it appears on the field just entered and is gone from the
    // one just left.
    QVERIFY(field<QWidget>("effCodice")->isVisible());
    QVERIFY(!field<QWidget>("effPrezzo")->isVisible());
}

void TestCardEditing::requiredFieldsInOrder()
{
    // The rows stand in the order in which Save checks the fields. Each step expects the warning
    // for its own field and then fills it, so the next Save gets one field further. A new required
    // field needs a row at its place in that order.
    const struct
    {
        const char* field;
        const char* message;
        const char* fill;
    } steps[] = {
        {"txtCodice", "il codice articolo", "A1"},
        {"txtCosto", "il costo unitario", "2"},
        {"txtNome", "il nome del prodotto", "Latte"},
        {"txtTipologia", "la categoria merceologica", "Latticini"},
        {"txtDataSca", "la data di scadenza del prodotto", "05/04/2026"},
        {"txtPrezzo", "il prezzo di vendita", "3"},
    };
    // Every required field empty (the money fields too): only the first is reported each time.
    field("txtCosto")->clear();
    // clear() does not leave the field, so the two stay empty here instead of turning into 0,00,
    // which would count as filled in.
    field("txtPrezzo")->clear();
    for (const auto& step : steps) {
        m_messages->shown.clear();
        click("btnSalva");
        QCOMPARE(shown(), QStringList{required(step.message)});
        QCOMPARE(m_messages->shown[0].kind, messages::Kind::Warning);
        // The warning also puts the focus on the field to fill.
        QCOMPARE(m_window->focusWidget(), field(step.field));
        QVERIFY(!QFile::exists(archivePath()) || cardCount() == 0);
        // QByteArray compares the characters, where two plain pointers would compare addresses.
        // The date is set directly for the same reason as in typeValidCard.
        if (QByteArray(step.field) == "txtDataSca")
            field(step.field)->setText(QString::fromLatin1(step.fill));
        else
            type(step.field, QString::fromLatin1(step.fill));
    }
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    QCOMPARE(cardCount(), 1);
}

void TestCardEditing::saveAppendsThenUpdatesInPlace()
{
    appendCards(cardsNamed({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"),
                            QStringLiteral("C4"), QStringLiteral("C5"), QStringLiteral("C6"),
                            QStringLiteral("C7")}));
    typeValidCard(QStringLiteral("NUOVO"));
    field<QCheckBox>("chkPagato")->setChecked(true);
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Information);
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QStringLiteral("8"));
    QCOMPARE(cardCount(), 8);
    const TSchedaProdotto saved = card(8);
    QCOMPARE(saved.field(Field::Codice), QStringLiteral("NUOVO"));
    QCOMPARE(saved.field(Field::Costo), QStringLiteral("2,50"));
    QCOMPARE(saved.field(Field::Prezzo), QStringLiteral("3,20"));
    QCOMPARE(saved.field(Field::DataSca), QStringLiteral("05/04/2026"));
    QCOMPARE(saved.field(Field::Pagato), kPagatoSi);

    // Card 3 loaded, its note changed, saved: rewritten in place, the count unchanged.
    m_window->ShowCard(card(3), 3);
    typeValidCard(QStringLiteral("C3"));
    type("txtNote", QStringLiteral("nota nuova"));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kAggiornata});
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QStringLiteral("3"));
    QCOMPARE(cardCount(), 8);
    QCOMPARE(card(3).field(Field::Note), QStringLiteral("nota nuova"));
    QCOMPARE(card(3).field(Field::Pagato), kPagatoSi); // as card 3 was shown
    QCOMPARE(recordBytes(card(2)), recordBytes(cardNamed(QStringLiteral("C2"))));
    QCOMPARE(recordBytes(card(4)), recordBytes(cardNamed(QStringLiteral("C4"))));
}

void TestCardEditing::emptyStockSavedAsZero()
{
    typeValidCard(QStringLiteral("A1"));
    // Neither field is entered or left after this, so it is Save that must turn the empty text and
    // the blanks into 0, in the window as well as in the record.
    field("txtGiacenza")->clear();
    field("txtAvviso")->setText(QStringLiteral("  "));
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtAvviso")->text(), QStringLiteral("0"));
    QCOMPARE(card(1).field(Field::Giacenza), QStringLiteral("0"));
    QCOMPARE(card(1).field(Field::Avviso), QStringLiteral("0"));
}

void TestCardEditing::duplicate()
{
    // A card not in the archive cannot be duplicated.
    typeValidCard(QStringLiteral("A1"));
    // The card has been typed but not saved, so the request is refused and the typed card remains.
    click("btnDuplica");
    QCOMPARE(shown(),
             QStringList{QStringLiteral("Attenzione: la duplicazione di una scheda pu\u00F2 "
                                        "avvenire soltanto dopo che questa \u00E8 stata inserita "
                                        "in archivio.")});
    QCOMPARE(field("txtCodice")->text(), QStringLiteral("A1"));

    click("btnSalva");
    // Gives the saved card a file name in the window, to show that the copy does not take it over.
    field<QLabel>("lblFile01")->setText(QStringLiteral("fattura.pdf"));
    m_messages->shown.clear();
    click("btnDuplica");
    QCOMPARE(shown(), QStringList{QStringLiteral(
                          "E' ora possibile apportare le proprie modifiche alla scheda "
                          "corrente.\n\r\n\rAl termine premere Salva per inserire la scheda in "
                          "archivio.")});
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Information);
    // An empty position marks the card as not archived, and that is why the next Save appends
    // instead of rewriting card 1.
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QString());
    QCOMPARE(field<QLabel>("lblFile01")->text(), QString());
    QCOMPARE(field("txtCodice")->text(), QStringLiteral("A1"));
    QCOMPARE(m_window->focusWidget(), field("txtCodice"));

    // Taken before the second save and compared after it: saving the copy must leave the
    // original's bytes alone. The copy keeps the code A1, so two cards with the same code are
    // accepted.
    const QByteArray first = recordBytes(card(1));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    QCOMPARE(cardCount(), 2);
    QCOMPARE(recordBytes(card(1)), first);
    QCOMPARE(card(2).field(Field::Codice), QStringLiteral("A1"));
}

void TestCardEditing::newEmptiesTheCard()
{
    typeValidCard(QStringLiteral("A1"));
    click("btnSalva");
    click("btnNuovo");
    QCOMPARE(field("txtCodice")->text(), QString());
    // The number fields do not become blank: money starts at 0,00 and quantities at 0, as if an
    // empty field had been left.
    QCOMPARE(field("txtCosto")->text(), QStringLiteral("0,00"));
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("0"));
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QString());
    QCOMPARE(m_window->focusWidget(), field("txtCodice"));
    QCOMPARE(m_messages->shown.size(), 1); // only the save's
}

void TestCardEditing::failingArchiveKeepsTheTypedCard()
{
    typeValidCard(QStringLiteral("A1"));
    // A folder where the archive should be: fails for root too.
    QVERIFY(QDir().mkdir(archivePath()));
    // Must come before the click that causes the warning. QtTest also fails the test if the
    // expected warning does not appear.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Saving the card failed: .+")));
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kMsgArchiveFailure});
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Error);
    // The position stays empty after the failure, so the card still counts as new and the later
    // Save appends it as card 1.
    QCOMPARE(field<QLabel>("lblPosizione")->text(), QString());
    QCOMPARE(field("txtCodice")->text(), QStringLiteral("A1"));

    // Once the archive can be written, the same card is saved by pressing Save again.
    QVERIFY(QDir().rmdir(archivePath()));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kInserita});
    QCOMPARE(cardCount(), 1);
}

// Another instance keeping the archive locked beyond the wait is not a matter of permissions: the
// message says the archive is in use, and the card stays to be saved again.
void TestCardEditing::archiveHeldByAnotherCopySaysSo()
{
    typeValidCard(QStringLiteral("A1"));
    click("btnSalva");
    type("txtNote", QStringLiteral("seconda"));
    m_messages->shown.clear();
    {
        HeldLock other(archivePath());
        QVERIFY(other.holding());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Saving the card failed: .+")));
        click("btnSalva");
        QVERIFY(other.release());
    }
    QCOMPARE(shown(), QStringList{QStringLiteral(
                          "Attenzione: l'archivio \u00E8 in uso da un'altra copia del programma, "
                          "che lo tiene occupato da pi\u00F9 di qualche secondo.\n\r\n\r"
                          "Riprovare fra qualche istante.")});
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Error);
    QCOMPARE(field("txtNote")->text(), QStringLiteral("seconda"));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{kAggiornata});
    QCOMPARE(card(1).field(Field::Note), QStringLiteral("seconda"));
}

void TestCardEditing::numberTooLongForTheArchiveIsRefused()
{
    typeValidCard(QStringLiteral("A1"));
    field("txtGiacenza")->setText(QStringLiteral("12"));
    // The dialog adds 9999 to 12 and writes 10011 into the card, five characters where the record
    // has room for four. The dialog accepts this and Save refuses it.
    onNextModal([](QWidget* dialog) {
        QLineEdit* quantity = dialog->findChild<QLineEdit*>(QStringLiteral("txtAggiunta"));
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("9999"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("btnAggiorna"))->click();
    });
    click("btnAggiungi");
    QCOMPARE(field("txtGiacenza")->text(), QStringLiteral("10011"));
    // The dialog had taken the activation, and the focus steps further down need the window active
    // again.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    click("btnSalva");
    QCOMPARE(shown(), QStringList{QStringLiteral(
                          "Attenzione: la giacenza indicata non pu\u00F2 essere archiviata: sono "
                          "ammessi al massimo 4 caratteri.")});
    QCOMPARE(m_window->focusWidget(), field("txtGiacenza"));
    QVERIFY(!QFile::exists(archivePath()) || cardCount() == 0);

    // A cost of 12 digits grows to 15 characters on leaving: refused too, not archived cut.
    field("txtGiacenza")->setText(QStringLiteral("9"));
    // Twelve digits fit while typing, but leaving adds ",00" and makes 15 characters against the
    // 12 of the record.
    type("txtCosto", QStringLiteral("123456789012"));
    field("txtNome")->setFocus();
    QCOMPARE(field("txtCosto")->text(), QStringLiteral("123456789012,00"));
    m_messages->shown.clear();
    click("btnSalva");
    QCOMPARE(shown(), QStringList{QStringLiteral(
                          "Attenzione: il costo unitario indicato non pu\u00F2 essere archiviato: "
                          "sono ammessi al massimo 12 caratteri.")});
    QVERIFY(!QFile::exists(archivePath()) || cardCount() == 0);
}

// Backspace and Delete each empty the whole date rather than one character, so no partial date is
// left behind.
void TestCardEditing::expiryDateField()
{
    QLineEdit* date = field("txtDataSca");
    date->setText(QStringLiteral("01/01/2027"));
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Backspace);
    QCOMPARE(date->text(), QString());
    date->setText(QStringLiteral("01/01/2027"));
    QTest::keyClick(date, Qt::Key_Delete);
    QCOMPARE(date->text(), QString());

    // A letter opens the picker on today; the letter does not reach the field. Importa writes.
    QDate startedOn;
    // Capturing by reference is fine here, because the picker opens and closes inside the key
    // press below, while startedOn is still alive.
    onNextModal([&](QWidget* picker) {
        auto* calendar = picker->findChild<QCalendarWidget*>(QStringLiteral("calAppuntamenti"));
        startedOn = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2026, 12, 24));
        picker->findChild<QAbstractButton*>(QStringLiteral("btnImportaData"))->click();
    });
    // Returns after the picker has closed. The text is then the chosen date alone, with no x in
    // it.
    QTest::keyPress(date, Qt::Key_X);
    QCOMPARE(startedOn, QDate(2026, 3, 5));
    QCOMPARE(date->text(), QStringLiteral("24/12/2026"));

    // Enter opens it too; Annulla writes nothing.
    onNextModal([](QWidget* picker) {
        picker->findChild<QAbstractButton*>(QStringLiteral("btnAnnulla"))->click();
    });
    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(date->text(), QStringLiteral("24/12/2026"));

    click("delDataSca");
    QCOMPARE(date->text(), QString());
    // None of these steps, cancelling the picker included, shows a message.
    QVERIFY(m_messages->shown.isEmpty());
}

// A subtraction may go below zero, so 12 - 20 gives -8 and is not stopped at 0. An empty stock
// counts as 0, so adding 3 gives 3.
void TestCardEditing::stockAdjustment_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("result");
    QTest::newRow("12 + 5") << "btnAggiungi"
                            << "12"
                            << "5"
                            << "17";
    QTest::newRow("12 - 20") << "btnSottrai"
                             << "12"
                             << "20"
                             << "-8";
    QTest::newRow("empty + 3") << "btnAggiungi"
                               << ""
                               << "3"
                               << "3";
}

void TestCardEditing::stockAdjustment()
{
    QFETCH(QString, button);
    QFETCH(QString, stock);
    QFETCH(QString, quantity);
    QFETCH(QString, result);
    field("txtGiacenza")->setText(stock);
    QString currentShown;
    onNextModal([&](QWidget* dialog) {
        // The dialog has a txtGiacenza of its own, so the search starts from the dialog and not
        // from the card window.
        currentShown = dialog->findChild<QLineEdit*>(QStringLiteral("txtGiacenza"))->text();
        QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("txtAggiunta"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, quantity);
        // Applied without pressing "Calcola totale" first.
        dialog->findChild<QAbstractButton*>(QStringLiteral("btnAggiorna"))->click();
    });
    field<QAbstractButton>(qPrintable(button))->click();
    // The dialog shows an empty stock as 0, the value it then calculates with.
    QCOMPARE(currentShown, stock.isEmpty() ? QStringLiteral("0") : stock);
    QCOMPARE(field("txtGiacenza")->text(), result);
    QVERIFY(m_messages->shown.isEmpty());
}

QTEST_MAIN(TestCardEditing)
#include "test_card_editing.moc"
