#pragma once

#include "archive/record.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

// What each field of a card is called and what it holds, in one table beside the record layout:
// the card window, the import, the exports and the report tool read it.

// What a field holds, and so how it is typed, read and exported.
enum class FieldKind {
    Text,
    Money,    // cost and price: two decimals, "0,00" on a new card
    Quantity, // stock and warning threshold: whole numbers, "0" on a new card
    Date,     // the expiry, dd/mm/yyyy
    PaidMark, // kPagatoSi or kPagatoNo
};

struct FieldInfo
{
    Field field;
    // The field's name as the card window and the export file call it ("Nome prodotto"), the
    // card's own name for the warning threshold; null for the attachments, which have none.
    const char16_t* title;
    // The export window's grid heads the payment column "Modalitò di pagamento", as it always
    // has; null where the grid heads the column with the title.
    const char16_t* gridTitle;
    FieldKind kind;
    bool required; // a card cannot be saved without it
    // The name in the report tool's csv header and json keys: the record layout's own.
    const char* dataName;
};

// One row per field, in record order.
inline constexpr std::array<FieldInfo, kFieldCount> kFieldTable = {{
    {Field::Codice, u"Codice articolo", nullptr, FieldKind::Text, true, "Codice"},
    {Field::Costo, u"Costo unitario", nullptr, FieldKind::Money, true, "Costo"},
    {Field::Nome, u"Nome prodotto", nullptr, FieldKind::Text, true, "Nome"},
    {Field::Giacenza, u"Giacenza", nullptr, FieldKind::Quantity, false, "Giacenza"},
    {Field::Avviso, u"Soglia di avviso", nullptr, FieldKind::Quantity, false, "Avviso"},
    {Field::UM, u"Aspetto esteriore del bene", nullptr, FieldKind::Text, false, "UM"},
    {Field::Tipologia, u"Categoria merceologica", nullptr, FieldKind::Text, true, "Tipologia"},
    {Field::Caratteristiche, u"Caratteristiche", nullptr, FieldKind::Text, false,
     "Caratteristiche"},
    {Field::Collocazione, u"Collocazione in magazzino", nullptr, FieldKind::Text, false,
     "Collocazione"},
    {Field::Ditta, u"Ditta fornitrice", nullptr, FieldKind::Text, false, "Ditta"},
    {Field::Agente, u"Agente", nullptr, FieldKind::Text, false, "Agente"},
    {Field::Recapito, u"Recapito telefonico", nullptr, FieldKind::Text, false, "Recapito"},
    {Field::Documento, u"Documento di acquisto", nullptr, FieldKind::Text, false, "Documento"},
    {Field::Pagamento, u"Modalit\u00E0 di pagamento", u"Modalit\u00F2 di pagamento",
     FieldKind::Text, false, "Pagamento"},
    {Field::DataSca, u"Data scadenza", nullptr, FieldKind::Date, true, "DataSca"},
    {Field::Note, u"Note", nullptr, FieldKind::Text, false, "Note"},
    {Field::Prezzo, u"Prezzo di vendita", nullptr, FieldKind::Money, true, "Prezzo"},
    {Field::Pagato, u"Pagato", nullptr, FieldKind::PaidMark, false, "Pagato"},
    {Field::File01, nullptr, nullptr, FieldKind::Text, false, "File01"},
    {Field::File02, nullptr, nullptr, FieldKind::Text, false, "File02"},
    {Field::File03, nullptr, nullptr, FieldKind::Text, false, "File03"},
    {Field::Desc01, nullptr, nullptr, FieldKind::Text, false, "Desc01"},
    {Field::Desc02, nullptr, nullptr, FieldKind::Text, false, "Desc02"},
    {Field::Desc03, nullptr, nullptr, FieldKind::Text, false, "Desc03"},
}};

constexpr const FieldInfo& fieldInfo(Field f)
{
    return kFieldTable[static_cast<std::size_t>(f)];
}

constexpr FieldKind fieldKind(Field f)
{
    return fieldInfo(f).kind;
}

constexpr bool isRequired(Field f)
{
    return fieldInfo(f).required;
}

// The fields a card cannot be saved without, in record order.
inline constexpr auto kRequiredFields = [] {
    constexpr auto count = std::count_if(kFieldTable.begin(), kFieldTable.end(),
                                         [](const FieldInfo& row) { return row.required; });
    std::array<Field, count> fields{};
    std::size_t i = 0;
    for (const FieldInfo& row : kFieldTable) {
        if (row.required)
            fields[i++] = row.field;
    }
    return fields;
}();

// The field's title as a text; empty for a field that has none.
QString fieldTitle(Field f);
// The heading of the field's column in the export window's grid.
QString gridTitle(Field f);

namespace field_table_detail {

constexpr bool sameText(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool sameText(const char* a, const char* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Every field has its row in its place; no two fields share a title or a data name.
constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < kFieldTable.size(); ++i) {
        if (kFieldTable[i].field != static_cast<Field>(i))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (sameText(kFieldTable[i].title, kFieldTable[j].title) ||
                sameText(kFieldTable[i].dataName, kFieldTable[j].dataName))
                return false;
        }
    }
    return true;
}

} // namespace field_table_detail

static_assert(field_table_detail::wellFormed());
