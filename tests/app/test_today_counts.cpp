#include "app/Shell.h"
#include "app/TfrmAvvio.h"
#include "app/today_counts.h"
#include "archive/archive.h"
#include "card/TfrmMagazzino.h"
#include "common_seam_guards.h"
#include "lists/ListWindow.h"
#include "message_recorder.h"
#include "program_folder_fixture.h"
#include "summary_fixture.h"
#include "summary_scan_override.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Messages are recorded, never shown (one place to adapt when the seam changes shape).
using Messages = MessageRecorder;

TodayCounts* summaryLine(QWidget* launcher)
{
    return launcher->findChild<TodayCounts*>(u"lblRiepilogo"_s);
}

QString plainText(const QLabel* label)
{
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

const QString kFixtureLine = u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni \u00B7 "
                             u"3 sotto la scorta minima \u00B7 3 da saldare"_s;

} // namespace

class TestTodayCounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void init() { m_clock.emplace(kSummaryToday); }
    void cleanup() { m_clock.reset(); }
    void countsArriveFromAnotherThread();
    void linkOpensTheListWithAsManyLines_data();
    void linkOpensTheListWithAsManyLines();
    void whatTheLineSays_data();
    void whatTheLineSays();
    void colours();
    void refreshedWhenTheLauncherComesBack();
    void countedAgainOnlyWhenSomethingChanged();
    void fitsItsPlace();

private:
    std::optional<FixedClock> m_clock;
};

void TestTodayCounts::countsArriveFromAnotherThread()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    std::atomic<bool> release = false;
    std::atomic<QThread*> scanThread = nullptr;
    SummaryScanOverride held([&](const QString& path, QDate day, int days) {
        scanThread = QThread::currentThread();
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return scanSummary(path, day, days);
    });
    TfrmAvvio launcher;
    launcher.show();
    TodayCounts* line = summaryLine(&launcher);
    QVERIFY(line);
    QCOMPARE(line->text(), u"\u2026"_s);
    QTRY_VERIFY(scanThread.load() != nullptr);
    // The window keeps working while the scan runs.
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), u"\u2026"_s);
    QVERIFY(scanThread.load() != QThread::currentThread());
    release = true;
    QTRY_COMPARE(plainText(line), kFixtureLine);
}

void TestTodayCounts::linkOpensTheListWithAsManyLines_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("lines");
    QTest::newRow("scaduti") << u"scaduti"_s << u"TfrmScad_00_Giorni_Tutti"_s << 2;
    QTest::newRow("entro 7 giorni") << u"entro"_s << u"TfrmScad_07_Giorni_Tutti"_s << 4;
    QTest::newRow("sotto la scorta minima") << u"scorta"_s << u"TfrmSottoscorta"_s << 3;
    QTest::newRow("da saldare") << u"saldare"_s << u"TfrmDaSaldare"_s << 3;
}

void TestTodayCounts::linkOpensTheListWithAsManyLines()
{
    QFETCH(QString, link);
    QFETCH(QString, window);
    QFETCH(int, lines);
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    Messages messages;
    Shell shell;
    shell.launcher()->showMaximized();
    TodayCounts* line = summaryLine(shell.launcher());
    QTRY_COMPARE(plainText(line), kFixtureLine);

    QString opened;
    qsizetype shown = -1;
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<ListWindow*>(QApplication::activeModalWidget());
        if (!list)
            return;
        opened = QString::fromLatin1(list->metaObject()->className());
        shown = list->lines().size();
        list->close();
    });
    emit line->linkActivated(link);
    QCOMPARE(opened, window);
    QCOMPARE(shown, qsizetype(lines));
    // The count the line shows for this part is the same number.
    const QStringList parts = plainText(line).mid(6).split(u" \u00B7 "_s);
    const QStringList links = {u"scaduti"_s, u"entro"_s, u"scorta"_s, u"saldare"_s};
    QCOMPARE(parts.at(links.indexOf(link)).section(u' ', 0, 0).toInt(), lines);
    QVERIFY(messages.shown.isEmpty());
}

void TestTodayCounts::whatTheLineSays_data()
{
    QTest::addColumn<QString>("archive"); // fixture, damaged, missing, folder
    QTest::addColumn<QString>("expected");
    QTest::newRow("fixture") << u"fixture"_s << kFixtureLine;
    QTest::newRow("damaged record")
        << u"damaged"_s << u"Riepilogo non disponibile: la scheda n. 3 \u00E8 danneggiata"_s;
    QTest::newRow("missing archive")
        << u"missing"_s
        << u"Oggi: 0 scaduti o in scadenza oggi \u00B7 0 entro 7 giorni \u00B7 0 sotto la scorta "
           u"minima \u00B7 0 da saldare"_s;
    QTest::newRow("a folder in the archive's place")
        << u"folder"_s
        << u"Riepilogo non disponibile: impossibile leggere l'archivio (\u00E8 una cartella, non "
           u"un file)"_s;
}

void TestTodayCounts::whatTheLineSays()
{
    QFETCH(QString, archive);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    if (archive == u"fixture") {
        QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    } else if (archive == u"damaged") {
        QList<TSchedaProdotto> cards = summaryCards();
        cards.insert(2, undatedCard());
        QVERIFY(writeArchiveFile(archivePath(), cards));
    } else if (archive == u"folder") {
        QVERIFY(QDir(folder.path()).mkdir(u"Magazzino.pro"_s));
    }
    TfrmAvvio launcher;
    launcher.show();
    TodayCounts* line = summaryLine(&launcher);
    QTRY_COMPARE(plainText(line), expected);
    if (archive == u"missing")
        QVERIFY(!QFile::exists(archivePath())); // nothing is created
    // The launcher works as before.
    QSignalSpy cards(&launcher, &TfrmAvvio::openCards);
    launcher.findChild<QAbstractButton*>(u"btnApp01"_s)->click();
    QCOMPARE(cards.count(), 1);
}

void TestTodayCounts::colours()
{
    const auto colourOf = [](const QString& html, const QString& link) {
        const QRegularExpression re(u"href=\"%1\" style=\"color:(#[0-9a-f]{6})\""_s.arg(link));
        return re.match(html).captured(1);
    };
    {
        TempProgramFolder folder;
        QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
        TfrmAvvio launcher;
        launcher.show();
        TodayCounts* line = summaryLine(&launcher);
        QTRY_COMPARE(plainText(line), kFixtureLine);
        QCOMPARE(colourOf(line->text(), u"scaduti"_s), TodayCounts::kWarning.name());
        QCOMPARE(colourOf(line->text(), u"entro"_s), TodayCounts::kCount.name());
    }
    {
        TempProgramFolder folder; // no archive: every count is zero
        TfrmAvvio launcher;
        launcher.show();
        TodayCounts* line = summaryLine(&launcher);
        QTRY_VERIFY(line->text().contains(u"href"_s));
        for (const QString& link : {u"scaduti"_s, u"entro"_s, u"scorta"_s, u"saldare"_s})
            QCOMPARE(colourOf(line->text(), link), TodayCounts::kCalm.name());
    }
    QVERIFY(TodayCounts::kCalm != TodayCounts::kWarning);
}

void TestTodayCounts::refreshedWhenTheLauncherComesBack()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    Messages messages;
    Shell shell;
    shell.launcher()->showMaximized();
    TodayCounts* line = summaryLine(shell.launcher());
    QTRY_COMPARE(plainText(line), kFixtureLine);

    emit shell.launcher()->openCards();
    QVERIFY(!shell.launcher()->isVisible());
    // Meanwhile SETTE2 is paid (by another instance on the same folder, say).
    QList<TSchedaProdotto> cards = summaryCards();
    cards[3].setField(Field::Pagato, kPagatoSi);
    QVERIFY(writeArchiveFile(archivePath(), cards));
    shell.cards()->close();
    QVERIFY(shell.launcher()->isVisible());
    QTRY_COMPARE(plainText(line), u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni "
                                  u"\u00B7 3 sotto la scorta minima \u00B7 2 da saldare"_s);
}

// The counts are taken again only when the archive or the day may have changed since those on
// screen: a launcher shown again and again over a large archive costs no scan each time.
void TestTodayCounts::countedAgainOnlyWhenSomethingChanged()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    // Saved yesterday at `hour`: well before the counts are taken (the clock stands at noon).
    const auto savedYesterday = [](int hour = 9) {
        QFile file(archivePath());
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime(kSummaryToday.addDays(-1), QTime(hour, 0)),
                                QFileDevice::FileModificationTime);
    };
    QVERIFY(savedYesterday());
    std::atomic<int> scans = 0;
    SummaryScanOverride counting([&](const QString& path, QDate day, int days) {
        ++scans;
        return scanSummary(path, day, days);
    });
    QWidget window;
    auto* line = new TodayCounts(&window);
    QVERIFY(line->refresh());
    QTRY_COMPARE(plainText(line), kFixtureLine);
    QTRY_VERIFY(!line->scanning());
    QCOMPARE(scans.load(), 1);
    QVERIFY(!line->refresh());
    QVERIFY(!line->refresh());

    // Another instance pays SETTE2: the archive's file changes, the counts are taken again.
    QList<TSchedaProdotto> cards = summaryCards();
    cards[3].setField(Field::Pagato, kPagatoSi);
    QVERIFY(writeArchiveFile(archivePath(), cards));
    QVERIFY(savedYesterday(10));
    QVERIFY(line->refresh());
    QTRY_COMPARE(plainText(line), u"Oggi: 2 scaduti o in scadenza oggi · 4 entro 7 giorni "
                                  u"· 3 sotto la scorta minima · 2 da saldare"_s);
    QTRY_VERIFY(!line->scanning());
    QCOMPARE(scans.load(), 2);
    QVERIFY(!line->refresh());

    // A file changed in the moments around the counting may keep its time: never trusted.
    QVERIFY(writeArchiveFile(archivePath(), cards));
    QVERIFY(line->refresh());
    QTRY_VERIFY(!line->scanning());
    QVERIFY(line->refresh());
    QTRY_VERIFY(!line->scanning());
    QCOMPARE(scans.load(), 4);

    // Once it is an older file again, it is trusted; the next day is counted again.
    QVERIFY(savedYesterday(11));
    QVERIFY(line->refresh());
    QTRY_VERIFY(!line->scanning());
    QVERIFY(!line->refresh());
    m_clock.emplace(kSummaryToday.addDays(1));
    QVERIFY(line->refresh());
    QTRY_VERIFY(!line->scanning());
    QCOMPARE(scans.load(), 6);
    QVERIFY(!line->refresh());
}

void TestTodayCounts::fitsItsPlace()
{
    TempProgramFolder folder;
    TfrmAvvio launcher;
    launcher.show();
    TodayCounts* line = summaryLine(&launcher);
    QTRY_VERIFY(line->text().contains(u"href"_s));
    // The longest line: six-digit counts.
    QString longest = plainText(line);
    longest.replace(QRegularExpression(u"\\d+(?= (scaduti|entro|sotto|da) )"_s), u"100000"_s);
    QVERIFY(longest.contains(u"100000 entro 7 giorni"_s));
    QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(longest) <= line->width(),
             qPrintable(longest));
    QVERIFY(QFontMetrics(line->font()).height() <= line->height());
    // Between the subtitle and the pictures, in every launcher size.
    const QWidget* subtitle = launcher.findChild<QWidget*>(u"imgSottotitolo"_s);
    const QWidget* pictures = launcher.findChild<QWidget*>(u"imgApp01"_s);
    QVERIFY(line->geometry().top() >= subtitle->geometry().bottom());
    QVERIFY(line->geometry().bottom() < pictures->geometry().top());
}

QTEST_MAIN(TestTodayCounts)
#include "test_today_counts.moc"
