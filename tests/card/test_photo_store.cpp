/*
 * Tests of the functions that name, recognise and write photo files, run without a window. The
 * first four tests feed tables of texts and bytes to functions that just return a value. The last
 * two write real files in a temporary program folder and check both sides of a replacement: on
 * success the new bytes are there in full, on failure the old content is untouched. After a
 * success and after a write cut off by the size limit, the folder is also listed, to show that no
 * helper file stays behind.
 */
#include "card/photo_store.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "program_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// The length is 4 marker bytes plus 15 of text, 19 in all, without the closing zero. The space
// after \xE0 also ends the hex escape, which would otherwise take in following hex digits.
const QByteArray kJpegStart("\xFF\xD8\xFF\xE0 rest of a file", 19);
} // namespace

class TestPhotoStore : public QObject
{
    Q_OBJECT
private slots:
    void pathOfTheShownNumber_data();
    void pathOfTheShownNumber();
    void jpegIsToldByItsFirstBytes_data();
    void jpegIsToldByItsFirstBytes();
    void originalBytesOnlyForAnUnchangedJpeg_data();
    void originalBytesOnlyForAnUnchangedJpeg();
    void nameWithoutExtensionGetsJpg_data();
    void nameWithoutExtensionGetsJpg();
    void replaceWritesTheWholeFile();
    void failedReplaceKeepsTheOldFile_data();
    void failedReplaceKeepsTheOldFile();
};

void TestPhotoStore::pathOfTheShownNumber_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("name"); // empty: no file
    QTest::newRow("8") << QStringLiteral("8") << QStringLiteral("8.jpg");
    QTest::newRow("blanks around") << QStringLiteral(" 27\t") << QStringLiteral("27.jpg");
    QTest::newRow("new card") << QString() << QString();
    // "08" is refused rather than read as 8: a shown number has no leading zero or sign, so such a
    // text did not come from a card.
    QTest::newRow("leading zero") << QStringLiteral("08") << QString();
    QTest::newRow("sign") << QStringLiteral("+8") << QString();
    QTest::newRow("negative") << QStringLiteral("-1") << QString();
    QTest::newRow("zero") << QStringLiteral("0") << QString();
    QTest::newRow("path") << QStringLiteral("../8") << QString();
    // 99999999999 is beyond 2147483647, the largest 32-bit int, so the conversion has to fail
    // instead of wrapping round to another card's number.
    QTest::newRow("too large") << QStringLiteral("99999999999") << QString();
}

void TestPhotoStore::pathOfTheShownNumber()
{
    QFETCH(QString, position);
    QFETCH(QString, name);
    TempProgramFolder folder;
    // An empty name in the table stands for an empty path, not for the folder itself, so it must
    // not go through folder.file.
    QCOMPARE(photoPathFor(position), name.isEmpty() ? QString() : folder.file(name));
}

void TestPhotoStore::jpegIsToldByItsFirstBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("jpeg");
    QTest::newRow("jpeg") << kJpegStart << true;
    // The explicit length keeps the zero bytes; without it the array would end at the first zero,
    // after three bytes.
    QTest::newRow("bitmap") << QByteArray("BM\x36\x00\x00\x00", 6) << false;
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n", 8) << false;
    // These two bytes are the right start of a JPEG, but too few to decide on.
    QTest::newRow("two bytes") << QByteArray("\xFF\xD8", 2) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPhotoStore::jpegIsToldByItsFirstBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, jpeg);
    QCOMPARE(looksLikeJpeg(bytes), jpeg);
}

void TestPhotoStore::originalBytesOnlyForAnUnchangedJpeg_data()
{
    QTest::addColumn<bool>("unchanged");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("unchanged jpeg") << true << kJpegStart << kJpegStart;
    QTest::newRow("changed jpeg") << false << kJpegStart << QByteArray();
    QTest::newRow("no original") << true << QByteArray() << QByteArray();
    // The unchanged flag is not enough by itself: bytes that are no JPEG are not kept, since they
    // would end up under a .jpg name.
    QTest::newRow("not a jpeg") << true << QByteArray("BM\x36\x00", 4) << QByteArray();
}

void TestPhotoStore::originalBytesOnlyForAnUnchangedJpeg()
{
    QFETCH(bool, unchanged);
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, kept);
    QCOMPARE(originalBytesToKeep(unchanged, original), kept);
}

void TestPhotoStore::nameWithoutExtensionGetsJpg_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("jpeg");
    QTest::newRow("no extension") << "/d/Foto"
                                  << "/d/Foto.jpg" << true;
    QTest::newRow("trailing dot") << "/d/Foto."
                                  << "/d/Foto.jpg" << true;
    QTest::newRow("jpg") << "/d/Foto.jpg"
                         << "/d/Foto.jpg" << true;
    // An extension already there is accepted in capitals and keeps its spelling.
    QTest::newRow("JPEG") << "/d/Foto.JPEG"
                          << "/d/Foto.JPEG" << true;
    // Another extension is left alone, so no second one is added, and hasJpegExtension then says
    // false.
    QTest::newRow("other extension") << "/d/Foto.png"
                                     << "/d/Foto.png" << false;
    // The dot belongs to the folder, so the file name still counts as having no extension.
    QTest::newRow("dot in folder") << "/d.x/Foto"
                                   << "/d.x/Foto.jpg" << true;
}

void TestPhotoStore::nameWithoutExtensionGetsJpg()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, jpeg);
    QCOMPARE(withJpegExtension(chosen), written);
    QCOMPARE(hasJpegExtension(withJpegExtension(chosen)), jpeg);
}

void TestPhotoStore::replaceWritesTheWholeFile()
{
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("3.jpg"));
    // The old file, 5000 bytes, is longer than the 19 new ones, so any old bytes left at the end
    // would show in the comparison.
    writeAll(path, QByteArray(5000, 'o'));
    QVERIFY(replaceFileWith(path, kJpegStart));
    QCOMPARE(readAll(path), kJpegStart);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("3.jpg")});
}

void TestPhotoStore::failedReplaceKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("folder in the way") << QStringLiteral("folder");
    QTest::newRow("path below a file") << QStringLiteral("below file");
    QTest::newRow("file size limit") << QStringLiteral("size limit");
}

void TestPhotoStore::failedReplaceKeepsTheOldFile()
{
    QFETCH(QString, way);
    TempProgramFolder folder;
    const QByteArray old(100, 'o');
    // The sizes fit the limit of 4096 used below: the old 100 bytes stay under it, the new 100000
    // go over it, so the write fails part of the way.
    const QByteArray fresh(100000, 'n');
    QString path = folder.file(QStringLiteral("5.jpg"));
    if (way == QLatin1String("folder")) {
        // A folder already has the target's name, so no file can take its place; it must still be
        // a folder afterwards.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("5.jpg")));
        QVERIFY(!replaceFileWith(path, fresh));
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    if (way == QLatin1String("below file")) {
        writeAll(folder.file(QStringLiteral("plain")), old);
        // "plain" is a file, so nothing can be created below it, and the failed attempt must not
        // damage it.
        QVERIFY(!replaceFileWith(folder.file(QStringLiteral("plain/5.jpg")), fresh));
        QCOMPARE(readAll(folder.file(QStringLiteral("plain"))), old);
        return;
    }
    writeAll(path, old);
    {
        // The old file is written before the limit starts, and the inner block ends the limit's
        // life before the results are read.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        QVERIFY(!replaceFileWith(path, fresh));
    }
    QCOMPARE(readAll(path), old);
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("5.jpg")});
}

QTEST_GUILESS_MAIN(TestPhotoStore)
#include "test_photo_store.moc"
