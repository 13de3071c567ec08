#pragma once

#include "lists/ListWindow.h"

#include <memory>

namespace Ui {
class ExpiryListWindow;
}

// The one design of the six expiry list windows: goods expired or expiring within a period of
// days after today, over all categories or the expiry menu's one. They only show and print.
class ExpiryListWindow : public ListWindow
{
    Q_OBJECT
public:
    ~ExpiryListWindow() override;

    int periodDays() const { return m_days; }
    bool byCategory() const { return m_byCategory; }

    // The category typed in the expiry menu, written by the menu before the window is shown
    // (used by the category windows only).
    void setCategory(const QString& category) { m_category = category; }

protected:
    ExpiryListWindow(int days, bool byCategory, QWidget* parent);
    void FormShow() override;
    bool hasRecall() const override { return false; }

private:
    std::unique_ptr<Ui::ExpiryListWindow> m_ui;
    int m_days;
    bool m_byCategory;
    QString m_category;
};
