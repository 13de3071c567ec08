#include "archive_cards.h"
#include "list_seam_guards.h"
#include "lot_cards.h"
#include "stock/money_cents.h"
#include "stock/sell_first.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// "Da vendere subito" over the hand-made shelf of lot_cards.h, today 10/06/2026: which lots are
// listed, in which order, with which values and markdowns.

namespace {

const QDate kToday(2026, 6, 10);

AlertSettings shelfSettings()
{
    AlertSettings settings;
    settings.leadDays = {{u"Latticini"_s, 3}, {u"Surgelati"_s, 30}};
    return settings;
}

// A line as "record code name category expiry days stock cost price markdown marked-down".
QString describe(const SellFirstLine& l)
{
    return QStringList{QString::number(l.record),
                       l.code,
                       l.name,
                       l.category,
                       l.expiry.toString(u"dd/MM/yyyy"),
                       QString::number(l.daysLeft),
                       QString::number(l.stock),
                       centsText(l.costValue),
                       centsText(l.priceValue),
                       l.markdown ? QString::number(*l.markdown) + u'%' : u"-"_s,
                       centsText(l.markedDownPrice)}
        .join(u' ');
}

QStringList describe(const QList<SellFirstLine>& lines)
{
    QStringList all;
    for (const SellFirstLine& line : lines)
        all << describe(line);
    return all;
}

} // namespace

class TestSellFirst : public QObject
{
    Q_OBJECT
private slots:
    void theShelf_data();
    void theShelf();
    void leadDaysDecideTheWindow_data();
    void leadDaysDecideTheWindow();
    void missingArchive();
    void unreadableArchive();
};

void TestSellFirst::theShelf_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("segments on three threads") << 3;
}

void TestSellFirst::theShelf()
{
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(writeArchiveFile(path, lotShelf()));
    const ScanSplitGuard split([threads](int) { return list_scan::Split{2, threads}; });

    const SellFirstList list = sellFirst(shelfSettings(), kToday, path);
    QVERIFY(!list.end.stoppedAt);
    QCOMPARE(describe(list.lines),
             (QStringList{
                 u"7 E5 Latte Latticini 10/06/2026 0 2 1,60 2,50 60% 0,50"_s,
                 u"12 A0 Panna Forno 12/06/2026 2 1 0,10 1,00 40% 0,60"_s,
                 u"1 A1 Yogurt Latticini 12/06/2026 2 10 4,50 9,90 40% 0,59"_s,
                 u"13 A1 Yogurt Latticini 12/06/2026 2 4 2,00 4,40 40% 0,66"_s,
                 u"8 F6 Burro latticini 13/06/2026 3 1 2,00 3,33 40% 2,00"_s,
                 u"9 G7 Miele  15/06/2026 5 6 6,00 12,00 20% 1,60"_s,
                 u"3 B2 Pane Forno 17/06/2026 7 3 3,60 5,40 20% 1,44"_s,
                 u"14 S1 Piselli Surgelati 30/06/2026 20 2 6,00 10,00 - 5,00"_s,
             }));
    const SellFirstTotals totals = sellFirstTotals(list.lines);
    QCOMPARE(centsText(totals.costValue), u"25,80"_s);
    QCOMPARE(centsText(totals.priceValue), u"48,53"_s);
}

void TestSellFirst::leadDaysDecideTheWindow_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("leadDays");
    QTest::addColumn<bool>("listed");
    QTest::newRow("yesterday: expired, not to be sold") << u"09/06/2026"_s << 7 << false;
    QTest::newRow("a year ago") << u"10/06/2025"_s << 7 << false;
    QTest::newRow("today, no lead days") << u"10/06/2026"_s << 0 << true;
    QTest::newRow("tomorrow, no lead days") << u"11/06/2026"_s << 0 << false;
    QTest::newRow("on the last lead day") << u"13/06/2026"_s << 3 << true;
    QTest::newRow("the day after") << u"14/06/2026"_s << 3 << false;
    QTest::newRow("a year ahead, 365 days") << u"10/06/2027"_s << 365 << true;
    QTest::newRow("a day that does not exist") << u"31/06/2026"_s << 30 << false;
    QTest::newRow("a short year") << u"12/06/26"_s << 3 << false;
}

// One lot of the category "Pesce", whose lead days the case sets.
void TestSellFirst::leadDaysDecideTheWindow()
{
    QFETCH(QString, expiry);
    QFETCH(int, leadDays);
    QFETCH(bool, listed);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    TSchedaProdotto card =
        lotCard(u"P1"_s, u"Orata"_s, u"Pesce"_s, u""_s, u"1"_s, u"5,00"_s, u"9,00"_s);
    card.setField(Field::DataSca, expiry);
    QVERIFY(writeArchiveFile(path, {card}));
    AlertSettings settings;
    settings.leadDays = {{u"PESCE"_s, leadDays}};
    QCOMPARE(sellFirst(settings, kToday, path).lines.size(), listed ? 1 : 0);
}

void TestSellFirst::missingArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    const SellFirstList list = sellFirst(shelfSettings(), kToday, path);
    QVERIFY(list.lines.isEmpty());
    QVERIFY(!list.end.archiveFailed);
    QVERIFY(!QFile::exists(path)); // read-only: nothing made
}

void TestSellFirst::unreadableArchive()
{
    // A folder in the archive's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(kArchiveFileName));
    const SellFirstList list = sellFirst(shelfSettings(), kToday, dir.filePath(kArchiveFileName));
    QVERIFY(list.lines.isEmpty());
    QVERIFY(list.end.archiveFailed);
}

QTEST_GUILESS_MAIN(TestSellFirst)
#include "test_sell_first.moc"
