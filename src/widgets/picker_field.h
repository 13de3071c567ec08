#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// The keys of a field filled only from a picker (a date from the calendar): Backspace and
// Delete empty it; any other key but Tab, Backtab and a modifier alone opens the picker and
// types nothing.
class PickerFieldFilter final : public QObject
{
    Q_OBJECT
public:
    PickerFieldFilter(QLineEdit* field, std::function<void()> openPicker, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    std::function<void()> m_openPicker;
};
