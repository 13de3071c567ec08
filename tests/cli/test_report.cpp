#include "access/password_store.h"
#include "archive/archive.h"
#include "archive_cards.h"
#include "backup/backup.h"
#include "built_list.h"
#include "cli/report_run.h"
#include "common/clock.h"
#include "common_seam_guards.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "import/sheet.h"
#include "lists/list_build.h"
#include "output/spreadsheet.h"
#include "report_in_process.h"
#include "spreadsheet_files.h"
#include "test_paths.h"
#include "typed_sheet_cards.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Stores raw bytes in a field, length byte included, as a damaged or foreign record may hold.
void setRaw(TSchedaProdotto& card, Field f, const QByteArray& text, int lengthByte = -1)
{
    // A field is one length byte followed by `width` bytes of text. Nothing here checks the size:
    // a text longer than the width would run into the next field.
    const FieldLayout l = layoutOf(f);
    // Blanks first, so that no bytes of the former value remain behind a shorter text, where an
    // oversized length byte would make them readable.
    std::fill(card.bytes.begin() + l.offset + 1, card.bytes.begin() + l.offset + 1 + l.width, ' ');
    // The test is >= 0 so that 0 can be asked for as a length; only a negative value means the
    // text's own size. 255 is stored as the byte 0xFF even where char is signed.
    card.bytes[std::size_t(l.offset)] = char(lengthByte >= 0 ? lengthByte : int(text.size()));
    std::copy(text.cbegin(), text.cend(), card.bytes.begin() + l.offset + 1);
}

// Cards for every list's edges: categories in other cases, with blanks, control characters
// and an oversized length byte; decimal and negative stocks; paid marks in lower case or
// behind an oversized length byte; a card without a category and with a bad date; two identical
// cards.
QList<TSchedaProdotto> edgeCards()
{
    QList<TSchedaProdotto> cards;
    TSchedaProdotto a1 = listedCard(u"A1"_s, u"LATTICINI"_s, u"11/06/2025"_s, u"2,5"_s, u"3"_s, {});
    setRaw(a1, Field::Pagato, "No", 255);
    cards << a1;
    TSchedaProdotto a2 = listedCard(u"a2"_s, {}, u"10/06/2025"_s, u"10"_s, u"0"_s, kPagatoSi);
    setRaw(a2, Field::Tipologia, "  latticini ");
    cards << a2;
    cards << listedCard(u"B10"_s, u"Latticini"_s, u"09/06/2024"_s, u"3"_s, u"5"_s, kPagatoNo,
                        u"Latte intero"_s);
    cards << listedCard(u"C4"_s, u"Caff\u00E8"_s, u"18/06/2025"_s, u"-3"_s, u"0"_s, kPagatoNo);
    cards << listedCard(u"c40"_s, u"CAFF\u00C8"_s, u"10/07/2025"_s, u"0"_s, u"0"_s, u"no"_s);
    cards << listedCard(u"C5"_s, u"Latt"_s, u"17/06/2025"_s, u"6"_s, u"5"_s, kPagatoSi, u"LATTE"_s);
    cards << listedCard(u"D1"_s, u"Conserve"_s, u"11/07/2025"_s, u"1"_s, u"0"_s, kPagatoSi);
    cards << listedCard(u"E1"_s, {}, u"31/02/2025"_s, u"5"_s, u"5"_s, kPagatoSi);
    TSchedaProdotto f1 = listedCard(u"F1"_s, {}, u"01/01/2025"_s, u"7"_s, u"7"_s, kPagatoSi);
    setRaw(f1, Field::Tipologia, "\x01latticini\t");
    cards << f1;
    TSchedaProdotto g1 = listedCard(u"G1"_s, {}, u"12/06/2025"_s, u"100"_s, u"1"_s, kPagatoSi);
    g1.setField(Field::Caratteristiche, u"Fresco"_s); // right after the category's bytes
    setRaw(g1, Field::Tipologia, "Latticini", 255);
    cards << g1;
    cards << listedCard(u"H1"_s, u"Pasta"_s, u"10/06/2025"_s, u"1"_s, u"1"_s, kPagatoNo);
    cards << listedCard(u"H1"_s, u"Pasta"_s, u"10/06/2025"_s, u"1"_s, u"1"_s, kPagatoNo);
    return cards;
}

// Takes the code column out of text lines: 22 characters from position 5, the same in the three
// layouts used here. A line too short for it gives an empty code, which then fails the comparison.
QStringList codesOf(const QStringList& lines)
{
    QStringList codes;
    for (const QString& line : lines)
        codes << line.mid(5, 22).trimmed();
    return codes;
}

// Splitting leaves one empty piece after the final newline, and one for an output with no bytes;
// that piece is dropped. Only one goes, so an unwanted blank line at the end still shows.
QStringList outputLines(const QByteArray& out)
{
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The window's list for the same command: the window's own build, filter and layout.
BuiltList windowList(const QString& archive, const QString& kind, int days, const QString& category,
                     const QStringList& search)
{
    if (kind == u"scadenze")
        return buildList(archive, expiryFilter(days, category), LineLayout::Expiry);
    if (kind == u"sottoscorta")
        return buildList(archive, stockAlert, LineLayout::General);
    if (kind == u"da-saldare")
        return buildList(archive, unpaid, LineLayout::Unpaid);
    // Any other kind is a search. The place in `search` selects the field, with the name third and
    // the category fourth; places not given stay empty and do not restrict the search.
    std::array<QString, 10> texts;
    for (qsizetype i = 0; i < search.size() && i < 10; ++i)
        texts[std::size_t(i)] = search.at(i);
    return buildList(archive, SearchFilter(texts), LineLayout::General);
}

// The expiry dates in edgeCards lie around this day: 17/06 and 18/06 on either side of the 7-day
// limit, 10/07 and 11/07 on either side of the 30-day one. Changing it changes the expected codes.
const QDate kToday(2025, 6, 10);

// The tool run as its own process, with what `setUp` does in the child before it starts.
struct ToolRun
{
    // False when the time ran out. The process was then killed, and the other members describe
    // that end, so tests look at this one first.
    bool finished = false;
    bool crashed = false;
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Where the tool runs from: the build's own, or a copy with the environment it needs there.
struct ToolPlace
{
    QString program = testPath(REPORT_TOOL);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory;
};

ToolRun runTool(const QStringList& args, const std::function<void()>& setUp = {},
                const QString& outputFile = {}, const ToolPlace& place = {})
{
    QProcess process;
    if (setUp)
        process.setChildProcessModifier(setUp);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.setProcessEnvironment(place.environment);
    if (!place.workingDirectory.isEmpty())
        process.setWorkingDirectory(place.workingDirectory);
    process.start(place.program, args);
    ToolRun r;
    // Long enough for any machine; only a tool waiting for ever reaches it.
    r.finished = process.waitForFinished(60000);
    if (!r.finished) {
        process.kill();
        process.waitForFinished();
    }
    r.crashed = process.exitStatus() == QProcess::CrashExit;
    r.code = process.exitCode();
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

// A copy of the tool in `folder`, made enterable and readable by every user, to run as another
// user; the leak checker's suppression file, when the environment names one, is copied beside
// it and named instead. An empty program when a copy fails.
ToolPlace toolCopyIn(const QString& folder)
{
    using P = QFileDevice;
    const auto readable = P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther;
    const auto enterable = readable | P::ExeOwner | P::ExeGroup | P::ExeOther;
    ToolPlace place;
    place.workingDirectory = folder;
    const QString tool = QDir(folder).filePath(u"ostrivel-report"_s);
    if (!QFile::setPermissions(folder, enterable) || !QFile::copy(place.program, tool) ||
        !QFile::setPermissions(tool, enterable))
        return {QString(), {}, {}};
    place.program = tool;
    QStringList options = place.environment.value(u"LSAN_OPTIONS"_s).split(u':');
    for (QString& option : options) {
        if (!option.startsWith(u"suppressions="_s))
            continue;
        const QString copy = QDir(folder).filePath(u"lsan.supp"_s);
        if (!QFile::copy(option.mid(13), copy) || !QFile::setPermissions(copy, readable))
            return {QString(), {}, {}};
        option = u"suppressions="_s + copy;
    }
    if (place.environment.contains(u"LSAN_OPTIONS"_s))
        place.environment.insert(u"LSAN_OPTIONS"_s, options.join(u':'));
    return place;
}

// Every file below a folder with its bytes (a folder or anything else with a mark).
std::map<QString, QByteArray> folderContents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    // Hidden and System bring in temporary files, FIFOs and links whose target is missing, so that
    // anything a run leaves behind changes the result. Links to folders are not followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QByteArray bytes = "<other>";
        // Links are tested first, because isDir() and isFile() look at the target: a link to the
        // archive would otherwise pass for a plain copy of it.
        if (info.isSymLink())
            bytes = "<link to " + info.symLinkTarget().toUtf8() + ">";
        else if (info.isDir())
            bytes = "<folder>";
        else if (info.isFile())
            bytes = archiveFileBytes(info.filePath());
        contents[info.filePath()] = bytes;
    }
    return contents;
}

// A device that fails every write with the given errno, as a disk or a pipe would.
class FailingDevice final : public QIODevice
{
public:
    // Opens itself, so that it can be handed to runReport at once; QIODevice refuses writes on a
    // closed device before writeData is reached.
    explicit FailingDevice(int error) : m_error(error) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        // errno is set right before returning, with no call between that could change it, because
        // the tool's message takes its cause from there.
        errno = m_error;
        return -1;
    }

private:
    int m_error;
};

} // namespace

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every data row, so a row that sets another day
    // does not pass it on to the next.
    void init() { m_clock.emplace(kToday); }
    void cleanup() { m_clock.reset(); }

    void listsEqualTheWindows_data();
    void listsEqualTheWindows();
    void usageAndExitCodes_data();
    void usageAndExitCodes();
    void damagedRecordEndsTheList_data();
    void damagedRecordEndsTheList();
    void longArchiveEqualsTheWindow_data();
    void longArchiveEqualsTheWindow();
    void unreadableArchive_data();
    void unreadableArchive();
    void missingArchiveCreatesNothing_data();
    void missingArchiveCreatesNothing();
    void csvShape();
    void csvFormulasStayText_data();
    void csvFormulasStayText();
    void jsonShape();
    void exportWritesEveryCard();
    void exportFailsOnUnwritableFile();
    void folderTheUserMayNotEnterIsAnError();
    void exportNeverWritesOverTheDataFiles_data();
    void exportNeverWritesOverTheDataFiles();
    void exportOnAFullDiskKeepsThePreviousFile_data();
    void exportOnAFullDiskKeepsThePreviousFile();
    void notRegularFilesNeverWait_data();
    void notRegularFilesNeverWait();
    void recordsBeyondCountingAreRefused();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void outputFailuresSayWhy_data();
    void outputFailuresSayWhy();
    void controlCharactersNeverReachTheSpreadsheet();
    void exportInTheFormatAsked_data();
    void exportInTheFormatAsked();
    void exportAsAWorkbook_data();
    void exportAsAWorkbook();
    void backupCommand_data();
    void backupCommand();

private:
    // Optional, so that the fixed clock lasts for one row instead of the whole test object. A new
    // emplace destroys the old clock before making the next.
    std::optional<FixedClock> m_clock;
};

// Each row states its expectation twice: `kind`, `days`, `category` and `search` drive the
// window's list, while `codes` is written by hand. The second catches a mistake that the tool and
// the window share.
void TestReport::listsEqualTheWindows_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("search");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QDate>("windowToday");

    const QStringList none;
    const QString oggi = u"--oggi"_s;
    // With 0 days the period still includes today: cards of 10/06 and earlier are listed, and A1
    // of 11/06 is not.
    QTest::newRow("scadenze 0") << QStringList{oggi, u"10/06/2025"_s, u"scadenze"_s, u"--giorni"_s,
                                               u"0"_s}
                                << u"scadenze"_s << 0 << QString() << none
                                << QStringList{u"a2"_s, u"B10"_s, u"F1"_s, u"H1"_s, u"H1"_s}
                                << kToday;
    // The period reaches 17/06, which takes in C5 and leaves out C4 of 18/06. This row also uses
    // the "=" form and puts the global option after the command.
    QTest::newRow("scadenze 7") << QStringList{u"scadenze"_s, u"--giorni=7"_s, oggi,
                                               u"10/06/2025"_s}
                                << u"scadenze"_s << 7 << QString() << none
                                << QStringList{u"A1"_s, u"a2"_s, u"B10"_s, u"C5"_s,
                                               u"F1"_s, u"G1"_s, u"H1"_s,  u"H1"_s}
                                << kToday;
    // 10/06 plus 30 days is 10/07: c40 falls on the last day and is listed, D1 of 11/07 is not.
    QTest::newRow("scadenze 30") << QStringList{oggi, u"10/06/2025"_s, u"scadenze"_s, u"--giorni"_s,
                                                u"30"_s}
                                 << u"scadenze"_s << 30 << QString() << none
                                 << QStringList{u"A1"_s, u"a2"_s, u"B10"_s, u"C4"_s, u"c40"_s,
                                                u"C5"_s, u"F1"_s, u"G1"_s,  u"H1"_s, u"H1"_s}
                                 << kToday;
    // The whole category is compared, after trimming and without regard to the case of plain
    // letters. All five spellings of "latticini" match; C5 with "Latt" does not.
    QTest::newRow("scadenze 30, a category in other case and blanks")
        << QStringList{oggi,    u"10/06/2025"_s,  u"scadenze"_s,    u"--giorni"_s,
                       u"30"_s, u"--categoria"_s, u"  latticini "_s}
        << u"scadenze"_s << 30 << u"  latticini "_s << none
        << QStringList{u"A1"_s, u"a2"_s, u"B10"_s, u"F1"_s, u"G1"_s} << kToday;
    QTest::newRow("scadenze, accented letters not folded")
        << QStringList{oggi,    u"10/06/2025"_s,  u"scadenze"_s,  u"--giorni"_s,
                       u"30"_s, u"--categoria"_s, u"caff\u00E8"_s}
        << u"scadenze"_s << 30 << u"caff\u00E8"_s << none << QStringList{u"C4"_s} << kToday;
    QTest::newRow("scadenze, partial category")
        << QStringList{oggi,    u"10/06/2025"_s,  u"scadenze"_s, u"--giorni"_s,
                       u"30"_s, u"--categoria"_s, u"Lat"_s}
        << u"scadenze"_s << 30 << u"Lat"_s << none << QStringList{} << kToday;
    // Three more days than A1 needs and five more than a2: cards of 11/06 and 12/06 now count as
    // expired, C5 of 17/06 still does not.
    QTest::newRow("--oggi moves the period")
        << QStringList{oggi, u"15/06/2025"_s, u"scadenze"_s, u"--giorni"_s, u"0"_s} << u"scadenze"_s
        << 0 << QString() << none
        << QStringList{u"A1"_s, u"a2"_s, u"B10"_s, u"F1"_s, u"G1"_s, u"H1"_s, u"H1"_s}
        << QDate(2025, 6, 15);
    // Even B10, of 2024, lies after this day, so the list is empty and the tool writes no bytes at
    // all.
    QTest::newRow("--oggi before every date")
        << QStringList{oggi, u"01/01/2020"_s, u"scadenze"_s, u"--giorni"_s, u"0"_s} << u"scadenze"_s
        << 0 << QString() << none << QStringList{} << QDate(2020, 1, 1);
    QTest::newRow("today by default")
        << QStringList{u"scadenze"_s, u"--giorni"_s, u"0"_s} << u"scadenze"_s << 0 << QString()
        << none << QStringList{u"a2"_s, u"B10"_s, u"F1"_s, u"H1"_s, u"H1"_s} << kToday;
    // A card is listed when its stock is at or below its threshold: A1 with 2,5 against 3, E1 with
    // 5 against 5, C4 with -3 against 0. D1 with 1 against 0 is not.
    QTest::newRow("sottoscorta") << QStringList{u"sottoscorta"_s} << u"sottoscorta"_s << 0
                                 << QString() << none
                                 << QStringList{u"A1"_s, u"B10"_s, u"C4"_s, u"c40"_s,
                                                u"E1"_s, u"F1"_s,  u"H1"_s, u"H1"_s}
                                 << kToday;
    QTest::newRow("da-saldare") << QStringList{u"da-saldare"_s} << u"da-saldare"_s << 0 << QString()
                                << none << QStringList{u"A1"_s, u"B10"_s, u"C4"_s, u"H1"_s, u"H1"_s}
                                << kToday;
    // Both fields have to match, each as a part of the stored text in any case: B10 by "Latte
    // intero" and "Latticini", C5 by "LATTE" and "Latt". The two empty texts are fields that were
    // not asked for.
    QTest::newRow("cerca two fields")
        << QStringList{u"cerca"_s, u"--nome"_s, u"latte"_s, u"--categoria"_s, u"LATT"_s}
        << u"cerca"_s << 0 << QString() << QStringList{{}, {}, u"latte"_s, u"LATT"_s}
        << QStringList{u"B10"_s, u"C5"_s} << kToday;
    QTest::newRow("cerca accented letter")
        << QStringList{u"cerca"_s, u"--categoria=\u00E8"_s} << u"cerca"_s << 0 << QString()
        << QStringList{{}, {}, {}, u"\u00E8"_s} << QStringList{u"C4"_s} << kToday;
    // Such a character must give no match. Were it dropped instead, the search text would be empty
    // and list every card, as in the next row.
    QTest::newRow("cerca a character no card can hold")
        << QStringList{u"cerca"_s, u"--nome"_s, u"\u0109"_s} << u"cerca"_s << 0 << QString()
        << QStringList{{}, {}, u"\u0109"_s} << QStringList{} << kToday;
    QTest::newRow("cerca without fields lists every card")
        << QStringList{u"cerca"_s} << u"cerca"_s << 0 << QString() << none
        << QStringList{u"A1"_s, u"a2"_s, u"B10"_s, u"C4"_s, u"c40"_s, u"C5"_s,
                       u"D1"_s, u"E1"_s, u"F1"_s,  u"G1"_s, u"H1"_s,  u"H1"_s}
        << kToday;
}

void TestReport::listsEqualTheWindows()
{
    QFETCH(QStringList, args);
    QFETCH(QString, kind);
    QFETCH(int, days);
    QFETCH(QString, category);
    QFETCH(QStringList, search);
    QFETCH(QStringList, codes);
    QFETCH(QDate, windowToday);

    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), edgeCards()));
    const Run r = run(QStringList{u"--cartella"_s, dir.path()} + args);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, int(kExitOk));
    QVERIFY(r.out.isEmpty() || r.out.endsWith('\n'));
    const QStringList lines = outputLines(r.out);
    QCOMPARE(codesOf(lines), codes);

    m_clock.emplace(windowToday);
    const BuiltList window =
        windowList(QDir(dir.path()).filePath(u"Magazzino.pro"_s), kind, days, category, search);
    QVERIFY(!window.stoppedAt.has_value());
    QCOMPARE(lines, window.lines);
}

void TestReport::usageAndExitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("no command") << QStringList{} << 2 << u"manca il comando"_s;
    QTest::newRow("unknown command") << QStringList{u"stampa"_s} << 2 << u"stampa"_s;
    QTest::newRow("two commands") << QStringList{u"sottoscorta"_s, u"da-saldare"_s} << 2
                                  << u"da-saldare"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--colore"_s, u"blu"_s, u"sottoscorta"_s} << 2 << u"--colore"_s;
    QTest::newRow("option of another command")
        << QStringList{u"sottoscorta"_s, u"--giorni"_s, u"3"_s} << 2 << u"--giorni"_s;
    QTest::newRow("command option before the command")
        << QStringList{u"--giorni"_s, u"3"_s, u"scadenze"_s} << 2 << u"--giorni"_s;
    QTest::newRow("scadenze without --giorni") << QStringList{u"scadenze"_s} << 2 << u"--giorni"_s;
    QTest::newRow("negative days")
        << QStringList{u"scadenze"_s, u"--giorni"_s, u"-1"_s} << 2 << u"-1"_s;
    QTest::newRow("days not a number")
        << QStringList{u"scadenze"_s, u"--giorni"_s, u"7gg"_s} << 2 << u"7gg"_s;
    QTest::newRow("days beyond int")
        << QStringList{u"scadenze"_s, u"--giorni=99999999999"_s} << 2 << u"99999999999"_s;
    QTest::newRow("missing value")
        << QStringList{u"scadenze"_s, u"--giorni"_s} << 2 << u"--giorni"_s;
    QTest::newRow("bad date") << QStringList{u"--oggi"_s, u"31/02/2025"_s, u"sottoscorta"_s} << 2
                              << u"31/02/2025"_s;
    QTest::newRow("short year") << QStringList{u"--oggi"_s, u"10/06/25"_s, u"sottoscorta"_s} << 2
                                << u"10/06/25"_s;
    QTest::newRow("unknown format")
        << QStringList{u"--formato"_s, u"xml"_s, u"sottoscorta"_s} << 2 << u"xml"_s;
    QTest::newRow("repeated option")
        << QStringList{u"cerca"_s, u"--nome"_s, u"a"_s, u"--nome"_s, u"b"_s} << 2 << u"--nome"_s;
    QTest::newRow("help") << QStringList{u"sottoscorta"_s, u"--help"_s} << 0 << QString();
    QTest::newRow("short help") << QStringList{u"-h"_s} << 0 << QString();
    QTest::newRow("global option after the command")
        << QStringList{u"da-saldare"_s, u"--formato"_s, u"json"_s} << 0 << QString();
    QTest::newRow("workbook of a list")
        << QStringList{u"--formato=xlsx"_s, u"sottoscorta"_s} << 2 << u"solo del comando esporta"_s;
    QTest::newRow("workbook to the standard output")
        << QStringList{u"esporta"_s, u"--formato"_s, u"ods"_s} << 2 << u"indicare --file"_s;
}

void TestReport::usageAndExitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, complaint);

    // The folder stays empty, so a command that succeeds works on an archive without cards.
    QTemporaryDir dir;
    const Run r = run(QStringList{u"--cartella"_s, dir.path()} + args);
    QCOMPARE(r.code, code);
    if (code == kExitUsage) {
        // A wrong call leaves standard output empty, so that a program reading it does not take
        // the usage text for a list.
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith(u"ostrivel-report: "_s), qPrintable(err));
        // Only the first line counts: the usage text that follows may contain the same option name
        // and would satisfy the check by itself.
        QVERIFY2(err.section(u'\n', 0, 0).contains(complaint), qPrintable(err));
        QVERIFY(err.contains(u"Uso: ostrivel-report"_s));
    } else if (args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        QVERIFY(r.err.isEmpty());
        const QString out = QString::fromUtf8(r.out);
        QVERIFY(out.startsWith(u"Uso: ostrivel-report"_s));
        QVERIFY(out.contains(u"Codici di uscita"_s));
    } else {
        QVERIFY(r.err.isEmpty());
        // Of the rows that end here, one asks for json: without cards it still gives a complete
        // document, an empty array.
        QCOMPARE(r.out, QByteArray("[]\n"));
    }
    // No call, accepted or refused, may create anything in the data folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

void TestReport::damagedRecordEndsTheList_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("testo") << u"testo"_s;
    QTest::newRow("csv") << u"csv"_s;
    QTest::newRow("json") << u"json"_s;
}

void TestReport::damagedRecordEndsTheList()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    // The third card's stock is not a number: the stock alert list ends there.
    QVERIFY(writeArchiveFile(
        QDir(dir.path()).filePath(kArchiveFileName),
        {listedCard(u"Z9"_s, u"X"_s, u"01/01/2025"_s, u"1"_s, u"2"_s, kPagatoSi),
         listedCard(u"Y9"_s, u"X"_s, u"01/01/2025"_s, u"8"_s, u"2"_s, kPagatoSi),
         listedCard(u"X9"_s, u"X"_s, u"01/01/2025"_s, u"tre"_s, u"2"_s, kPagatoSi),
         listedCard(u"A0"_s, u"X"_s, u"01/01/2025"_s, u"1"_s, u"2"_s, kPagatoSi)}));
    const Run r = run({u"--cartella"_s, dir.path(), u"--formato"_s, format, u"sottoscorta"_s});
    QCOMPARE(r.code, int(kExitDamaged));
    QVERIFY2(QString::fromUtf8(r.err).contains(u"n. 3 "_s), r.err.constData());
    const BuiltList window =
        buildList(QDir(dir.path()).filePath(u"Magazzino.pro"_s), stockAlert, LineLayout::General);
    QCOMPARE(window.stoppedAt, std::optional<int>(3));
    if (format == u"testo") {
        QCOMPARE(outputLines(r.out), window.lines);
        QCOMPARE(codesOf(outputLines(r.out)), QStringList{u"Z9"_s});
    } else if (format == u"csv") {
        QCOMPARE(r.out.count("\r\n"), 2);
        QVERIFY(r.out.contains("\r\n1,Z9,"));
    } else {
        const QJsonArray array = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(array.size(), 1);
        QCOMPARE(array.at(0)[u"Codice"].toString(), u"Z9"_s);
    }
}

void TestReport::longArchiveEqualsTheWindow_data()
{
    // The record to damage, counted from 1, with 0 for none. Damage in record 1 leaves an empty
    // list; damage in 9001 leaves 9000 good records before it.
    QTest::addColumn<int>("damaged");
    QTest::newRow("whole") << 0;
    QTest::newRow("damaged record in a later part") << 9001;
    QTest::newRow("damaged first record") << 1;
}

// An archive long enough for the tool to split its scan between threads gives the window's
// list: the same lines, equal lines in file order, and nothing from beyond a damaged record
// even where another thread went on reading.
void TestReport::longArchiveEqualsTheWindow()
{
    QFETCH(int, damaged);
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards;
    for (int i = 1; i <= 12500; ++i) {
        // Few codes, so that equal lines lie far apart in the file.
        cards << listedCard(u"K%1"_s.arg(i % 97), u"X"_s, u"01/01/2025"_s, QString::number(i % 7),
                            u"3"_s, kPagatoSi);
    }
    if (damaged > 0)
        cards[damaged - 1].setField(Field::Giacenza, u"tre"_s);
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), cards));
    const BuiltList window =
        buildList(QDir(dir.path()).filePath(u"Magazzino.pro"_s), stockAlert, LineLayout::General);
    QCOMPARE(window.stoppedAt.has_value(), damaged > 0);

    const Run text = run({u"--cartella"_s, dir.path(), u"sottoscorta"_s});
    const Run csv = run({u"--cartella"_s, dir.path(), u"--formato"_s, u"csv"_s, u"sottoscorta"_s});
    QCOMPARE(text.code, damaged > 0 ? int(kExitDamaged) : int(kExitOk));
    QCOMPARE(csv.code, text.code);
    QCOMPARE(outputLines(text.out), window.lines);
    QList<int> numbers;
    const QList<QByteArray> rows = csv.out.split('\n');
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (!rows.at(i).isEmpty())
            numbers << rows.at(i).left(rows.at(i).indexOf(',')).toInt();
    }
    QCOMPARE(numbers, window.numbers);
    if (damaged > 0)
        QVERIFY2(QString::fromUtf8(text.err).contains(u"n. %1 "_s.arg(damaged)),
                 text.err.constData());
}

// The messages are compared in full, up to the newline; %1 is the folder exactly as it was passed.
void TestReport::unreadableArchive_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    const QString archive = u"ostrivel-report: impossibile leggere l'archivio %1/Magazzino.pro: "_s;
    const QString folder = u"ostrivel-report: impossibile leggere la cartella %1: "_s;
    QTest::newRow("a folder where the archive should be")
        << u"folder"_s << archive + u"è una cartella, non un file\n"_s;
    QTest::newRow("the folder is a regular file")
        << u"file"_s << folder + u"non è una cartella\n"_s;
    QTest::newRow("the folder is missing") << u"missing"_s << folder + u"non esiste\n"_s;
    QTest::newRow("the folder and its parents are missing")
        << u"missing parents"_s << folder + u"non esiste\n"_s;
}

// A folder that is missing or not a folder is an error, never an empty archive: a scheduled job
// with a mistyped path must not hear that there is nothing to do. The message names it.
void TestReport::unreadableArchive()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.path();
    if (setup == u"folder") {
        QVERIFY(QDir(folder).mkdir(u"Magazzino.pro"_s));
    } else if (setup == u"file") {
        QFile f(QDir(folder).filePath(u"file"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        folder = f.fileName();
    } else {
        // Neither path is created. The second one lacks its parents as well, and the message still
        // names the whole path.
        folder = dir.filePath(setup == u"missing" ? u"manca"_s : u"manca/anche/questa"_s);
    }
    // A list, the export and a json search: each must refuse the folder, and json must not fall
    // back to an empty array.
    for (const QStringList& command : {QStringList{u"sottoscorta"_s}, QStringList{u"esporta"_s},
                                       QStringList{u"--formato=json"_s, u"cerca"_s}}) {
        const Run r = run(QStringList{u"--cartella"_s, folder} + command);
        QCOMPARE(r.code, int(kExitUnreadable));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(QString::fromUtf8(r.err), message.arg(folder));
    }
}

// An existing folder without an archive counts as an empty archive, unlike a missing folder. Each
// format then gives its empty form: no bytes for text, "[]" for json, the header alone for csv, a
// sheet without cards for the export.
void TestReport::missingArchiveCreatesNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("scadenze") << QStringList{u"scadenze"_s, u"--giorni"_s, u"0"_s} << QByteArray();
    QTest::newRow("sottoscorta") << QStringList{u"sottoscorta"_s} << QByteArray();
    QTest::newRow("da-saldare json")
        << QStringList{u"--formato"_s, u"json"_s, u"da-saldare"_s} << QByteArray("[]\n");
    QTest::newRow("cerca csv") << QStringList{u"--formato"_s, u"csv"_s, u"cerca"_s}
                               << csvOf({}, {});
    QTest::newRow("esporta") << QStringList{u"esporta"_s} << spreadsheetBytes({});
}

void TestReport::missingArchiveCreatesNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    const Run r = run(QStringList{u"--cartella"_s, dir.path()} + args);
    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, out);
    // Reading must create neither the archive nor a journal beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

void TestReport::csvShape()
{
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards = edgeCards();
    cards[2].setField(Field::Note, u"dice \"fresco\", ottimo"_s);
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), cards));
    const Run r = run({u"--cartella"_s, dir.path(), u"--formato"_s, u"csv"_s, u"da-saldare"_s});
    QCOMPARE(r.code, int(kExitOk));
    const BuiltList window =
        buildList(QDir(dir.path()).filePath(u"Magazzino.pro"_s), unpaid, LineLayout::Unpaid);
    QVERIFY(r.out.endsWith("\r\n"));
    QList<QByteArray> rows = r.out.split('\n');
    QCOMPARE(rows.takeLast(), QByteArray());
    QCOMPARE(rows.size(), window.numbers.size() + 1);
    QCOMPARE(rows.at(0), QByteArray("Numero,Codice,Costo,Nome,Giacenza,Avviso,UM,Tipologia,"
                                    "Caratteristiche,Collocazione,Ditta,Agente,Recapito,"
                                    "Documento,Pagamento,DataSca,Note,Prezzo,Pagato,File01,"
                                    "File02,File03,Desc01,Desc02,Desc03\r"));
    for (qsizetype i = 0; i < window.numbers.size(); ++i) {
        const QByteArray& row = rows.at(i + 1);
        QVERIFY(row.endsWith('\r'));
        QVERIFY2(row.startsWith(QByteArray::number(window.numbers.at(i)) + ','), row.constData());
        const QByteArray code = codesOf({window.lines.at(i)}).constFirst().toUtf8();
        QVERIFY2(row.contains(',' + code + ','), row.constData());
    }
    // The two identical cards keep file order; the quoted note keeps its comma and quotes.
    QVERIFY(rows.at(rows.size() - 2).startsWith("11,H1,"));
    QVERIFY(rows.last().startsWith("12,H1,"));
    QVERIFY(r.out.contains(",\"dice \"\"fresco\"\", ottimo\","));
    QVERIFY(r.out.contains(",No,"));
}

void TestReport::csvFormulasStayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field"); // as the csv file holds it
    QTest::newRow("a link") << u"=HYPERLINK(\"http://x.example\";\"clic\")"_s
                            << QByteArray("\"'=HYPERLINK(\"\"http://x.example\"\";\"\"clic\"\")\"");
    QTest::newRow("a command") << u"=cmd|' /C calc'!A0"_s << QByteArray("'=cmd|' /C calc'!A0");
    QTest::newRow("DDE, with a comma")
        << u"=DDE(\"cmd\",\"x\")"_s << QByteArray("\"'=DDE(\"\"cmd\"\",\"\"x\"\")\"");
    QTest::newRow("plus") << u"+1+1"_s << QByteArray("'+1+1");
    QTest::newRow("at") << u"@SUM(1;2)"_s << QByteArray("'@SUM(1;2)");
    QTest::newRow("a negative amount stays a number") << u"-1,50"_s << QByteArray("\"-1,50\"");
    QTest::newRow("plain text") << u"Nota = 5"_s << QByteArray("Nota = 5");
}

// A card's text that a spreadsheet program would run as a formula reaches the csv after an
// apostrophe, which the spreadsheet reads as "this is a text".
void TestReport::csvFormulasStayText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    TSchedaProdotto card = cardNamed(u"F1"_s);
    card.setField(Field::Note, text);
    const QByteArray csv = csvOf({1}, {card});
    const QByteArray row = csv.split('\n').at(1);
    QVERIFY2(row.contains(',' + field + ','), row.constData());
}

void TestReport::jsonShape()
{
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), edgeCards()));
    const Run r = run({u"--cartella"_s, dir.path(), u"--oggi"_s, u"10/06/2025"_s, u"--formato"_s,
                       u"json"_s, u"scadenze"_s, u"--giorni"_s, u"7"_s});
    QCOMPARE(r.code, int(kExitOk));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.isArray());
    const QJsonArray array = doc.array();
    const BuiltList window = buildList(QDir(dir.path()).filePath(u"Magazzino.pro"_s),
                                       expiryFilter(7, {}), LineLayout::Expiry);
    QCOMPARE(array.size(), window.numbers.size());
    const QList<TSchedaProdotto> cards = edgeCards();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject o = array.at(i).toObject();
        QCOMPARE(o.size(), 1 + kFieldCount);
        QCOMPARE(o[u"Numero"].toInt(), window.numbers.at(i));
        const TSchedaProdotto& c = cards.at(window.numbers.at(i) - 1);
        QCOMPARE(o[u"Codice"].toString(), c.field(Field::Codice));
        QCOMPARE(o[u"DataSca"].toString(), c.field(Field::DataSca));
        QCOMPARE(o[u"Ditta"].toString(), c.field(Field::Ditta));
    }
    // Trimmed texts: blanks and control characters around a stored text are not exported.
    QCOMPARE(array.at(0)[u"Codice"].toString(), u"A1"_s);
    QCOMPARE(array.at(0)[u"Pagato"].toString(), u"No"_s);
    QCOMPARE(array.at(1)[u"Tipologia"].toString(), u"latticini"_s);
    QCOMPARE(array.at(4)[u"Tipologia"].toString(), u"latticini"_s);
}

void TestReport::exportWritesEveryCard()
{
    QTemporaryDir dir;
    const QList<TSchedaProdotto> cards = edgeCards();
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), cards));
    QList<SpreadsheetRow> rows;
    for (const TSchedaProdotto& c : cards)
        rows << spreadsheetRowOf(c);
    const QByteArray expected = spreadsheetBytes(rows);

    const Run toStdout = run({u"--cartella"_s, dir.path(), u"esporta"_s});
    QCOMPARE(toStdout.code, int(kExitOk));
    QCOMPARE(toStdout.out, expected);

    QTemporaryDir target;
    const QString file = target.filePath(u"uscita.xls"_s);
    const Run toFile = run({u"--cartella"_s, dir.path(), u"esporta"_s, u"--file"_s, file});
    QCOMPARE(toFile.code, int(kExitOk));
    QVERIFY(toFile.out.isEmpty());
    QCOMPARE(archiveFileBytes(file), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"Magazzino.pro"_s});
}

void TestReport::exportFailsOnUnwritableFile()
{
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), edgeCards()));
    // A folder stands where the file should go.
    const Run r = run({u"--cartella"_s, dir.path(), u"esporta"_s, u"--file"_s, dir.path()});
    QCOMPARE(r.code, int(kExitUnreadable));
    QVERIFY(r.out.isEmpty());
    QVERIFY2(
        QString::fromUtf8(r.err).startsWith(u"ostrivel-report: impossibile scrivere il file "_s),
        r.err.constData());
}

// A folder the user may not enter is an error too. Root enters any folder: there the tool runs
// as the user "nobody", for whom a folder made by root with mode 0700 is closed.
void TestReport::folderTheUserMayNotEnterIsAnError()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"chiusa"_s);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(writeArchiveFile(QDir(folder).filePath(kArchiveFileName), edgeCards()));
    std::function<void()> asAnotherUser;
    ToolPlace place;
    QTemporaryDir open;
    if (::geteuid() == 0) {
        // The checkout may lie where only root may enter (a clone in /root): the other user runs
        // a copy of the tool, with the leak checker's allowances, from a folder anyone may enter.
        place = toolCopyIn(open.path());
        QVERIFY(!place.program.isEmpty());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        asAnotherUser = [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        };
    } else {
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions()));
    }
    const ToolRun r =
        runTool({u"--cartella"_s, folder, u"sottoscorta"_s}, asAnotherUser, {}, place);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(r.finished && !r.crashed);
    if (r.code == 99 || r.code == 127)
        QSKIP("the tool cannot be run as another user here");
    QCOMPARE(r.code, int(kExitUnreadable));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(QString::fromUtf8(r.err),
             u"ostrivel-report: impossibile leggere la cartella %1: accesso non consentito\n"_s.arg(
                 folder));
}

// The archive, journal and password file have complaints of their own; whatever else lies in the
// data folder, new or existing, gets the general one.
void TestReport::exportNeverWritesOverTheDataFiles_data()
{
    QTest::addColumn<QString>("target"); // DATA: the data folder, ALTRO: another folder
    QTest::addColumn<QString>("complaint");
    const QString archive = u"\u00E8 l'archivio dei prodotti"_s;
    const QString inside = u"\u00E8 nella cartella dell'archivio"_s;
    QTest::newRow("the archive") << u"DATA/Magazzino.pro"_s << archive;
    QTest::newRow("the archive, spelled otherwise")
        << u"DATA/./Documenti_Allegati/../Magazzino.pro"_s << archive;
    QTest::newRow("a link elsewhere to the archive") << u"ALTRO/link"_s << archive;
    // A hard link has no target to resolve and its path leads elsewhere: only comparing the
    // identity of the files shows that it is the archive.
    QTest::newRow("a hard link elsewhere to the archive") << u"ALTRO/hard"_s << archive;
    QTest::newRow("the journal") << u"DATA/Magazzino.pro.jnl"_s
                                 << u"\u00E8 il file di ripristino dell'archivio"_s;
    QTest::newRow("the password store")
        << u"DATA/unins000.dll"_s << u"\u00E8 il file della password di accesso"_s;
    QTest::newRow("a new file in the data folder") << u"DATA/Magazzino.xls"_s << inside;
    QTest::newRow("a photo") << u"DATA/1.jpg"_s << inside;
    QTest::newRow("a folder inside the data folder")
        << u"DATA/Documenti_Allegati/copia.xls"_s << inside;
    // The link's target does not exist yet, so there is no file to compare; what counts is the
    // folder in which it would be created.
    QTest::newRow("a link elsewhere to a new file in the data folder")
        << u"ALTRO/nuovo"_s << inside;
}

// Exporting onto the archive replaced it with the spreadsheet. The tool never writes in the data
// folder, and compares the files themselves, so links and other spellings are caught too.
void TestReport::exportNeverWritesOverTheDataFiles()
{
    QFETCH(QString, target);
    QFETCH(QString, complaint);
    QTemporaryDir data;
    QTemporaryDir other;
    const QList<TSchedaProdotto> cards = edgeCards().mid(0, 5);
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), cards));
    writeAll(data.filePath(u"Magazzino.pro.jnl"_s), "not a journal");
    writeAll(data.filePath(u"unins000.dll"_s), "[Accesso]\nValore=0A01\n");
    writeAll(data.filePath(u"1.jpg"_s), "photo");
    QVERIFY(QDir(data.path()).mkdir(u"Documenti_Allegati"_s));
    QVERIFY(QFile::link(data.filePath(u"Magazzino.pro"_s), other.filePath(u"link"_s)));
    QCOMPARE(::link(QFile::encodeName(data.filePath(u"Magazzino.pro"_s)).constData(),
                    QFile::encodeName(other.filePath(u"hard"_s)).constData()),
             0);
    QVERIFY(QFile::link(data.filePath(u"nuovo.xls"_s), other.filePath(u"nuovo"_s)));
    const std::map<QString, QByteArray> dataBefore = folderContents(data.path());
    const std::map<QString, QByteArray> otherBefore = folderContents(other.path());

    const QString file =
        QString(target).replace(u"DATA"_s, data.path()).replace(u"ALTRO"_s, other.path());
    for (const QString& format : {u"csv"_s, u"xlsx"_s, QString()}) {
        QStringList args{u"--cartella"_s, data.path(), u"esporta"_s, u"--file"_s, file};
        if (!format.isEmpty())
            args << u"--formato"_s << format;
        const Run r = run(args);
        QCOMPARE(r.code, int(kExitUsage));
        QVERIFY(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.startsWith(u"ostrivel-report: il file %1 "_s.arg(file)), qPrintable(err));
        QVERIFY2(err.contains(complaint), qPrintable(err));
        QCOMPARE(folderContents(data.path()), dataBefore);
        QCOMPARE(folderContents(other.path()), otherBefore);
    }
    QCOMPARE(archiveFileBytes(data.filePath(u"Magazzino.pro"_s)).size(),
             qint64(cards.size()) * TSchedaProdotto::Size);
}

void TestReport::exportOnAFullDiskKeepsThePreviousFile_data()
{
    QTest::addColumn<QStringList>("format");
    QTest::newRow("spreadsheet") << QStringList();
    QTest::newRow("xlsx") << QStringList{u"--formato=xlsx"_s};
    QTest::newRow("ods") << QStringList{u"--formato=ods"_s};
}

// On a full disk (here a file size limit, which stops root too) the previous export stays
// whole: the new file replaces it only once complete.
void TestReport::exportOnAFullDiskKeepsThePreviousFile()
{
    QFETCH(QStringList, format);
    QTemporaryDir data;
    QTemporaryDir target;
    QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), edgeCards()));
    const QString file = target.filePath(u"uscita.xls"_s);
    const QByteArray previous(3000, 'p');
    writeAll(file, previous);
    Run r;
    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        r = run(QStringList{u"--cartella"_s, data.path(), u"esporta"_s, u"--file"_s, file} +
                format);
    }
    QCOMPARE(r.code, int(kExitUnreadable));
    QCOMPARE(
        QString::fromUtf8(r.err),
        u"ostrivel-report: impossibile scrivere il file %1: il file \u00E8 troppo grande\n"_s.arg(
            file));
    QCOMPARE(archiveFileBytes(file), previous);
    QCOMPARE(QDir(target.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{u"uscita.xls"_s});
}

void TestReport::notRegularFilesNeverWait_data()
{
    QTest::addColumn<QString>("fifo");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message"); // %1: the folder, %2: the other folder
    const QString archive = u"ostrivel-report: impossibile leggere l'archivio "
                            u"%1/Magazzino.pro: non \u00E8 un file ordinario\n"_s;
    QTest::newRow("archive, list")
        << u"Magazzino.pro"_s << QStringList{u"sottoscorta"_s} << int(kExitUnreadable) << archive;
    QTest::newRow("archive, export")
        << u"Magazzino.pro"_s << QStringList{u"esporta"_s} << int(kExitUnreadable) << archive;
    // A reader cannot use a journal that is not a regular file, and reads the archive as it is.
    QTest::newRow("journal, list")
        << u"Magazzino.pro.jnl"_s << QStringList{u"--formato=csv"_s, u"cerca"_s} << int(kExitOk)
        << QString();
    // The target appears both as the FIFO's place and as an argument of the command; ALTRO is
    // replaced in both.
    QTest::newRow("export file")
        << u"ALTRO/uscita.xls"_s << QStringList{u"esporta"_s, u"--file"_s, u"ALTRO/uscita.xls"_s}
        << int(kExitUnreadable)
        << u"ostrivel-report: impossibile scrivere il file %2/uscita.xls: non \u00E8 un file "
           u"ordinario\n"_s;
}

// A FIFO in place of a file blocked the tool in its open for ever. It runs as its own process,
// so that a wait fails the test instead of hanging it.
void TestReport::notRegularFilesNeverWait()
{
    QFETCH(QString, fifo);
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir data;
    QTemporaryDir other;
    if (!fifo.startsWith(u"Magazzino.pro"_s) || fifo.endsWith(u".jnl"_s))
        QVERIFY(writeArchiveFile(QDir(data.path()).filePath(kArchiveFileName), edgeCards()));
    const QString path = fifo.startsWith(u"ALTRO"_s)
                             ? QString(fifo).replace(u"ALTRO"_s, other.path())
                             : data.filePath(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    for (QString& arg : command)
        arg.replace(u"ALTRO"_s, other.path());

    const ToolRun r = runTool(QStringList{u"--cartella"_s, data.path()} + command);
    QVERIFY2(r.finished, "the tool waited on a FIFO");
    QVERIFY(!r.crashed);
    QCOMPARE(r.code, code);
    QCOMPARE(QString::fromUtf8(r.err),
             QString(message).replace(u"%1"_s, data.path()).replace(u"%2"_s, other.path()));
    if (code == kExitOk)
        QCOMPARE(r.out, run(QStringList{u"--cartella"_s, data.path()} + command).out);
    else
        QVERIFY(r.out.isEmpty());
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

// A damaged or sparse archive of more than 2^31 records (over 5 TiB) crashed the lists and gave
// an export of the header only: it is refused with the cause, for every command.
void TestReport::recordsBeyondCountingAreRefused()
{
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(u"Magazzino.pro"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One record more than an int can number. The conversion to qint64 comes before the
        // addition, which would overflow in int. resize() only sets the length, so on a file
        // system with sparse files hardly any disk space is used.
        if (!f.resize((qint64(INT_MAX) + 1) * TSchedaProdotto::Size))
            QSKIP("this file system cannot hold a sparse file of over 5 TiB");
    }
    const QString message = u"ostrivel-report: impossibile leggere l'archivio %1/Magazzino.pro: il "
                            u"file \u00E8 troppo grande\n"_s.arg(dir.path());
    // Lists and exports, each in two formats: none may write so much as a header before refusing.
    for (const QStringList& command :
         {QStringList{u"sottoscorta"_s}, QStringList{u"--formato=json"_s, u"da-saldare"_s},
          QStringList{u"esporta"_s}, QStringList{u"esporta"_s, u"--formato=csv"_s}}) {
        const Run r = run(QStringList{u"--cartella"_s, dir.path()} + command);
        QCOMPARE(r.code, int(kExitUnreadable));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(QString::fromUtf8(r.err), message);
    }
}

void TestReport::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("output"); // "full": /dev/full; "closed": a pipe nobody reads
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString list =
        u"ostrivel-report: impossibile scrivere l'elenco: il disco \u00E8 pieno\n"_s;
    // At least one card has to match, because an empty text list writes nothing and would succeed
    // even on a full disk. A list this short may also sit in a buffer, so that its failure shows
    // only when the buffer is flushed.
    QTest::newRow("a short list on a full disk")
        << u"full"_s << QStringList{u"cerca"_s, u"--nome"_s, u"Prodotto"_s} << int(kExitUnreadable)
        << list;
    QTest::newRow("a short csv list on a full disk")
        << u"full"_s << QStringList{u"--formato=csv"_s, u"da-saldare"_s} << int(kExitUnreadable)
        << list;
    QTest::newRow("the export on a full disk")
        << u"full"_s << QStringList{u"esporta"_s} << int(kExitUnreadable)
        << u"ostrivel-report: impossibile scrivere l'esportazione: il disco \u00E8 pieno\n"_s;
    // A reader that stopped early is the normal end of a run, as for command-line tools.
    QTest::newRow("a list to a closed pipe")
        << u"closed"_s << QStringList{u"sottoscorta"_s} << int(kExitOk) << QString();
    QTest::newRow("the export to a closed pipe")
        << u"closed"_s << QStringList{u"esporta"_s} << int(kExitOk) << QString();
}

void TestReport::outputThatCannotBeWritten()
{
    QFETCH(QString, output);
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), edgeCards().mid(0, 5)));
    const QStringList args = QStringList{u"--cartella"_s, dir.path()} + command;
    ToolRun r;
    if (output == u"full") {
        r = runTool(args, {}, u"/dev/full"_s);
    } else {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        ::close(fds[0]);
        const int writeEnd = fds[1];
        r = runTool(args, [writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
        ::close(writeEnd);
    }
    QVERIFY(r.finished);
    QVERIFY2(!r.crashed, "the tool was killed (by SIGPIPE?)");
    QCOMPARE(r.code, code);
    QCOMPARE(QString::fromUtf8(r.err), message);
}

void TestReport::outputFailuresSayWhy_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("cause");
    QTest::newRow("disk full") << ENOSPC << int(kExitUnreadable) << u"il disco \u00E8 pieno"_s;
    QTest::newRow("read-only") << EROFS << int(kExitUnreadable)
                               << u"il disco \u00E8 in sola lettura"_s;
    QTest::newRow("no permission") << EACCES << int(kExitUnreadable) << u"accesso non consentito"_s;
    QTest::newRow("too large") << EFBIG << int(kExitUnreadable)
                               << u"il file \u00E8 troppo grande"_s;
    // Stands for the causes without a text of their own, which share this general one.
    QTest::newRow("disk error") << EIO << int(kExitUnreadable)
                                << u"errore del sistema o del disco"_s;
    // An empty cause means silence: the run counts as successful and nothing goes to standard
    // error.
    QTest::newRow("reader gone") << EPIPE << int(kExitOk) << QString();
}

// The causes in Italian; the system's own words ("No space left on device") stay out.
void TestReport::outputFailuresSayWhy()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), edgeCards()));
    const QStringList lists[] = {{u"sottoscorta"_s}, {u"--formato=json"_s, u"cerca"_s}};
    for (const QStringList& command : lists) {
        FailingDevice out(error);
        QBuffer err;
        err.open(QIODevice::WriteOnly);
        QCOMPARE(runReport(QStringList{u"--cartella"_s, dir.path()} + command, out, err), code);
        const QString text = QString::fromUtf8(err.data());
        if (cause.isEmpty()) {
            QCOMPARE(text, QString());
        } else {
            QCOMPARE(text, u"ostrivel-report: impossibile scrivere l'elenco: "_s + cause + u'\n');
            QVERIFY(!text.contains(QString::fromLocal8Bit(std::strerror(error))));
        }
    }
}

// A damaged card's NUL or BEL made the spreadsheet invalid: in the export they are blanks; the
// archive keeps its bytes.
void TestReport::controlCharactersNeverReachTheSpreadsheet()
{
    QTemporaryDir dir;
    QList<TSchedaProdotto> cards = edgeCards().mid(0, 2);
    setRaw(cards[0], Field::Nome, QByteArray("Latte\0fresco\x07intero", 19));
    setRaw(cards[1], Field::Note,
           "riga uno\r\nriga\x1B"
           "due\ttab");
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), cards));
    const QByteArray archive = archiveFileBytes(dir.filePath(u"Magazzino.pro"_s));

    const Run r = run({u"--cartella"_s, dir.path(), u"esporta"_s});
    QCOMPARE(r.code, int(kExitOk));
    for (const char byte : r.out)
        QVERIFY2(byte == '\t' || static_cast<unsigned char>(byte) >= 0x20,
                 qPrintable(u"control byte %1"_s.arg(int(byte))));
    QVERIFY(r.out.contains(">Latte fresco intero<"));
    QVERIFY(r.out.contains(">riga uno  riga due\ttab<"));
    QCOMPARE(archiveFileBytes(dir.filePath(u"Magazzino.pro"_s)), archive);
}

void TestReport::exportInTheFormatAsked_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("csv") << u"csv"_s << false;
    QTest::newRow("json") << u"json"_s << false;
    QTest::newRow("csv to a file") << u"csv"_s << true;
    QTest::newRow("json to a file") << u"json"_s << true;
    QTest::newRow("testo") << u"testo"_s << false;
}

// "esporta --formato csv" wrote the spreadsheet: it gives every card in the lists' csv or json,
// and refuses the text format, which an export does not have.
void TestReport::exportInTheFormatAsked()
{
    QFETCH(QString, format);
    QFETCH(bool, toFile);
    QTemporaryDir dir;
    QTemporaryDir target;
    const QList<TSchedaProdotto> cards = edgeCards();
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), cards));
    QStringList args{u"--cartella"_s, dir.path(), u"--formato"_s, format, u"esporta"_s};
    const QString file = target.filePath(u"schede"_s);
    if (toFile)
        args << u"--file"_s << file;
    const Run r = run(args);
    if (format == u"testo") {
        QCOMPARE(r.code, int(kExitUsage));
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("esporta non ha il formato testo"), r.err.constData());
        return;
    }
    QList<int> numbers;
    for (qsizetype i = 0; i < cards.size(); ++i)
        numbers << int(i + 1);
    const QByteArray expected = format == u"csv" ? csvOf(numbers, cards) : jsonOf(numbers, cards);
    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(toFile ? archiveFileBytes(file) : r.out, expected);
    if (format == u"json")
        QCOMPARE(QJsonDocument::fromJson(expected).array().size(), cards.size());
}

void TestReport::exportAsAWorkbook_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("xlsx") << QStringList{u"esporta"_s, u"--formato"_s, u"xlsx"_s} << true;
    QTest::newRow("ods before the command")
        << QStringList{u"--formato=ods"_s, u"esporta"_s} << false;
}

// "esporta --formato xlsx|ods --file F" writes the typed workbook that the import's readers read
// back as the cards, and writes nothing else.
void TestReport::exportAsAWorkbook()
{
    QFETCH(QStringList, args);
    QFETCH(bool, xlsx);
    QTemporaryDir dir;
    QTemporaryDir target;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(kArchiveFileName), typedSheetCards()));
    const QString file = target.filePath(xlsx ? u"schede.xlsx"_s : u"schede.ods"_s);
    const Run r =
        run(QStringList{u"--cartella"_s, dir.path()} + args + QStringList{u"--file"_s, file});
    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QByteArray());
    SheetResult read = readSheetFile(file);
    QCOMPARE(read.error, QString());
    const QList<QStringList> expected = typedSheetRowsReadBack();
    QCOMPARE(read.rows.size(), expected.size());
    if (xlsx)
        read.rows[1][13] = expected[1][13]; // the xlsx reader gives a date's serial number
    QCOMPARE(read.rows, expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{u"Magazzino.pro"_s});
    QCOMPARE(QDir(target.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
}

void TestReport::backupCommand_data()
{
    // The destination, as a path below the scratch folder holding "dati" (the data folder)
    // and "fuori"; "" for none (the current folder, "fuori").
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("another folder") << u"fuori"_s << QStringList() << int(kExitOk) << QString();
    // Without --destinazione the copy goes to the current folder, which the test sets to "fuori",
    // so both successful rows are checked in the same place.
    QTest::newRow("current folder") << QString() << QStringList() << int(kExitOk) << QString();
    QTest::newRow("the data folder")
        << u"dati"_s << QStringList() << int(kExitUsage) << u"nella cartella dei dati"_s;
    QTest::newRow("inside the data folder") << u"dati/Documenti_Allegati"_s << QStringList()
                                            << int(kExitUsage) << u"nella cartella dei dati"_s;
    // The destination has to exist already: the command reports it instead of creating it.
    QTest::newRow("missing folder")
        << u"manca"_s << QStringList() << int(kExitUnreadable) << u"non esiste"_s;
    QTest::newRow("with a format") << u"fuori"_s << QStringList{u"--formato=csv"_s}
                                   << int(kExitUsage) << u"non ha --formato"_s;
}

void TestReport::backupCommand()
{
    QFETCH(QString, destination);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    QFETCH(QString, says);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(u"dati/Documenti_Allegati"_s) && dir.mkpath(u"fuori"_s));
    QVERIFY(
        writeArchiveFile(QDir(dir.filePath(u"dati"_s)).filePath(kArchiveFileName), edgeCards()));
    QVERIFY(createInitialStore(dir.filePath(u"dati"_s))); // a restore needs the password store
    const QMap<QString, QByteArray> before = folderSnapshot(dir.filePath(u"dati"_s));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.filePath(u"fuori"_s)));
    QStringList args{u"--cartella"_s, dir.filePath(u"dati"_s), u"copia"_s};
    if (!destination.isEmpty())
        args << u"--destinazione"_s << dir.filePath(destination);
    const Run r = run(args + extra);
    QDir::setCurrent(current);

    QCOMPARE(r.code, code);
    QCOMPARE(folderSnapshot(dir.filePath(u"dati"_s)), before);
    if (code != kExitOk) {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
        QCOMPARE(QDir(dir.filePath(u"fuori"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        return;
    }
    QCOMPARE(r.err, QByteArray());
    const QStringList made =
        QDir(dir.filePath(u"fuori"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    QCOMPARE(made.size(), 1);
    QVERIFY(QRegularExpression(u"^Ostrivel-copia-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.zip$"_s)
                .match(made.first())
                .hasMatch());
    const QString zip = QDir(dir.filePath(u"fuori"_s)).filePath(made.first());
    QCOMPARE(r.out, (QDir::toNativeSeparators(zip) + u'\n').toUtf8());
    backup::Contents contents;
    QVERIFY(backup::inspect(zip, &contents, nullptr));
    QCOMPARE(contents.cards, qint64(edgeCards().size()));
}

// Needs no display: the application object is the one for programs without windows, which QProcess
// can work with.
QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
