#pragma once

#include "lists/ExpiryListWindow.h"

// The six expiry list windows: a period of 0, 7 or 30 days, over all categories or one.
#define OSTRIVEL_EXPIRY_WINDOW(Name, Days, ByCategory)                                          \
    class Name final : public ExpiryListWindow                                                  \
    {                                                                                           \
    public:                                                                                     \
        explicit Name(QWidget* parent = nullptr) : ExpiryListWindow(Days, ByCategory, parent) {} \
    };

OSTRIVEL_EXPIRY_WINDOW(TfrmScad_07_Giorni_Tutti, 7, false)
OSTRIVEL_EXPIRY_WINDOW(TfrmScad_07_Giorni_Cat, 7, true)
OSTRIVEL_EXPIRY_WINDOW(TfrmScad_30_Giorni_Tutti, 30, false)
OSTRIVEL_EXPIRY_WINDOW(TfrmScad_30_Giorni_Cat, 30, true)
OSTRIVEL_EXPIRY_WINDOW(TfrmScad_00_Giorni_Tutti, 0, false)
OSTRIVEL_EXPIRY_WINDOW(TfrmScad_00_Giorni_Cat, 0, true)

#undef OSTRIVEL_EXPIRY_WINDOW
