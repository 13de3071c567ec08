#pragma once

#include <QAccessible>
#include <QList>
#include <QStringList>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Stands where a screen reader stands while it lives: accessibility is on and every
// accessibility event the program sends comes here in place of the platform's delivery, with
// the texts it carries and what the sender's accessible interface then reads as its value and
// its text. Qt turns accessibility on only when the platform asks (a screen reader connecting),
// with no public call for it; this uses the one Qt's own accessibility tests use.
class AccessibleEventSink
{
public:
    AccessibleEventSink()
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventSink::collect);
        platform()->setActive(true);
    }
    ~AccessibleEventSink()
    {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    AccessibleEventSink(const AccessibleEventSink&) = delete;
    AccessibleEventSink& operator=(const AccessibleEventSink&) = delete;

    // The first character of `secret` that some collected text holds, or a null QChar.
    QChar leakedCharacterOf(const QString& secret) const
    {
        for (const QString& text : texts) {
            for (const QChar c : secret) {
                if (text.contains(c))
                    return c;
            }
        }
        return {};
    }

    void clear()
    {
        types.clear();
        texts.clear();
    }

    QList<QAccessible::Event> types;
    QStringList texts;

private:
    static QPlatformAccessibility* platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void collect(QAccessibleEvent* event)
    {
        AccessibleEventSink& sink = *s_current;
        sink.types.append(event->type());
        switch (event->type()) {
        case QAccessible::TextInserted:
            sink.texts.append(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
            break;
        case QAccessible::TextRemoved:
            sink.texts.append(static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved());
            break;
        case QAccessible::TextUpdated: {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            sink.texts << update->textInserted() << update->textRemoved();
            break;
        }
        case QAccessible::ValueChanged:
            sink.texts.append(static_cast<QAccessibleValueChangeEvent*>(event)->value().toString());
            break;
        default:
            break;
        }
        if (event->type() == QAccessible::ObjectDestroyed)
            return;
        if (QAccessibleInterface* sender = event->accessibleInterface()) {
            sink.texts.append(sender->text(QAccessible::Value));
            if (QAccessibleTextInterface* text = sender->textInterface())
                sink.texts.append(text->text(0, text->characterCount()));
        }
    }

    static inline AccessibleEventSink* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};
