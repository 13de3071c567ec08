#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmMagazzino.h"
#include "card/TfrmWebCam.h"
#include "codes/TfrmEtichette.h"
#include "codes/TfrmLeggiCodice.h"
#include "fake_camera.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmExpMagazzino.h"
#include "output/TfrmStampaMag.h"
#include "program_folder_fixture.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmDaVendere.h"
#include "stock/TfrmImpostazioniAvvisi.h"
#include "stock/TfrmMovimenti.h"
#include "widgets/resources.h"
#include "widgets/screen_fit.h"
#include "widgets/window_style.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<QWidget>()>;

template <typename Window> Factory make()
{
    return [] { return std::make_unique<Window>(); };
}

struct FixedWindow
{
    const char* name;
    Factory factory;
    QSize size; // as the window's form gives it
};

const FixedWindow kWindows[] = {
    {"TfrmPassword", make<TfrmPassword>(), {388, 405}},
    {"TfrmCambiaPassword", make<TfrmCambiaPassword>(), {411, 418}},
    {"TfrmGuida", make<TfrmGuida>(), {670, 572}},
    {"TfrmInfo", make<TfrmInfo>(), {473, 579}},
    {"TfrmSplash", make<TfrmSplash>(), {661, 467}},
    {"TfrmCalendario", make<TfrmCalendario>(), {253, 294}},
    {"TfrmGiacenza", make<TfrmGiacenza>(), {364, 339}},
    {"TfrmWebCam", make<TfrmWebCam>(), {807, 405}},
    {"TfrmAllegaCartella", make<TfrmAllegaCartella>(), {634, 534}},
    {"TfrmExpMagazzino", make<TfrmExpMagazzino>(), {862, 560}},
    // The search window: its panels of 862 x 560 and, below them, the scanner field's strip.
    {"TfrmTrovaMagazzino", make<TfrmTrovaMagazzino>(), {862, 596}},
    {"TfrmSottoscorta", make<TfrmSottoscorta>(), {862, 560}},
    {"TfrmDaSaldare", make<TfrmDaSaldare>(), {862, 560}},
    {"TfrmAnteprimaMag", make<TfrmAnteprimaMag>(), {364, 361}},
    {"TfrmStampaMag", make<TfrmStampaMag>(), {364, 361}},
    {"TfrmScad_07_Giorni_Tutti", make<TfrmScad_07_Giorni_Tutti>(), {930, 632}},
    {"TfrmScad_00_Giorni_Cat", make<TfrmScad_00_Giorni_Cat>(), {930, 632}},
    {"TfrmCaricoScarico", make<TfrmCaricoScarico>(), {780, 620}},
    {"TfrmMovimenti", make<TfrmMovimenti>(), {820, 560}},
    {"TfrmDaVendere", make<TfrmDaVendere>(), {1000, 600}},
    {"TfrmImpostazioniAvvisi", make<TfrmImpostazioniAvvisi>(), {640, 580}},
    {"TfrmLeggiCodice", make<TfrmLeggiCodice>(), {430, 494}},
    {"TfrmEtichette", make<TfrmEtichette>(), {600, 480}},
};

} // namespace

// Every fixed-size window keeps the size of its form and is left only through its own buttons.
class TestFixedDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void escapeDoesNotClose_data();
    void escapeDoesNotClose();
    void keptWithinASmallScreen_data();
    void keptWithinASmallScreen();
    void everyControlReachableOnTheScreen();
    void enterClicksNoOtherButton_data();
    void enterClicksNoOtherButton();
    void enterOnAFocusedButtonClicksIt();

private:
    // The webcam reader switches its camera on as it opens: a fake one, without frames.
    FakeCameraState m_camera;
    FakeCameraInstalled m_fakeCamera{&m_camera};
};

void TestFixedDialogs::escapeDoesNotClose_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWindows)); ++i)
        QTest::newRow(kWindows[i].name) << i;
}

void TestFixedDialogs::escapeDoesNotClose()
{
    QFETCH(int, index);
    TempProgramFolder folder;
    const FixedWindow& entry = kWindows[index];
    std::unique_ptr<QWidget> window = entry.factory();
    QCOMPARE(window->minimumSize(), entry.size);
    QCOMPARE(window->maximumSize(), entry.size);
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    auto* dialog = qobject_cast<QDialog*>(window.get());
    bool stillShown = false;
    if (dialog) {
        // A modal run, as the program opens these windows: Escape must not end it.
        QTimer::singleShot(0, dialog, [&] {
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key_Escape);
            QCoreApplication::processEvents();
            stillShown = dialog->isVisible();
            dialog->done(QDialog::Accepted);
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    } else {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* target = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key_Escape);
        stillShown = window->isVisible();
    }
    QVERIFY(stillShown);
}

void TestFixedDialogs::keptWithinASmallScreen_data()
{
    escapeDoesNotClose_data();
}

// A 1366 x 768 laptop at 125 %: 1093 x 614 logical pixels, less a task bar and a title bar.
void TestFixedDialogs::keptWithinASmallScreen()
{
    QFETCH(int, index);
    TempProgramFolder folder;
    const FixedWindow& entry = kWindows[index];
    std::unique_ptr<QWidget> window = entry.factory();
    const QSize room(1093, 614 - 40 - 30);
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QStringList hidden;
    for (QWidget* control : controls) {
        if (control->isHidden())
            hidden << control->objectName();
    }

    QScrollArea* area = fitDialogToScreen(window.get(), room);

    const bool fits = entry.size.width() <= room.width() && entry.size.height() <= room.height();
    QCOMPARE(window->maximumSize(), entry.size.boundedTo(room));
    QCOMPARE(window->minimumSize(), entry.size.boundedTo(room));
    QCOMPARE(area != nullptr, !fits);
    if (area) {
        // The controls stand on a page of the form's size, as they stood on the form.
        QCOMPARE(area->widget()->size(), entry.size);
        QStringList hiddenNow;
        for (QWidget* control : controls) {
            QVERIFY(area->widget()->isAncestorOf(control));
            if (control->isHidden())
                hiddenNow << control->objectName();
        }
        QCOMPARE(hiddenNow, hidden);
    }

    // On a screen with room enough the form's size comes back.
    fitDialogToScreen(window.get(), QSize(2000, 2000));
    QCOMPARE(window->maximumSize(), entry.size);
}

// The offscreen screen is 800 x 600: a fixed dialog of 1000 x 700 shown there fits the screen
// and every control can be scrolled into view, the focused one coming into view by itself.
void TestFixedDialogs::everyControlReachableOnTheScreen()
{
    QDialog window;
    window.setObjectName(QStringLiteral("bigDialog"));
    window.resize(1000, 700);
    QList<QPushButton*> buttons;
    for (const QPoint at :
         {QPoint(10, 10), QPoint(890, 10), QPoint(10, 650), QPoint(890, 650), QPoint(450, 330)}) {
        auto* button = new QPushButton(QStringLiteral("Pulsante"), &window);
        button->setGeometry(QRect(at, QSize(100, 30)));
        buttons << button;
    }
    makeFixedDialog(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize screen = window.screen()->availableGeometry().size();
    QVERIFY(window.width() < screen.width() && window.height() < screen.height());
    auto* area = window.findChild<QScrollArea*>(QStringLiteral("dialogScrollArea"));
    QVERIFY(area);
    const auto inView = [area](QWidget* control) {
        const QRect shown(control->mapTo(area->viewport(), QPoint()), control->size());
        return area->viewport()->rect().contains(shown);
    };
    for (QPushButton* button : buttons) {
        area->ensureWidgetVisible(button, 0, 0);
        QVERIFY(inView(button));
    }
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    buttons[3]->setFocus();
    QVERIFY(inView(buttons[3]));
    buttons[0]->setFocus();
    QVERIFY(inView(buttons[0]));
}

void TestFixedDialogs::enterClicksNoOtherButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    for (int i = 0; i < int(std::size(kWindows)); ++i)
        QTest::newRow(kWindows[i].name) << i << QString();
    // The two full windows with fields beside buttons; the expiry field's own Enter opens the
    // date picker, as its rule says.
    QTest::newRow("TfrmMagazzino") << -1 << QStringLiteral("TfrmMagazzino");
    QTest::newRow("TfrmMenuScadenze") << -1 << QStringLiteral("TfrmMenuScadenze");
}

// Enter on every control that can take the focus clicks no button: the fields' Enter rules
// move the focus or do nothing, and a focused push button may click only itself. The buttons'
// handlers are disconnected, so a wrong click is recorded instead of run.
void TestFixedDialogs::enterClicksNoOtherButton()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    TempProgramFolder folder;
    std::unique_ptr<QWidget> window;
    if (index >= 0)
        window = kWindows[index].factory();
    else if (name == QLatin1String("TfrmMagazzino"))
        window = std::make_unique<TfrmMagazzino>();
    else
        window = std::make_unique<TfrmMenuScadenze>();

    QList<QAbstractButton*> clicked;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [&clicked, button] { clicked << button; });
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    int tried = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled() ||
            !control->isVisibleTo(window.get()) ||
            control->objectName() == QLatin1String("txtDataSca"))
            continue;
        control->setFocus(Qt::TabFocusReason);
        if (!control->hasFocus())
            continue;
        ++tried;
        clicked.clear();
        QTest::keyClick(control, Qt::Key_Return);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
        for (QAbstractButton* button : std::as_const(clicked)) {
            QVERIFY2(button == control,
                     qPrintable(QStringLiteral("Enter in %1 clicked %2")
                                    .arg(control->objectName(), button->objectName())));
        }
        QVERIFY(window->isVisible());
    }
    QVERIFY(tried > 0);
}

// Enter on a push button that has the focus clicks it, as Space does.
void TestFixedDialogs::enterOnAFocusedButtonClicksIt()
{
    TfrmGiacenza dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* total = dialog.findChild<QPushButton*>(QStringLiteral("btnTotale"));
    auto* txtAggiunta = dialog.findChild<QLineEdit*>(QStringLiteral("txtAggiunta"));
    QSignalSpy clicks(total, &QAbstractButton::clicked);
    // The quantity field's Enter moves to "Calcola totale"; the next Enter clicks it.
    txtAggiunta->setFocus();
    QTest::keyClick(txtAggiunta, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), total);
    QCOMPARE(clicks.count(), 0);
    QTest::keyClick(total, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(TestFixedDialogs)
#include "test_fixed_dialogs.moc"
