#include "widgets/screen_fit.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>

QScrollArea* fitPanelToWindow(QWidget* window, QWidget* panel)
{
    Q_ASSERT(panel->parentWidget() == window);

    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("panelScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    // Tab goes from control to control as before, never stopping on the area itself.
    area->setFocusPolicy(Qt::NoFocus);

    // The area and its viewport paint nothing: the window's own background shows around the
    // panel, as it did before the panel was wrapped.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);

    // Plain mouse moves over the viewport go on to the window, as over any other part of its
    // background (a widget without mouse tracking would swallow them on the way). The area
    // passes its tracking on to its viewport.
    area->setMouseTracking(true);

    // The area takes the panel's place in the window and fills the whole of it.
    QLayout* layout = window->layout();
    if (layout && layout->indexOf(panel) >= 0) {
        delete layout->replaceWidget(panel, area);
        layout->setAlignment(area, Qt::Alignment());
    } else {
        layout = new QGridLayout(window);
        layout->addWidget(area);
    }
    layout->setContentsMargins(0, 0, 0, 0);

    // setWidget makes the panel fill its background; a panel that lets the window show through
    // keeps doing so.
    const bool panelFills = panel->autoFillBackground();
    area->setWidget(panel);
    panel->setAutoFillBackground(panelFills);

    // Moving the focus by keyboard or by code brings the focused control into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        const QWidget* content = area->widget();
        if (now && content && content->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}
