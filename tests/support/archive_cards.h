#pragma once

#include "archive/archive.h"
#include "archive/record.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

// Cards, archives of cards and raw file bytes for the tests.

// A card with only the given fields set, the rest as a new card leaves them.
inline TSchedaProdotto cardWith(std::initializer_list<std::pair<Field, QString>> fields)
{
    TSchedaProdotto card;
    for (const auto& [field, text] : fields)
        card.setField(field, text);
    return card;
}

// A card whose code, name and paid mark tell it apart from any other.
inline TSchedaProdotto cardNamed(const QString& code)
{
    TSchedaProdotto card;
    card.setField(Field::Codice, code);
    card.setField(Field::Nome, QStringLiteral("Prodotto ") + code);
    card.setField(Field::Pagato, kPagatoSi);
    return card;
}

// One cardNamed card for each code, in order.
inline QList<TSchedaProdotto> cardsNamed(const QStringList& codes)
{
    QList<TSchedaProdotto> cards;
    for (const QString& code : codes)
        cards.append(cardNamed(code));
    return cards;
}

// The cardNamed cards "1", "2", ... up to `count`.
inline QList<TSchedaProdotto> numberedCards(int count)
{
    QList<TSchedaProdotto> cards;
    for (int i = 1; i <= count; ++i)
        cards.append(cardNamed(QString::number(i)));
    return cards;
}

// A cardNamed card with what the lists look at: category, expiry, stock, alert threshold and
// paid mark, and a supplier and cost for the lines that show them. A non-empty `name` replaces
// the card's name. The paid mark is written over cardNamed's "Sì", so a shorter one keeps
// that mark's bytes behind its length byte.
inline TSchedaProdotto listedCard(const QString& code, const QString& category,
                                  const QString& expiry, const QString& stock,
                                  const QString& threshold, const QString& paid,
                                  const QString& name = {})
{
    TSchedaProdotto card = cardNamed(code);
    card.setField(Field::Tipologia, category);
    card.setField(Field::DataSca, expiry);
    card.setField(Field::Giacenza, stock);
    card.setField(Field::Avviso, threshold);
    card.setField(Field::Pagato, paid);
    card.setField(Field::Ditta, QStringLiteral("Ditta ") + code);
    card.setField(Field::Costo, QStringLiteral("1,50"));
    if (!name.isEmpty())
        card.setField(Field::Nome, name);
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

// One filledCard card for each letter, in order.
inline QList<TSchedaProdotto> filledCards(const QByteArray& letters)
{
    QList<TSchedaProdotto> cards;
    for (char letter : letters)
        cards.append(filledCard(letter));
    return cards;
}

// The record's bytes as the archive holds them.
inline QByteArray recordBytes(const TSchedaProdotto& card)
{
    return QByteArray(card.bytes.data(), TSchedaProdotto::Size);
}

// Writes the archive file at `path` by hand, not through Archive: the records of `cards`, then
// `tail` (stray bytes after the last record). False when it cannot.
[[nodiscard]] inline bool writeArchiveFile(const QString& path, const QList<TSchedaProdotto>& cards,
                                           const QByteArray& tail = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const TSchedaProdotto& card : cards) {
        if (f.write(recordBytes(card)) != TSchedaProdotto::Size)
            return false;
    }
    return f.write(tail) == tail.size();
}

// Appends `cards` to the archive at `path` through Archive, as the program's saves do.
inline void appendCards(const QList<TSchedaProdotto>& cards, const QString& path = archivePath())
{
    Archive archive = Archive::OpenArchive(path);
    for (const TSchedaProdotto& card : cards)
        archive.AppendCard(card);
    archive.CloseArchive();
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
