#pragma once

#include "archive/archive.h"
#include "archive/record.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Cards and raw file bytes for the archive tests.

// A card whose code, name and paid mark tell it apart from any other.
inline TSchedaProdotto cardNamed(const QString& code)
{
    TSchedaProdotto card;
    card.setField(Field::Codice, code);
    card.setField(Field::Nome, QStringLiteral("Prodotto ") + code);
    card.setField(Field::Pagato, kPagatoSi);
    return card;
}

// A card whose every field is filled to its width with one letter: two such cards differ in
// every text byte, so any mix of them is told apart from both.
inline TSchedaProdotto filledCard(char letter)
{
    TSchedaProdotto card;
    for (int i = 0; i < kFieldCount; ++i)
        card.setField(Field(i),
                      QString(kFieldLayout[std::size_t(i)].width, QChar::fromLatin1(letter)));
    return card;
}

// The record's bytes as the archive holds them.
inline QByteArray recordBytes(const TSchedaProdotto& card)
{
    return QByteArray(card.bytes.data(), TSchedaProdotto::Size);
}

// The whole file, byte for byte; "<unreadable>" when it cannot be read.
inline QByteArray archiveFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return f.readAll();
}

// The message of the ArchiveError that `action` throws; nothing when it throws none.
template <typename Action> std::optional<QString> archiveErrorOf(Action&& action)
{
    try {
        action();
    } catch (const ArchiveError& e) {
        return QString::fromStdString(e.what());
    }
    return std::nullopt;
}
