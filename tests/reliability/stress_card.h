#pragma once

// The cards and logs of the stress test, shared by the driver and the test.
//
// Every card a driver copy writes says who wrote it and carries a checksum of its own bytes:
// Codice is "copy-seq", Note is the version number, and the last field holds the SHA-256 of
// every byte before it. The other fields are filled to their width with text drawn from the
// identity, so two versions of a card differ almost everywhere and any card mixed from two
// writes (two versions, or a card and the zeros of a half-done append) fails the checksum.

#include "archive/record.h"
#include "common/formats.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace stress {

inline constexpr Field kChecksumField = Field::Desc03;

// The categories the cards use, so that the category lists find some.
inline const std::array<QString, 4> kCategories = {
    QStringLiteral("LATTICINI"),
    QStringLiteral("PANE"),
    QStringLiteral("FRUTTA"),
    QStringLiteral("FARMACI"),
};

struct Identity
{
    int copy = 0;
    int seq = 0;
    int version = 0;

    bool operator==(const Identity&) const = default;
};

// Checksum of the bytes that precede the checksum field, in hex.
inline QByteArray checksumOf(const TSchedaProdotto& card)
{
    const int end = layoutOf(kChecksumField).offset;
    return QCryptographicHash::hash(QByteArrayView(card.bytes.data(), end),
                                    QCryptographicHash::Sha256)
        .toHex();
}

inline QString randomText(QRandomGenerator& rng, int length)
{
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QLatin1Char(kAlphabet[rng.bounded(int(sizeof kAlphabet) - 1)]);
    return text;
}

// The card of one identity; `base` is the date the expiry dates lie around. The same identity
// and date always give the same bytes.
inline TSchedaProdotto makeCard(const Identity& id, QDate base)
{
    const quint32 seed[] = {quint32(id.copy), quint32(id.seq), quint32(id.version)};
    QRandomGenerator rng(seed, seed + 3);
    const auto money = [&rng] {
        return QStringLiteral("%1,%2")
            .arg(rng.bounded(1, 1000))
            .arg(rng.bounded(100), 2, 10, QLatin1Char('0'));
    };
    // Each field is set once on a zeroed card, so the bytes after a shorter text stay zero and
    // a card can be rebuilt exactly from its field texts (as the report tool prints them).
    std::array<QString, kFieldCount> texts;
    for (int f = 0; f < kFieldCount; ++f)
        texts[std::size_t(f)] = randomText(rng, kFieldLayout[std::size_t(f)].width);
    const auto set = [&texts](Field f, const QString& text) { texts[std::size_t(f)] = text; };
    set(Field::Codice, QStringLiteral("%1-%2").arg(id.copy).arg(id.seq));
    set(Field::Costo, money());
    set(Field::Nome, QStringLiteral("Prodotto ") + randomText(rng, 40));
    set(Field::Giacenza, QString::number(rng.bounded(0, 200)));
    set(Field::Avviso, QString::number(rng.bounded(0, 100)));
    set(Field::Tipologia, kCategories[std::size_t(rng.bounded(int(kCategories.size())))]);
    set(Field::DataSca, dateText(base.addDays(rng.bounded(-30, 120))));
    set(Field::Note, QString::number(id.version));
    set(Field::Prezzo, money());
    set(Field::Pagato, rng.bounded(2) == 0 ? kPagatoSi : kPagatoNo);
    TSchedaProdotto card;
    for (int f = 0; f < kFieldCount; ++f) {
        if (Field(f) != kChecksumField)
            card.setField(Field(f), texts[std::size_t(f)]);
    }
    card.setField(kChecksumField, QString::fromLatin1(checksumOf(card)));
    return card;
}

// Why the card is not one whole card of the stress test; empty when it is one. The identity
// of a whole card is stored in `id` when given.
inline QString cardProblem(const TSchedaProdotto& card, Identity* id = nullptr)
{
    const FieldLayout sum = layoutOf(kChecksumField);
    const QByteArray expected = checksumOf(card);
    const QByteArray stored(card.bytes.data() + sum.offset + 1,
                            qMin<int>(quint8(card.bytes[std::size_t(sum.offset)]), sum.width));
    const QString what = QStringLiteral(" (Codice \"%1\", Note \"%2\")")
                             .arg(card.field(Field::Codice), card.field(Field::Note).left(20));
    if (stored != expected)
        return QStringLiteral("checksum mismatch") + what;
    // Nothing may follow the checksum text: a fresh card leaves the rest of the field zero.
    for (int i = sum.offset + 1 + int(expected.size()); i < TSchedaProdotto::Size; ++i) {
        if (card.bytes[std::size_t(i)] != 0)
            return QStringLiteral("bytes after the checksum") + what;
    }
    static const QRegularExpression code(QStringLiteral("^([1-9][0-9]*)-([0-9]+)$"));
    const QRegularExpressionMatch m = code.match(card.field(Field::Codice));
    bool versionOk = false;
    const int version = card.field(Field::Note).toInt(&versionOk);
    if (!m.hasMatch() || !versionOk || version < 1)
        return QStringLiteral("not a stress card") + what;
    if (id)
        *id = {m.captured(1).toInt(), m.captured(2).toInt(), version};
    return {};
}

// For a card that is not whole: which two writes it was mixed from, when they can be found
// among the versions of the card named by its code (or a record not yet written, zeros), and
// where in the file the two parts meet. Empty when no pair explains it.
inline QString tearDescription(const TSchedaProdotto& card, int number, QDate base)
{
    static const QRegularExpression code(QStringLiteral("^([1-9][0-9]*)-([0-9]+)$"));
    const QRegularExpressionMatch m = code.match(card.field(Field::Codice));
    if (!m.hasMatch())
        return {};
    // The versions near the one in Note; when Note itself was not reached, the first few hundred.
    bool noted = false;
    const int version = card.field(Field::Note).toInt(&noted);
    const int low = noted && version > 0 ? qMax(1, version - 2) : 1;
    const int high = noted && version > 0 ? version + 2 : 500;

    struct Candidate
    {
        int version = 0; // 0: zeros
        int prefix = 0;  // bytes [0, prefix) equal the candidate's
        int suffix = 0;  // bytes [suffix, Size) equal the candidate's
    };
    const auto compare = [&card](int v, const TSchedaProdotto& other) {
        Candidate c{v, 0, TSchedaProdotto::Size};
        while (c.prefix < TSchedaProdotto::Size &&
               card.bytes[std::size_t(c.prefix)] == other.bytes[std::size_t(c.prefix)])
            ++c.prefix;
        while (c.suffix > 0 &&
               card.bytes[std::size_t(c.suffix - 1)] == other.bytes[std::size_t(c.suffix - 1)])
            --c.suffix;
        return c;
    };
    QList<Candidate> candidates = {compare(0, TSchedaProdotto())};
    for (int v = low; v <= high; ++v) {
        candidates.append(
            compare(v, makeCard({m.captured(1).toInt(), m.captured(2).toInt(), v}, base)));
    }
    // The write with the longest matching start, and another with the longest matching end.
    const Candidate first = *std::max_element(
        candidates.cbegin(), candidates.cend(),
        [](const Candidate& x, const Candidate& y) { return x.prefix < y.prefix; });
    std::optional<Candidate> second;
    for (const Candidate& c : candidates) {
        if (c.version != first.version && (!second || c.suffix < second->suffix))
            second = c;
    }
    if (!second || second->suffix > first.prefix)
        return {};
    const auto name = [](int v) {
        return v == 0 ? QStringLiteral("zeros") : QStringLiteral("version %1").arg(v);
    };
    const qint64 at = qint64(number - 1) * TSchedaProdotto::Size + second->suffix;
    return QStringLiteral("%1 up to byte %2, %3 from byte %4 of the record; the parts meet at "
                          "file offset %5 or after (%6 into a 4096-byte page)")
        .arg(name(first.version))
        .arg(first.prefix)
        .arg(name(second->version))
        .arg(second->suffix)
        .arg(at)
        .arg(at % 4096);
}

// What one instance did, and the records it owns: record number -> identity (final version).
struct CopyLog
{
    int copy = 0;
    qint64 appends = 0;
    qint64 rewrites = 0;
    qint64 reads = 0;
    qint64 lists = 0;
    qint64 reports = 0;
    qint64 torn = 0;      // reads (cards, lists, report runs) that met a card that is not whole
    qint64 clobbered = 0; // own cards found holding another card or an older version
    qint64 misses = 0;    // own cards a list should have shown and did not
    qint64 errors = 0;    // archive failures of any action
    QMap<int, Identity> records;
};

inline constexpr std::array<const char*, 9> kCounterNames = {
    "appends", "rewrites", "reads", "lists", "reports", "torn", "clobbered", "misses", "errors",
};

inline std::array<qint64*, 9> countersOf(CopyLog& log)
{
    return {&log.appends, &log.rewrites,  &log.reads,  &log.lists, &log.reports,
            &log.torn,    &log.clobbered, &log.misses, &log.errors};
}

inline bool writeLog(const QString& path, CopyLog log)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "copy " << log.copy << '\n';
    const auto counters = countersOf(log);
    for (std::size_t i = 0; i < counters.size(); ++i)
        out << kCounterNames[i] << ' ' << *counters[i] << '\n';
    for (auto it = log.records.cbegin(); it != log.records.cend(); ++it)
        out << "record " << it.key() << ' ' << it->seq << ' ' << it->version << '\n';
    out.flush();
    return out.status() == QTextStream::Ok && file.flush();
}

// The log at `path`, or nothing when it is missing or malformed.
inline std::optional<CopyLog> readLog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    CopyLog log;
    const auto counters = countersOf(log);
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine().trimmed().split(' ');
        bool ok = true;
        if (words.size() == 2 && words[0] == "copy") {
            log.copy = words[1].toInt(&ok);
        } else if (words.size() == 4 && words[0] == "record") {
            bool a = false, b = false, c = false;
            const int number = words[1].toInt(&a);
            const Identity id{log.copy, words[2].toInt(&b), words[3].toInt(&c)};
            ok = a && b && c && !log.records.contains(number);
            log.records.insert(number, id);
        } else if (words.size() == 2) {
            const auto* name =
                std::find_if(kCounterNames.begin(), kCounterNames.end(),
                             [&](const char* n) { return words[0] == QByteArrayView(n); });
            ok = name != kCounterNames.end();
            if (ok)
                *counters[std::size_t(name - kCounterNames.begin())] = words[1].toLongLong(&ok);
        } else {
            ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    return log.copy > 0 ? std::optional<CopyLog>(log) : std::nullopt;
}

} // namespace stress
