#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "app/today_counts.h"
#include "archive_cards.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmMagazzino.h"
#include "card/TfrmWebCam.h"
#include "codes/TfrmEtichette.h"
#include "codes/TfrmLeggiCodice.h"
#include "common/clock.h"
#include "fake_camera.h"
#include "lists/ListWindow.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "message_recorder.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmExpMagazzino.h"
#include "output/TfrmStampaMag.h"
#include "program_folder_fixture.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmDaVendere.h"
#include "stock/TfrmImpostazioniAvvisi.h"
#include "stock/TfrmMovimenti.h"
#include "summary_scan_override.h"
#include "widgets/accessibility.h"
#include "widgets/picture_button.h"
#include "widgets/resources.h"
#include "widgets/secret_field.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Factory = std::function<std::unique_ptr<QWidget>()>;

template <typename Window> Factory make()
{
    return [] { return std::make_unique<Window>(); };
}

struct Window
{
    const char* name;
    Factory factory;
};

const Window kWindows[] = {
    {"TfrmAvvio", make<TfrmAvvio>()},
    {"TfrmMagazzino", make<TfrmMagazzino>()},
    {"TfrmMenuScadenze", make<TfrmMenuScadenze>()},
    {"TfrmPassword", make<TfrmPassword>()},
    {"TfrmCambiaPassword", make<TfrmCambiaPassword>()},
    {"TfrmGuida", make<TfrmGuida>()},
    {"TfrmInfo", make<TfrmInfo>()},
    {"TfrmSplash", make<TfrmSplash>()},
    {"TfrmCalendario", make<TfrmCalendario>()},
    {"TfrmGiacenza", make<TfrmGiacenza>()},
    {"TfrmWebCam", make<TfrmWebCam>()},
    {"TfrmAllegaCartella", make<TfrmAllegaCartella>()},
    {"TfrmExpMagazzino", make<TfrmExpMagazzino>()},
    {"TfrmTrovaMagazzino", make<TfrmTrovaMagazzino>()},
    {"TfrmSottoscorta", make<TfrmSottoscorta>()},
    {"TfrmDaSaldare", make<TfrmDaSaldare>()},
    {"TfrmAnteprimaMag", make<TfrmAnteprimaMag>()},
    {"TfrmStampaMag", make<TfrmStampaMag>()},
    {"TfrmScad_07_Giorni_Tutti", make<TfrmScad_07_Giorni_Tutti>()},
    {"TfrmScad_00_Giorni_Cat", make<TfrmScad_00_Giorni_Cat>()},
    {"TfrmCaricoScarico", make<TfrmCaricoScarico>()},
    {"TfrmMovimenti", make<TfrmMovimenti>()},
    {"TfrmDaVendere", make<TfrmDaVendere>()},
    {"TfrmImpostazioniAvvisi", make<TfrmImpostazioniAvvisi>()},
    {"TfrmLeggiCodice", make<TfrmLeggiCodice>()},
    {"TfrmEtichette", make<TfrmEtichette>()},
};

// The role a control of this kind must have for assistive technology.
QAccessible::Role expectedRole(const QWidget* control)
{
    if (control->property("ostrivelLink").toBool())
        return QAccessible::Link;
    if (qobject_cast<const QCheckBox*>(control))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(control))
        return QAccessible::RadioButton;
    if (const auto* tool = qobject_cast<const QToolButton*>(control); tool && tool->menu())
        return QAccessible::ButtonMenu;
    if (qobject_cast<const QAbstractButton*>(control))
        return QAccessible::Button;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control))
        return QAccessible::EditableText;
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return QAccessible::SpinBox;
    return QAccessible::NoRole; // not judged: the view kinds have their own Qt roles
}

bool isControl(const QWidget* widget)
{
    if (const auto* picture = qobject_cast<const PictureButton*>(widget))
        return picture->acts();
    return (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(widget);
}

// A program folder whose archive gives every list a line: a card expired today, out of stock
// and not paid.
struct FolderWithCards
{
    FolderWithCards()
    {
        const QString day = today().toString(u"dd/MM/yyyy"_s);
        appendCards({listedCard(u"A1"_s, u"Latticini"_s, day, u"0"_s, u"5"_s, u"No"_s)});
    }
    TempProgramFolder folder;
};

std::unique_ptr<QWidget> shown(int index)
{
    std::unique_ptr<QWidget> window = kWindows[index].factory();
    window->show();
    // A dialog larger than the test screen puts its controls in a scroll area, shown next.
    QCoreApplication::processEvents();
    return window;
}

// The widgets the focus visits, from the window's focus, pressing Tab `steps` times.
QList<QWidget*> tabWalk(QWidget* window, int steps)
{
    QList<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        if (QApplication::focusWidget())
            visited.append(QApplication::focusWidget());
    }
    return visited;
}

} // namespace

// What a screen reader and the keyboard alone find in every window.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initArtwork();
        installAccessibility();
    }
    void everyControlIsNamedWithItsRole_data();
    void everyControlIsNamedWithItsRole();
    void passwordFieldsAreSecret_data();
    void passwordFieldsAreSecret();
    void decorativePicturesAreHidden_data();
    void decorativePicturesAreHidden();
    void labelsNameTheirFields();
    void tabReachesEveryButton_data();
    void tabReachesEveryButton();
    void pictureButtonIsPressedBySpaceAndEnter_data();
    void pictureButtonIsPressedBySpaceAndEnter();
    void focusMarkFollowsTheKeyboard();
    void summaryLineIsFourLinks();
    void cardShortcutsPressTheirButtons_data();
    void cardShortcutsPressTheirButtons();
    void listLinesAreRead();
    void listsPrintWithCtrlP_data();
    void listsPrintWithCtrlP();

private:
    // The webcam reader switches its camera on as it opens: a fake one, without frames.
    FakeCameraState m_camera;
    FakeCameraInstalled m_fakeCamera{&m_camera};
};

void TestAccessibility::everyControlIsNamedWithItsRole_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWindows)); ++i)
        QTest::newRow(kWindows[i].name) << i;
}

void TestAccessibility::everyControlIsNamedWithItsRole()
{
    QFETCH(int, index);
    FolderWithCards folder;
    std::unique_ptr<QWidget> window = shown(index);

    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(frame->role() == QAccessible::Window || frame->role() == QAccessible::Dialog);
    QVERIFY(!frame->text(QAccessible::Name).trimmed().isEmpty());

    int judged = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!isControl(control) || !control->isVisibleTo(window.get()))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        const QByteArray what =
            control->objectName().toUtf8() + " (" + control->metaObject()->className() + ")";
        QVERIFY2(iface, what.constData());
        QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), what.constData());
        const QAccessible::Role role = expectedRole(control);
        if (role != QAccessible::NoRole)
            QVERIFY2(iface->role() == role, what.constData());
        ++judged;
    }
    QVERIFY(judged > 0);
}

void TestAccessibility::passwordFieldsAreSecret_data()
{
    everyControlIsNamedWithItsRole_data();
}

// Every masked field of every window is one that hands assistive technology no typed character
// (what it sends is tested with the field itself).
void TestAccessibility::passwordFieldsAreSecret()
{
    QFETCH(int, index);
    FolderWithCards folder;
    std::unique_ptr<QWidget> window = shown(index);
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (field->echoMode() != QLineEdit::Normal)
            QVERIFY2(qobject_cast<SecretField*>(field), field->objectName().toUtf8().constData());
    }
}

void TestAccessibility::decorativePicturesAreHidden_data()
{
    everyControlIsNamedWithItsRole_data();
}

// A picture that only decorates is not listed; nothing clickable is hidden.
void TestAccessibility::decorativePicturesAreHidden()
{
    QFETCH(int, index);
    FolderWithCards folder;
    std::unique_ptr<QWidget> window = shown(index);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window.get()))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool picture = label && label->text().isEmpty() && !label->pixmap().isNull();
        const auto* button = qobject_cast<PictureButton*>(widget);
        const QByteArray what = widget->objectName().toUtf8();
        if (picture || (button && !button->acts()))
            QVERIFY2(iface->state().invisible, what.constData());
        else if (isControl(widget))
            QVERIFY2(!iface->state().invisible, what.constData());
    }
}

// A field is named by the label beside it, also where their names do not match.
void TestAccessibility::labelsNameTheirFields()
{
    TempProgramFolder folder;
    TfrmMagazzino card;
    card.show();
    auto* cost = card.findChild<QLineEdit*>(u"txtCosto"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(cost)->text(QAccessible::Name),
             nameFromLabel(card.findChild<QLabel*>(u"lblCosto"_s)->text()));
    QCOMPARE(card.findChild<QLabel*>(u"lblCosto"_s)->buddy(), cost);

    TfrmTrovaMagazzino find;
    find.show();
    auto* name = find.findChild<QLineEdit*>(u"txtNome"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name),
             nameFromLabel(find.findChild<QLabel*>(u"lblCampo03"_s)->text()));

    QCOMPARE(nameFromLabel(u"&Riga delle\nintestazioni:"_s), u"Riga delle intestazioni"_s);
    QCOMPARE(nameFromLabel(u"Prezzo && IVA :"_s), u"Prezzo & IVA"_s);
}

void TestAccessibility::tabReachesEveryButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("buttons"); // what Tab must reach, at least
    // Nine picture buttons, four links and the summary line (whose four links Tab visits one
    // by one: summaryLineIsFourLinks).
    QTest::newRow("launcher") << 0 << 14;
    // 23 picture buttons, the two stock buttons and the paid mark.
    QTest::newRow("card window") << 1 << 26;
    QTest::newRow("expiry menu") << 2 << 5;
}

// From the first field, Tab visits every button and link of the window, and comes back round.
void TestAccessibility::tabReachesEveryButton()
{
    QFETCH(int, index);
    QFETCH(int, buttons);
    TempProgramFolder folder;
    SummaryScanOverride scan([](const QString&, QDate, int) { return Summary(); });
    std::unique_ptr<QWidget> window = shown(index);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    QList<QWidget*> reachable;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QAbstractButton*>(w) || w->property("ostrivelLink").toBool() ||
             w->property("ostrivelAnchors").toBool()) &&
            (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window.get()) && w->isEnabled())
            reachable.append(w);
    }
    QVERIFY2(reachable.size() >= buttons, QByteArray::number(reachable.size()).constData());

    const QList<QWidget*> visited = tabWalk(window.get(), 200);
    for (QWidget* w : std::as_const(reachable))
        QVERIFY2(visited.contains(w), w->objectName().toUtf8().constData());
}

void TestAccessibility::pictureButtonIsPressedBySpaceAndEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestAccessibility::pictureButtonIsPressedBySpaceAndEnter()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QWidget window;
    auto* button = new PictureButton(&window);
    button->setPicture(u":/art/card/salva.svg"_s);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    window.show();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key(key), modifiers);
    QCOMPARE(clicks.count(), 1);
    // A click by the mouse still leaves the focus where it was.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    QCOMPARE(button->caption(), u"Salva"_s);
}

// The mark stands around the picture button or link the keyboard is on, and only then.
void TestAccessibility::focusMarkFollowsTheKeyboard()
{
    TempProgramFolder folder;
    TfrmMenuScadenze menu;
    menu.show();
    QApplication::setActiveWindow(&menu);
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    auto* today = menu.findChild<PictureButton*>(u"btnScadenze_Oggi"_s);
    auto* field = menu.findChild<QLineEdit*>(u"txtTipologia"_s);
    const auto markAround = [](const QWidget* control) {
        for (const QWidget* sibling :
             control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling->testAttribute(Qt::WA_TransparentForMouseEvents) && sibling->isVisible() &&
                sibling->geometry().contains(control->geometry()) &&
                sibling->geometry() != control->geometry())
                return true;
        }
        return false;
    };
    today->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(markAround(today));
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!markAround(today));
}

// The launcher's summary line reads as four links, each pressed like a click on it.
void TestAccessibility::summaryLineIsFourLinks()
{
    TempProgramFolder folder;
    SummaryScanOverride scan([](const QString&, QDate, int) { return Summary(); });
    TfrmAvvio launcher;
    launcher.show();
    auto* line = launcher.findChild<TodayCounts*>(u"lblRiepilogo"_s);
    QTRY_VERIFY(line->text().contains(u"href"_s));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(iface->childCount(), 4);
    QSignalSpy opened(line, &TodayCounts::listRequested);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* link = iface->child(i);
        QCOMPARE(link->role(), QAccessible::Link);
        QVERIFY(!link->text(QAccessible::Name).isEmpty());
        QVERIFY(iface->text(QAccessible::Name).contains(link->text(QAccessible::Name)));
        QCOMPARE(iface->indexOfChild(link), i);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened.count(), i + 1);
        QCOMPARE(opened.last().at(0).value<SummaryList>(), SummaryList(i));
    }
    // Tab goes from one count to the next inside the line, then on out of it.
    launcher.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&launcher));
    line->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(line->hasFocus());
        QTRY_VERIFY2(iface->child(i)->state().focused, QByteArray::number(i).constData());
        QTest::keyClick(line, Qt::Key_Tab);
    }
    QVERIFY(!line->hasFocus());
}

void TestAccessibility::cardShortcutsPressTheirButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("field");
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"btnSalva", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"btnNuovo", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"cmdIndietro", QKeySequence(Qt::Key_PageUp)},
        {"cmdAvanti", QKeySequence(Qt::Key_PageDown)},
        {"cmdPrimo", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"cmdUltimo", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {"btnStampa", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"btnGuida", QKeySequence(Qt::Key_F1)},
    };
    // A text field, a money field whose key rule discards letters, and the date field.
    for (const char* field : {"txtNome", "txtCosto", "txtDataSca"}) {
        for (const auto& [button, keys] : shortcuts)
            QTest::addRow("%s in %s", button, field)
                << QString::fromLatin1(button) << keys << QString::fromLatin1(field);
    }
}

// Each shortcut presses its button once, whichever field has the focus, and types nothing.
void TestAccessibility::cardShortcutsPressTheirButtons()
{
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, field);
    TempProgramFolder folder;
    MessageRecorder messages;
    TfrmMagazzino card;
    card.show();
    QApplication::setActiveWindow(&card);
    QVERIFY(QTest::qWaitForWindowActive(&card));
    auto* target = card.findChild<QAbstractButton*>(button);
    // The button's own action is not what is tested here (and some open modal windows).
    QObject::disconnect(target, nullptr, &card, nullptr);
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    auto* edit = card.findChild<QLineEdit*>(field);
    edit->setFocus();
    const QString before = edit->text();
    QTest::keySequence(edit, keys);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(edit->text(), before);
    QVERIFY(edit->hasFocus());
}

// A list's lines are items a screen reader reads as they stand.
void TestAccessibility::listLinesAreRead()
{
    FolderWithCards folder;
    TfrmScad_07_Giorni_Tutti window;
    window.show();
    QCoreApplication::processEvents();
    auto* list = window.findChild<QListView*>(u"lstRecords"_s);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(iface->role(), QAccessible::List);
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    QCOMPARE(iface->childCount(), list->model()->rowCount());
    QAccessibleInterface* line = iface->child(0);
    QCOMPARE(line->role(), QAccessible::ListItem);
    QCOMPARE(line->text(QAccessible::Name), list->model()->index(0, 0).data().toString());
    QVERIFY(line->text(QAccessible::Name).contains(u"A1"_s));
}

void TestAccessibility::listsPrintWithCtrlP_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWindows)); ++i) {
        if (qobject_cast<ListWindow*>(kWindows[i].factory().get()))
            QTest::newRow(kWindows[i].name) << i;
    }
}

// Ctrl+P in a list window presses its Stampa.
void TestAccessibility::listsPrintWithCtrlP()
{
    QFETCH(int, index);
    FolderWithCards folder;
    std::unique_ptr<QWidget> window = shown(index);
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* print = window->findChild<QPushButton*>(u"btnStampa"_s);
    QObject::disconnect(print, nullptr, window.get(), nullptr);
    QSignalSpy clicks(print, &QAbstractButton::clicked);
    auto* list = window->findChild<QListView*>(u"lstRecords"_s);
    list->setFocus();
    QTest::keySequence(list, QKeySequence(Qt::CTRL | Qt::Key_P));
    // The search window shows its list, and its Stampa, only after a search: until then the
    // keys press nothing.
    QCOMPARE(clicks.count(), print->isVisible() ? 1 : 0);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
