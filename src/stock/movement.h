#pragma once

// The movement journal "Movimenti.csv" in the data folder: one line per stock movement, UTF-8,
// ";"-separated (what a spreadsheet in an Italian locale opens as columns), a header line first.
// Append-only: an undo is a reverse line. The card's rewrite and its line are one durable step
// (Archive::WriteBatch).

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

inline const QString kMovementsFileName = QStringLiteral("Movimenti.csv");
// The journal's path in the data folder (beside the archive).
QString movementsPath();

// Why the stock moved. The texts are the journal's own words.
enum class MovementReason {
    Carico,            // "Carico": goods received
    Vendita,           // "Vendita": sold or taken out
    ScartoScaduto,     // "Scarto scaduto": thrown away, expired
    ScartoDanneggiato, // "Scarto danneggiato": thrown away, damaged
    ScartoAltro,       // "Scarto altro": thrown away for another reason (the note says which)
    Rettifica,         // "Rettifica": the stock corrected by hand in the card window
    Importazione,      // "Importazione": an import changed the stock
    Annullamento,      // "Annullamento": the reverse of an earlier movement
};
QString reasonText(MovementReason reason);
std::optional<MovementReason> reasonFromText(const QString& text);

struct Movement
{
    QDateTime at;        // local date and time, to the second
    QString workstation; // "host/user" of the copy that wrote it
    int record = 0;      // the card's record number (1-based)
    QString code;        // trimmed
    QString name;
    MovementReason reason = MovementReason::Rettifica;
    qint64 quantity = 0;   // signed: + in, - out
    qint64 stockAfter = 0; // the card's stock after the movement
    QString cost;          // the card's unit cost as stored ("1,20")
    QString price;         // the card's price as stored
    QString expiry;        // the lot's expiry as stored ("dd/mm/yyyy"), may be empty
    QString note;
};

// The header line, without its line end.
QString movementsHeader();
// One journal line for the movement, UTF-8, ending in "\r\n"; fields holding ";", quotes or line
// breaks are quoted as CSV does (in double quotes, a quote inside doubled). The fields are those
// of Movement in its order, the date and time and the quantity in the forms below, the record and
// the stock after as plain whole numbers ("12", "-2").
QByteArray encodeMovement(const Movement& movement);

// The journal's date and time, "dd/MM/yyyy HH:mm:ss" (never a locale's; milliseconds dropped),
// and back: exactly that form naming a real date and time, or nothing.
QString movementTimeText(const QDateTime& at);
std::optional<QDateTime> readMovementTime(const QString& text);
// A quantity as the journal writes it: a whole number, with "+" before a positive one ("+5",
// "-3", "0"), which a spreadsheet reads as a number; and back: an optional sign and 1 to 18
// ASCII digits, nothing else, or nothing.
QString quantityText(qint64 quantity);
std::optional<qint64> readQuantity(const QString& text);
// What a new journal file starts with: a UTF-8 byte order mark and the header line.
QByteArray movementsFileStart();
