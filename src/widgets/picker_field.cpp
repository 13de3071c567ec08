/*
 * Intercepts the key presses of one field and turns them into clearing it, opening its picker, or
 * normal handling.
 */
#include "widgets/picker_field.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Keys that move the focus between controls, and modifier keys alone: not a request for a value.
bool leavesPickerAlone(int key)
{
    // Enter, Escape and the arrows are not listed, so they open the picker too.
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Shift ||
           key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

} // namespace

PickerFieldFilter::PickerFieldFilter(QLineEdit* field, std::function<void()> openPicker,
                                     QObject* parent)
    : QObject(parent), m_field(field), m_openPicker(std::move(openPicker))
{
    field->installEventFilter(this);
}

bool PickerFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_field->clear();
        return true;
    }
    // False lets the key reach the field, so Tab still moves the focus.
    if (leavesPickerAlone(key))
        return false;
    // The function must not be empty: calling an empty std::function throws. The key is consumed
    // once it returns.
    m_openPicker();
    return true;
}
