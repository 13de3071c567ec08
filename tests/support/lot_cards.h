#pragma once

#include "archive/record.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The lots of the goods' reports, written by hand: today is 10/06/2026. Latticini are sold
// first 3 days ahead, Surgelati 30, the other categories 7 (the settings file kLotSettingsText).

// A lot with what the goods' reports look at.
inline TSchedaProdotto lotCard(const QString& code, const QString& name, const QString& category,
                               const QString& expiry, const QString& stock, const QString& cost,
                               const QString& price)
{
    TSchedaProdotto card;
    card.setField(Field::Codice, code);
    card.setField(Field::Nome, name);
    card.setField(Field::Tipologia, category);
    card.setField(Field::DataSca, expiry);
    card.setField(Field::Giacenza, stock);
    card.setField(Field::Costo, cost);
    card.setField(Field::Prezzo, price);
    return card;
}

// The settings file of the cases.
inline const QByteArray kLotSettingsText = "[Anticipo]\nLatticini=3\nSurgelati=30\n";

// The archive of the cases, in record order (records 1 to 15).
inline QList<TSchedaProdotto> lotShelf()
{
    using namespace Qt::StringLiterals;
    return {
        lotCard(u"A1"_s, u"Yogurt"_s, u"Latticini"_s, u"12/06/2026"_s, u"10"_s, u"0,45"_s,
                u"0,99"_s), // 2 days left
        lotCard(u"A1"_s, u"Yogurt"_s, u"Latticini"_s, u"14/06/2026"_s, u"5"_s, u"0,45"_s,
                u"0,99"_s), // beyond 3
        lotCard(u"B2"_s, u"Pane"_s, u"Forno"_s, u"17/06/2026"_s, u"3"_s, u"1,20"_s,
                u"1,80"_s), // 7 days left
        lotCard(u"B2"_s, u"Pane"_s, u"Forno"_s, u"18/06/2026"_s, u"3"_s, u"1,20"_s,
                u"1,80"_s), // beyond 7
        lotCard(u"C3"_s, u"Focaccia"_s, u"Forno"_s, u"09/06/2026"_s, u"4"_s, u"2,00"_s,
                u"3,50"_s), // expired
        lotCard(u"D4"_s, u"Grissini"_s, u"Forno"_s, u"11/06/2026"_s, u"0"_s, u"0,70"_s,
                u"1,20"_s), // no stock
        lotCard(u"E5"_s, u"Latte"_s, u"Latticini"_s, u"10/06/2026"_s, u"2"_s, u"0,80"_s,
                u"1,25"_s), // today
        lotCard(u"F6"_s, u"Burro"_s, u"latticini"_s, u"13/06/2026"_s, u"1"_s, u"2,00"_s,
                u"3,33"_s), // folded
        lotCard(u"G7"_s, u"Miele"_s, u""_s, u"15/06/2026"_s, u"6"_s, u"1,00"_s,
                u"2,00"_s), // no category
        lotCard(u"H8"_s, u"Sale"_s, u"Dispensa"_s, u""_s, u"5"_s, u"0,30"_s,
                u"0,60"_s), // no expiry
        lotCard(u"H9"_s, u"Olio"_s, u"Dispensa"_s, u"31/02/2026"_s, u"5"_s, u"4,00"_s,
                u"7,00"_s), // no such day
        lotCard(u"A0"_s, u"Panna"_s, u"Forno"_s, u"12/06/2026"_s, u"1"_s, u"0,10"_s,
                u"1,00"_s), // code before A1
        lotCard(u"A1"_s, u"Yogurt"_s, u"Latticini"_s, u"12/06/2026"_s, u"4"_s, u"0,50"_s,
                u"1,10"_s), // after record 1
        lotCard(u"S1"_s, u"Piselli"_s, u"Surgelati"_s, u"30/06/2026"_s, u"2"_s, u"3,00"_s,
                u"5,00"_s), // 20 days left
        lotCard(u"N1"_s, u"Uova"_s, u"Forno"_s, u"12/06/2026"_s, u"-2"_s, u"0,20"_s,
                u"0,40"_s), // stock below 0
    };
}
