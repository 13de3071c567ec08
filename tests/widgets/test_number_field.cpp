/*
 * Checks a number field's filter by driving a real QLineEdit with key clicks and focus changes.
 * Each test has field() build a fresh window with its own options, then compares the text left
 * behind. The three functions in kDigits stand in for real number rules, so the results depend on
 * the filter alone.
 */
#include "widgets/number_field.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

// Rules of the test's own: digits only, and "n" for whatever the field held when left.
bool digitKey(int qtKey, const QString& text)
{
    return qtKey == Qt::Key_Backspace || (text.size() == 1 && text.at(0).isDigit());
}

bool addsText(int qtKey, const QString& text)
{
    // Backspace can carry a control character as its text, so an emptiness check alone would count
    // it as adding.
    return qtKey != Qt::Key_Backspace && !text.isEmpty();
}

int g_leavings = 0;

QString toN(const QString&)
{
    ++g_leavings;
    return QStringLiteral("n");
}

constexpr NumberRules kDigits{digitKey, addsText, toN, false};

} // namespace

class TestNumberField : public QObject
{
    Q_OBJECT

private slots:
    void widthHoldsBackTypingOnly();
    void longFieldStartsOver();
    void leavingForAnotherWindowKeepsTheText();
    void destroyedFieldIsNotLeft();

private:
    // A shown, active window with the field and a second control; the field has the focus.
    QLineEdit* field(const NumberFieldOptions& options)
    {
        // Assigning here destroys the previous test's window with its child widgets and filter, so
        // pointers from an earlier call dangle.
        m_window = std::make_unique<QWidget>();
        auto* edit = new QLineEdit(m_window.get());
        m_other = new QLineEdit(m_window.get());
        m_other->move(0, 40);
        auto* filter = new NumberFieldFilter(m_window.get());
        filter->add(edit, kDigits, options);
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qFatal("The test window did not become active");
        edit->setFocus();
        return edit;
    }

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_other = nullptr;
};

void TestNumberField::widthHoldsBackTypingOnly()
{
    QLineEdit* edit = field({.maxTyped = 3});
    // The x is refused, 3 fills the third place, and 4 and 5 are held back.
    QTest::keyClicks(edit, QStringLiteral("12x345"));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("9"));
    QCOMPARE(edit->text(), QStringLiteral("129"));
}

void TestNumberField::longFieldStartsOver()
{
    QLineEdit* edit = field({.restartAfter = 4});
    edit->setText(QStringLiteral("12345"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1234"));
    QTest::keyClicks(edit, QStringLiteral("5x"));
    QCOMPARE(edit->text(), QString());
}

void TestNumberField::leavingForAnotherWindowKeepsTheText()
{
    QLineEdit* edit = field({});
    edit->setText(QStringLiteral("12"));
    // Sent by hand, this event leaves the real focus on the field, so the later setFocus() still
    // causes a genuine focus-out.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(edit, &toMenu);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    m_other->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit->text(), QStringLiteral("n"));
}

void TestNumberField::destroyedFieldIsNotLeft()
{
    QLineEdit* edit = field({});
    QVERIFY(edit->hasFocus());
    // The count runs on across tests, so earlier leavings must be cleared first.
    g_leavings = 0;
    delete edit; // a focused field's last focus-out is not a leaving
    QCOMPARE(g_leavings, 0);
}

QTEST_MAIN(TestNumberField)
#include "test_number_field.moc"
