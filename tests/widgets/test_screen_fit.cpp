#include "app/TfrmAvvio.h"
#include "card/TfrmMagazzino.h"
#include "lists/TfrmMenuScadenze.h"
#include "program_folder_fixture.h"
#include "widgets/resources.h"
#include "widgets/screen_fit.h"
#include "widgets/status_hints.h"
#include "widgets/window_style.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QSize kPanel(995, 692);
// The launcher's panel holds the backup links below the panel every main window has.
const QSize kLauncherPanel(995, 720);
const QColor kFixtureTop(0xCC, 0x22, 0x22);

// A window built like the maximised windows: a gradient background and a fixed panel centred by
// the window's layout, with controls in its corners and a status text.
std::unique_ptr<QWidget> fixtureWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmProva"));
    window->resize(1024, 720);
    auto* layout = new QGridLayout(window.get());
    auto* panel = new QWidget(window.get());
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setFixedSize(kPanel);
    layout->addWidget(panel, 0, 0, Qt::AlignCenter);

    const struct
    {
        const char* name;
        QRect geometry;
    } controls[] = {
        {"txtAlto", {10, 10, 200, 22}},
        {"btnAltoDestra", {880, 10, 100, 30}},
        {"txtBasso", {10, 660, 200, 22}},
        {"btnBassoDestra", {880, 650, 100, 30}},
    };
    for (const auto& c : controls) {
        QWidget* control = c.name[0] == 't' ? static_cast<QWidget*>(new QLineEdit(panel))
                                            : new QPushButton(QStringLiteral("OK"), panel);
        control->setObjectName(QString::fromLatin1(c.name));
        control->setGeometry(c.geometry);
    }
    auto* status = new QLabel(QStringLiteral("Pronto"), panel);
    status->setObjectName(QStringLiteral("panInfo"));
    status->setGeometry(300, 660, 300, 22);

    setVerticalGradient(window.get(), kFixtureTop, Qt::white);
    fitPanelToWindow(window.get(), panel);
    return window;
}

using Factory = std::function<std::unique_ptr<QWidget>()>;

template <typename Window> Factory make()
{
    return [] { return std::make_unique<Window>(); };
}

QScrollArea* areaOf(QWidget* window)
{
    return window->findChild<QScrollArea*>();
}

QWidget* panelOf(QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("panContainer"));
}

// The controls a user acts on: buttons and fields, hidden ones left out.
QList<QWidget*> controlsOf(QWidget* panel)
{
    QList<QWidget*> controls;
    for (QWidget* child : panel->findChildren<QWidget*>()) {
        const bool acts = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child);
        if (acts && child->isVisibleTo(panel))
            controls << child;
    }
    return controls;
}

QRect rectIn(QWidget* widget, QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

bool closeColours(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 &&
           qAbs(a.blue() - b.blue()) <= 4;
}

void showAt(QWidget* window, QScrollArea* area, QSize size)
{
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(area->size(), size);
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void init() { m_folder = std::make_unique<TempProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void smallWindowReachesEveryControl_data();
    void smallWindowReachesEveryControl();
    void largeWindowCentresThePanel_data();
    void largeWindowCentresThePanel();
    void focusComesIntoView();
    void movesOverTheMarginReachTheWindow();

private:
    void windows();
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestScreenFit::windows()
{
    QTest::addColumn<Factory>("factory");
    QTest::addColumn<QColor>("top");       // the background gradient's top colour
    QTest::addColumn<bool>("panelPaints"); // the panel has a ground of its own
    QTest::addColumn<QSize>("panelSize");
    QTest::newRow("fixture") << Factory(fixtureWindow) << kFixtureTop << false << kPanel;
    QTest::newRow("TfrmAvvio") << make<TfrmAvvio>() << QColor(0x67, 0x92, 0xB7) << false
                               << kLauncherPanel;
    QTest::newRow("TfrmMagazzino")
        << make<TfrmMagazzino>() << QColor(0x9D, 0xB5, 0xCA) << true << kPanel;
    QTest::newRow("TfrmMenuScadenze")
        << make<TfrmMenuScadenze>() << QColor(0x42, 0x7A, 0xA8) << false << kPanel;
}

void TestScreenFit::smallWindowReachesEveryControl_data()
{
    windows();
}

// 1366 x 768 at 125 % leaves less than the panel: the window scrolls over the whole panel.
void TestScreenFit::smallWindowReachesEveryControl()
{
    QFETCH(Factory, factory);
    QFETCH(QSize, panelSize);
    const std::unique_ptr<QWidget> window = factory();
    QWidget* panel = panelOf(window.get());
    QCOMPARE(panel->size(), panelSize);
    QScrollArea* area = areaOf(window.get());
    QVERIFY(area);
    showAt(window.get(), area, QSize(640, 480));
    QWidget* viewport = area->viewport();

    QVERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->isVisible());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCOMPARE(rectIn(panel, viewport).bottomRight(), viewport->rect().bottomRight());
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    QCOMPARE(rectIn(panel, viewport).topLeft(), QPoint(0, 0));

    // Each control comes wholly into view, or fills the view where it is wider than it.
    for (QWidget* control : controlsOf(panel)) {
        const QRect rect = rectIn(control, panel);
        area->ensureVisible(rect.right(), rect.bottom(), 1, 1);
        area->ensureVisible(rect.left(), rect.top(), 0, 0);
        const QRect shown = viewport->rect() & rectIn(control, viewport);
        QVERIFY2(shown.size() == rect.size().boundedTo(viewport->size()),
                 qPrintable(control->objectName()));
    }
}

void TestScreenFit::largeWindowCentresThePanel_data()
{
    windows();
}

void TestScreenFit::largeWindowCentresThePanel()
{
    QFETCH(Factory, factory);
    QFETCH(QColor, top);
    QFETCH(bool, panelPaints);
    QFETCH(QSize, panelSize);
    const std::unique_ptr<QWidget> window = factory();
    QScrollArea* area = areaOf(window.get());
    QVERIFY(area);
    showAt(window.get(), area, QSize(1300, 900));
    QWidget* panel = panelOf(window.get());

    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(area->geometry(), window->rect());
    const QRect placed = rectIn(panel, window.get());
    QCOMPARE(placed.size(), panelSize);
    QVERIFY(qAbs(placed.left() - (1300 - 1 - placed.right())) <= 1);
    QVERIFY(qAbs(placed.top() - (900 - 1 - placed.bottom())) <= 1);

    // The window's own background shows around the panel, and through a panel without a ground
    // of its own (the gradient is vertical: one row has one colour).
    const QImage shot = window->grab().toImage();
    const QColor margin = shot.pixelColor(2, 1);
    QVERIFY2(closeColours(margin, top), qPrintable(margin.name()));
    const QPoint corner = placed.topLeft() + QPoint(1, 1);
    QCOMPARE(closeColours(shot.pixelColor(corner), shot.pixelColor(2, corner.y())), !panelPaints);
}

void TestScreenFit::focusComesIntoView()
{
    const std::unique_ptr<QWidget> window = fixtureWindow();
    QScrollArea* area = areaOf(window.get());
    showAt(window.get(), area, QSize(500, 400));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QWidget* viewport = area->viewport();

    for (const char* name : {"btnBassoDestra", "txtAlto", "txtBasso"}) {
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        control->setFocus();
        QVERIFY2(viewport->rect().contains(rectIn(control, viewport)), name);
    }

    // Tab from the last control goes round to the first, never stopping on the scroll area.
    window->findChild<QWidget*>(QStringLiteral("btnBassoDestra"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->findChild<QWidget*>(QStringLiteral("txtAlto")));
}

// A mechanism that listens to moves over the window (the status hints' clearing areas) still
// hears them where the viewport now lies between the pointer and the window.
void TestScreenFit::movesOverTheMarginReachTheWindow()
{
    const std::unique_ptr<QWidget> window = fixtureWindow();
    auto* status = window->findChild<QLabel*>(QStringLiteral("panInfo"));
    StatusHints hints(status);
    hints.addHint(window->findChild<QWidget*>(QStringLiteral("btnAltoDestra")),
                  QStringLiteral("Suggerimento"));
    hints.addClearing(window.get());
    showAt(window.get(), areaOf(window.get()), QSize(1300, 900));
    QWidget* button = window->findChild<QWidget*>(QStringLiteral("btnAltoDestra"));

    QTest::mouseMove(window.get(), button->mapTo(window.get(), button->rect().center()));
    QTRY_COMPARE(status->text(), QStringLiteral("Suggerimento"));
    QTest::mouseMove(window.get(), QPoint(20, 20));
    QTRY_COMPARE(status->text(), QString());
}

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
