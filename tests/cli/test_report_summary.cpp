#include "archive/archive.h"
#include "built_list.h"
#include "cli/report_run.h"
#include "common_seam_guards.h"
#include "fake_program.h"
#include "lists/list_build.h"
#include "program_folder_fixture.h"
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

// The counts for a window of 7 days, without a line end, so that it can begin a notice body as
// well as a printed line. The 4 in it are the same four cards that avvisi lists.
const QString kLine = u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni \u00B7 "
                      u"3 sotto la scorta minima \u00B7 3 da saldare"_s;

struct Run
{
    // No row expects -1, so a code that was not set cannot pass for a result.
    int code = -1;
    QByteArray out;
    QByteArray err;
    QList<DesktopNotice> notices; // what reached the notice sender
};

// Runs the tool in the fixture's folder on its day; the notice sender records, and answers
// `refusal` when one is given, else the user's `action`. The reminder's state file is kept in
// the folder, so that every fixture starts with none.
Run run(const QString& folder, const QStringList& args,
        const std::optional<QString>& refusal = std::nullopt, const QString& action = QString())
{
    qputenv("XDG_STATE_HOME", QDir(folder).filePath(u"stato"_s).toUtf8());
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run r;
    const QStringList day =
        args.contains(u"--oggi"_s) ? QStringList() : QStringList{u"--oggi"_s, u"15/06/2026"_s};
    r.code = runReport(QStringList{u"--cartella"_s, folder} + day + args, out, err,
                       [&](const DesktopNotice& notice) {
                           r.notices.append(notice);
                           return NoticeOutcome{refusal, action};
                       });
    r.out = out.data();
    r.err = err.data();
    return r;
}

// Only builds the path and creates nothing; the rows with a missing archive depend on that.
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
    void reminderOrderAndTitle_data();
    void reminderOrderAndTitle();
    void onceADay_data();
    void onceADay();
    void openOpensTheList_data();
    void openOpensTheList();
};

// Expected output is compared byte for byte. The rows also place options before and after the
// command and use both spellings, "--formato csv" and "--formato=json".
void TestReportSummary::riepilogoFormats_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("testo") << QStringList{u"riepilogo"_s} << (kLine + u'\n').toUtf8();
    // Going from 7 to 30 days moves only the window count, from 4 to 5; the other three counts do
    // not depend on the horizon.
    QTest::newRow("testo, 30 days")
        << QStringList{u"riepilogo"_s, u"--giorni"_s, u"30"_s}
        << QByteArray("Oggi: 2 scaduti o in scadenza oggi \xC2\xB7 5 entro 30 giorni \xC2\xB7 3 "
                      "sotto la scorta minima \xC2\xB7 3 da saldare\n");
    // Rows of csv end in \r\n, while the text and json forms end in a single \n.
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

// An empty complaint demands an empty error output; otherwise the complaint need only occur
// somewhere in it. The expected codes are 0 for success, 1 for an unreadable archive, 2 for wrong
// arguments and 3 for a damaged record.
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
    // A folder stands where the archive file should be: the path exists but cannot be read as a
    // file, unlike a missing archive, which counts as empty.
    QTest::newRow("unreadable archive") << u"folder"_s << QStringList{u"avvisi"_s} << 1
                                        << QByteArray() << u"impossibile leggere l'archivio"_s;
    // The complaint must quote the word that was refused, so the user can see which argument was
    // wrong.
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

    const QString names = u"\nProdotto SCAD1, Prodotto SCAD2, Prodotto SETTE1, Prodotto SCORTA, "
                          u"Prodotto SETTE2 e altri 1"_s;
    QTest::newRow("sent") << u"fixture"_s << std::optional<QString>() << 0 << kLine + names
                          << QString();
    QTest::newRow("all zeros: nothing sent")
        << u"missing"_s << std::optional<QString>() << 0 << QString() << QString();
    QTest::newRow("no service: said, the list still 0")
        << u"fixture"_s << std::optional<QString>(u"nessun bus di sessione D-Bus"_s) << 0
        << kLine + names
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
        QCOMPARE(r.notices.at(0).title, archive == u"damaged"
                                            ? u"Ostrivel: riepilogo non disponibile"_s
                                            : u"Ostrivel: prodotti scaduti"_s);
        QCOMPARE(r.notices.at(0).body, body);
        QCOMPARE(r.notices.at(0).list, archive == u"damaged" ? QString() : u"scadenze"_s);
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

using Cards = QList<TSchedaProdotto>;

// Most urgent first, on 15/06/2026: the title names the first kind, the notice leads to its list.
void TestReportSummary::reminderOrderAndTitle_data()
{
    QTest::addColumn<Cards>("cards");
    QTest::addColumn<QByteArray>("settings"); // Impostazioni.ini; empty: none
    QTest::addColumn<QString>("title");       // empty: nothing sent
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("list");

    const auto card = [](const QString& code, const QString& category, const QString& expiry,
                         const QString& stock, bool paid) {
        return summaryCard(code, category, expiry, stock, u"1"_s, paid);
    };
    const QString far = u"31/12/2030"_s;
    QTest::newRow("only expired: oldest first")
        << Cards{card(u"A"_s, u"Pane"_s, u"10/06/2026"_s, u"5"_s, true),
                 card(u"B"_s, u"Pane"_s, u"01/06/2026"_s, u"5"_s, true)}
        << QByteArray() << u"Ostrivel: prodotti scaduti"_s << u"Prodotto B, Prodotto A"_s
        << u"scadenze"_s;
    QTest::newRow("expired before the stock alerts, never in the rest")
        << Cards{card(u"A1"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"A2"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"A3"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"A4"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"A5"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"Z"_s, u"Pane"_s, u"14/06/2026"_s, u"5"_s, true)}
        << QByteArray() << u"Ostrivel: prodotti scaduti"_s
        << u"Prodotto Z, Prodotto A1, Prodotto A2, Prodotto A3, Prodotto A4 e altri 1"_s
        << u"scadenze"_s;
    QTest::newRow("expiring before stock alerts and unpaid")
        << Cards{card(u"U"_s, u"Pane"_s, far, u"5"_s, false),
                 card(u"S"_s, u"Pane"_s, far, u"0"_s, true),
                 card(u"E"_s, u"Pane"_s, u"18/06/2026"_s, u"5"_s, true)}
        << QByteArray() << u"Ostrivel: prodotti in scadenza"_s
        << u"Prodotto E, Prodotto S, Prodotto U"_s << u"da-vendere"_s;
    QTest::newRow("only stock alert") << Cards{card(u"S2"_s, u"Pane"_s, far, u"0"_s, true),
                                               card(u"S1"_s, u"Pane"_s, far, u"1"_s, true)}
                                      << QByteArray() << u"Ostrivel: prodotti sotto scorta"_s
                                      << u"Prodotto S1, Prodotto S2"_s << u"sottoscorta"_s;
    QTest::newRow("only unpaid") << Cards{card(u"U"_s, u"Pane"_s, far, u"5"_s, false)}
                                 << QByteArray() << u"Ostrivel: pagamenti da saldare"_s
                                 << u"Prodotto U"_s << u"da-saldare"_s;
    const Cards tenDays{card(u"L"_s, u"Latte"_s, u"25/06/2026"_s, u"5"_s, true),
                        card(u"F"_s, u"Frutta"_s, u"25/06/2026"_s, u"5"_s, true)};
    QTest::newRow("a category's lead days")
        << tenDays << QByteArray("[Anticipo]\nLatte=14\n") << u"Ostrivel: prodotti in scadenza"_s
        << u"Prodotto L"_s << u"da-vendere"_s;
    QTest::newRow("seven days by default: nothing to remind")
        << tenDays << QByteArray() << QString() << QString() << QString();
}

void TestReportSummary::reminderOrderAndTitle()
{
    QFETCH(Cards, cards);
    QFETCH(QByteArray, settings);
    QFETCH(QString, title);
    QFETCH(QString, names);
    QFETCH(QString, list);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    if (!settings.isEmpty()) {
        QFile file(dir.filePath(u"Impostazioni.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size());
    }
    const Run r = run(dir.path(), {u"avvisi"_s, u"--notifica"_s});
    QCOMPARE(r.code, int(kExitOk));
    if (title.isEmpty()) {
        QVERIFY(r.notices.isEmpty());
        return;
    }
    QCOMPARE(r.notices.size(), 1);
    QCOMPARE(r.notices.at(0).title, title);
    QCOMPARE(r.notices.at(0).body.section(u'\n', 1), names);
    QCOMPARE(r.notices.at(0).list, list);
}

// Sent once a day with the same content; "Domani" keeps the rest of the day quiet.
void TestReportSummary::onceADay_data()
{
    QTest::addColumn<QString>("firstAction");
    QTest::addColumn<bool>("changed"); // a card added before the second run
    QTest::addColumn<QString>("secondDay");
    QTest::addColumn<QString>("complaint"); // empty: the second run sends

    const QString sent = u"gi\u00E0 inviata oggi con lo stesso contenuto"_s;
    const QString quiet = u"promemoria sospeso fino a domani"_s;
    QTest::newRow("same content twice") << QString() << false << u"15/06/2026"_s << sent;
    QTest::newRow("changed content") << QString() << true << u"15/06/2026"_s << QString();
    QTest::newRow("next day") << QString() << false << u"16/06/2026"_s << QString();
    QTest::newRow("Domani, same day") << u"domani"_s << true << u"15/06/2026"_s << quiet;
    QTest::newRow("Domani, next day") << u"domani"_s << false << u"16/06/2026"_s << QString();
}

void TestReportSummary::onceADay()
{
    QFETCH(QString, firstAction);
    QFETCH(bool, changed);
    QFETCH(QString, secondDay);
    QFETCH(QString, complaint);
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards = summaryCards();
    QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    const Run first = run(dir.path(), {u"avvisi"_s, u"--notifica"_s}, std::nullopt, firstAction);
    QCOMPARE(first.notices.size(), 1);
    QVERIFY(QFile::exists(dir.filePath(u"stato/Ostrivel/promemoria.ini"_s)));
    if (changed) {
        cards.append(summaryCard(u"NUOVO"_s, u"Pane"_s, u"01/01/2026"_s, u"5"_s, u"1"_s, true));
        QVERIFY(writeArchiveFile(archiveIn(dir), cards));
    }
    const Run second = run(dir.path(), {u"--oggi"_s, secondDay, u"avvisi"_s, u"--notifica"_s});
    QCOMPARE(second.code, int(kExitOk));
    QVERIFY(second.out.startsWith("Oggi: "));
    if (complaint.isEmpty()) {
        QCOMPARE(second.notices.size(), 1);
        QVERIFY2(second.err.isEmpty(), second.err.constData());
    } else {
        QVERIFY(second.notices.isEmpty());
        QCOMPARE(QString::fromUtf8(second.err),
                 u"ostrivel-report: notifica non inviata: %1\n"_s.arg(complaint));
    }
}

// A click on the notice or "Apri" starts the program folder's ostrivel on the notice's list.
void TestReportSummary::openOpensTheList_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("folderGiven");
    QTest::newRow("click") << kNoticeDefault << true;
    QTest::newRow("Apri") << kNoticeOpen << true;
    QTest::newRow("Apri, the folder of the rule") << kNoticeOpen << false;
}

void TestReportSummary::openOpensTheList()
{
    QFETCH(QString, action);
    QFETCH(bool, folderGiven);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(archiveIn(dir), summaryCards()));
    const TempProgramFolder program;
    const QString started = program.file(u"avviato.txt"_s);
    QVERIFY(writeFakeProgram(program.file(u"ostrivel"_s), started));
    if (folderGiven) {
        const Run r = run(dir.path(), {u"avvisi"_s, u"--notifica"_s}, std::nullopt, action);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
    } else {
        // The folder rule's folder, named by the environment: no --cartella is passed on.
        qputenv("OSTRIVEL_CARTELLA", dir.path().toUtf8());
        qputenv("XDG_STATE_HOME", dir.filePath(u"stato"_s).toUtf8());
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        runReport({u"--oggi"_s, u"15/06/2026"_s, u"avvisi"_s, u"--notifica"_s}, out, err,
                  [&](const DesktopNotice&) {
                      return NoticeOutcome{std::nullopt, action};
                  });
        qunsetenv("OSTRIVEL_CARTELLA");
        QVERIFY2(err.data().isEmpty(), err.data().constData());
    }
    QTRY_VERIFY(QFileInfo(started).size() > 0);
    QFile file(started);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString expected =
        folderGiven ? u"--apri scadenze --cartella %1\n"_s.arg(dir.path()) : u"--apri scadenze\n"_s;
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
}

QTEST_GUILESS_MAIN(TestReportSummary)
#include "test_report_summary.moc"
