#include "widgets/number_field.h"

#include "common/text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The decimal key of the numeric keypad: a point or a comma, as the keyboard layout says.
bool isKeypadDecimal(const QKeyEvent& key)
{
    return key.modifiers().testFlag(Qt::KeypadModifier) &&
           (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}

bool isWindowKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab;
}

} // namespace

NumberFieldFilter::NumberFieldFilter(QObject* parent) : QObject(parent) {}

void NumberFieldFilter::add(QLineEdit* field, const NumberRules& rules,
                            const NumberFieldOptions& options)
{
    m_fields.insert(field, {rules, options});
    field->installEventFilter(this);
}

bool NumberFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A field being destroyed is no longer a QLineEdit: its last focus-out is not a leaving.
    auto* field = qobject_cast<QLineEdit*>(watched);
    const auto entry = m_fields.constFind(watched);
    if (field && entry != m_fields.constEnd()) {
        if (event->type() == QEvent::KeyPress)
            return keyPress(*field, *entry, *static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                field->setText(entry->rules.leavingRule(field->text()));
                if (entry->options.showStartWhenLeft)
                    field->setCursorPosition(0);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NumberFieldFilter::keyPress(QLineEdit& field, const Entry& entry, const QKeyEvent& key)
{
    if (isWindowKey(key.key()))
        return false;
    const bool accepted = entry.rules.keyAccepted(key.key(), key.text());
    const bool inserts = entry.rules.insertsCharacter(key.key(), key.text());
    // The editing keys (Backspace, Delete, Left, Right: accepted, adding nothing) always pass.
    if (accepted && !inserts)
        return false;

    const NumberFieldOptions& options = entry.options;
    if (options.restartAfter > 0 && !trimText(field.text()).isEmpty() &&
        field.text().size() > options.restartAfter)
        field.clear();

    const qsizetype kept = field.text().size() - field.selectedText().size();
    const bool full = options.maxTyped > 0 && kept >= options.maxTyped;
    if (entry.rules.keypadComma && isKeypadDecimal(key)) {
        if (!full)
            field.insert(QStringLiteral(","));
        return true;
    }
    // A discarded key does nothing at all; a typed character must fit.
    return !accepted || full;
}
