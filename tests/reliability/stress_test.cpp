// Several instances of the program on one folder at once: three driver processes save, browse and
// list on one archive for a while, then every record is checked against what each instance says
// it wrote. The first tests show that the card checksum and the final check catch what they
// are meant to catch.

#include "stress_card.h"
#include "test_paths.h"

#include "archive/archive.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace stress;

namespace {

const QDate kBase(2026, 3, 5);

// What the final check found.
struct Findings
{
    int records = 0;       // whole records in the file
    int checked = 0;       // records found whole and holding a logged card
    int torn = 0;          // records that are not one whole card
    int lost = 0;          // logged cards that are not in the file at their number
    int stale = 0;         // logged cards found with another version than the final one
    int doubleClaimed = 0; // record numbers two instances both logged
    int unclaimed = 0;     // whole cards no copy logged at that number
    int strayBytes = 0;    // bytes after the last whole record
    QStringList details;

    void note(const QString& text)
    {
        if (details.size() < 20)
            details.append(text);
    }
};

// The record at `number` (from 1) of the archive's bytes, as a card.
TSchedaProdotto cardAt(const QByteArray& archive, int number)
{
    TSchedaProdotto card;
    std::memcpy(card.bytes.data(), archive.constData() + qsizetype(number - 1) * card.Size,
                card.Size);
    return card;
}

// Every copy's claims on each record number. Counts as double claimed a number that two
// instances both logged (one's card was overwritten by the other's) and as lost a claim on a
// number the file does not reach.
QHash<int, QList<Identity>> claimsOf(const QList<CopyLog>& logs, Findings& found)
{
    QHash<int, QList<Identity>> claims;
    for (const CopyLog& log : logs) {
        for (auto it = log.records.cbegin(); it != log.records.cend(); ++it) {
            QList<Identity>& claim = claims[it.key()];
            if (!claim.isEmpty()) {
                ++found.doubleClaimed;
                found.note(QStringLiteral("record %1 logged by copies %2 and %3")
                               .arg(it.key())
                               .arg(claim.first().copy)
                               .arg(it->copy));
            }
            claim.append(*it);
            if (it.key() < 1 || it.key() > found.records) {
                ++found.lost;
                found.note(QStringLiteral("record %1 of copy %2 is not in the file (%3 records)")
                               .arg(it.key())
                               .arg(it->copy)
                               .arg(found.records));
            }
        }
    }
    return claims;
}

// One claim on the whole card `id` at `number`: checked when it is the card logged, stale when
// it is the logged card in another version, lost when the record holds another card. Whether
// the claim names this card.
bool checkClaim(int number, const Identity& id, const Identity& claim, Findings& found)
{
    if (claim == id) {
        ++found.checked;
        return true;
    }
    if (claim.copy == id.copy && claim.seq == id.seq) {
        ++found.stale;
        found.note(QStringLiteral("record %1 (card %2-%3) has version %4, logged %5")
                       .arg(number)
                       .arg(id.copy)
                       .arg(id.seq)
                       .arg(id.version)
                       .arg(claim.version));
        return true;
    }
    ++found.lost;
    found.note(QStringLiteral("record %1 of copy %2 (card %2-%3) holds card %4-%5")
                   .arg(number)
                   .arg(claim.copy)
                   .arg(claim.seq)
                   .arg(id.copy)
                   .arg(id.seq));
    return false;
}

// The record at `number` against its claims: a torn record loses every claim on it; a whole
// card is checked against each claim, and counts as unclaimed when no claim names it.
void checkRecord(int number, const TSchedaProdotto& card, const QList<Identity>& claim,
                 Findings& found)
{
    Identity id;
    const QString problem = cardProblem(card, &id);
    if (!problem.isEmpty()) {
        ++found.torn;
        found.note(QStringLiteral("record %1: %2").arg(number).arg(problem));
        found.lost += int(claim.size());
        return;
    }
    bool logged = false;
    for (const Identity& c : claim)
        logged = checkClaim(number, id, c, found) || logged;
    if (!logged) {
        ++found.unclaimed;
        found.note(QStringLiteral("record %1 holds card %2-%3, logged by no copy at that number")
                       .arg(number)
                       .arg(id.copy)
                       .arg(id.seq));
    }
}

// Checks every record of the archive against the copies' logs; a file that cannot be opened
// loses every logged card.
Findings checkArchive(const QString& path, const QList<CopyLog>& logs)
{
    Findings found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        found.note(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        for (const CopyLog& log : logs)
            found.lost += int(log.records.size());
        return found;
    }
    const QByteArray bytes = file.readAll();
    found.records = int(bytes.size() / TSchedaProdotto::Size);
    found.strayBytes = int(bytes.size() % TSchedaProdotto::Size);
    const QHash<int, QList<Identity>> claims = claimsOf(logs, found);
    for (int number = 1; number <= found.records; ++number)
        checkRecord(number, cardAt(bytes, number), claims.value(number), found);
    return found;
}

// Three copies' worth of cards in an archive and the logs that match it.
struct Sample
{
    QByteArray archive;
    QList<CopyLog> logs;
};

Sample sampleArchive()
{
    Sample sample;
    for (int copy = 1; copy <= 3; ++copy) {
        CopyLog log;
        log.copy = copy;
        sample.logs.append(log);
    }
    for (int number = 1; number <= 9; ++number) {
        const Identity id{1 + (number % 3), number, 1 + number % 4};
        const TSchedaProdotto card = makeCard(id, kBase);
        sample.archive.append(card.bytes.data(), card.Size);
        sample.logs[id.copy - 1].records.insert(number, id);
    }
    return sample;
}

void putCard(QByteArray& archive, int number, const TSchedaProdotto& card)
{
    archive.replace(qsizetype(number - 1) * card.Size, card.Size,
                    QByteArray(card.bytes.data(), card.Size));
}

// The counters of every copy's log added up.
CopyLog totalOf(QList<CopyLog> logs)
{
    CopyLog total;
    const auto to = countersOf(total);
    for (CopyLog& log : logs) {
        const auto from = countersOf(log);
        for (std::size_t i = 0; i < from.size(); ++i)
            *to[i] += *from[i];
    }
    return total;
}

int envSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("OSTRIVEL_STRESS_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : STRESS_DEFAULT_SECONDS;
}

} // namespace

class StressTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeCardsPass_data();
    void wholeCardsPass();
    void tornCardsFail_data();
    void tornCardsFail();
    void logRoundTrip();
    void finalCheckFinds_data();
    void finalCheckFinds();
    void threeCopies();
};

void StressTest::wholeCardsPass_data()
{
    QTest::addColumn<int>("copy");
    QTest::addColumn<int>("seq");
    QTest::addColumn<int>("version");
    QTest::newRow("first card") << 1 << 1 << 1;
    QTest::newRow("rewritten") << 3 << 250 << 17;
    QTest::newRow("large numbers") << 99 << 1000000 << 123456;
}

void StressTest::wholeCardsPass()
{
    QFETCH(int, copy);
    QFETCH(int, seq);
    QFETCH(int, version);
    const TSchedaProdotto card = makeCard({copy, seq, version}, kBase);
    Identity id;
    QCOMPARE(cardProblem(card, &id), QString());
    QCOMPARE(id, (Identity{copy, seq, version}));
    // The same identity always gives the same bytes; the next version differs.
    QVERIFY(card.bytes == makeCard({copy, seq, version}, kBase).bytes);
    QVERIFY(card.bytes != makeCard({copy, seq, version + 1}, kBase).bytes);
}

void StressTest::tornCardsFail_data()
{
    QTest::addColumn<int>("cut"); // bytes taken from the first card, the rest from the second
    QTest::addColumn<QString>("second");
    // Inside the cost, at 512-byte sectors, mid-record, at the checksum's length byte and inside
    // the checksum. (Cuts inside the code or after the checksum may join two equal runs of
    // bytes: the result is then one of the cards, not a torn one; the test makes sure of that.)
    const QList<int> cuts = {30, 512, 1296, 2048, 2341, 2342, 2380, 2404};
    for (const int cut : cuts) {
        QTest::addRow("next version, cut %d", cut) << cut << QStringLiteral("next version");
        QTest::addRow("zeros, cut %d", cut) << cut << QStringLiteral("zeros");
        QTest::addRow("other instance, cut %d", cut) << cut << QStringLiteral("other instance");
    }
}

void StressTest::tornCardsFail()
{
    QFETCH(int, cut);
    QFETCH(QString, second);
    const TSchedaProdotto first = makeCard({1, 7, 3}, kBase);
    TSchedaProdotto other;
    if (second == u"next version")
        other = makeCard({1, 7, 4}, kBase);
    else if (second == u"other instance")
        other = makeCard({2, 7, 3}, kBase);
    // "zeros": a record whose append has not reached these bytes yet

    TSchedaProdotto mixed = first;
    std::copy(other.bytes.begin() + cut, other.bytes.end(), mixed.bytes.begin() + cut);
    QVERIFY(mixed.bytes != first.bytes && mixed.bytes != other.bytes);
    QVERIFY2(!cardProblem(mixed).isEmpty(), "a torn card passed the check");

    // The report of a tear names the two writes and where they meet; a mix with another
    // copy's card is not two writes of one card and is left unexplained.
    const QString tear = tearDescription(mixed, 3, kBase);
    if (second == u"other instance") {
        QCOMPARE(tear, QString());
    } else {
        static const QRegularExpression form(
            QStringLiteral("^version 3 up to byte (\\d+), (version 4|zeros) from byte (\\d+) "));
        const QRegularExpressionMatch m = form.match(tear);
        QVERIFY2(m.hasMatch(), qPrintable(tear));
        QCOMPARE(m.captured(2), QLatin1String(second == u"zeros" ? "zeros" : "version 4"));
        QVERIFY2(m.captured(3).toInt() <= cut && cut <= m.captured(1).toInt(), qPrintable(tear));
    }
    // Taken the other way round, too.
    mixed = other;
    std::copy(first.bytes.begin() + cut, first.bytes.end(), mixed.bytes.begin() + cut);
    QVERIFY(mixed.bytes != first.bytes && mixed.bytes != other.bytes);
    QVERIFY2(!cardProblem(mixed).isEmpty(), "a torn card passed the check");
}

void StressTest::logRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CopyLog log;
    log.copy = 2;
    log.appends = 40;
    log.rewrites = 71;
    log.reads = 1234;
    log.lists = 9;
    log.reports = 3;
    log.torn = 1;
    log.clobbered = 2;
    log.misses = 4;
    log.errors = 5;
    log.records.insert(3, {2, 1, 6});
    log.records.insert(17, {2, 2, 1});
    const QString path = dir.filePath(QStringLiteral("copy2.log"));
    QVERIFY(writeLog(path, log));
    const std::optional<CopyLog> back = readLog(path);
    QVERIFY(back);
    QCOMPARE(back->copy, 2);
    CopyLog expected = log;
    CopyLog actual = *back;
    const auto e = countersOf(expected);
    const auto a = countersOf(actual);
    for (std::size_t i = 0; i < e.size(); ++i)
        QCOMPARE(*a[i], *e[i]);
    QCOMPARE(back->records, log.records);

    // A damaged log is refused rather than read as fewer records.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QVERIFY(file.write("record 5 x 1\n") > 0);
    file.close();
    QVERIFY(!readLog(path));
}

void StressTest::finalCheckFinds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("torn");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("stale");
    QTest::addColumn<int>("doubleClaimed");
    QTest::addColumn<int>("unclaimed");
    QTest::addColumn<int>("strayBytes");
    QTest::addColumn<int>("checked");
    QTest::newRow("none") << "none" << 0 << 0 << 0 << 0 << 0 << 0 << 9;
    QTest::newRow("last card missing") << "truncate" << 0 << 1 << 0 << 0 << 0 << 0 << 8;
    QTest::newRow("half an append") << "half append" << 0 << 0 << 0 << 0 << 0 << 1296 << 9;
    QTest::newRow("torn record") << "torn" << 1 << 1 << 0 << 0 << 0 << 0 << 8;
    QTest::newRow("older version") << "stale" << 0 << 0 << 1 << 0 << 0 << 0 << 8;
    QTest::newRow("overwritten by another instance")
        << "overwritten" << 0 << 1 << 0 << 0 << 1 << 0 << 8;
    QTest::newRow("claimed twice") << "double" << 0 << 1 << 0 << 1 << 0 << 0 << 9;
    QTest::newRow("card nobody logged") << "unlogged" << 0 << 0 << 0 << 0 << 1 << 0 << 9;
}

void StressTest::finalCheckFinds()
{
    QFETCH(QString, fault);
    Sample s = sampleArchive();
    const TSchedaProdotto fifth = cardAt(s.archive, 5);
    Identity id;
    QVERIFY(cardProblem(fifth, &id).isEmpty());
    if (fault == u"truncate") {
        s.archive.chop(TSchedaProdotto::Size);
    } else if (fault == u"half append") {
        s.archive.append(s.archive.left(TSchedaProdotto::Size / 2));
    } else if (fault == u"torn") {
        TSchedaProdotto torn = fifth;
        const TSchedaProdotto next = makeCard({id.copy, id.seq, id.version + 1}, kBase);
        std::copy(next.bytes.begin() + 1000, next.bytes.end(), torn.bytes.begin() + 1000);
        putCard(s.archive, 5, torn);
    } else if (fault == u"stale") {
        putCard(s.archive, 5, makeCard({id.copy, id.seq, id.version + 1}, kBase));
    } else if (fault == u"overwritten") {
        // Another instance's append landed on this record, as two unlocked appends can.
        putCard(s.archive, 5, makeCard({id.copy % 3 + 1, 100, 1}, kBase));
    } else if (fault == u"double") {
        const int other = id.copy % 3 + 1;
        s.logs[other - 1].records.insert(5, {other, 100, 1});
    } else if (fault == u"unlogged") {
        s.archive.append(makeCard({2, 100, 1}, kBase).bytes.data(), TSchedaProdotto::Size);
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Magazzino.pro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(s.archive), s.archive.size());
    file.close();

    const Findings found = checkArchive(path, s.logs);
    const QString details = found.details.join(u'\n');
    QTEST(found.torn, "torn");
    QTEST(found.lost, "lost");
    QTEST(found.stale, "stale");
    QTEST(found.doubleClaimed, "doubleClaimed");
    QTEST(found.unclaimed, "unclaimed");
    QTEST(found.strayBytes, "strayBytes");
    QTEST(found.checked, "checked");
    QCOMPARE(found.details.isEmpty(), fault == u"none" || fault == u"half append");
}

void StressTest::threeCopies()
{
    constexpr int kCopies = 3;
    const int seconds = envSeconds();
    const bool noLock = qEnvironmentVariableIsSet("OSTRIVEL_STRESS_NO_LOCK");
    QTemporaryDir folder;
    QTemporaryDir logs;
    QVERIFY(folder.isValid());
    QVERIFY(logs.isValid());

    std::array<QProcess, kCopies> copies;
    for (int k = 1; k <= kCopies; ++k) {
        QStringList args = {
            QStringLiteral("--folder"),      folder.path(),
            QStringLiteral("--copy"),        QString::number(k),
            QStringLiteral("--seconds"),     QString::number(seconds),
            QStringLiteral("--log"),         logs.filePath(QStringLiteral("copy%1.log").arg(k)),
            QStringLiteral("--report-tool"), testPath(STRESS_REPORT_TOOL),
        };
        if (noLock)
            args.append(QStringLiteral("--no-lock"));
        QProcess& p = copies[std::size_t(k - 1)];
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(testPath(STRESS_DRIVER), args);
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
    }

    // A generous bound only so that a hung copy ends the test instead of blocking CI.
    const int bound = (seconds + 300) * 1000;
    QList<int> exitCodes;
    for (QProcess& p : copies) {
        if (!p.waitForFinished(bound)) {
            p.kill();
            p.waitForFinished();
            QFAIL("a driver copy did not finish");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        exitCodes.append(p.exitCode());
    }

    QList<CopyLog> copyLogs;
    for (int k = 1; k <= kCopies; ++k) {
        const std::optional<CopyLog> log =
            readLog(logs.filePath(QStringLiteral("copy%1.log").arg(k)));
        QVERIFY2(log, qPrintable(QStringLiteral("copy %1 left no readable log").arg(k)));
        QCOMPARE(log->copy, k);
        copyLogs.append(*log);
    }
    const CopyLog total = totalOf(copyLogs);

    const Findings found =
        checkArchive(QDir(folder.path()).filePath(QStringLiteral("Magazzino.pro")), copyLogs);
    qInfo("stress: %d copies, %d s%s: saves %lld (appends %lld, rewrites %lld), reads %lld, "
          "lists %lld (report tool runs %lld); final check: records %d, cards checked %d, "
          "lost %d, stale %d, claimed twice %d, unlogged %d, torn %d, stray bytes %d; during the "
          "run: torn reads %lld, own cards overwritten %lld, list misses %lld, archive errors "
          "%lld",
          kCopies, seconds, noLock ? " (no lock)" : "", total.appends + total.rewrites,
          total.appends, total.rewrites, total.reads, total.lists + total.reports, total.reports,
          found.records, found.checked, found.lost, found.stale, found.doubleClaimed,
          found.unclaimed, found.torn, found.strayBytes, total.torn, total.clobbered, total.misses,
          total.errors);
    const QString details = found.details.join(u'\n');

    QVERIFY(total.appends > 0);
    QVERIFY(total.rewrites > 0);
    QVERIFY2(found.torn == 0, qPrintable(details));
    QVERIFY2(found.lost == 0, qPrintable(details));
    QVERIFY2(found.stale == 0, qPrintable(details));
    QVERIFY2(found.doubleClaimed == 0, qPrintable(details));
    QVERIFY2(found.unclaimed == 0, qPrintable(details));
    QCOMPARE(found.strayBytes, 0);
    QCOMPARE(qint64(found.checked), total.appends);
    QCOMPARE(total.torn, 0);
    QCOMPARE(total.clobbered, 0);
    QCOMPARE(total.misses, 0);
    QCOMPARE(total.errors, 0);
    QCOMPARE(exitCodes, QList<int>(kCopies, 0));
}

QTEST_GUILESS_MAIN(StressTest)
#include "stress_test.moc"
