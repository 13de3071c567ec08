#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// The 24 text fields of a product card, in their order in the record.
enum class Field {
    Codice,
    Costo,
    Nome,
    Giacenza,
    Avviso,
    UM,
    Tipologia,
    Caratteristiche,
    Collocazione,
    Ditta,
    Agente,
    Recapito,
    Documento,
    Pagamento,
    DataSca,
    Note,
    Prezzo,
    Pagato,
    File01,
    File02,
    File03,
    Desc01,
    Desc02,
    Desc03,
};

struct FieldLayout
{
    int offset; // of the length byte
    int width;  // bytes of text after the length byte
};

inline constexpr int kFieldCount = 24;

// Offset and width of every field; the fields are packed with no gaps.
inline constexpr std::array<FieldLayout, kFieldCount> kFieldLayout = {{
    {0, 25},     {26, 12},    {39, 50},    {90, 4},     {95, 3},     {99, 120},
    {220, 50},   {271, 250},  {522, 50},   {573, 50},   {624, 50},   {675, 30},
    {706, 50},   {757, 50},   {808, 10},   {819, 250},  {1070, 12},  {1083, 2},
    {1086, 250}, {1337, 250}, {1588, 250}, {1839, 250}, {2090, 250}, {2341, 250},
}};

constexpr FieldLayout layoutOf(Field f)
{
    return kFieldLayout[static_cast<std::size_t>(f)];
}

// The paid mark as stored.
inline const QString kPagatoSi = QStringLiteral("S\u00EC");
inline const QString kPagatoNo = QStringLiteral("No");

// One product card as it lies in the archive: 2592 bytes, 24 fields of a length byte and a
// fixed number of Windows-1252 bytes. Setting a field rewrites its length byte and text and
// leaves the rest of the field as it was.
struct TSchedaProdotto
{
    static constexpr int Size = 2592;

    std::array<char, Size> bytes{};

    // The field's text as stored (not trimmed), through LoadText.
    QString field(Field f) const;
    // Stores the text through StoreText (trimmed, cut to the field's width).
    void setField(Field f, const QString& text);
};

static_assert(kFieldLayout.back().offset + 1 + kFieldLayout.back().width == TSchedaProdotto::Size);

// The field's stored bytes in a raw record (length byte honoured, cut to the field's width) with
// leading and trailing bytes of code 32 or less removed: the trimmed text, still encoded.
std::string_view rawTrimmed(const char* record, Field f);
