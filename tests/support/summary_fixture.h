#pragma once

#include "archive/record.h"
#include "archive_cards.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>

// A small archive for the summary of what needs attention, read on kSummaryToday (15/06/2026):
//   n. name    category expiry      stock/threshold paid  listed in
//   1  SCAD1   Latte    10/06/2026  10 / 2          Sì    oggi, 7 giorni
//   2  SCAD2   Pane     15/06/2026   3 / 3          Sì    oggi, 7 giorni, scorta
//   3  SETTE1  Pane     16/06/2026  10 / 2          No    7 giorni, da saldare
//   4  SETTE2  Frutta   22/06/2026   0 / 1          No    7 giorni, scorta, da saldare
//   5  OTTO    Frutta   23/06/2026   5 / 1          Sì    (30 giorni)
//   6  NOCAT   (none)   01/01/2020   5 / 1          No    da saldare (no category: no expiry list)
//   7  SCORTA  Latte    31/12/2027   0,5 / 1        Sì    scorta
// On 15/06/2026: 2 expired or expiring today, 4 within 7 days, 3 below the minimum stock,
// 3 unpaid.
inline const QDate kSummaryToday(2026, 6, 15);

inline TSchedaProdotto summaryCard(const QString& code, const QString& category,
                                   const QString& expiry, const QString& stock,
                                   const QString& threshold, bool paid)
{
    TSchedaProdotto card = cardNamed(code);
    card.setField(Field::Tipologia, category);
    card.setField(Field::DataSca, expiry);
    card.setField(Field::Giacenza, stock);
    card.setField(Field::Avviso, threshold);
    card.setField(Field::Pagato, paid ? kPagatoSi : kPagatoNo);
    return card;
}

inline QList<TSchedaProdotto> summaryCards()
{
    return {
        summaryCard(QStringLiteral("SCAD1"), QStringLiteral("Latte"), QStringLiteral("10/06/2026"),
                    QStringLiteral("10"), QStringLiteral("2"), true),
        summaryCard(QStringLiteral("SCAD2"), QStringLiteral("Pane"), QStringLiteral("15/06/2026"),
                    QStringLiteral("3"), QStringLiteral("3"), true),
        summaryCard(QStringLiteral("SETTE1"), QStringLiteral("Pane"), QStringLiteral("16/06/2026"),
                    QStringLiteral("10"), QStringLiteral("2"), false),
        summaryCard(QStringLiteral("SETTE2"), QStringLiteral("Frutta"),
                    QStringLiteral("22/06/2026"), QStringLiteral("0"), QStringLiteral("1"), false),
        summaryCard(QStringLiteral("OTTO"), QStringLiteral("Frutta"), QStringLiteral("23/06/2026"),
                    QStringLiteral("5"), QStringLiteral("1"), true),
        summaryCard(QStringLiteral("NOCAT"), QString(), QStringLiteral("01/01/2020"),
                    QStringLiteral("5"), QStringLiteral("1"), false),
        summaryCard(QStringLiteral("SCORTA"), QStringLiteral("Latte"), QStringLiteral("31/12/2027"),
                    QStringLiteral("0,5"), QStringLiteral("1"), true),
    };
}

// A card the expiry lists cannot judge (a category and no valid date): they stop at it.
inline TSchedaProdotto undatedCard()
{
    return summaryCard(QStringLiteral("ROTTA"), QStringLiteral("Pane"),
                       QStringLiteral("xx/06/2026"), QStringLiteral("5"), QStringLiteral("1"),
                       true);
}
