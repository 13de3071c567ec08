#include "widgets/secret_field.h"

#include "accessible_events.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Letters none of which is the mask or a password character a style shows.
const QString kSecret = QStringLiteral("girasolebianco");

// One editing road: what it does to a shown field that has the focus and holds nothing yet.
using Road = std::function<void(SecretField*)>;

void type(SecretField* field, const QString& text)
{
    QTest::keyClicks(field, text);
}

void key(SecretField* field, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(field, k, modifiers);
}

void commit(SecretField* field, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(field, &event);
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TestSecretField : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roadsKeepTheSecretFromAssistiveTechnology_data();
    void roadsKeepTheSecretFromAssistiveTechnology();
    void lengthLimitAppliesToTheSecret();
    void undoAndTheContextMenuAreOff();
    void textPutInByQLineEditBecomesTheSecret();

private:
    std::unique_ptr<QWidget> m_window;
    SecretField* m_field = nullptr;
};

void TestSecretField::init()
{
    m_window = std::make_unique<QWidget>();
    m_field = new SecretField(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_field->setFocus();
}

void TestSecretField::cleanup()
{
    m_window.reset();
    QGuiApplication::clipboard()->clear();
}

void TestSecretField::roadsKeepTheSecretFromAssistiveTechnology_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing") << Road([](SecretField* f) { type(f, kSecret); }) << kSecret;
    QTest::newRow("paste by Ctrl+V") << Road([](SecretField* f) {
        type(f, QStringLiteral("gira"));
        QGuiApplication::clipboard()->setText(QStringLiteral("sole"));
        key(f, Qt::Key_V, Qt::ControlModifier);
        type(f, QStringLiteral("bianco"));
    }) << kSecret;
    QTest::newRow("paste by Shift+Insert over a selection") << Road([](SecretField* f) {
        type(f, QStringLiteral("giraXbianco"));
        f->setSelection(4, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("sole"));
        key(f, Qt::Key_Insert, Qt::ShiftModifier);
    }) << kSecret;
    QTest::newRow("typing over a selection") << Road([](SecretField* f) {
        type(f, QStringLiteral("giraXYZbianco"));
        f->setSelection(4, 3);
        type(f, QStringLiteral("sole"));
    }) << kSecret;
    QTest::newRow("typing over everything") << Road([](SecretField* f) {
        type(f, QStringLiteral("zzz"));
        key(f, Qt::Key_A, Qt::ControlModifier);
        type(f, kSecret);
    }) << kSecret;
    QTest::newRow("backspace and delete in the middle") << Road([](SecretField* f) {
        type(f, QStringLiteral("girasXolebiaYnco"));
        f->setCursorPosition(6);
        key(f, Qt::Key_Backspace);
        f->setCursorPosition(11);
        key(f, Qt::Key_Delete);
    }) << kSecret;
    QTest::newRow("deleting a selection") << Road([](SecretField* f) {
        type(f, QStringLiteral("giraXYZsolebianco"));
        f->setSelection(4, 3);
        key(f, Qt::Key_Delete);
    }) << kSecret;
    QTest::newRow("ctrl+backspace, then typing again") << Road([](SecretField* f) {
        type(f, QStringLiteral("nero"));
        key(f, Qt::Key_Backspace, Qt::ControlModifier);
        type(f, kSecret);
    }) << kSecret;
    QTest::newRow("ctrl+delete to the end of the word") << Road([](SecretField* f) {
        type(f, QStringLiteral("girasolebiancoXYZ"));
        f->setCursorPosition(14);
        key(f, Qt::Key_Delete, Qt::ControlModifier);
    }) << kSecret;
    QTest::newRow("home then typing") << Road([](SecretField* f) {
        type(f, QStringLiteral("solebianco"));
        key(f, Qt::Key_Home);
        type(f, QStringLiteral("gira"));
    }) << kSecret;
    QTest::newRow("input method commit") << Road([](SecretField* f) {
        type(f, QStringLiteral("gira"));
        commit(f, QStringLiteral("solebianco"));
    }) << kSecret;
    QTest::newRow("setSecret") << Road([](SecretField* f) { f->setSecret(kSecret); }) << kSecret;
    QTest::newRow("clearSecret") << Road([](SecretField* f) {
        type(f, kSecret);
        f->clearSecret();
    }) << QString();
}

// After each road the field holds the password, shows as many characters, and no accessibility
// event of the field carried any of its characters; the events did flow.
void TestSecretField::roadsKeepTheSecretFromAssistiveTechnology()
{
    QFETCH(Road, road);
    QFETCH(QString, expected);
    QSignalSpy changed(m_field, &SecretField::secretChanged);
    AccessibleEventSink sink;

    road(m_field);

    QCOMPARE(m_field->secret(), expected);
    QCOMPARE(m_field->text().size(), expected.size());
    QCOMPARE(m_field->displayText().size(), expected.size());
    QVERIFY(!changed.isEmpty());
    QVERIFY(sink.types.contains(QAccessible::TextInserted) ||
            sink.types.contains(QAccessible::TextUpdated));
    const QChar leaked = sink.leakedCharacterOf(kSecret);
    QVERIFY2(leaked.isNull(),
             qPrintable(QStringLiteral("assistive technology got '%1'").arg(leaked)));
}

void TestSecretField::lengthLimitAppliesToTheSecret()
{
    m_field->setMaxLength(8);
    type(m_field, kSecret);
    QCOMPARE(m_field->secret(), QStringLiteral("girasole"));
    // A selection makes room for as many characters as it holds.
    m_field->setSelection(4, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));
    key(m_field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_field->secret(), QStringLiteral("giraXYle"));
    m_field->setSecret(kSecret);
    QCOMPARE(m_field->secret(), QStringLiteral("girasole"));
    QCOMPARE(m_field->text().size(), 8);
}

// Undo would bring back mask characters whose password characters are gone; a context menu
// offers undo and paste of its own; a drop would put plain text into the field.
void TestSecretField::undoAndTheContextMenuAreOff()
{
    type(m_field, QStringLiteral("girasoleX"));
    key(m_field, Qt::Key_Backspace);
    key(m_field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_field->secret(), QStringLiteral("girasole"));
    QCOMPARE(m_field->text().size(), 8);
    key(m_field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(m_field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_field->secret(), QStringLiteral("girasole"));
    QCOMPARE(m_field->text().size(), 8);
    QCOMPARE(m_field->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(!m_field->acceptDrops());
    // The editing keys still reach QLineEdit.
    key(m_field, Qt::Key_Left);
    key(m_field, Qt::Key_Backspace);
    QCOMPARE(m_field->secret(), QStringLiteral("girasoe"));
}

// The program's own QLineEdit calls still give a field whose secret is what was put in and
// whose text is a mask.
void TestSecretField::textPutInByQLineEditBecomesTheSecret()
{
    type(m_field, QStringLiteral("giraso"));
    m_field->insert(QStringLiteral("lebian"));
    type(m_field, QStringLiteral("co"));
    QCOMPARE(m_field->secret(), kSecret);
    m_field->setCursorPosition(4);
    m_field->insert(QStringLiteral("XY"));
    QCOMPARE(m_field->secret(), QStringLiteral("giraXYsolebianco"));
    QVERIFY(!m_field->text().contains(u'X'));
    m_field->selectAll();
    m_field->insert(QStringLiteral("nuova"));
    QCOMPARE(m_field->secret(), QStringLiteral("nuova"));
    m_field->setText(QStringLiteral("altra"));
    QCOMPARE(m_field->secret(), QStringLiteral("altra"));
    QCOMPARE(m_field->text().size(), 5);
    QVERIFY(!m_field->text().contains(u'a'));
    m_field->clear();
    QCOMPARE(m_field->secret(), QString());
}

QTEST_MAIN(TestSecretField)
#include "test_secret_field.moc"
