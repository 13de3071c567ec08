#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QLabel;
class QWidget;

// Puts the hint of the control under the mouse into a window's status text. A hinted control
// sets its hint when the mouse enters it; a clearing area (background, frames, pictures)
// empties the text while the mouse moves over it; other controls leave the text alone. A hint
// is also the control's accessible description.
class StatusHints final : public QObject
{
    Q_OBJECT
public:
    explicit StatusHints(QLabel* status, QObject* parent = nullptr);

    void addHint(QWidget* control, const QString& hint);
    void addClearing(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLabel> m_status;
    QHash<QObject*, QString> m_hints;
    QSet<QObject*> m_clearing;
};
