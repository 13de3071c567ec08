#include "app/link_text.h"

#include "widgets/accessibility.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QMouseEvent>

LinkText::LinkText(QLabel* link, QAbstractButton* icon, std::function<void()> action)
    : QObject(link), m_link(link), m_action(std::move(action))
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(14);
    font.setUnderline(true);
    m_link->setFont(font);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->adjustSize();
    setColour(normalColour());
    m_link->installEventFilter(this);

    icon->setCursor(Qt::PointingHandCursor);
    // The icon is what Tab reaches and assistive technology reads: a link named by the text.
    markAsLink(icon);
    icon->setAccessibleName(m_link->text());
    connect(icon, &QAbstractButton::pressed, this, [this] { setColour(pressedColour()); });
    connect(icon, &QAbstractButton::released, this, [this] { setColour(normalColour()); });
    connect(icon, &QAbstractButton::clicked, this, &LinkText::click);
}

const QColor& LinkText::normalColour()
{
    static const QColor c(0x00, 0x00, 0x8B); // dark blue
    return c;
}

const QColor& LinkText::pressedColour()
{
    static const QColor c(0xFF, 0xA5, 0x00); // orange
    return c;
}

void LinkText::setColour(const QColor& colour)
{
    QPalette palette = m_link->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_link->setPalette(palette);
}

void LinkText::click()
{
    // Restored first, so the label is not left orange while the action runs.
    setColour(normalColour());
    m_action();
}

bool LinkText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                setColour(pressedColour());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            setColour(normalColour());
            // Qt sends the release to the label that was pressed even when the pointer has left
            // it; such a release resets the colour without running the action.
            if (mouse->button() == Qt::LeftButton &&
                m_link->rect().contains(mouse->position().toPoint()))
                click();
        }
    }
    return QObject::eventFilter(watched, event);
}
