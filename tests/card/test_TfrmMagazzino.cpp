#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "archive_cards.h"
#include "archive_seam_guards.h"
#include "card/TfrmMagazzino.h"
#include "codes/TfrmEtichette.h"
#include "controls.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmMovimenti.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kEmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");

// The edit fields in the order of the record.
const QStringList kFieldNames = {
    QStringLiteral("txtCodice"),       QStringLiteral("txtCosto"),
    QStringLiteral("txtNome"),         QStringLiteral("txtGiacenza"),
    QStringLiteral("txtAvviso"),       QStringLiteral("txtUM"),
    QStringLiteral("txtTipologia"),    QStringLiteral("txtCaratteristiche"),
    QStringLiteral("txtCollocazione"), QStringLiteral("txtDitta"),
    QStringLiteral("txtAgente"),       QStringLiteral("txtRecapito"),
    QStringLiteral("txtDocumento"),    QStringLiteral("txtPagamento"),
    QStringLiteral("txtDataSca"),      QStringLiteral("txtNote"),
    QStringLiteral("txtPrezzo"),
};
// Same order as the record's fields from File01 on, because shownTexts() and sampleTexts() are
// compared position by position.
const QStringList kAttachmentLabels = {
    QStringLiteral("lblFile01"), QStringLiteral("lblFile02"), QStringLiteral("lblFile03"),
    QStringLiteral("lblDesc01"), QStringLiteral("lblDesc02"), QStringLiteral("lblDesc03"),
};

// Field f of card k: short enough for the narrowest field (3 characters).
QString sampleText(int k, int f)
{
    // Field 0 of card 2 is "2a" and field 16 is "2q". A card number of up to two digits keeps
    // within 3 characters.
    return QString::number(k) + QChar(u'a' + f);
}

// Card k of a fixture: every field tells the card and the field apart.
TSchedaProdotto sampleCard(int k)
{
    TSchedaProdotto card;
    for (int f = 0; f < kFieldCount; ++f)
        card.setField(static_cast<Field>(f), sampleText(k, f));
    // Must follow the loop, which puts a sample text in this field too. Odd cards are paid and
    // even ones are not, so neighbouring cards differ in the tick as well.
    card.setField(Field::Pagato, k % 2 ? kPagatoSi : kPagatoNo);
    return card;
}

// What the 17 edit fields and the six attachment labels show for card k.
QStringList sampleTexts(int k)
{
    QStringList texts;
    for (int f = 0; f <= static_cast<int>(Field::Prezzo); ++f)
        texts << sampleText(k, f);
    // Starts again at File01 because Pagato appears as a check box and has no text to compare.
    for (int f = static_cast<int>(Field::File01); f < kFieldCount; ++f)
        texts << sampleText(k, f);
    return texts;
}

// Cards 1 to `count` of the fixture.
QList<TSchedaProdotto> sampleCards(int count)
{
    QList<TSchedaProdotto> cards;
    for (int k = 1; k <= count; ++k)
        cards.append(sampleCard(k));
    return cards;
}

TSchedaProdotto readCard(int number)
{
    Archive archive = Archive::OpenArchive();
    // Card numbers start at 1, as on the window, while ReadCard() counts from 0.
    TSchedaProdotto card = archive.ReadCard(number - 1);
    archive.CloseArchive();
    return card;
}

// A field stored byte for byte, blanks and control characters included.
void setRaw(TSchedaProdotto& card, Field f, const QByteArray& text)
{
    // A field is a length byte followed by its text: "ab" is stored as 2, 'a', 'b'. Writing the
    // bytes directly goes round setField(), so blanks and control characters land in the record
    // unchanged.
    const FieldLayout l = layoutOf(f);
    card.bytes[l.offset] = static_cast<char>(text.size());
    std::copy(text.cbegin(), text.cend(), card.bytes.begin() + l.offset + 1);
}

void writeImage(const QString& path, QColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
    // remaining lines still run. JPEG is lossy, so colours read back have to be compared with some
    // tolerance.
    QVERIFY(image.save(path, "JPG"));
}

} // namespace

class TestTfrmMagazzino : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statusStartsReady();
    void fieldsTakeTheRecordWidths_data();
    void fieldsTakeTheRecordWidths();
    void highlightFollowsFocus();
    void stockButtons();
    void everyShowStartsANewCard();
    void closingHidesAndTellsTheLauncher();
    void arrowsOnAnArchiveWithoutCards_data();
    void arrowsOnAnArchiveWithoutCards();
    void arrowsBrowseThreeCards_data();
    void arrowsBrowseThreeCards();
    void showCardTrimsAndPutsTextsAsTheyAre();
    void longTextsShowTheirBeginning();
    void paidMark_data();
    void paidMark();
    void archiveFailureKeepsTheCard_data();
    void archiveFailureKeepsTheCard();
    void photoOfTheCard_data();
    void photoOfTheCard();
    void hintsOnEnter_data();
    void hintsOnEnter();
    void mouseMoveClearsOnlyOverAreas_data();
    void mouseMoveClearsOnlyOverAreas();
    void pointerMovingOverTheWindow();
    void focusButtonTrimsTheCode();
    void goodsKeys();
    void labelsOfTheCardAsTyped();

private:
    QStringList shownTexts() const;
    QLabel* position() const { return control<QLabel>(*m_window, QStringLiteral("lblPosizione")); }
    QLabel* status() const { return control<QLabel>(*m_window, QStringLiteral("panInfo")); }
    PhotoView* photo() const { return control<PhotoView>(*m_window, QStringLiteral("imgFoto")); }
    // The expected default picture is taken from the window's own imgBianco, so no copy of it has
    // to be kept here.
    QImage defaultPicture() const
    {
        return control<PhotoView>(*m_window, QStringLiteral("imgBianco"))->image();
    }
    void click(const QString& button) { control<QAbstractButton>(*m_window, button)->click(); }
    // Shows a card without using the arrows. The archive must already hold that card, since it is
    // read from disk first.
    void showCard(int number) { m_window->ShowCard(readCard(number), number); }

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<TfrmMagazzino> m_window;
};

void TestTfrmMagazzino::initTestCase()
{
    initArtwork();
}

void TestTfrmMagazzino::init()
{
    // Folder and recorder come first, so they are already in place when the window is built and
    // shown.
    m_folder = std::make_unique<TempProgramFolder>();
    m_messages = std::make_unique<MessageRecorder>();
    m_window = std::make_unique<TfrmMagazzino>();
    m_window->show();
    // When init() fails, QtTest skips the test function, so no test runs on a window that did not
    // appear.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestTfrmMagazzino::cleanup()
{
    // Reverse order of init(): the window goes while the recorder and the folder still exist.
    m_window.reset();
    m_messages.reset();
    m_folder.reset();
}

// Gives the 17 edit fields and then the six attachment labels, 23 texts in the order of
// sampleTexts(). The tick, the position and the photo are not part of it.
QStringList TestTfrmMagazzino::shownTexts() const
{
    QStringList texts;
    for (const QString& name : kFieldNames)
        texts << control<QLineEdit>(*m_window, name)->text();
    for (const QString& name : kAttachmentLabels)
        texts << control<QLabel>(*m_window, name)->text();
    return texts;
}

void TestTfrmMagazzino::statusStartsReady()
{
    // Before the mouse has been over the window.
    TfrmMagazzino window;
    QCOMPARE(control<QLabel>(window, QStringLiteral("panInfo"))->text(),
             QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

void TestTfrmMagazzino::fieldsTakeTheRecordWidths_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    // In the order of kFieldNames and written out as numbers, not taken from layoutOf(), so a
    // changed record width makes the test fail.
    const int widths[] = {25, 12, 50, 4, 3, 120, 50, 250, 50, 50, 50, 30, 50, 50, 10, 250, 12};
    for (int i = 0; i < kFieldNames.size(); ++i)
        QTest::newRow(qPrintable(kFieldNames[i])) << kFieldNames[i] << widths[i];
}

void TestTfrmMagazzino::fieldsTakeTheRecordWidths()
{
    QFETCH(QString, field);
    QFETCH(int, width);
    QLineEdit* edit = control<QLineEdit>(*m_window, field);
    // The number fields are limited while typing only, so that a longer number put there by the
    // program is shown whole (and refused by Save).
    const bool number = QStringList{QStringLiteral("txtCosto"), QStringLiteral("txtPrezzo"),
                                    QStringLiteral("txtGiacenza"), QStringLiteral("txtAvviso")}
                            .contains(field);
    if (!number)
        QCOMPARE(edit->maxLength(), width);
    // Read-only fields ignore typed keys, so for them the test ends with maxLength.
    if (edit->isReadOnly())
        return;
    edit->clear();
    edit->setFocus();
    // Types five keys too many: for a width of 4, nine keys are sent and four must stay. The digit
    // 7 suits number fields and text fields alike.
    QTest::keyClicks(edit, QString(width + 5, QLatin1Char('7')));
    QCOMPARE(edit->text().size(), width);
}

// "+" and "-" beside the stock field: 26 x 26, Tahoma 14 bold.
void TestTfrmMagazzino::stockButtons()
{
    const QWidget* stock = control<QWidget>(*m_window, QStringLiteral("txtGiacenza"));
    for (const char* name : {"btnAggiungi", "btnSottrai"}) {
        const auto* button = control<QAbstractButton>(*m_window, QString::fromLatin1(name));
        QCOMPARE(button->size(), QSize(26, 26));
        QCOMPARE(button->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(button->font().pointSize(), 14);
        QVERIFY(button->font().bold());
        // right() is the last pixel column inside the field, so a larger x means that button and
        // field do not overlap.
        QVERIFY(button->x() > stock->geometry().right());
        QCOMPARE(button->geometry().center().y(), stock->geometry().center().y());
    }
}

void TestTfrmMagazzino::highlightFollowsFocus()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (const QString& name : kFieldNames) {
        QLineEdit* edit = control<QLineEdit>(*m_window, name);
        // Field and highlight share the name after a three-letter prefix: txtCodice goes with
        // effCodice.
        QWidget* rect = control<QWidget>(*m_window, QStringLiteral("eff") + name.mid(3));
        // The rectangle reaches 4 pixels beyond the field on each side, so it is 8 wider and 8
        // higher than the field.
        QCOMPARE(rect->geometry(), edit->geometry().adjusted(-4, -4, 4, 4));
        // Behind its field: earlier in the stacking order of the same parent.
        QCOMPARE(rect->parentWidget(), edit->parentWidget());
        // Siblings are painted in the order of the parent's children list, so the one that comes
        // later lies on top.
        const QObjectList& siblings = edit->parentWidget()->children();
        QVERIFY(siblings.indexOf(rect) < siblings.indexOf(edit));

        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QVERIFY(rect->isVisible());
        // Moves the focus to another field: txtCosto when txtCodice is being tested, txtCodice
        // otherwise.
        control<QLineEdit>(*m_window, name == kFieldNames[0] ? kFieldNames[1] : kFieldNames[0])
            ->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        QVERIFY(!rect->isVisible());
    }
}

void TestTfrmMagazzino::everyShowStartsANewCard()
{
    appendCards(sampleCards(3));
    writeImage(m_folder->file(QStringLiteral("2.jpg")), Qt::red, QSize(40, 30));
    click(QStringLiteral("cmdUltimo"));
    click(QStringLiteral("cmdIndietro"));
    QCOMPARE(position()->text(), QStringLiteral("2"));
    control<QCheckBox>(*m_window, QStringLiteral("chkPagato"))->setChecked(true);
    QVERIFY(photo()->image() != defaultPicture());
    QLineEdit* note = control<QLineEdit>(*m_window, QStringLiteral("txtNote"));
    note->setFocus();
    QCOMPARE(m_window->focusWidget(), note);

    m_window->hide();
    m_window->show();

    QStringList expected(kFieldNames.size() + kAttachmentLabels.size());
    expected[1] = expected[16] = QStringLiteral("0,00");
    expected[3] = expected[4] = QStringLiteral("0");
    QCOMPARE(shownTexts(), expected);
    QCOMPARE(position()->text(), QString());
    QVERIFY(!control<QCheckBox>(*m_window, QStringLiteral("chkPagato"))->isChecked());
    QVERIFY(!defaultPicture().isNull());
    QCOMPARE(photo()->image(), defaultPicture());
    QCOMPARE(m_window->focusWidget(), control<QLineEdit>(*m_window, QStringLiteral("txtCodice")));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestTfrmMagazzino::closingHidesAndTellsTheLauncher()
{
    QSignalSpy closed(m_window.get(), &TfrmMagazzino::closed);
    click(QStringLiteral("btnEsci"));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_window->isVisible());

    // The title-bar close box does the same; the window survives for the next visit.
    m_window->show();
    // close() returns true when the window accepted the closing. The same object is used before
    // and after, and the signal comes once per closing, hence 2.
    QVERIFY(m_window->close());
    QCOMPARE(closed.count(), 2);
    QVERIFY(!m_window->isVisible());
}

// Four arrows times two states, with no archive file at all or with one that holds no cards, make
// eight rows.
void TestTfrmMagazzino::arrowsOnAnArchiveWithoutCards_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("arrow");
    const QString arrows[] = {QStringLiteral("cmdPrimo"), QStringLiteral("cmdIndietro"),
                              QStringLiteral("cmdAvanti"), QStringLiteral("cmdUltimo")};
    for (const QString& arrow : arrows) {
        QTest::newRow(qPrintable(QStringLiteral("missing ") + arrow)) << false << arrow;
        QTest::newRow(qPrintable(QStringLiteral("empty ") + arrow)) << true << arrow;
    }
}

void TestTfrmMagazzino::arrowsOnAnArchiveWithoutCards()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, arrow);
    if (fileExists)
        appendCards(sampleCards(0));
    control<QLineEdit>(*m_window, QStringLiteral("txtNome"))->setText(QStringLiteral("Latte"));
    const QStringList before = shownTexts();

    click(arrow);

    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Information);
    QCOMPARE(m_messages->shown[0].text, kEmptyArchive);
    QCOMPARE(shownTexts(), before);
    QCOMPARE(position()->text(), QString());
    QVERIFY(QFileInfo::exists(archivePath()));
    QCOMPARE(QFileInfo(archivePath()).size(), 0);
}

void TestTfrmMagazzino::arrowsBrowseThreeCards_data()
{
    QTest::addColumn<int>("start"); // 0: a new card
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("shown"); // 0: nothing happens

    QTest::newRow("new, first") << 0 << QStringLiteral("cmdPrimo") << 1;
    QTest::newRow("new, last") << 0 << QStringLiteral("cmdUltimo") << 3;
    QTest::newRow("new, next") << 0 << QStringLiteral("cmdAvanti") << 1;
    // From a new card, previous leads to card 1, just as next does.
    QTest::newRow("new, previous") << 0 << QStringLiteral("cmdIndietro") << 1;
    QTest::newRow("2, first") << 2 << QStringLiteral("cmdPrimo") << 1;
    QTest::newRow("2, last") << 2 << QStringLiteral("cmdUltimo") << 3;
    QTest::newRow("1, next") << 1 << QStringLiteral("cmdAvanti") << 2;
    QTest::newRow("2, next") << 2 << QStringLiteral("cmdAvanti") << 3;
    // Next on the last card does nothing: it neither wraps round to card 1 nor starts a new card.
    QTest::newRow("3, next") << 3 << QStringLiteral("cmdAvanti") << 0;
    QTest::newRow("3, previous") << 3 << QStringLiteral("cmdIndietro") << 2;
    QTest::newRow("2, previous") << 2 << QStringLiteral("cmdIndietro") << 1;
    QTest::newRow("1, previous") << 1 << QStringLiteral("cmdIndietro") << 0;
    // Last on the last card is not a "nothing happens" case: card 3 is shown again, so the typed
    // text is dropped after the question.
    QTest::newRow("3, last") << 3 << QStringLiteral("cmdUltimo") << 3;
}

void TestTfrmMagazzino::arrowsBrowseThreeCards()
{
    QFETCH(int, start);
    QFETCH(QString, arrow);
    QFETCH(int, shown);
    appendCards(sampleCards(3));
    if (start > 0)
        showCard(start);
    // Unsaved typing is dropped, after a question, when another card is shown; an arrow that
    // shows nothing else asks nothing.
    QLineEdit* nome = control<QLineEdit>(*m_window, QStringLiteral("txtNome"));
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral(" modificato"));
    const QStringList before = shownTexts();
    const QString positionBefore = position()->text();
    m_messages->answers.enqueue(messages::Answer::No);

    click(arrow);

    QCOMPARE(m_messages->texts(),
             shown == 0
                 ? QStringList()
                 : QStringList{QStringLiteral("Salvare le modifiche alla scheda corrente?")});
    if (shown == 0) {
        QCOMPARE(shownTexts(), before);
        QCOMPARE(position()->text(), positionBefore);
    } else {
        QCOMPARE(shownTexts(), sampleTexts(shown));
        QCOMPARE(position()->text(), QString::number(shown));
    }
}

void TestTfrmMagazzino::showCardTrimsAndPutsTextsAsTheyAre()
{
    TSchedaProdotto card;
    QStringList expected;
    for (int f = 0; f < kFieldCount; ++f) {
        // Leaves out the check box, so that the expected list lines up with shownTexts(), which
        // has no entry for it.
        if (static_cast<Field>(f) == Field::Pagato)
            continue;
        // Blanks, a tab and control characters around the text; an inner double blank stays.
        const QByteArray inner = QByteArray::number(f) + "a  b";
        // Cutting at width - 4 makes room for two bytes before the text and two after it. For
        // txtDataSca, field 14 with width 10, "14a  b" has six characters and four more fill the
        // field; the window must show "14a  b".
        setRaw(card, static_cast<Field>(f),
               " \t" + inner.left(layoutOf(Field(f)).width - 4) + "\x01 ");
        expected << QString::fromLatin1(inner.left(layoutOf(Field(f)).width - 4));
    }
    // Money and quantity texts are put in without the entry rules.
    card.setField(Field::Costo, QStringLiteral("12,5"));
    card.setField(Field::Giacenza, QStringLiteral("007"));
    expected[1] = QStringLiteral("12,5");
    expected[3] = QStringLiteral("007");

    // No archive is involved: the window displays the number it is given, and a card that exists
    // in memory alone is accepted.
    m_window->ShowCard(card, 42);

    QCOMPARE(shownTexts(), expected);
    QCOMPARE(position()->text(), QStringLiteral("42"));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestTfrmMagazzino::longTextsShowTheirBeginning()
{
    // Each field filled to its full width, far more than the field can show at once.
    TSchedaProdotto card;
    // Every field first gets an old text with the caret at its end. Without this, the caret could
    // stand at 0 already and the check below would prove nothing.
    for (const QString& name : kFieldNames) {
        QLineEdit* edit = control<QLineEdit>(*m_window, name);
        edit->setFocus();
        edit->setText(QStringLiteral("vecchio"));
        edit->end(false);
    }
    // The phrase has 38 characters, so eight of them make 304, enough for the widest field at 250.
    const QString words = QStringLiteral("scaffale frigo caffale scaffale frigo ").repeated(8);
    for (int f = 0; f <= static_cast<int>(Field::Prezzo); ++f)
        card.setField(static_cast<Field>(f), words.left(layoutOf(Field(f)).width));

    m_window->ShowCard(card, 1);

    for (const QString& name : kFieldNames) {
        QLineEdit* edit = control<QLineEdit>(*m_window, name);
        // Three letters are compared because the narrowest field holds no more than that.
        QVERIFY2(edit->text().startsWith(QStringLiteral("sca")), qPrintable(name));
        QVERIFY2(edit->cursorPosition() == 0, qPrintable(name));
    }
    // What the long note field paints starts with the text's first word.
    QLineEdit* note = control<QLineEdit>(*m_window, QStringLiteral("txtNote"));
    // A field that had scrolled to the end of its text would not have the caret in its left
    // quarter.
    QVERIFY(note->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < note->width() / 4);
}

void TestTfrmMagazzino::paidMark_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("after");
    QTest::newRow("S\u00EC ticks") << false << QStringLiteral("S\u00EC") << true;
    QTest::newRow("S\u00EC keeps ticked") << true << QStringLiteral("S\u00EC") << true;
    QTest::newRow("No unticks") << true << QStringLiteral("No") << false;
    QTest::newRow("No keeps unticked") << false << QStringLiteral("No") << false;
    QTest::newRow("empty keeps ticked") << true << QString() << true;
    QTest::newRow("empty keeps unticked") << false << QString() << false;
    QTest::newRow("other case keeps ticked") << true << QStringLiteral("NO") << true;
    QTest::newRow("plain i keeps unticked") << false << QStringLiteral("Si") << false;
}

void TestTfrmMagazzino::paidMark()
{
    QFETCH(bool, before);
    QFETCH(QString, stored);
    QFETCH(bool, after);
    QCheckBox* pagato = control<QCheckBox>(*m_window, QStringLiteral("chkPagato"));
    // Set before ShowCard(), since rows with an unrecognised text expect this very state to
    // remain.
    pagato->setChecked(before);
    TSchedaProdotto card = sampleCard(1);
    card.setField(Field::Pagato, stored);

    m_window->ShowCard(card, 1);

    QCOMPARE(pagato->isChecked(), after);
}

void TestTfrmMagazzino::archiveFailureKeepsTheCard_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<bool>("failingClose"); // else the archive cannot be opened
    for (const char* arrow : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
        QTest::addRow("%s, open fails", arrow) << QString::fromLatin1(arrow) << false;
        QTest::addRow("%s, close fails", arrow) << QString::fromLatin1(arrow) << true;
    }
}

void TestTfrmMagazzino::archiveFailureKeepsTheCard()
{
    QFETCH(QString, arrow);
    QFETCH(bool, failingClose);
    writeImage(m_folder->file(QStringLiteral("2.jpg")), Qt::blue, QSize(20, 10));
    m_window->ShowCard(sampleCard(2), 2);
    const QStringList before = shownTexts();
    const QImage photoBefore = photo()->image();
    std::optional<FailingClose> closeFails;
    if (failingClose) {
        // Every arrow finds a card to show (1, 1, 3 and 3 of three) before the close fails.
        appendCards(sampleCards(3));
        closeFails.emplace();
    } else {
        // A folder where the archive file should be cannot be opened, not even by root.
        QVERIFY(QDir().mkdir(archivePath()));
    }

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Browsing the archive failed: .+")));
    click(arrow);

    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown[0].kind, messages::Kind::Error);
    QCOMPARE(m_messages->shown[0].text, kMsgArchiveFailure);
    QCOMPARE(shownTexts(), before);
    QCOMPARE(position()->text(), QStringLiteral("2"));
    QCOMPARE(photo()->image(), photoBefore);
}

void TestTfrmMagazzino::photoOfTheCard_data()
{
    QTest::addColumn<QString>("file"); // "jpeg", "garbage" or "none"
    QTest::newRow("no photo file") << QStringLiteral("none");
    QTest::newRow("a photo") << QStringLiteral("jpeg");
    QTest::newRow("not a picture") << QStringLiteral("garbage");
}

void TestTfrmMagazzino::photoOfTheCard()
{
    QFETCH(QString, file);
    appendCards(sampleCards(2));
    // Card 2 shows a photo of its own first, so the default picture has to come back.
    writeImage(m_folder->file(QStringLiteral("2.jpg")), Qt::blue, QSize(20, 10));
    const QString path = m_folder->file(QStringLiteral("1.jpg"));
    if (file == QLatin1String("jpeg")) {
        writeImage(path, Qt::red, QSize(40, 30));
    } else if (file == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    click(QStringLiteral("cmdUltimo"));
    QCOMPARE(photo()->image().size(), QSize(20, 10));

    click(QStringLiteral("cmdIndietro"));

    QCOMPARE(position()->text(), QStringLiteral("1"));
    QVERIFY(m_messages->shown.isEmpty());
    if (file == QLatin1String("jpeg")) {
        const QImage image = photo()->image();
        QCOMPARE(image.size(), QSize(40, 30));
        const QColor centre = image.pixelColor(20, 15);
        QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60,
                 qPrintable(centre.name()));
    } else {
        QVERIFY(!defaultPicture().isNull());
        QCOMPARE(photo()->image(), defaultPicture());
    }
}

void TestTfrmMagazzino::hintsOnEnter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    const char* const rows[][2] = {
        {"cmdPrimo", "Visualizza la prima scheda in archivio."},
        {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
        {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
        {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
        {"btnNuovo", "Prepara la schermata per l'inserimento di una nuova scheda."},
        {"btnDuplica", "Prepara la schermata per l'inserimento di una nuova scheda duplicando "
                       "i dati correnti."},
        {"btnSalva", "Salva la scheda corrente."},
        {"btnTrova", "Trova schede in archivio."},
        {"btnAllegati", "Allega file alla scheda corrente."},
        {"btnAnteprima", "Visualizza l'anteprima di stampa della scheda corrente."},
        {"btnStampa", "Stampa la scheda corrente."},
        {"btnScaduti", "Visualizza il riepilogo dei pagamenti non ancora saldati."},
        {"btnSottoscorta", "Visualizza il riepilogo della merce in esaurimento."},
        {"btnEsporta", "Esporta l'archivio in un foglio di Microsoft Excel."},
        {"btnGuida", "Visualizza la pagina della guida sensibile al contesto."},
        {"btnEsci", "Esci da questa schermata di lavoro."},
        {"btnAggiungi", "Aggiorna la giacenza aggiungendo una certa quantit\u00E0."},
        {"btnSottrai", "Aggiorna la giacenza sottraendo una certa quantit\u00E0."},
        {"btnCaricaFoto", "Carica una foto esistente."},
        {"btnAcquisisciFoto", "Acquisisci la foto da WebCam."},
        {"btnSalvaFoto", "Salva la foto su disco."},
        {"btnZoomFoto", "Visualizza la foto nelle sue dimensioni reali."},
        {"btnCancFoto", "Cancella la foto."},
        {"chkPagato", "Contrassegna questa casella per indicare che il pagamento \u00E8 stato "
                      "effettuato."},
        {"txtDataSca", "Fai clic su questo campo e premi un tasto qualsiasi per importare una "
                       "data dal calendario."},
        {"delDataSca", "Cancella la data."},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void TestTfrmMagazzino::hintsOnEnter()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    // A text that is no hint, so that a widget which does nothing on entering cannot pass by
    // chance.
    status()->setText(QStringLiteral("prima"));
    QWidget* widget = control<QWidget>(*m_window, name);
    QVERIFY(widget->isVisible());

    // The event is sent straight to the widget, so the result does not depend on where the pointer
    // is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);

    QCOMPARE(status()->text(), hint);
}

// The two lists split the window: backgrounds and pictures empty the status text, while edit
// fields and a plain label leave it alone.
void TestTfrmMagazzino::mouseMoveClearsOnlyOverAreas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clears");
    const char* const clearing[] = {"TfrmMagazzino",  "panContainer", "bkgCampi",  "bkgFoto",
                                    "bkgStato",       "shpFoto",      "imgFoto",   "icoTitolo",
                                    "icoDecorazione", "shpPagato",    "icoPagato", "icoAvviso",
                                    "shpDataSca"};
    for (const char* name : clearing)
        QTest::newRow(name) << QString::fromUtf8(name) << true;
    const char* const keeping[] = {"txtCodice", "txtNome", "txtNote", "txtPrezzo", "lblNome"};
    for (const char* name : keeping)
        QTest::newRow(name) << QString::fromUtf8(name) << false;
}

void TestTfrmMagazzino::mouseMoveClearsOnlyOverAreas()
{
    QFETCH(QString, name);
    QFETCH(bool, clears);
    // The window is not among its own children, so its name has to be picked out before control()
    // is asked.
    QWidget* widget =
        name == m_window->objectName() ? m_window.get() : control<QWidget>(*m_window, name);
    QEvent enter(QEvent::Enter);
    // Puts a known hint in the status first, so that "cleared" and "kept" can be told apart.
    QCoreApplication::sendEvent(control<QWidget>(*m_window, QStringLiteral("btnSalva")), &enter);
    QCOMPARE(status()->text(), QStringLiteral("Salva la scheda corrente."));

    // A move with no button held, at a point 2 pixels inside the widget, given in both local and
    // global coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);

    QCOMPARE(status()->text(), clears ? QString() : QStringLiteral("Salva la scheda corrente."));
}

// The pointer really moves over the shown window (through the platform, so enter and leave
// events reach every enclosing widget as they do on a desktop).
void TestTfrmMagazzino::pointerMovingOverTheWindow()
{
    const QString ready = QStringLiteral("Pronto per archiviare una nuova scheda...");
    QCOMPARE(status()->text(), ready);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // The middle of a control, or a spot of an area that no control covers.
    const auto over = [this](const QString& name) {
        QWidget* widget = control<QWidget>(*m_window, name);
        // Tries the centre and then points near the two upper corners, and takes the first where
        // childAt() finds this very widget. A background whose middle is covered by a field is
        // thus met at a corner. If all three are covered, -1,-1 makes the check in the loop below
        // fail.
        for (const QPoint local :
             {widget->rect().center(), QPoint(2, 2), QPoint(widget->width() - 3, 2)}) {
            const QPoint p = widget->mapTo(m_window.get(), local);
            if (m_window->childAt(p) == widget)
                return p;
        }
        return QPoint(-1, -1);
    };
    // The order of the steps matters, because a field keeps whatever the step before it left:
    // txtNote still shows the hint of btnSalva, and icoDecorazione then empties it. Moving a step
    // changes what the next ones must expect.
    const struct
    {
        const char* name;
        QString status;
    } steps[] = {
        // Entering the window straight onto a field leaves the first text in place.
        {"txtCodice", ready},
        {"txtNome", ready},
        {"bkgCampi", QString()},
        {"btnSalva", QStringLiteral("Salva la scheda corrente.")},
        {"txtNote", QStringLiteral("Salva la scheda corrente.")},
        {"icoDecorazione", QString()},
        {"txtDataSca", QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per "
                                      "importare una data dal calendario.")},
        {"panContainer", QString()},
    };
    for (const auto& step : steps) {
        const QPoint p = over(QString::fromLatin1(step.name));
        QVERIFY2(p.x() >= 0, step.name);
        QTest::mouseMove(m_window.get(), p);
        // Lets the window handle the move and the enter and leave events before its status is
        // read.
        QCoreApplication::processEvents();
        // QVERIFY2 with a message, because all steps share one test function and a plain
        // comparison would not tell which widget failed.
        QVERIFY2(status()->text() == step.status,
                 qPrintable(QStringLiteral("%1: \"%2\"")
                                .arg(QString::fromLatin1(step.name), status()->text())));
    }
}

void TestTfrmMagazzino::focusButtonTrimsTheCode()
{
    QLineEdit* codice = control<QLineEdit>(*m_window, QStringLiteral("txtCodice"));
    codice->setText(QStringLiteral(" \tA-12  "));
    // click() on a button does not move the focus, so the trimming has to come from the button's
    // own action. Blanks and the tab around the code go, and the code itself is unchanged.
    click(QStringLiteral("btnFocus"));
    QCOMPARE(codice->text(), QStringLiteral("A-12"));
}

// Ctrl+M opens the goods window on the card's code, and the card shows its stock as the goods
// window left it; Ctrl+H the card's movements. Both keys work from inside a field.
void TestTfrmMagazzino::goodsKeys()
{
    appendCards({listedCard(u"A1"_s, u"Latticini"_s, u"12/01/2099"_s, u"5"_s, u"1"_s, u"No"_s),
                 listedCard(u"A1"_s, u"Latticini"_s, u"01/06/2099"_s, u"4"_s, u"1"_s, u"No"_s)});
    showCard(1);
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit* codice = control<QLineEdit>(*m_window, QStringLiteral("txtCodice"));
    codice->setFocus();

    int lots = 0;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmCaricoScarico*>(QApplication::activeModalWidget()));
        QWidget* goods = QApplication::activeModalWidget();
        QTRY_COMPARE(control<QTableWidget>(*goods, "grdLotti")->rowCount(), 2);
        lots = 2;
        control<QLineEdit>(*goods, "txtQuantita")->setText(u"2"_s);
        control<QAbstractButton>(*goods, "cmdEsegui")->click();
        control<QAbstractButton>(*goods, "cmdEsci")->click();
    });
    QTest::keyClick(codice, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(lots, 2);
    QCOMPARE(control<QLineEdit>(*m_window, QStringLiteral("txtGiacenza"))->text(), u"3"_s);
    QCOMPARE(position()->text(), u"1"_s);

    // Back in the card window, as the desktop gives it back the keyboard.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QString subject;
    int lines = 0;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmMovimenti*>(QApplication::activeModalWidget()));
        QWidget* history = QApplication::activeModalWidget();
        subject = control<QLabel>(*history, "lblSoggetto")->text();
        lines = control<QTableWidget>(*history, "grdMovimenti")->rowCount();
        control<QAbstractButton>(*history, "cmdEsci")->click();
    });
    QTest::keyClick(codice, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(subject, u"Scheda n. 1 - codice A1"_s);
    QCOMPARE(lines, 1);
    QVERIFY(m_messages->shown.isEmpty());
}

// "Etichette" (and Ctrl+E from a field) prints the card's labels as its fields stand, saved or
// not; the button sits below "Esci", in the column of buttons.
void TestTfrmMagazzino::labelsOfTheCardAsTyped()
{
    appendCards(
        {listedCard(u"8001234567897"_s, u"Farmaci"_s, u"05/02/2027"_s, u"5"_s, u"1"_s, u"No"_s)});
    showCard(1);
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* button = control<QAbstractButton>(*m_window, "btnEtichette");
    QCOMPARE(button->x(), control<QAbstractButton>(*m_window, "btnEsci")->x());
    QVERIFY(button->y() > control<QAbstractButton>(*m_window, "btnEsci")->geometry().bottom());
    QLineEdit* name = control<QLineEdit>(*m_window, QStringLiteral("txtNome"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Sciroppo"_s);
    QList<LabelContent> labels;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget()));
        auto* window = qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget());
        labels = window->labels();
        control<QAbstractButton>(*window, "cmdChiudi")->click();
    });
    QTest::keyClick(name, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].code, u"8001234567897"_s);
    QCOMPARE(labels[0].name, u"Sciroppo"_s);
    QCOMPARE(labels[0].expiry, u"Scad. 05/02/2027"_s);
}

// Supplies main() and creates the application object first, which widgets need before any of them
// can be built.
QTEST_MAIN(TestTfrmMagazzino)
#include "test_TfrmMagazzino.moc"
