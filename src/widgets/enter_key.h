#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

// Gives Enter (Return or the keypad's Enter) in a field an action of the window's own, such as
// moving to the next field; the key then does nothing else.
class EnterKeyFilter final : public QObject
{
    Q_OBJECT
public:
    explicit EnterKeyFilter(QObject* parent = nullptr);

    void add(QWidget* field, std::function<void()> action);
    // Enter in `field` moves the focus to `next`.
    void addMove(QWidget* field, QWidget* next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_actions;
};
