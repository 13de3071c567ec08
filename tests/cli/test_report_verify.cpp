#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/record_io.h"
#include "archive_cards.h"
#include "backup/backup.h"
#include "backup_zips.h"
#include "child_process.h"
#include "cli/report_run.h"
#include "common_seam_guards.h"
#include "file_bytes.h"
#include "folder_snapshot.h"

#include "report_in_process.h"
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// ostrivel-report verifica: a backup checked as a restore checks it, without writing anything.

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, bytes);
}

// A data folder of `cards` cards, `photos` photos and `attachments` attachments, and its backup
// in `out`, taken at 14/03/2026 09:26:53; the zip's path.
QString backupOf(const QString& data, const QString& out, int cards, int photos, int attachments)
{
    if (!writeArchiveFile(QDir(data).filePath(kArchiveFileName),
                          filledCards(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ").left(cards))))
        return {};
    writeFile(QDir(data).filePath(kStoreFileName), storeText("primo"));
    for (int i = 1; i <= photos; ++i)
        writeFile(QDir(data).filePath(u"%1.jpg"_s.arg(i)),
                  "\xFF\xD8 photo " + QByteArray(300, 'p'));
    for (int i = 1; i <= attachments; ++i)
        writeFile(QDir(data).filePath(u"Documenti_Allegati/doc%1.txt"_s.arg(i)), "allegato");
    const FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    return backup::makeUserBackup(data, out).zipPath;
}

} // namespace

class TestReportVerify : public QObject
{
    Q_OBJECT
private slots:
    void wholeBackupIsSaidWhole_data();
    void wholeBackupIsSaidWhole();
    void refusedBackupsAreSaid_data();
    void refusedBackupsAreSaid();
    void unreadableBackupsAreSaid_data();
    void unreadableBackupsAreSaid();
    void pipeInPlaceOfTheBackupNeverWaits();
    void usageErrors_data();
    void usageErrors();
};

void TestReportVerify::wholeBackupIsSaidWhole_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<QString>("counts");
    QTest::newRow("several of each") << 3 << 2 << 4 << u"3 schede, 2 foto, 4 allegati"_s;
    QTest::newRow("one of each") << 1 << 1 << 1 << u"1 scheda, 1 foto, 1 allegato"_s;
    QTest::newRow("an empty folder") << 0 << 0 << 0 << u"0 schede, 0 foto, 0 allegati"_s;
}

void TestReportVerify::wholeBackupIsSaidWhole()
{
    QFETCH(int, cards);
    QFETCH(int, photos);
    QFETCH(int, attachments);
    QFETCH(QString, counts);
    QTemporaryDir data;
    QTemporaryDir out;
    const QString zip = backupOf(data.path(), out.path(), cards, photos, attachments);
    QVERIFY(!zip.isEmpty());
    const QMap<QString, QByteArray> before = folderSnapshot(out.path());
    const QMap<QString, QByteArray> dataBefore = folderSnapshot(data.path());

    // No data folder is needed or looked for: the one the variable names does not exist.
    const QByteArray oldVariable = qgetenv("OSTRIVEL_CARTELLA");
    qputenv("OSTRIVEL_CARTELLA", QDir(out.path()).filePath(u"manca"_s).toLocal8Bit());
    const Run r = run({u"verifica"_s, zip});
    if (oldVariable.isNull())
        qunsetenv("OSTRIVEL_CARTELLA");
    else
        qputenv("OSTRIVEL_CARTELLA", oldVariable);

    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(QString::fromUtf8(r.out),
             u"La copia di sicurezza %1 \u00E8 integra: %2, del 14/03/2026 09:26:53.\n"_s.arg(
                 QDir::toNativeSeparators(zip), counts));
    QCOMPARE(folderSnapshot(out.path()), before);
    QCOMPARE(folderSnapshot(data.path()), dataBefore);
}

Q_DECLARE_METATYPE(std::vector<Crafted>)

void TestReportVerify::refusedBackupsAreSaid_data()
{
    QTest::addColumn<std::vector<Crafted>>("entries");
    QTest::addColumn<QString>("says");
    const Crafted manifest{u"Ostrivel-copia.ini"_s, kManifest};
    const Crafted store{u"unins000.dll"_s, storeText("primo")};
    QTest::newRow("not ours") << std::vector<Crafted>{manifest, store, {u"leggimi.txt"_s, "x"}}
                              << u"non \u00E8 una copia di sicurezza di Ostrivel"_s;
    QTest::newRow("a path outside the folder")
        << std::vector<Crafted>{manifest, store, {u"Documenti_Allegati/../../x"_s, "x"}}
        << u"fuori dalla cartella dei dati"_s;
    QTest::newRow("a link") << std::vector<Crafted>{manifest,
                                                    store,
                                                    {u"Documenti_Allegati/p"_s, "/etc", true}}
                            << u"collegamento"_s;
    QTest::newRow("a store no one can log in with")
        << std::vector<Crafted>{manifest, {u"unins000.dll"_s, "[Accesso]\nValore=\n"}}
        << u"non contiene la password"_s;
    QTest::newRow("part of a card")
        << std::vector<Crafted>{manifest, store, {u"Magazzino.pro"_s, "short"}}
        << u"\u00E8 danneggiata: il file \u00ABMagazzino.pro\u00BB"_s;
}

void TestReportVerify::refusedBackupsAreSaid()
{
    QFETCH(std::vector<Crafted>, entries);
    QFETCH(QString, says);
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s), entries);
    QVERIFY(!zip.isEmpty());
    const QMap<QString, QByteArray> before = folderSnapshot(out.path());
    const Run r = run({u"verifica"_s, zip});
    QCOMPARE(r.code, int(kExitDamaged));
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.startsWith(u"ostrivel-report: %1: "_s.arg(zip)), qPrintable(err));
    QVERIFY2(err.contains(says), qPrintable(err));
    // The tool says what the restore would say.
    QString message;
    QVERIFY(!backup::inspect(zip, nullptr, &message));
    QVERIFY2(err.contains(message), qPrintable(err));
    QCOMPARE(folderSnapshot(out.path()), before);
}

void TestReportVerify::unreadableBackupsAreSaid_data()
{
    QTest::addColumn<QString>("place"); // what stands at the zip's path
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << u"nothing"_s << u"non esiste"_s;
    QTest::newRow("a folder") << u"folder"_s << u"\u00E8 una cartella"_s;
    QTest::newRow("below a file") << u"below a file"_s << u"non \u00E8 una cartella"_s;
}

void TestReportVerify::unreadableBackupsAreSaid()
{
    QFETCH(QString, place);
    QFETCH(QString, says);
    QTemporaryDir out;
    QString zip = QDir(out.path()).filePath(u"copia.zip"_s);
    if (place == u"folder")
        QVERIFY(QDir().mkpath(zip));
    if (place == u"below a file") {
        writeFile(QDir(out.path()).filePath(u"file"_s), "x");
        zip = QDir(out.path()).filePath(u"file/copia.zip"_s);
    }
    const Run r = run({u"verifica"_s, zip});
    QCOMPARE(r.code, int(kExitUnreadable));
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.startsWith(
                 u"ostrivel-report: %1: Impossibile leggere la copia di sicurezza: "_s.arg(zip)),
             qPrintable(err));
    QVERIFY2(err.contains(says), qPrintable(err));
}

void TestReportVerify::pipeInPlaceOfTheBackupNeverWaits()
{
    QTemporaryDir out;
    const QString zip = QDir(out.path()).filePath(u"copia.zip"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(zip).constData(), 0600), 0);
    const std::optional<int> code = exitCodeInChild(
        [&] {
            const Run r = run({u"verifica"_s, zip});
            return r.code == kExitUnreadable &&
                           QString::fromUtf8(r.err).contains(u"non \u00E8 un file ordinario"_s)
                       ? 0
                       : 1;
        },
        std::chrono::seconds(20));
    QCOMPARE(code, std::optional<int>(0));
}

void TestReportVerify::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("no backup") << QStringList{u"verifica"_s} << u"COPIA.zip"_s;
    QTest::newRow("an empty path") << QStringList{u"verifica"_s, QString()} << u"vuoto"_s;
    QTest::newRow("two backups") << QStringList{u"verifica"_s, u"a.zip"_s, u"b.zip"_s}
                                 << u"argomento inatteso: b.zip"_s;
    QTest::newRow("a format") << QStringList{u"--formato=json"_s, u"verifica"_s, u"a.zip"_s}
                              << u"non ha --formato"_s;
    QTest::newRow("an option of another command")
        << QStringList{u"verifica"_s, u"a.zip"_s, u"--destinazione"_s, u"x"_s}
        << u"--destinazione"_s;
}

void TestReportVerify::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, complaint);
    const Run r = run(args);
    QCOMPARE(r.code, int(kExitUsage));
    QCOMPARE(r.out, QByteArray());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.section(u'\n', 0, 0).contains(complaint), qPrintable(err));
    QVERIFY(err.contains(u"verifica COPIA.zip"_s)); // the usage text names the command
}

QTEST_GUILESS_MAIN(TestReportVerify)
#include "test_report_verify.moc"
