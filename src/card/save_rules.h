#pragma once

#include "archive/record.h"

#include <QString>

#include <array>

// What Save checks before it writes a card.

// The fields a card cannot be saved without, in the order Save checks them.
inline constexpr std::array<Field, 6> kRequiredFields = {
    Field::Codice, Field::Costo, Field::Nome, Field::Tipologia, Field::DataSca, Field::Prezzo,
};

// The number fields that must reach the archive whole: a number cut to its record width would
// be archived as another number (a stock of 10011 as 1001, a cost of 12345678901,50 as
// "12345678901,"). Checked in this order, after the required fields.
inline constexpr std::array<Field, 4> kWholeNumberFields = {
    Field::Giacenza,
    Field::Avviso,
    Field::Costo,
    Field::Prezzo,
};

// True when the text, trimmed as the record stores it, fits the field's width without a cut.
bool fitsRecordField(Field field, const QString& text);

// The number of a card shown in the window: the trimmed record-number text, or 0 for a card not
// in the archive (empty or not a positive number).
int recordNumberOf(const QString& position);
