#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/journal.h"
#include "archive/record_io.h"
#include "archive_cards.h"
#include "archive_seam_guards.h"
#include "program_folder_fixture.h"

#include <QtTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

using archive_io::Step;

namespace {

constexpr int kRecord = TSchedaProdotto::Size;

// The archive before every interrupted save: three cards A, B, C.
const char kOldLetters[] = {'A', 'B', 'C'};
constexpr int kOldCount = 3;
constexpr int kRewritten = 1; // the index every rewrite targets
TSchedaProdotto oldCard(int index)
{
    return filledCard(kOldLetters[index]);
}
TSchedaProdotto rewriteCard()
{
    return filledCard('N');
}
TSchedaProdotto appendedCard()
{
    return filledCard('P');
}

void writeOldArchive(const QString& path)
{
    QList<TSchedaProdotto> cards;
    for (int i = 0; i < kOldCount; ++i)
        cards.append(oldCard(i));
    QVERIFY(writeArchiveFile(path, cards));
}

// The action a child process runs until it is killed at its step.
enum class Action { Rewrite, Append, Open };

const char* actionName(Action action)
{
    switch (action) {
    case Action::Rewrite:
        return "rewrite";
    case Action::Append:
        return "append";
    case Action::Open:
        return "open";
    }
    return "?";
}

// Runs the action on the archive at `path`; throws ArchiveError as the archive does.
void runAction(Action action, const QString& path)
{
    Archive a = Archive::OpenArchive(path);
    if (action == Action::Rewrite)
        a.WriteCard(kRewritten, rewriteCard());
    else if (action == Action::Append)
        a.AppendCard(appendedCard());
    a.CloseArchive();
}

// Child process: runs the action and kills itself at the step. Exit code 0 says the step was
// never reached, 2 that the action failed.
int stopChild(int step, const QString& actionText, const QString& path)
{
    Action action = Action::Open;
    for (Action a : {Action::Rewrite, Action::Append, Action::Open}) {
        if (actionText == QLatin1String(actionName(a)))
            action = a;
    }
    ScopedStop stop(Step(step), true);
    try {
        runAction(action, path);
    } catch (const ArchiveError&) {
        return 2;
    }
    return 0;
}

// Child process: tells whether another process holds a lock that keeps a reader out
// (exit 10) or not (exit 0); 3 when the file cannot be asked.
int probeChild(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return 3;
    struct flock fl
    {
    };
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, F_GETLK, &fl);
    ::close(fd);
    if (rc != 0)
        return 3;
    return fl.l_type == F_UNLCK ? 0 : 10;
}

// Runs the action in a child process killed at the step; true once the child died there.
bool killedAt(Step step, Action action, const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--stop"), QString::number(int(step)),
                 QLatin1String(actionName(action)), path});
    if (!child.waitForFinished(60000))
        return false;
    return child.exitStatus() == QProcess::CrashExit;
}

bool readerKeptOut(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), path});
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 10;
}

// At one step of a write, asks another process whether a reader would be kept out.
struct Probe
{
    static inline Step step = Step::JournalOpened;
    static inline QString path;
    static inline int seen = 0;
    static inline int keptOut = 0;
    static void hook(Step s)
    {
        if (s != step)
            return;
        ++seen;
        if (readerKeptOut(path))
            ++keptOut;
    }
};

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestJournal : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void interruptedRewrite_data();
    void interruptedRewrite();
    void interruptedAppend_data();
    void interruptedAppend();
    void interruptedCompletion_data();
    void interruptedCompletion();
    void readersAreKeptOutAtEveryStep_data();
    void readersAreKeptOutAtEveryStep();
    void journalLayout();
    void damagedJournalIsNotValid_data();
    void damagedJournalIsNotValid();
    void leftJournalIsUsedOnlyWhenItFits_data();
    void leftJournalIsUsedOnlyWhenItFits();
    void openReaderMeetsAJournalLeftLater();
    void journalThatCannotBeRemovedFailsTheWrite();

private:
    // Checks the records against the cards they must hold; a record equal to none of the cards
    // ever written to its place is counted as torn.
    void checkRecords(const QByteArray& records, const std::vector<TSchedaProdotto>& expected,
                      const char* view);
    void countPoint(Step step, bool kill);

    std::set<std::pair<int, bool>> m_points;
    int m_cases = 0;
    int m_checked = 0;
    int m_torn = 0;
};

void TestJournal::checkRecords(const QByteArray& records,
                               const std::vector<TSchedaProdotto>& expected, const char* view)
{
    QCOMPARE(records.size(), qint64(expected.size()) * kRecord);
    std::vector<QByteArray> known;
    for (int i = 0; i < kOldCount; ++i)
        known.push_back(recordBytes(oldCard(i)));
    known.push_back(recordBytes(rewriteCard()));
    known.push_back(recordBytes(appendedCard()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QByteArray record = records.mid(qsizetype(i) * kRecord, kRecord);
        ++m_checked;
        if (std::find(known.begin(), known.end(), record) == known.end()) {
            ++m_torn;
            QFAIL(qPrintable(
                QStringLiteral("%1: record %2 is torn").arg(QLatin1String(view)).arg(i + 1)));
        }
        QVERIFY2(record == recordBytes(expected[i]),
                 qPrintable(QStringLiteral("%1: record %2 holds another card")
                                .arg(QLatin1String(view))
                                .arg(i + 1)));
    }
}

void TestJournal::countPoint(Step step, bool kill)
{
    m_points.insert({int(step), kill});
    ++m_cases;
}

void TestJournal::cleanupTestCase()
{
    std::set<int> steps;
    for (const auto& point : m_points)
        steps.insert(point.first);
    qInfo("fault injection: %d cases, %d step/mode points, %d of %d steps, %d records checked, "
          "%d torn",
          m_cases, int(m_points.size()), int(steps.size()), archive_io::kStepCount, m_checked,
          m_torn);
    QCOMPARE(m_torn, 0);
}

void TestJournal::interruptedRewrite_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("isNew");
    // Until the journal is whole the old card stays; from then on the new card is the outcome,
    // through the journal if the record in place is not complete. A write that fails while the
    // journal is being made (before the record is touched) takes the journal away again, so
    // the save that reported its failure leaves the old card.
    const std::pair<Step, bool> steps[] = {
        {Step::JournalOpened, false}, {Step::JournalHalf, false}, {Step::JournalWritten, true},
        {Step::JournalSynced, true},  {Step::FolderSynced, true}, {Step::RecordHalf, true},
        {Step::RecordWritten, true},  {Step::RecordSynced, true}, {Step::JournalRemoved, true},
    };
    for (const auto& [step, isNew] : steps) {
        for (bool kill : {true, false}) {
            const bool journalStep = step == Step::JournalWritten || step == Step::JournalSynced ||
                                     step == Step::FolderSynced;
            QTest::addRow("%s, %s", archive_io::stepName(step), kill ? "killed" : "failed")
                << step << kill << (isNew && (kill || !journalStep));
        }
    }
}

void TestJournal::interruptedRewrite()
{
    QFETCH(Step, step);
    QFETCH(bool, kill);
    QFETCH(bool, isNew);
    TempProgramFolder folder;
    const QString path = archivePath();
    const QString journal = archive_journal::journalPath(path);
    writeOldArchive(path);

    std::optional<Archive> same;
    if (kill) {
        QVERIFY2(killedAt(step, Action::Rewrite, path), "the child did not die at the step");
    } else {
        same.emplace(Archive::OpenArchive(path));
        ScopedStop stop(step, false);
        const std::optional<QString> error =
            archiveErrorOf([&] { same->WriteCard(kRewritten, rewriteCard()); });
        QVERIFY(StopAt::reached);
        QVERIFY(error.has_value());
    }
    countPoint(step, kill);

    std::vector<TSchedaProdotto> expected;
    for (int i = 0; i < kOldCount; ++i)
        expected.push_back(i == kRewritten && isNew ? rewriteCard() : oldCard(i));

    // A reader sees the outcome before anything completes the journal, and changes nothing.
    const QByteArray fileBefore = archiveFileBytes(path);
    const bool journalBefore = fileExists(journal);
    {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        QVERIFY(reader.has_value());
        QByteArray block(10 * kRecord, '\0');
        QCOMPARE(reader->readBlock(0, 10, block.data()), kOldCount);
        checkRecords(block.left(kOldCount * kRecord), expected, "reader");
    }
    QCOMPARE(archiveFileBytes(path), fileBefore);
    QCOMPARE(fileExists(journal), journalBefore);

    // So does the process whose write failed, with the archive it still has open.
    if (same) {
        QByteArray cards;
        for (int i = 0; i < kOldCount; ++i)
            cards += recordBytes(same->ReadCard(i));
        checkRecords(cards, expected, "same archive");
        same->CloseArchive();
    }

    // The next opening completes the journal: the file itself now holds the outcome.
    {
        Archive a = Archive::OpenArchive(path);
        QVERIFY(!fileExists(journal));
        QByteArray cards;
        for (int i = 0; i < a.CardCount(); ++i)
            cards += recordBytes(a.ReadCard(i));
        checkRecords(cards, expected, "reopened");
        a.CloseArchive();
    }
    checkRecords(archiveFileBytes(path), expected, "file");

    // And the archive goes on working.
    Archive a = Archive::OpenArchive(path);
    a.WriteCard(kRewritten, appendedCard());
    QCOMPARE(a.AppendCard(rewriteCard()), kOldCount + 1);
    QCOMPARE(recordBytes(a.ReadCard(kRewritten)), recordBytes(appendedCard()));
    QVERIFY(!fileExists(journal));
}

void TestJournal::interruptedAppend_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("isNew");
    const std::pair<Step, bool> steps[] = {
        {Step::AppendHalf, false}, {Step::AppendWritten, true}, {Step::AppendSynced, true}};
    for (const auto& [step, isNew] : steps) {
        for (bool kill : {true, false}) {
            QTest::addRow("%s, %s", archive_io::stepName(step), kill ? "killed" : "failed")
                << step << kill << isNew;
        }
    }
}

void TestJournal::interruptedAppend()
{
    QFETCH(Step, step);
    QFETCH(bool, kill);
    QFETCH(bool, isNew);
    TempProgramFolder folder;
    const QString path = archivePath();
    writeOldArchive(path);

    if (kill) {
        QVERIFY2(killedAt(step, Action::Append, path), "the child did not die at the step");
    } else {
        Archive a = Archive::OpenArchive(path);
        ScopedStop stop(step, false);
        QVERIFY(archiveErrorOf([&] { a.AppendCard(appendedCard()); }).has_value());
        QVERIFY(StopAt::reached);
    }
    countPoint(step, kill);

    // A half-written append is stray bytes at the end, not a card.
    std::vector<TSchedaProdotto> expected;
    for (int i = 0; i < kOldCount; ++i)
        expected.push_back(oldCard(i));
    if (isNew)
        expected.push_back(appendedCard());
    const int count = int(expected.size());
    QCOMPARE(QFileInfo(path).size(),
             isNew ? qint64(count) * kRecord : qint64(kOldCount) * kRecord + kRecord / 2);
    {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        QVERIFY(reader.has_value());
        QCOMPARE(reader->CardCount(), count);
        QByteArray block(10 * kRecord, '\0');
        QCOMPARE(reader->readBlock(0, 10, block.data()), count);
        checkRecords(block.left(count * kRecord), expected, "reader");
    }

    // The next append lands on the next whole record, over the stray bytes.
    Archive a = Archive::OpenArchive(path);
    QCOMPARE(a.AppendCard(rewriteCard()), count + 1);
    a.CloseArchive();
    expected.push_back(rewriteCard());
    checkRecords(archiveFileBytes(path), expected, "file after the next append");
}

void TestJournal::interruptedCompletion_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("kill");
    for (Step step :
         {Step::RecoveryHalf, Step::RecoveryWritten, Step::RecoverySynced, Step::RecoveryRemoved}) {
        for (bool kill : {true, false}) {
            QTest::addRow("%s, %s", archive_io::stepName(step), kill ? "killed" : "failed")
                << step << kill;
        }
    }
}

void TestJournal::interruptedCompletion()
{
    // A crash during the completion of a journal is met by the next opening like the first.
    QFETCH(Step, step);
    QFETCH(bool, kill);
    TempProgramFolder folder;
    const QString path = archivePath();
    const QString journal = archive_journal::journalPath(path);
    writeOldArchive(path);
    QVERIFY(killedAt(Step::RecordHalf, Action::Rewrite, path));
    QVERIFY(fileExists(journal));

    if (kill) {
        QVERIFY2(killedAt(step, Action::Open, path), "the child did not die at the step");
    } else {
        ScopedStop stop(step, false);
        QVERIFY(archiveErrorOf([&] { Archive::OpenArchive(path); }).has_value());
        QVERIFY(StopAt::reached);
    }
    countPoint(step, kill);

    std::vector<TSchedaProdotto> expected{oldCard(0), rewriteCard(), oldCard(2)};
    {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        QVERIFY(reader.has_value());
        QByteArray block(kOldCount * kRecord, '\0');
        QCOMPARE(reader->readBlock(0, kOldCount, block.data()), kOldCount);
        checkRecords(block, expected, "reader");
    }
    Archive a = Archive::OpenArchive(path);
    a.CloseArchive();
    QVERIFY(!fileExists(journal));
    checkRecords(archiveFileBytes(path), expected, "file");
}

void TestJournal::readersAreKeptOutAtEveryStep_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("append");
    for (Step step : {Step::JournalOpened, Step::JournalHalf, Step::JournalWritten,
                      Step::JournalSynced, Step::FolderSynced, Step::RecordHalf,
                      Step::RecordWritten, Step::RecordSynced, Step::JournalRemoved})
        QTest::addRow("rewrite, %s", archive_io::stepName(step)) << step << false;
    for (Step step : {Step::AppendHalf, Step::AppendWritten, Step::AppendSynced})
        QTest::addRow("append, %s", archive_io::stepName(step)) << step << true;
}

void TestJournal::readersAreKeptOutAtEveryStep()
{
    // While a write is under way its exclusive lock keeps every other process's reads out: a
    // reader never meets a record or a journal half-written by a live writer.
    QFETCH(Step, step);
    QFETCH(bool, append);
    TempProgramFolder folder;
    const QString path = archivePath();
    writeOldArchive(path);
    Archive a = Archive::OpenArchive(path);
    QVERIFY2(!readerKeptOut(path), "the file is locked before the write");

    Probe::step = step;
    Probe::path = path;
    Probe::seen = 0;
    Probe::keptOut = 0;
    {
        const StepHookGuard probe(&Probe::hook);
        if (append)
            a.AppendCard(appendedCard());
        else
            a.WriteCard(kRewritten, rewriteCard());
    }
    QCOMPARE(Probe::seen, 1);
    QCOMPARE(Probe::keptOut, 1);
    QVERIFY2(!readerKeptOut(path), "the lock outlives the write");
}

void TestJournal::journalLayout()
{
    archive_journal::Entry entry;
    entry.index = 0x01020304;
    entry.next = rewriteCard().bytes;
    entry.previous = oldCard(1).bytes;
    const QByteArray bytes = archive_journal::encode(entry);
    QCOMPARE(bytes.size(), qsizetype(archive_journal::kSize));
    QCOMPARE(bytes.size(), 5200);
    QCOMPARE(bytes.left(8), QByteArrayLiteral("OSTVJNL1"));
    QCOMPARE(bytes.mid(8, 4), QByteArrayLiteral("\x04\x03\x02\x01"));
    QCOMPARE(bytes.mid(12, kRecord), recordBytes(rewriteCard()));
    QCOMPARE(bytes.mid(12 + kRecord, kRecord), recordBytes(oldCard(1)));

    const std::optional<archive_journal::Entry> back = archive_journal::decode(bytes);
    QVERIFY(back.has_value());
    QCOMPARE(back->index, entry.index);
    QVERIFY(back->next == entry.next);
    QVERIFY(back->previous == entry.previous);
}

void TestJournal::damagedJournalIsNotValid_data()
{
    QTest::addColumn<QByteArray>("bytes");
    archive_journal::Entry entry;
    entry.index = kRewritten;
    entry.next = rewriteCard().bytes;
    entry.previous = oldCard(kRewritten).bytes;
    const QByteArray whole = archive_journal::encode(entry);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("first half") << whole.left(whole.size() / 2);
    QTest::newRow("one byte short") << whole.chopped(1);
    QTest::newRow("one byte more") << whole + '\0';
    QTest::newRow("zeros where the end was not written")
        << whole.left(4000) + QByteArray(whole.size() - 4000, '\0');
    for (int at : {0, 8, 12, 1300, 12 + kRecord, 5195, 5196, 5199}) {
        QByteArray flipped = whole;
        flipped[at] = char(flipped[at] ^ 0x01);
        QTest::addRow("bit flipped at %d", at) << flipped;
    }
}

void TestJournal::damagedJournalIsNotValid()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!archive_journal::decode(bytes).has_value());
}

void TestJournal::leftJournalIsUsedOnlyWhenItFits_data()
{
    // What a crash (or something else) left: the record on disk and the journal beside it.
    QTest::addColumn<QByteArray>("disk");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<bool>("applies");
    const QByteArray oldBytes = recordBytes(oldCard(kRewritten));
    const QByteArray newBytes = recordBytes(rewriteCard());
    const QByteArray torn = newBytes.left(1000) + oldBytes.mid(1000);
    archive_journal::Entry entry;
    entry.index = kRewritten;
    entry.next = rewriteCard().bytes;
    entry.previous = oldCard(kRewritten).bytes;
    const QByteArray valid = archive_journal::encode(entry);

    QTest::newRow("whole journal, record untouched") << oldBytes << valid << true;
    QTest::newRow("whole journal, record torn") << torn << valid << true;
    QTest::newRow("whole journal, record complete") << newBytes << valid << true;
    QTest::newRow("half journal, record untouched") << oldBytes << valid.left(3000) << false;
    QTest::newRow("empty journal") << oldBytes << QByteArray() << false;
    // Something else wrote the record since: the journal is stale and must not undo that.
    QTest::newRow("whole journal, another card in place")
        << recordBytes(appendedCard()) << valid << false;
    archive_journal::Entry beyond = entry;
    beyond.index = kOldCount;
    QTest::newRow("whole journal for a record the file lacks")
        << oldBytes << archive_journal::encode(beyond) << false;
}

void TestJournal::leftJournalIsUsedOnlyWhenItFits()
{
    QFETCH(QByteArray, disk);
    QFETCH(QByteArray, journal);
    QFETCH(bool, applies);
    TempProgramFolder folder;
    const QString path = archivePath();
    const QString journalFile = archive_journal::journalPath(path);
    QByteArray file = recordBytes(oldCard(0)) + disk + recordBytes(oldCard(2));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), file.size());
        QFile j(journalFile);
        QVERIFY(j.open(QIODevice::WriteOnly));
        QCOMPARE(j.write(journal), journal.size());
    }
    const QByteArray shown = applies ? recordBytes(rewriteCard()) : disk;

    // Readers lay a fitting journal over the record and leave both files alone.
    {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        QVERIFY(reader.has_value());
        QByteArray block(kOldCount * kRecord, '\0');
        QCOMPARE(reader->readBlock(0, kOldCount, block.data()), kOldCount);
        QCOMPARE(block.mid(kRecord, kRecord), shown);
        QCOMPARE(block.left(kRecord), file.left(kRecord));
        QCOMPARE(block.mid(2 * kRecord), file.mid(2 * kRecord));
    }
    QCOMPARE(archiveFileBytes(path), file);
    QCOMPARE(archiveFileBytes(journalFile), journal);

    // A writer's opening applies a fitting journal, leaves the record alone otherwise, and
    // removes the journal either way.
    Archive a = Archive::OpenArchive(path);
    QVERIFY(!fileExists(journalFile));
    QCOMPARE(recordBytes(a.ReadCard(kRewritten)), shown);
    a.CloseArchive();
    file.replace(kRecord, kRecord, shown);
    QCOMPARE(archiveFileBytes(path), file);
}

void TestJournal::openReaderMeetsAJournalLeftLater()
{
    // An archive opened before another instance crashed in the middle of a rewrite: its reads show
    // the new card, and its next write completes the journal before going on.
    TempProgramFolder folder;
    const QString path = archivePath();
    const QString journal = archive_journal::journalPath(path);
    writeOldArchive(path);
    Archive a = Archive::OpenArchive(path);
    QVERIFY(killedAt(Step::RecordHalf, Action::Rewrite, path));
    QVERIFY(fileExists(journal));
    const QByteArray tornFile = archiveFileBytes(path);
    QVERIFY(tornFile.mid(kRecord, kRecord) != recordBytes(oldCard(kRewritten)));
    QVERIFY(tornFile.mid(kRecord, kRecord) != recordBytes(rewriteCard()));

    QCOMPARE(recordBytes(a.ReadCard(kRewritten)), recordBytes(rewriteCard()));
    QByteArray block(2 * kRecord, '\0');
    QCOMPARE(a.readBlock(1, 2, block.data()), 2);
    QCOMPARE(block.left(kRecord), recordBytes(rewriteCard()));
    QCOMPARE(block.mid(kRecord), recordBytes(oldCard(2)));
    QCOMPARE(archiveFileBytes(path), tornFile);

    QCOMPARE(a.AppendCard(appendedCard()), kOldCount + 1);
    QVERIFY(!fileExists(journal));
    QCOMPARE(archiveFileBytes(path).mid(kRecord, kRecord), recordBytes(rewriteCard()));
}

void TestJournal::journalThatCannotBeRemovedFailsTheWrite()
{
    // A folder in the journal's place can be neither written nor removed: every write fails
    // with the archive error and the cards stay as they were; reads go on.
    TempProgramFolder folder;
    const QString path = archivePath();
    const QString journal = archive_journal::journalPath(path);
    writeOldArchive(path);
    const QByteArray before = archiveFileBytes(path);
    QVERIFY(QDir().mkdir(journal));

    const std::optional<QString> openError = archiveErrorOf([&] { Archive::OpenArchive(path); });
    QVERIFY(openError.has_value());
    QVERIFY2(openError->contains(QDir::toNativeSeparators(journal)), qPrintable(*openError));
    QCOMPARE(archiveFileBytes(path), before);

    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    QByteArray block(kOldCount * kRecord, '\0');
    QCOMPARE(reader->readBlock(0, kOldCount, block.data()), kOldCount);
    QCOMPARE(block, before);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--stop") == 0) {
        return stopChild(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--probe") == 0)
        return probeChild(QString::fromLocal8Bit(argv[2]));
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_journal.moc"
