/*
 * Six subclasses of ExpiryListWindow that differ only in the day count and the category flag their
 * constructors pass on, so a caller picks a list by its type alone.
 */
#pragma once

#include "lists/ExpiryListWindow.h"

// The six expiry list windows: a period of 0, 7 or 30 days, over all categories or over the
// expiry menu's category.

class TfrmScad_07_Giorni_Tutti final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_07_Giorni_Tutti(QWidget* parent = nullptr)
        : ExpiryListWindow(7, false, parent)
    {
    }
};

class TfrmScad_07_Giorni_Cat final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_07_Giorni_Cat(QWidget* parent = nullptr) : ExpiryListWindow(7, true, parent)
    {
    }
};

// By the test in expiring(), a card that passes for 7 days passes for 30 as well, so the longer
// period repeats the shorter one's cards.
class TfrmScad_30_Giorni_Tutti final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_30_Giorni_Tutti(QWidget* parent = nullptr)
        : ExpiryListWindow(30, false, parent)
    {
    }
};

class TfrmScad_30_Giorni_Cat final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_30_Giorni_Cat(QWidget* parent = nullptr) : ExpiryListWindow(30, true, parent)
    {
    }
};

// With 0 days, expiring() lists a card from its expiry date onwards, not the day before.
class TfrmScad_00_Giorni_Tutti final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_00_Giorni_Tutti(QWidget* parent = nullptr)
        : ExpiryListWindow(0, false, parent)
    {
    }
};

class TfrmScad_00_Giorni_Cat final : public ExpiryListWindow
{
    Q_OBJECT
public:
    explicit TfrmScad_00_Giorni_Cat(QWidget* parent = nullptr) : ExpiryListWindow(0, true, parent)
    {
    }
};
