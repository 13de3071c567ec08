#include "archive/archive.h"
#include "archive_cards.h"
#include "folder_snapshot.h"
#include "report_in_process.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// ostrivel-report importa FOGLIO --anteprima: the import window's preview on the command line,
// with nothing written anywhere.

namespace {

// A sheet as a shop keeps it: a title row above the headers in its own words, then an update
// of a stored card, a row that changes nothing, a new card, a bad date and a code given twice.
const QByteArray kSheet = "Listino del negozio\r\n"
                          "Cod.;Descrizione;Categoria;Prezzo \x80;Scad.\r\n"
                          "A1;Latte;Latticini;2,50;31/12/2027\r\n"
                          "B1;Burro;Latticini;3,00;31/12/2027\r\n"
                          "N1;Panna;Latticini;1,80;15/01/2027\r\n"
                          "N2;Yogurt;Latticini;1,00;31/02/2027\r\n"
                          "D1;Uova;Uova;2,00;01/02/2027\r\n"
                          "D1;Uova;Uova;2,00;01/02/2027\r\n";

TSchedaProdotto stored(const QString& code, const QString& name, const QString& price)
{
    TSchedaProdotto card = cardNamed(code);
    card.setField(Field::Nome, name);
    card.setField(Field::Tipologia, u"Latticini"_s);
    card.setField(Field::Prezzo, price);
    card.setField(Field::DataSca, u"31/12/2027"_s);
    return card;
}

} // namespace

class TestReportImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void previewInEachFormat_data();
    void previewInEachFormat();
    void previewOfJson();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    QString m_sheet;
};

void TestReportImport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_data = m_dir->filePath(u"dati"_s);
    QVERIFY(QDir().mkpath(m_data));
    appendCards({stored(u"A1"_s, u"Latte"_s, u"2,00"_s), stored(u"B1"_s, u"Burro"_s, u"3,00"_s)},
                QDir(m_data).filePath(kArchiveFileName));
    m_sheet = m_dir->filePath(u"foglio.csv"_s);
    QFile file(m_sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kSheet), kSheet.size());
}

void TestReportImport::previewInEachFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("lines"); // lines the output holds, in this order

    QTest::newRow("testo") << u"testo"_s
                           << QStringList{
                                  u"Intestazioni nella riga 2 del foglio"_s,
                                  u"  1. \u00ABCod.\u00BB \u2192 Codice articolo"_s,
                                  u"  4. \u00ABPrezzo \u20AC\u00BB \u2192 Prezzo di vendita"_s,
                                  u"  3. aggiornata: Prezzo di vendita: 2,00 \u2192 2,50"_s,
                                  u"  4. invariata"_s,
                                  u"  5. nuova"_s,
                                  u"  6. scartata: \u00ABData scadenza\u00BB: "_s,
                                  u"  7. ambigua: il codice \u00ABD1\u00BB con la scadenza "
                                  "01/02/2027 compare in pi\u00F9 righe del foglio"_s,
                                  u"1 schede nuove \u00B7 1 aggiornate \u00B7 1 invariate \u00B7 "
                                  "2 ambigue \u00B7 1 scartate"_s};
    QTest::newRow("csv") << u"csv"_s
                         << QStringList{
                                u"voce,riga,colonna,titolo,campo,esito,dettaglio"_s,
                                u"intestazioni,2,,,,,"_s,
                                u"colonna,,5,Scad.,Data scadenza,,"_s,
                                u"riga,3,,,,aggiornata,\"Prezzo di vendita: 2,00 \u2192 2,50\""_s,
                                u"riga,5,,,,nuova,"_s,
                                u"conteggi,,,,,,1 schede nuove"_s};
}

void TestReportImport::previewInEachFormat()
{
    QFETCH(QString, format);
    QFETCH(QStringList, lines);
    const QMap<QString, QByteArray> before = folderSnapshot(m_data);
    const Run r = run(
        {u"--cartella"_s, m_data, u"--formato"_s, format, u"importa"_s, m_sheet, u"--anteprima"_s});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    const QString out = QString::fromUtf8(r.out);
    qsizetype from = 0;
    for (const QString& line : lines) {
        const qsizetype at = out.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(u"missing after %1: %2\n%3"_s.arg(from).arg(line, out)));
        from = at + line.size();
    }
    // A preview writes nothing: the data folder is as it was.
    QCOMPARE(folderSnapshot(m_data), before);
}

void TestReportImport::previewOfJson()
{
    const Run r = run({u"--cartella"_s, m_data, u"--formato"_s, u"json"_s, u"importa"_s, m_sheet,
                       u"--anteprima"_s});
    QCOMPARE(r.code, 0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.value(u"riga_intestazioni"_s).toInt(), 2);
    QCOMPARE(json.value(u"colonne"_s).toArray().size(), 5);
    QCOMPARE(json.value(u"colonne"_s).toArray().at(0).toObject().value(u"campo"_s).toString(),
             u"Codice articolo"_s);
    const QJsonArray rows = json.value(u"righe"_s).toArray();
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.at(0).toObject().value(u"riga"_s).toInt(), 3);
    QCOMPARE(rows.at(0).toObject().value(u"esito"_s).toString(), u"aggiornata"_s);
    QCOMPARE(rows.at(2).toObject().value(u"esito"_s).toString(), u"nuova"_s);
    const QJsonObject counts = json.value(u"conteggi"_s).toObject();
    QCOMPARE(counts.value(u"nuove"_s).toInt(), 1);
    QCOMPARE(counts.value(u"aggiornate"_s).toInt(), 1);
    QCOMPARE(counts.value(u"invariate"_s).toInt(), 1);
    QCOMPARE(counts.value(u"ambigue"_s).toInt(), 2);
    QCOMPARE(counts.value(u"scartate"_s).toInt(), 1);
}

void TestReportImport::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");

    QTest::newRow("no --anteprima")
        << QStringList{u"importa"_s, u"FOGLIO"_s} << 2 << u"non importa nulla"_s;
    QTest::newRow("no sheet") << QStringList{u"importa"_s, u"--anteprima"_s} << 2
                              << u"non importa nulla"_s;
    QTest::newRow("a missing sheet")
        << QStringList{u"importa"_s, u"non-esiste.csv"_s, u"--anteprima"_s} << 1
        << u"non-esiste.csv"_s;
}

void TestReportImport::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    for (QString& arg : args) {
        if (arg == u"FOGLIO")
            arg = m_sheet;
        else if (arg.endsWith(u".csv"))
            arg = m_dir->filePath(arg);
    }
    const Run r = run(QStringList{u"--cartella"_s, m_data} + args);
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
    QCOMPARE(r.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestReportImport)
#include "test_report_import.moc"
