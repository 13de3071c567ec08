#pragma once

#include "archive_cards.h"
#include "common_seam_guards.h"
#include "lot_cards.h"
#include "program_folder_fixture.h"
#include "stock/alert_settings.h"

#include <QFile>

// The windows of the lots to sell first: the shelf of lot_cards.h in the data folder, its
// settings file beside it, today 10/06/2026.
struct SellFirstFolder
{
    explicit SellFirstFolder(const QByteArray& settings = kLotSettingsText)
    {
        appendCards(lotShelf());
        writeSettings(settings);
    }
    static void writeSettings(const QByteArray& text)
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the settings");
    }
    static QByteArray settingsBytes()
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProgramFolder folder;
    FixedClock clock{QDate(2026, 6, 10)};
};
