#include "widgets/shortcuts.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

namespace {

// A line edit claims some keys of its own before any shortcut (Ctrl+Home and Ctrl+End move its
// cursor): the window's keys are given back to their shortcuts.
class WindowKeys final : public QObject
{
public:
    explicit WindowKeys(QWidget* window) : QObject(window)
    {
        setObjectName(QStringLiteral("windowKeys"));
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            field->installEventFilter(this);
    }

    void add(const QKeySequence& keys) { m_keys.append(keys); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (!m_keys.contains(pressed))
            return false;
        event->ignore();
        return true;
    }

private:
    QList<QKeySequence> m_keys;
};

} // namespace

void runOnKeys(QWidget* window, const QKeySequence& keys, std::function<void()> action)
{
    auto* windowKeys =
        window->findChild<WindowKeys*>(QStringLiteral("windowKeys"), Qt::FindDirectChildrenOnly);
    if (!windowKeys)
        windowKeys = new WindowKeys(window);
    windowKeys->add(keys);

    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

void pressOnKeys(QAbstractButton* button, const QKeySequence& keys)
{
    runOnKeys(button->window(), keys, [target = QPointer<QAbstractButton>(button)] {
        if (target && target->isEnabled() && target->isVisible())
            target->click();
    });
}
