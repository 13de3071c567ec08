#include "archive/archive.h"
#include "archive_cards.h"
#include "file_size_limit.h"
#include "program_folder_fixture.h"

#include <QtTest>

#include <cerrno>
#include <set>
#include <vector>

namespace {

constexpr int kRecord = TSchedaProdotto::Size;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Child process of concurrentAppendsFromTwoProcesses: appends n cards tagged with its name.
int appendChild(const QString& path, const QString& tag, int n)
{
    try {
        for (int i = 0; i < n; ++i) {
            Archive a = Archive::OpenArchive(path);
            a.AppendCard(cardNamed(QStringLiteral("%1-%2").arg(tag).arg(i)));
            a.CloseArchive();
        }
    } catch (const ArchiveError&) {
        return 1;
    }
    return 0;
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty();
    void strayTailIsIgnoredAndOverwrittenByTheNextAppend();
    void updateInPlaceKeepsTheNumber();
    void readAndWriteOutsideTheFileFail_data();
    void readAndWriteOutsideTheFileFail();
    void openFailsWhereNoFileCanBe_data();
    void openFailsWhereNoFileCanBe();
    void damagedRecordsReadWithoutCrashing();
    void concurrentAppendsFromTwoProcesses();
    void shortWriteFailsAndSparesTheOtherRecords_data();
    void shortWriteFailsAndSparesTheOtherRecords();
    void failuresNameTheFile();
};

void TestArchive::missingFileIsCreatedEmpty()
{
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Magazzino.pro"));
    QVERIFY(!QFile::exists(path));
    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 0);
    a.CloseArchive();
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestArchive::strayTailIsIgnoredAndOverwrittenByTheNextAppend()
{
    TempProgramFolder folder;
    const QString path = archivePath();
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        const TSchedaProdotto c = cardNamed(QString::number(i + 1));
        bytes.append(c.bytes.data(), kRecord);
    }
    bytes.append(QByteArray(100, '\x7F'));
    writeFile(path, bytes);

    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 3);
    QCOMPARE(a.ReadCard(2).field(Field::Codice), QStringLiteral("3"));
    QCOMPARE(a.AppendCard(cardNamed(QStringLiteral("4"))), 4);
    a.CloseArchive();

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    QCOMPARE(after.size(), 4 * kRecord);
    QCOMPARE(after.left(3 * kRecord), bytes.left(3 * kRecord));
    const TSchedaProdotto fourth = cardNamed(QStringLiteral("4"));
    QCOMPARE(after.mid(3 * kRecord), QByteArray(fourth.bytes.data(), kRecord));
}

void TestArchive::updateInPlaceKeepsTheNumber()
{
    TempProgramFolder folder;
    Archive a = Archive::OpenArchive();
    for (const char* code : {"A", "B", "C"})
        a.AppendCard(cardNamed(QString::fromLatin1(code)));
    TSchedaProdotto b = a.ReadCard(1);
    b.setField(Field::Nome, QStringLiteral("Cambiato"));
    a.WriteCard(1, b);
    QCOMPARE(a.CardCount(), 3);
    QCOMPARE(a.ReadCard(1).field(Field::Nome), QStringLiteral("Cambiato"));
    QCOMPARE(a.ReadCard(1).field(Field::Codice), QStringLiteral("B"));
    QCOMPARE(a.ReadCard(2).field(Field::Codice), QStringLiteral("C"));
    // A new card always goes after the last one, whatever was read or written before.
    QCOMPARE(a.AppendCard(cardNamed(QStringLiteral("D"))), 4);
}

void TestArchive::readAndWriteOutsideTheFileFail_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("write");
    QTest::newRow("read at count") << 2 << false;
    QTest::newRow("read negative") << -1 << false;
    QTest::newRow("write at count") << 2 << true;
    QTest::newRow("write far beyond") << 99 << true;
}

void TestArchive::readAndWriteOutsideTheFileFail()
{
    QFETCH(int, index);
    QFETCH(bool, write);
    TempProgramFolder folder;
    Archive a = Archive::OpenArchive();
    a.AppendCard(cardNamed(QStringLiteral("1")));
    a.AppendCard(cardNamed(QStringLiteral("2")));
    if (write)
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.WriteCard(index, cardNamed({})));
    else
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.ReadCard(index));
    QCOMPARE(a.CardCount(), 2);
}

void TestArchive::openFailsWhereNoFileCanBe_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("a directory in place of the file") << true;
    QTest::newRow("a path below a regular file") << false;
}

void TestArchive::openFailsWhereNoFileCanBe()
{
    // Both fail for root too, unlike a read-only file.
    QFETCH(bool, directory);
    TempProgramFolder folder;
    QString path = archivePath();
    if (directory) {
        QVERIFY(QDir().mkdir(path));
    } else {
        writeFile(folder.file(QStringLiteral("plain")), "x");
        path = folder.file(QStringLiteral("plain/Magazzino.pro"));
    }
    QVERIFY_THROWS_EXCEPTION(ArchiveError, Archive::OpenArchive(path));
}

void TestArchive::damagedRecordsReadWithoutCrashing()
{
    TempProgramFolder folder;
    QByteArray bytes(2 * kRecord + 7, '\xFF'); // every length byte says 255
    writeFile(archivePath(), bytes);
    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 2);
    const TSchedaProdotto card = a.ReadCard(1);
    for (int i = 0; i < kFieldCount; ++i) {
        const QString text = card.field(Field(i));
        QCOMPARE(text.size(), kFieldLayout[std::size_t(i)].width);
        QCOMPARE(text.at(0), QChar(0xFF));
    }
}

void TestArchive::concurrentAppendsFromTwoProcesses()
{
    TempProgramFolder folder;
    const QString path = archivePath();
    constexpr int perProcess = 200;
    QProcess first;
    QProcess second;
    const QString self = QCoreApplication::applicationFilePath();
    first.start(
        self, {QStringLiteral("--append"), path, QStringLiteral("P"), QString::number(perProcess)});
    second.start(
        self, {QStringLiteral("--append"), path, QStringLiteral("Q"), QString::number(perProcess)});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    QCOMPARE(QFileInfo(path).size(), qint64(2 * perProcess) * kRecord);
    Archive a = Archive::OpenArchive(path);
    QCOMPARE(a.CardCount(), 2 * perProcess);
    std::set<QString> codes;
    for (int i = 0; i < a.CardCount(); ++i) {
        const TSchedaProdotto card = a.ReadCard(i);
        const QString code = card.field(Field::Codice);
        // A whole card: every field it was given is intact.
        QCOMPARE(card.field(Field::Nome), QStringLiteral("Prodotto ") + code);
        QCOMPARE(card.field(Field::Pagato), kPagatoSi);
        codes.insert(code);
    }
    QCOMPARE(int(codes.size()), 2 * perProcess);
}

void TestArchive::shortWriteFailsAndSparesTheOtherRecords_data()
{
    // The file size cap makes the write stop where the cap is (root included): at the write's
    // first byte, or partway through the record.
    QTest::addColumn<bool>("append");
    QTest::addColumn<qint64>("cap");
    QTest::newRow("append, nothing fits") << true << qint64(3 * kRecord);
    QTest::newRow("append, a few bytes fit") << true << qint64(3 * kRecord + 10);
    QTest::newRow("rewrite of the last, nothing fits") << false << qint64(2 * kRecord);
    QTest::newRow("rewrite of the last, torn inside") << false << qint64(2 * kRecord + 100);
}

void TestArchive::shortWriteFailsAndSparesTheOtherRecords()
{
    QFETCH(bool, append);
    QFETCH(qint64, cap);
    TempProgramFolder folder;
    const QString path = archivePath();
    std::vector<TSchedaProdotto> cards;
    Archive a = Archive::OpenArchive();
    for (const char* code : {"1", "2", "3"}) {
        cards.push_back(cardNamed(QString::fromLatin1(code)));
        a.AppendCard(cards.back());
    }
    const QByteArray before = archiveFileBytes(path);
    // The records the failing write must leave alone: all of them on append, all but the last
    // on its rewrite.
    const int spared = append ? 3 : 2;

    const TSchedaProdotto card = cardNamed(QStringLiteral("nuovo"));
    std::optional<QString> error;
    {
        FileSizeLimit limit{rlim_t(cap)};
        QVERIFY(limit.active());
        error = archiveErrorOf([&] {
            if (append)
                a.AppendCard(card);
            else
                a.WriteCard(2, card);
        });
    }
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(qt_error_string(EFBIG)), qPrintable(*error));

    // A torn tail after an append is stray bytes: still three cards, each as it was.
    const QByteArray after = archiveFileBytes(path);
    QCOMPARE(after.size(), append ? cap : qint64(3 * kRecord));
    QCOMPARE(after.left(spared * kRecord), before.left(spared * kRecord));
    QCOMPARE(a.CardCount(), 3);
    for (int i = 0; i < spared; ++i)
        QCOMPARE(recordBytes(a.ReadCard(i)), recordBytes(cards[std::size_t(i)]));

    // With the cap lifted the same write lands on its record, over any torn bytes.
    if (append) {
        QCOMPARE(a.AppendCard(card), 4);
    } else {
        a.WriteCard(2, card);
    }
    a.CloseArchive();
    const QByteArray fixed = archiveFileBytes(path);
    QCOMPARE(fixed.size(), qint64(append ? 4 : 3) * kRecord);
    QCOMPARE(fixed.left(spared * kRecord), before.left(spared * kRecord));
    QCOMPARE(fixed.right(kRecord), recordBytes(card));
}

void TestArchive::failuresNameTheFile()
{
    // Callers log the message: it names the step and the file, with the OS error text.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(QDir().mkdir(path));
    const std::optional<QString> openError = archiveErrorOf([&] { Archive::OpenArchive(path); });
    QVERIFY(openError.has_value());
    QVERIFY2(openError->startsWith(QStringLiteral("open failed (") +
                                   QDir::toNativeSeparators(path) + QStringLiteral("): ")),
             qPrintable(*openError));
    QVERIFY(QDir().rmdir(path));

    Archive a = Archive::OpenArchive(path);
    a.AppendCard(cardNamed(QStringLiteral("1")));
    const std::optional<QString> readError = archiveErrorOf([&] { a.ReadCard(1); });
    QVERIFY(readError.has_value());
    QVERIFY2(readError->contains(QDir::toNativeSeparators(path)), qPrintable(*readError));
    QVERIFY2(readError->contains(QStringLiteral("index 1, 1 cards")), qPrintable(*readError));
}

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--append") == 0) {
        QCoreApplication app(argc, argv);
        return appendChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestArchive test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_archive.moc"
