#include "widgets/status_hints.h"

#include <QEvent>
#include <QLabel>

StatusHints::StatusHints(QLabel* status, QObject* parent) : QObject(parent), m_status(status) {}

void StatusHints::addHint(QWidget* control, const QString& hint)
{
    m_hints.insert(control, hint);
    control->installEventFilter(this);
    // What the mouse shows, assistive technology reads as the control's description.
    if (control->accessibleDescription().isEmpty())
        control->setAccessibleDescription(hint);
}

void StatusHints::addClearing(QWidget* area)
{
    m_clearing.insert(area);
    // Moves over an area reach it only with tracking on; moves over controls lying on the area
    // stay with those controls, so an edit field on the panel does not empty the text.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event)
{
    // Only these two events are looked at; the others also arrive while the window and its
    // controls are being destroyed, when the status label may be half gone.
    const QEvent::Type type = event->type();
    if ((type != QEvent::Enter && type != QEvent::MouseMove) || !m_status)
        return QObject::eventFilter(watched, event);

    // Entering a control also enters every widget that encloses it (the window appearing under
    // the pointer enters them all), so entering a background area means nothing: only a move
    // over the area itself empties the text. A move over a control lying on an area stays with
    // that control.
    if (type == QEvent::Enter) {
        const auto hint = m_hints.constFind(watched);
        if (hint != m_hints.constEnd())
            m_status->setText(*hint);
    } else if (type == QEvent::MouseMove && m_clearing.contains(watched)) {
        m_status->clear();
    }
    return QObject::eventFilter(watched, event);
}
