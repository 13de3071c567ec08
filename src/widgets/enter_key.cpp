/*
 * Runs a stored action when Enter is pressed in a registered field: add fills the table and hooks
 * the field, and eventFilter looks the watched object up in it.
 */
#include "widgets/enter_key.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

EnterKeyFilter::EnterKeyFilter(QObject* parent) : QObject(parent) {}

void EnterKeyFilter::add(QWidget* field, std::function<void()> action)
{
    // Adding a field again replaces its action.
    m_actions.insert(field, std::move(action));
    field->installEventFilter(this);
}

void EnterKeyFilter::addMove(QWidget* field, QWidget* next)
{
    // The QPointer turns null when the next field is destroyed first; Enter then moves nothing but
    // is still consumed.
    add(field, [next = QPointer<QWidget>(next)] {
        if (next)
            next->setFocus(Qt::TabFocusReason);
    });
}

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto action = m_actions.constFind(watched);
            if (action != m_actions.constEnd()) {
                // A copy: the action may change the table (or close the window).
                const std::function<void()> run = *action;
                run();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
