#include "archive/archive.h"
#include "built_list.h"
#include "cli/report_run.h"
#include "common_seam_guards.h"
#include "lists/list_build.h"
#include "summary_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kLine = u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni \u00B7 "
                      u"3 sotto la scorta minima \u00B7 3 da saldare"_s;

struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
    QList<DesktopNotice> notices; // what reached the notice sender
};

// Runs the tool in the fixture's folder on its day; the notice sender records, and answers
// `refusal` when one is given.
Run run(const QString& folder, const QStringList& args,
        const std::optional<QString>& refusal = std::nullopt)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run r;
    r.code = runReport(QStringList{u"--cartella"_s, folder, u"--oggi"_s, u"15/06/2026"_s} + args,
                       out, err, [&](const DesktopNotice& notice) {
                           r.notices.append(notice);
                           return refusal;
                       });
    r.out = out.data();
    r.err = err.data();
    return r;
}

QString archiveIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).filePath(u"Magazzino.pro"_s);
}

} // namespace

class TestReportSummary : public QObject
{
    Q_OBJECT
private slots:
    void riepilogoFormats_data();
    void riepilogoFormats();
    void exitCodes_data();
    void exitCodes();
    void avvisiPrintsTheCountsAndTheExpiringLines_data();
    void avvisiPrintsTheCountsAndTheExpiringLines();
    void notice_data();
    void notice();
    void noticeNamesTheFirstFive();
};

void TestReportSummary::riepilogoFormats_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("testo") << QStringList{u"riepilogo"_s} << (kLine + u'\n').toUtf8();
    QTest::newRow("testo, 30 days")
        << QStringList{u"riepilogo"_s, u"--giorni"_s, u"30"_s}
        << QByteArray("Oggi: 2 scaduti o in scadenza oggi \xC2\xB7 5 entro 30 giorni \xC2\xB7 3 "
                      "sotto la scorta minima \xC2\xB7 3 da saldare\n");
    QTest::newRow("csv") << QStringList{u"--formato"_s, u"csv"_s, u"riepilogo"_s}
                         << QByteArray("Oggi,Giorni,Scaduti,EntroGiorni,SottoScorta,DaSaldare\r\n"
                                       "15/06/2026,7,2,4,3,3\r\n");
    QTest::newRow("json") << QStringList{u"riepilogo"_s, u"--formato=json"_s}
                          << QByteArray(
                                 "{\"Oggi\": \"15/06/2026\", \"Giorni\": 7, \"Scaduti\": 2, "
                                 "\"EntroGiorni\": 4, \"SottoScorta\": 3, \"DaSaldare\": 3}\n");
}

void TestReportSummary::riepilogoFormats()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(archiveIn(dir), summaryCards()));
    const Run r = run(dir.path(), args);
    QCOMPARE(r.out, expected);
    QCOMPARE(r.code, int(kExitOk));
    QVERIFY(r.err.isEmpty());
    if (args.contains(u"--formato=json"_s)) {
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o[u"DaSaldare"].toInt(), 3);
    }
}

void TestReportSummary::exitCodes_data()
{
    QTest::addColumn<QString>("archive"); // fixture, damaged, missing, folder
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("complaint");

    const QByteArray zeros =
        "Oggi: 0 scaduti o in scadenza oggi \xC2\xB7 0 entro 7 giorni \xC2\xB7 "
        "0 sotto la scorta minima \xC2\xB7 0 da saldare\n";
    QTest::newRow("missing archive: zeros, nothing created")
        << u"missing"_s << QStringList{u"riepilogo"_s} << 0 << zeros << QString();
    QTest::newRow("damaged record: the counts before it, then 3")
        << u"damaged"_s << QStringList{u"riepilogo"_s} << 3
        << QByteArray("Oggi: 2 scaduti o in scadenza oggi \xC2\xB7 2 entro 7 giorni \xC2\xB7 3 "
                      "sotto la scorta minima \xC2\xB7 3 da saldare\n")
        << u"la scheda n. 3 \u00E8 danneggiata: il conteggio si ferma"_s;
    QTest::newRow("unreadable archive") << u"folder"_s << QStringList{u"avvisi"_s} << 1
                                        << QByteArray() << u"impossibile leggere l'archivio"_s;
    QTest::newRow("bad horizon") << u"fixture"_s
                                 << QStringList{u"riepilogo"_s, u"--giorni"_s, u"sette"_s} << 2
                                 << QByteArray() << u"sette"_s;
    QTest::newRow("--notifica belongs to avvisi")
        << u"fixture"_s << QStringList{u"riepilogo"_s, u"--notifica"_s} << 2 << QByteArray()
        << u"--notifica"_s;
    QTest::newRow("--notifica takes no value")
        << u"fixture"_s << QStringList{u"avvisi"_s, u"--notifica=si"_s} << 2 << QByteArray()
        << u"--notifica"_s;
}

void TestReportSummary::exitCodes()
{
    QFETCH(QString, archive);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QString, complaint);
    QTemporaryDir dir;
    if (archive == u"fixture") {
        QVERIFY(writeArchiveFile(archiveIn(dir), summaryCards()));
    } else if (archive == u"damaged") {
        QList<TSchedaProdotto> cards = summaryCards();
        cards.insert(2, undatedCard());
        QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    } else if (archive == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"Magazzino.pro"_s));
    }
    const Run r = run(dir.path(), args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    if (complaint.isEmpty())
        QVERIFY(r.err.isEmpty());
    else
        QVERIFY2(QString::fromUtf8(r.err).contains(complaint), r.err.constData());
    if (archive == u"missing")
        QVERIFY(!QFile::exists(archiveIn(dir)));
}

void TestReportSummary::avvisiPrintsTheCountsAndTheExpiringLines_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("testo") << u"testo"_s;
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("json") << u"json"_s;
}

void TestReportSummary::avvisiPrintsTheCountsAndTheExpiringLines()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(archiveIn(dir), summaryCards()));
    const Run r = run(dir.path(), {u"avvisi"_s, u"--formato"_s, format});
    QCOMPARE(r.code, int(kExitOk));
    QVERIFY(r.err.isEmpty());
    QVERIFY(r.notices.isEmpty()); // only with --notifica
    const QStringList codes = {u"SCAD1"_s, u"SCAD2"_s, u"SETTE1"_s, u"SETTE2"_s};
    if (format == u"testo") {
        const BuiltList window = [&] {
            const FixedClock clock(kSummaryToday);
            return buildList(archiveIn(dir), expiryFilter(7, QString()), LineLayout::Expiry);
        }();
        const QString expected = kLine +
                                 u"\n\nProdotti scaduti o in scadenza nei prossimi 7 "
                                 u"giorni:\n"_s +
                                 window.lines.join(u'\n') + u'\n';
        QCOMPARE(QString::fromUtf8(r.out), expected);
        QCOMPARE(window.lines.size(), 4);
    } else if (format == u"csv") {
        const QList<QByteArray> tables = r.out.split('\n');
        QCOMPARE(tables.at(0),
                 QByteArray("Oggi,Giorni,Scaduti,EntroGiorni,SottoScorta,DaSaldare\r"));
        QCOMPARE(tables.at(1), QByteArray("15/06/2026,7,2,4,3,3\r"));
        QCOMPARE(tables.at(2), QByteArray("\r"));
        QVERIFY(tables.at(3).startsWith("Numero,Codice,"));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(tables.at(4 + i).startsWith(QByteArray::number(i + 1) + ',' +
                                                 codes.at(i).toUtf8() + ','),
                     tables.at(4 + i).constData());
        QCOMPARE(tables.size(), 9); // the last line's end
    } else {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o[u"EntroGiorni"].toInt(), 4);
        QCOMPARE(o[u"Scaduti"].toInt(), 2);
        const QJsonArray cards = o[u"Schede"].toArray();
        QCOMPARE(cards.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(cards.at(i)[u"Codice"].toString(), codes.at(i));
    }
}

void TestReportSummary::notice_data()
{
    QTest::addColumn<QString>("archive"); // fixture, missing, damaged
    QTest::addColumn<std::optional<QString>>("refusal");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("body"); // empty: nothing sent
    QTest::addColumn<QString>("complaint");

    QTest::newRow("sent") << u"fixture"_s << std::optional<QString>() << 0
                          << kLine + u"\nProdotto SCAD1, Prodotto SCAD2, Prodotto SETTE1, "
                                     u"Prodotto SETTE2"_s
                          << QString();
    QTest::newRow("all zeros: nothing sent")
        << u"missing"_s << std::optional<QString>() << 0 << QString() << QString();
    QTest::newRow("no service: said, the list still 0")
        << u"fixture"_s << std::optional<QString>(u"nessun bus di sessione D-Bus"_s) << 0
        << kLine + u"\nProdotto SCAD1, Prodotto SCAD2, Prodotto SETTE1, Prodotto SETTE2"_s
        << u"ostrivel-report: notifica non inviata: nessun bus di sessione D-Bus\n"_s;
    QTest::newRow("damaged record: the notice says so")
        << u"damaged"_s << std::optional<QString>() << 3
        << u"Riepilogo non disponibile: la scheda n. 3 \u00E8 danneggiata"_s
        << u"ostrivel-report: la scheda n. 3 \u00E8 danneggiata: il conteggio si ferma alle "
           u"schede che la precedono\n"_s;
}

void TestReportSummary::notice()
{
    QFETCH(QString, archive);
    QFETCH(std::optional<QString>, refusal);
    QFETCH(int, code);
    QFETCH(QString, body);
    QFETCH(QString, complaint);
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards = summaryCards();
    if (archive == u"damaged")
        cards.insert(2, undatedCard());
    if (archive != u"missing")
        QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    const Run r = run(dir.path(), {u"avvisi"_s, u"--notifica"_s}, refusal);
    QCOMPARE(r.code, code);
    QVERIFY(r.out.startsWith("Oggi: "));
    QCOMPARE(QString::fromUtf8(r.err), complaint);
    if (body.isEmpty()) {
        QVERIFY(r.notices.isEmpty());
    } else {
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices.at(0).title, u"Ostrivel: prodotti in scadenza"_s);
        QCOMPARE(r.notices.at(0).body, body);
    }
}

void TestReportSummary::noticeNamesTheFirstFive()
{
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards;
    for (int i = 1; i <= 8; ++i)
        cards.append(
            summaryCard(u"P%1"_s.arg(i), u"Pane"_s, u"14/06/2026"_s, u"5"_s, u"1"_s, true));
    QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    const Run r = run(dir.path(), {u"avvisi"_s, u"--notifica"_s});
    QCOMPARE(r.notices.size(), 1);
    QCOMPARE(r.notices.at(0).body.section(u'\n', 1),
             u"Prodotto P1, Prodotto P2, Prodotto P3, Prodotto P4, Prodotto P5 e altri 3"_s);
}

QTEST_GUILESS_MAIN(TestReportSummary)
#include "test_report_summary.moc"
