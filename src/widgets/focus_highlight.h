#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Shows a field's highlight rectangle exactly while the field has the focus.
class FocusHighlight final : public QObject
{
    Q_OBJECT
public:
    explicit FocusHighlight(QObject* parent = nullptr);

    // The rectangle is hidden now and shown whenever the field gains the focus.
    void add(QWidget* field, QWidget* highlight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QPointer<QWidget>> m_highlights;
};
