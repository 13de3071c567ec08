#pragma once

#include "archive/field_table.h"

#include <QString>

#include <algorithm>
#include <array>

// What Save checks before it writes a card: first the fields a card cannot be saved without
// (kRequiredFields, from the field table, in record order), then the number fields below.

// The number fields that must reach the archive whole: a number cut to its record width would
// be archived as another number (a stock of 10011 as 1001, a cost of 12345678901,50 as
// "12345678901,"). Checked in this order, after the required fields.
inline constexpr std::array<Field, 4> kWholeNumberFields = {
    Field::Giacenza,
    Field::Avviso,
    Field::Costo,
    Field::Prezzo,
};
static_assert(std::all_of(kWholeNumberFields.begin(), kWholeNumberFields.end(), [](Field f) {
    return fieldKind(f) == FieldKind::Money || fieldKind(f) == FieldKind::Quantity;
}));

// True when the text, trimmed as the record stores it, fits the field's width without a cut.
bool fitsRecordField(Field field, const QString& text);

// The number of a card shown in the window: the trimmed record-number text, or 0 for a card not
// in the archive (empty or not a positive number).
int recordNumberOf(const QString& position);
