#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QEvent;
class QLabel;

// The clickable link text of the help and information windows, with the icon beside it that
// acts the same: Tahoma 14, underlined, hand cursor, dark blue; orange while the mouse button
// is held down on the text or the icon, dark blue again on release and when the click is
// handled. A click (press and release over the same control) runs the action.
class LinkText final : public QObject
{
    Q_OBJECT
public:
    LinkText(QLabel* link, QAbstractButton* icon, std::function<void()> action);

    static const QColor& normalColour();
    static const QColor& pressedColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColour(const QColor& colour);
    void click();

    QLabel* m_link;
    std::function<void()> m_action;
};
