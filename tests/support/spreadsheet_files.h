#pragma once

#include "common/text.h"
#include "output/spreadsheet.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QList>

// Whole export files for the tests, written through the program's own SpreadsheetWriter.

// The trimmed texts of a card's exported fields.
inline SpreadsheetRow spreadsheetRowOf(const TSchedaProdotto& card)
{
    SpreadsheetRow row;
    row.reserve(qsizetype(kExportFields.size()));
    for (Field f : kExportFields)
        row.append(trimText(card.field(f)));
    return row;
}

// Writes the file for the given rows, or for the given cards in their order, to an open device.
// Returns false when the device does not take every byte.
inline bool writeSpreadsheet(QIODevice& out, const QList<SpreadsheetRow>& rows)
{
    SpreadsheetWriter writer(out);
    for (const SpreadsheetRow& row : rows) {
        writer.beginRow();
        for (const QString& text : row)
            writer.addCell(text);
        writer.endRow();
    }
    return writer.finish();
}

inline bool writeSpreadsheet(QIODevice& out, const QList<TSchedaProdotto>& cards)
{
    SpreadsheetWriter writer(out);
    for (const TSchedaProdotto& card : cards)
        writer.addRecord(card.bytes.data());
    return writer.finish();
}

// The whole file: the header row followed by one data row per given row.
inline QByteArray spreadsheetBytes(const QList<SpreadsheetRow>& rows)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    writeSpreadsheet(out, rows);
    return out.data();
}
