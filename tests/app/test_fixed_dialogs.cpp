#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmWebCam.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmExpMagazzino.h"
#include "output/TfrmStampaMag.h"
#include "program_folder_fixture.h"
#include "widgets/resources.h"

#include <QDialog>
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
    {"TfrmTrovaMagazzino", make<TfrmTrovaMagazzino>(), {862, 560}},
    {"TfrmSottoscorta", make<TfrmSottoscorta>(), {862, 560}},
    {"TfrmDaSaldare", make<TfrmDaSaldare>(), {862, 560}},
    {"TfrmAnteprimaMag", make<TfrmAnteprimaMag>(), {364, 361}},
    {"TfrmStampaMag", make<TfrmStampaMag>(), {364, 361}},
    {"TfrmScad_07_Giorni_Tutti", make<TfrmScad_07_Giorni_Tutti>(), {930, 632}},
    {"TfrmScad_00_Giorni_Cat", make<TfrmScad_00_Giorni_Cat>(), {930, 632}},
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

QTEST_MAIN(TestFixedDialogs)
#include "test_fixed_dialogs.moc"
