/*
 * Ties each highlight's visibility to the focus events of its field, starting from the focus state
 * at add.
 */
#include "widgets/focus_highlight.h"

#include <QEvent>
#include <QWidget>

FocusHighlight::FocusHighlight(QObject* parent) : QObject(parent) {}

void FocusHighlight::add(QWidget* field, QWidget* highlight)
{
    m_highlights.insert(field, highlight);
    highlight->setVisible(field->hasFocus());
    field->installEventFilter(this);
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Null for an unknown field or a destroyed highlight; the event goes on to the field
        // either way.
        if (QWidget* highlight = m_highlights.value(watched))
            highlight->setVisible(event->type() == QEvent::FocusIn);
    }
    return QObject::eventFilter(watched, event);
}
