#include "archive_cards.h"
#include "list_seam_guards.h"
#include "stock/lots.h"

#include <QtTest>

namespace {

// A card whose code field holds exactly `raw` (Windows-1252 bytes, blanks and control bytes
// kept, which setField would trim), named `name`.
TSchedaProdotto cardWithRawCode(const QByteArray& raw, const QString& name)
{
    TSchedaProdotto card = cardWith({{Field::Nome, name}});
    const FieldLayout code = layoutOf(Field::Codice);
    card.bytes[std::size_t(code.offset)] = char(raw.size());
    std::copy(raw.begin(), raw.end(), card.bytes.begin() + code.offset + 1);
    return card;
}

// The archive of the cases. The names run against the record order, so the lists' own order
// (by summary line) is not the record order.
QList<TSchedaProdotto> shelf()
{
    return {
        cardWithRawCode("LATTE", QStringLiteral("Zeta")),         // 0
        cardWithRawCode("  LATTE \t", QStringLiteral("Ypsilon")), // 1: blanks around
        cardWithRawCode("LATTE1", QStringLiteral("Xi")),          // 2: a longer code
        cardWithRawCode("latte", QStringLiteral("Vu")),           // 3: case differs
        cardWithRawCode("LAT TE", QStringLiteral("Tau")),         // 4: a blank inside
        cardWithRawCode("CAFF\xC8", QStringLiteral("Sigma")),     // 5: Windows-1252 È
        cardWithRawCode("LATTE", QStringLiteral("Alfa")),         // 6
        cardWithRawCode("LATTE?", QStringLiteral("Rho")),         // 7
        cardWithRawCode("", QStringLiteral("Pi")),                // 8: no code
        cardWithRawCode(" LATTE", QStringLiteral("Omicron")),     // 9
    };
}

QString indexesOf(const QList<CardAt>& lots)
{
    QStringList parts;
    for (const CardAt& lot : lots)
        parts << QString::number(lot.index);
    return parts.join(u',');
}

} // namespace

class TestLots : public QObject
{
    Q_OBJECT

private slots:
    void lotsOfACode_data();
    void lotsOfACode();
    void cardsAsStored();
    void missingArchive();
    void unreadableArchive();
};

void TestLots::lotsOfACode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QString>("indexes");

    QTest::newRow("exact code, blanks around the stored ones") << "LATTE" << 1 << "0,1,6,9";
    QTest::newRow("the code asked trimmed") << " \tLATTE  " << 1 << "0,1,6,9";
    QTest::newRow("cut into segments on threads") << "LATTE" << 3 << "0,1,6,9";
    QTest::newRow("the longer code alone") << "LATTE1" << 1 << "2";
    QTest::newRow("case counts") << "latte" << 1 << "3";
    QTest::newRow("a blank inside counts") << "LAT TE" << 1 << "4";
    QTest::newRow("part of a code is no match") << "LATT" << 1 << "";
    QTest::newRow("accented, through Windows-1252") << QStringLiteral("CAFF\u00C8") << 1 << "5";
    QTest::newRow("a character no byte holds") << QStringLiteral("LATTE\u4E00") << 1 << "";
    QTest::newRow("an empty code finds no card") << "  " << 1 << "";
}

void TestLots::lotsOfACode()
{
    QFETCH(QString, code);
    QFETCH(int, threads);
    QFETCH(QString, indexes);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(writeArchiveFile(path, shelf()));
    // Two records a segment: the matches come from several segments and threads.
    const ScanSplitGuard split([threads](int) { return list_scan::Split{2, threads}; });
    QCOMPARE(indexesOf(findLots(code, path)), indexes);
}

void TestLots::cardsAsStored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    const QList<TSchedaProdotto> cards = shelf();
    QVERIFY(writeArchiveFile(path, cards, "stray"));
    const QList<CardAt> lots = findLots(QStringLiteral("LATTE"), path);
    QCOMPARE(lots.size(), 4);
    for (const CardAt& lot : lots)
        QCOMPARE(recordBytes(lot.card), recordBytes(cards.at(lot.index)));
}

void TestLots::missingArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(findLots(QStringLiteral("LATTE"), path).isEmpty());
    QVERIFY(!QFile::exists(path)); // read-only: nothing made
}

void TestLots::unreadableArchive()
{
    // A folder in the archive's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(kArchiveFileName));
    QVERIFY(
        archiveErrorOf([&] { findLots(QStringLiteral("LATTE"), dir.filePath(kArchiveFileName)); }));
}

QTEST_GUILESS_MAIN(TestLots)
#include "test_lots.moc"
