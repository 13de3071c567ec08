#include "app/manual_pdf.h"
#include "file_bytes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void theManualRendersToPdf();
    void requiredFieldsMarked();
    void failures_data();
    void failures();
};

void TestManual::theManualRendersToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Guida.pdf"));
    QVERIFY(renderManual(QStringLiteral(OSTRIVEL_MANUAL_SOURCE), pdf));
    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // A real manual, not a cover page: several A4 pages (595 x 842 points).
    QVERIFY(bytes.count("/Type /Page\n") >= 3);
    QVERIFY(bytes.contains("/MediaBox [0 0 595.000000 842.000000]"));
}

// The table of the card's fields marks exactly the six fields that Save requires.
void TestManual::requiredFieldsMarked()
{
    const QString source = QString::fromUtf8(readAll(QStringLiteral(OSTRIVEL_MANUAL_SOURCE)));
    QStringList marked;
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*) \\*</td>"));
    for (auto it = row.globalMatch(source); it.hasNext();)
        marked << it.next().captured(1);
    QCOMPARE(marked,
             (QStringList{QStringLiteral("Codice articolo"), QStringLiteral("Costo unitario"),
                          QStringLiteral("Nome prodotto"), QStringLiteral("Categoria merceologica"),
                          QStringLiteral("Data scadenza"), QStringLiteral("Prezzo di vendita")}));
}

void TestManual::failures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::newRow("missing source")
        << QStringLiteral("no/such/Guida.html") << QStringLiteral("Guida.pdf");
    QTest::newRow("output below a file")
        << QStringLiteral(OSTRIVEL_MANUAL_SOURCE) << QStringLiteral("file/Guida.pdf");
    QTest::newRow("output is a folder")
        << QStringLiteral(OSTRIVEL_MANUAL_SOURCE) << QStringLiteral("folder");
}

void TestManual::failures()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString in = QDir::isAbsolutePath(source) ? source : dir.filePath(source);
    QVERIFY(!renderManual(in, dir.filePath(output)));
}

QTEST_MAIN(TestManual)
#include "test_manual.moc"
