#pragma once

#include "archive/archive.h"
#include "archive_cards.h"
#include "common_seam_guards.h"
#include "program_folder_fixture.h"
#include "stock/lot_lines.h"
#include "stock/movement_log.h"
#include "stock/stock_actions.h"

// The goods windows' fixture: today is 01/01/2027 and product A1 has three lots, one expired
// (record 3), one expiring within the week (record 2) and one later (record 1); B2 has one.
struct GoodsFolder
{
    GoodsFolder()
    {
        appendCards({lot(QStringLiteral("12/01/2027"), QStringLiteral("5")),
                     lot(QStringLiteral("05/01/2027"), QStringLiteral("2")),
                     lot(QStringLiteral("20/12/2026"), QStringLiteral("4")),
                     listedCard(QStringLiteral("B2"), QStringLiteral("Latticini"),
                                QStringLiteral("01/03/2027"), QStringLiteral("9"),
                                QStringLiteral("1"), kPagatoSi)});
    }

    static TSchedaProdotto lot(const QString& expiry, const QString& stock)
    {
        TSchedaProdotto card = listedCard(QStringLiteral("A1"), QStringLiteral("Latticini"), expiry,
                                          stock, QStringLiteral("1"), kPagatoSi);
        card.setField(Field::Collocazione, QStringLiteral("Scaffale ") + expiry.left(2));
        return card;
    }

    // The stock of every card, in record order.
    static QList<qint64> stocks()
    {
        Archive archive = Archive::OpenArchive();
        QList<qint64> all;
        for (int i = 0; i < archive.CardCount(); ++i)
            all.append(stockOf(archive.ReadCard(i)));
        archive.CloseArchive();
        return all;
    }

    static TSchedaProdotto card(int index)
    {
        Archive archive = Archive::OpenArchive();
        TSchedaProdotto read = archive.ReadCard(index);
        archive.CloseArchive();
        return read;
    }

    static QList<Movement> journal() { return readMovements().movements; }

    TempProgramFolder folder;
    FixedClock clock{QDateTime(QDate(2027, 1, 1), QTime(9, 30))};
};
