#include "archive/archive_error.h"
#include "archive_cards.h"
#include "lot_cards.h"
#include "stock/alert_rows.h"
#include "stock/stock_texts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<MarkdownRow>)

// The alerts' settings window's rules: the archive's categories, the rows of lead days and the
// settings they give back, the markdown table as typed.
class TestAlertRows : public QObject
{
    Q_OBJECT
private slots:
    void categoriesOfTheShelf();
    void categoriesOfNoArchive();
    void categoriesOfAFolderInPlace();
    void rowsGiveTheSettings();
    void leadDays_data();
    void leadDays();
    void markdownTable_data();
    void markdownTable();
    void markdownRowsShowTheTiers();
};

// Trimmed, the empty one left out, spellings that fold alike once (the first in text order).
void TestAlertRows::categoriesOfTheShelf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QList<TSchedaProdotto> cards = lotShelf();
    cards.append(lotCard(u"X1"_s, u"Gelato"_s, u"  surgelati "_s, u""_s, u"1"_s, u""_s, u""_s));
    cards.append(lotCard(u"X2"_s, u"Caff\u00E8"_s, u"CAFF\u00C8"_s, u""_s, u"1"_s, u""_s, u""_s));
    cards.append(lotCard(u"X3"_s, u"Caff\u00E8"_s, u"caff\u00E8"_s, u""_s, u"1"_s, u""_s, u""_s));
    QVERIFY(writeArchiveFile(path, cards));
    // Accented letters are not folded: CAFFÈ and caffè are two categories.
    QCOMPARE(archiveCategories(path), (QStringList{u"CAFF\u00C8"_s, u"caff\u00E8"_s, u"Dispensa"_s,
                                                   u"Forno"_s, u"Latticini"_s, u"Surgelati"_s}));
}

void TestAlertRows::categoriesOfNoArchive()
{
    QTemporaryDir dir;
    QCOMPARE(archiveCategories(dir.filePath(kArchiveFileName)), QStringList());
}

void TestAlertRows::categoriesOfAFolderInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(QDir().mkdir(path));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, archiveCategories(path));
}

void TestAlertRows::rowsGiveTheSettings()
{
    AlertSettings settings;
    settings.defaultLeadDays = 5;
    settings.leadDays = {{u"latticini"_s, 3}, {u"LATTICINI "_s, 4}, {u"Vecchia"_s, 9}};
    const QList<CategoryLead> rows =
        categoryLeads({u"Forno"_s, u"Latticini"_s, u"Surgelati"_s}, settings);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].days, 5); // not listed: the default
    QCOMPARE(rows[1].days, 4); // of two keys that fold alike, the larger
    QCOMPARE(rows[2].days, 5);

    // Latticini typed as 2 replaces both keys; Surgelati typed as 30 is added; Forno at the
    // default is not written; a category no longer in the archive is kept.
    const AlertSettings saved =
        withCategoryLeads(settings, {{u"Forno"_s, 5}, {u"Latticini"_s, 2}, {u"Surgelati"_s, 30}});
    const QHash<QString, int> expected{
        {u"Latticini"_s, 2}, {u"Surgelati"_s, 30}, {u"Vecchia"_s, 9}};
    QCOMPARE(saved.leadDays, expected);
    // A row set back to the default follows it again.
    QCOMPARE(withCategoryLeads(saved, {{u"Surgelati"_s, 5}}).leadDays.contains(u"Surgelati"_s),
             false);
}

void TestAlertRows::leadDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days"); // -1: refused
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("the most") << u"365"_s << 365;
    QTest::newRow("trimmed") << u" 12 "_s << 12;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("beyond a year") << u"366"_s << -1;
    QTest::newRow("empty") << u""_s << -1;
    QTest::newRow("sign") << u"-1"_s << -1;
    QTest::newRow("plus") << u"+3"_s << -1;
    QTest::newRow("decimal") << u"3,5"_s << -1;
    QTest::newRow("arabic-indic digit") << u"\u0663"_s << -1;
    QTest::newRow("long") << u"0007"_s << -1;
}

void TestAlertRows::leadDays()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    const std::optional<int> read = leadDaysOf(text);
    QCOMPARE(read.value_or(-1), days);
}

void TestAlertRows::markdownTable_data()
{
    QTest::addColumn<QList<MarkdownRow>>("rows");
    QTest::addColumn<QString>("tiers"); // "days:percent" fewest days last, or the problem
    QTest::newRow("three, any order")
        << QList<MarkdownRow>{{u"0"_s, u"60"_s}, {u"7"_s, u"20"_s}, {u"3"_s, u"40"_s}}
        << u"7:20 3:40 0:60"_s;
    QTest::newRow("empty rows are no tier")
        << QList<MarkdownRow>{{u""_s, u""_s}, {u" 5 "_s, u"100"_s}, {u" "_s, u""_s}} << u"5:100"_s;
    QTest::newRow("none") << QList<MarkdownRow>{{}, {}, {}} << u""_s;
    QTest::newRow("days without percent")
        << QList<MarkdownRow>{{u"7"_s, u"20"_s}, {u"3"_s, u""_s}} << kMsgRibassoNonValido.arg(2);
    QTest::newRow("percent without days")
        << QList<MarkdownRow>{{u""_s, u"20"_s}} << kMsgRibassoNonValido.arg(1);
    QTest::newRow("over 100 percent")
        << QList<MarkdownRow>{{u"1"_s, u"101"_s}} << kMsgRibassoNonValido.arg(1);
    QTest::newRow("over a year") << QList<MarkdownRow>{{u"366"_s, u"10"_s}}
                                 << kMsgRibassoNonValido.arg(1);
    QTest::newRow("same days twice")
        << QList<MarkdownRow>{{u"3"_s, u"20"_s}, {u"7"_s, u"10"_s}, {u"03"_s, u"40"_s}}
        << kMsgRibassoDoppio.arg(3).arg(3);
}

void TestAlertRows::markdownTable()
{
    QFETCH(QList<MarkdownRow>, rows);
    QFETCH(QString, tiers);
    QString problem;
    const std::optional<QList<Markdown>> read = markdownsOf(rows, problem);
    if (!read) {
        QCOMPARE(problem, tiers);
        return;
    }
    QStringList texts;
    for (const Markdown& tier : *read)
        texts << u"%1:%2"_s.arg(tier.daysLeft).arg(tier.percent);
    QCOMPARE(texts.join(u' '), tiers);
    QVERIFY(problem.isEmpty());
}

void TestAlertRows::markdownRowsShowTheTiers()
{
    const QList<MarkdownRow> rows = markdownRows({{7, 20}, {0, 60}}, 3);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].days, u"7"_s);
    QCOMPARE(rows[0].percent, u"20"_s);
    QCOMPARE(rows[1].days, u"0"_s);
    QCOMPARE(rows[2].days, QString());
    QCOMPARE(markdownRows({{9, 1}, {8, 1}, {7, 1}, {6, 1}}, 3).size(), 4);
}

QTEST_GUILESS_MAIN(TestAlertRows)
#include "test_alert_rows.moc"
