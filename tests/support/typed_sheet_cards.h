#pragma once

#include "archive/record.h"

#include <QList>
#include <QString>
#include <QStringList>

// Three cards for the typed spreadsheet export, and their rows as the program's own sheet
// readers (import/sheet.h) give them back from a correct typed file: a code with leading zeros
// and codes a spreadsheet would run as formulas, accented texts, a run of blanks and a control
// character, money, quantities (one not whole), a valid, an empty and an impossible date.

// The cards' texts in the order of the exported columns: Codice, Costo, Nome, Giacenza, UM,
// Tipologia, Caratteristiche, Collocazione, Ditta, Agente, Recapito, Documento, Pagamento,
// DataSca, Note, Prezzo, Pagato.
inline QList<QStringList> typedSheetTexts()
{
    return {
        {QStringLiteral("00101"), QStringLiteral("12,50"), QStringLiteral("Caff\u00E8 tostato"),
         QStringLiteral("12"), QStringLiteral("Pacco"), QStringLiteral("Caff\u00E8"),
         QStringLiteral("Macinato  fine"), QStringLiteral("Scaffale 3"),
         QStringLiteral("Torrefazione Per\u00F2"), QStringLiteral("Niccol\u00F2"),
         QStringLiteral("+39 06 1234567"), QStringLiteral("@fattura 12"),
         QStringLiteral("-30 giorni"), QStringLiteral("11/06/2025"),
         QStringLiteral("Nota\x01"
                        "con controllo"),
         QStringLiteral("1234,56"), QStringLiteral("S\u00EC")},
        {QStringLiteral("=1+1"),
         QStringLiteral("0,00"),
         QStringLiteral("Perch\u00E9 s\u00EC"),
         QStringLiteral("-3"),
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("abc"),
         QStringLiteral("No")},
        {QStringLiteral("-A1"),
         {},
         QStringLiteral("=SOMMA(A1:A2)"),
         QStringLiteral("2,5"),
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("31/02/2025"),
         {},
         QStringLiteral("7"),
         QStringLiteral("No")},
    };
}

inline QList<TSchedaProdotto> typedSheetCards()
{
    const Field fields[] = {Field::Codice,          Field::Costo,        Field::Nome,
                            Field::Giacenza,        Field::UM,           Field::Tipologia,
                            Field::Caratteristiche, Field::Collocazione, Field::Ditta,
                            Field::Agente,          Field::Recapito,     Field::Documento,
                            Field::Pagamento,       Field::DataSca,      Field::Note,
                            Field::Prezzo,          Field::Pagato};
    QList<TSchedaProdotto> cards;
    for (const QStringList& row : typedSheetTexts()) {
        TSchedaProdotto card;
        for (int c = 0; c < 17; ++c)
            card.setField(fields[c], row.value(c));
        card.setField(Field::Avviso, QStringLiteral("99")); // not exported
        cards.append(card);
    }
    return cards;
}

// The header row, then the cards' rows, each ending at its last non-empty cell. Money comes
// back as the readers write numbers ("12,5"), a control character as a blank; everything else
// as on the card.
inline QList<QStringList> typedSheetRowsReadBack()
{
    QList<QStringList> rows = typedSheetTexts();
    rows[0][1] = QStringLiteral("12,5");
    rows[0][14] = QStringLiteral("Nota con controllo");
    rows[1][1] = QStringLiteral("0");
    for (QStringList& row : rows) {
        while (!row.isEmpty() && row.constLast().isEmpty())
            row.removeLast();
    }
    rows.prepend(QStringList{
        QStringLiteral("Codice articolo"), QStringLiteral("Costo unitario"),
        QStringLiteral("Nome prodotto"), QStringLiteral("Giacenza"),
        QStringLiteral("Aspetto esteriore del bene"), QStringLiteral("Categoria merceologica"),
        QStringLiteral("Caratteristiche"), QStringLiteral("Collocazione in magazzino"),
        QStringLiteral("Ditta fornitrice"), QStringLiteral("Agente"),
        QStringLiteral("Recapito telefonico"), QStringLiteral("Documento di acquisto"),
        QStringLiteral("Modalit\u00E0 di pagamento"), QStringLiteral("Data scadenza"),
        QStringLiteral("Note"), QStringLiteral("Prezzo di vendita"), QStringLiteral("Pagato")});
    return rows;
}
