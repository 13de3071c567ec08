#include "archive_cards.h"
#include "stock/money_cents.h"
#include "stock/waste_report.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The waste report over a journal written here by hand: two months, two categories, lines
// without a category, an undone scarto and an undone carico, an undo that names the wrong line,
// and ranges of days.

namespace {

Movement line(const QString& at, const QString& workstation, int record, const QString& code,
              MovementReason reason, qint64 quantity, const QString& cost, const QString& note = {})
{
    Movement m;
    m.at = QDateTime::fromString(at, u"dd/MM/yyyy HH:mm:ss");
    m.workstation = workstation;
    m.record = record;
    m.code = code;
    m.reason = reason;
    m.quantity = quantity;
    m.cost = cost;
    m.note = note;
    return m;
}

// The journal, numbered as the undo lines name its movements.
QList<Movement> journal()
{
    const QString anna = u"cassa/anna"_s;
    const QString marco = u"retro/marco"_s;
    using R = MovementReason;
    return {
        line(u"02/03/2026 08:00:00"_s, anna, 1, u"A1"_s, R::Carico, 40, u"0,45"_s),        // 1
        line(u"03/03/2026 08:00:00"_s, anna, 2, u"B2"_s, R::Carico, 20, u"1,20"_s),        // 2
        line(u"10/03/2026 10:00:00"_s, anna, 1, u"A1"_s, R::Vendita, -10, u"0,45"_s),      // 3
        line(u"15/03/2026 18:00:00"_s, anna, 1, u"A1"_s, R::ScartoScaduto, -4, u"0,45"_s), // 4
        line(u"20/03/2026 09:00:00"_s, marco, 2, u"B2"_s, R::ScartoDanneggiato, -3, u"1,20"_s),
        line(u"20/03/2026 09:05:00"_s, marco, 2, u"B2"_s, R::ScartoAltro, -2, u"1,20"_s), // 6
        line(u"20/03/2026 09:06:00"_s, marco, 2, u"B2"_s, R::Annullamento, 2, u"1,20"_s,
             u"Annulla il movimento n. 6"_s), // 7
        // A card that now carries another code: no category.
        line(u"31/03/2026 23:59:59"_s, anna, 4, u"OLD"_s, R::ScartoScaduto, -1, u"2,00"_s), // 8
        line(u"01/04/2026 00:00:00"_s, anna, 1, u"A1"_s, R::Carico, 10, u"0,50"_s),         // 9
        line(u"05/04/2026 12:00:00"_s, anna, 1, u"A1"_s, R::ScartoScaduto, -5, u"0,50"_s),  // 10
        // A card without a category.
        line(u"06/04/2026 12:00:00"_s, anna, 3, u"C3"_s, R::ScartoDanneggiato, -1, u"3,00"_s),
        // An undo naming line 5, which is another card's: passed over.
        line(u"07/04/2026 12:00:00"_s, marco, 1, u"A1"_s, R::Annullamento, 3, u"0,50"_s,
             u"Annulla il movimento n. 5"_s), // 12
        // A record beyond the archive: no category.
        line(u"08/04/2026 12:00:00"_s, anna, 7, u"X7"_s, R::ScartoAltro, -2, u"1,00"_s), // 13
        line(u"09/04/2026 12:00:00"_s, anna, 2, u"B2"_s, R::Carico, 6, u"1,20"_s),       // 14
        line(u"09/04/2026 12:01:00"_s, anna, 2, u"B2"_s, R::Annullamento, -6, u"1,20"_s,
             u"Annulla il movimento n. 14"_s),                                             // 15
        line(u"10/04/2026 12:00:00"_s, anna, 2, u"B2"_s, R::ScartoScaduto, -1, u"1,20"_s), // 16
    };
}

// The cards the journal's lines name, records 1 to 4.
QList<TSchedaProdotto> cards()
{
    return {
        cardWith({{Field::Codice, u"A1"_s}, {Field::Tipologia, u"Latticini"_s}}),
        cardWith({{Field::Codice, u"B2"_s}, {Field::Tipologia, u"Forno"_s}}),
        cardWith({{Field::Codice, u"C3"_s}}),
        cardWith({{Field::Codice, u"Z9"_s}, {Field::Tipologia, u"Latticini"_s}}),
    };
}

QString describe(const WasteRow& row)
{
    return QStringList{row.month,
                       row.category,
                       QString::number(row.quantity),
                       centsText(row.cost),
                       QString::number(row.received),
                       wasteShareText(row)}
        .join(u'|');
}

} // namespace

class TestWasteReport : public QObject
{
    Q_OBJECT
private slots:
    void report_data();
    void report();
    void categoriesWithoutArchive();
    void unreadableArchive();
    void shareText_data();
    void shareText();
};

void TestWasteReport::report_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    QTest::newRow("the whole journal") << QDate() << QDate()
                                       << QStringList{u"2026-03|(senza categoria)|1|2,00|0|"_s,
                                                      u"2026-03|Forno|3|3,60|20|15,0"_s,
                                                      u"2026-03|Latticini|4|1,80|40|10,0"_s,
                                                      u"2026-04|(senza categoria)|3|5,00|0|"_s,
                                                      u"2026-04|Forno|1|1,20|0|"_s,
                                                      u"2026-04|Latticini|5|2,50|10|50,0"_s}
                                       << u"||17|16,10|70|24,3"_s;
    QTest::newRow("a range of days, both ends included")
        << QDate(2026, 3, 20) << QDate(2026, 4, 5)
        << QStringList{u"2026-03|(senza categoria)|1|2,00|0|"_s, u"2026-03|Forno|3|3,60|0|"_s,
                       u"2026-04|Latticini|5|2,50|10|50,0"_s}
        << u"||9|8,10|10|90,0"_s;
    QTest::newRow("up to a day") << QDate() << QDate(2026, 3, 31)
                                 << QStringList{u"2026-03|(senza categoria)|1|2,00|0|"_s,
                                                u"2026-03|Forno|3|3,60|20|15,0"_s,
                                                u"2026-03|Latticini|4|1,80|40|10,0"_s}
                                 << u"||8|7,40|60|13,3"_s;
    QTest::newRow("nothing thrown away in the range")
        << QDate(2026, 3, 1) << QDate(2026, 3, 14) << QStringList{} << u"||0|0,00|60|0,0"_s;
}

void TestWasteReport::report()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(writeArchiveFile(path, cards()));
    const QList<Movement> movements = journal();
    DayRange range;
    if (from.isValid())
        range.from = from;
    if (to.isValid())
        range.to = to;
    const WasteReport report = wasteReport(movements, archiveCategories(movements, path), range);
    QStringList found;
    for (const WasteRow& row : report.rows)
        found << describe(row);
    QCOMPARE(found, rows);
    QCOMPARE(describe(report.total), total);
}

void TestWasteReport::categoriesWithoutArchive()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    const QList<Movement> movements = journal();
    const WasteReport report = wasteReport(movements, archiveCategories(movements, path));
    QCOMPARE(report.rows.size(), 2); // one a month, every line without a category
    QCOMPARE(describe(report.rows.at(0)), u"2026-03|(senza categoria)|8|7,40|60|13,3"_s);
    QVERIFY(!QFile::exists(path)); // read-only: nothing made
}

void TestWasteReport::unreadableArchive()
{
    // A folder in the archive's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(kArchiveFileName));
    QVERIFY(archiveErrorOf([&] { archiveCategories(journal(), dir.filePath(kArchiveFileName)); }));
}

void TestWasteReport::shareText_data()
{
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing received") << qint64(3) << qint64(0) << QString();
    QTest::newRow("a whole percent") << qint64(1) << qint64(4) << u"25,0"_s;
    QTest::newRow("a third, down") << qint64(1) << qint64(3) << u"33,3"_s;
    QTest::newRow("two thirds, up") << qint64(2) << qint64(3) << u"66,7"_s;
    QTest::newRow("half a tenth, up") << qint64(1) << qint64(16) << u"6,3"_s; // 6,25
    QTest::newRow("more than received") << qint64(3) << qint64(2) << u"150,0"_s;
}

void TestWasteReport::shareText()
{
    QFETCH(qint64, quantity);
    QFETCH(qint64, received);
    QFETCH(QString, text);
    WasteRow row;
    row.quantity = quantity;
    row.received = received;
    QCOMPARE(wasteShareText(row), text);
}

QTEST_GUILESS_MAIN(TestWasteReport)
#include "test_waste_report.moc"
