#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ExpiryListWindow;
}

// The one design of the six expiry list windows: goods expired or expiring within a period of
// days after today, over all categories or the expiry menu's one.
class ExpiryListWindow : public QDialog
{
    Q_OBJECT
public:
    ~ExpiryListWindow() override;

    int periodDays() const { return m_days; }
    bool byCategory() const { return m_byCategory; }

protected:
    ExpiryListWindow(int days, bool byCategory, QWidget* parent);

private:
    std::unique_ptr<Ui::ExpiryListWindow> m_ui;
    int m_days;
    bool m_byCategory;
};
