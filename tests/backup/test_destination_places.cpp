#include "backup/destination_places.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Where the folder dialog of a backup opens and which drives it suggests: never the data
// folder, whatever leads there.

class TestDestinationPlaces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void removableFolders_data();
    void removableFolders();
    void startFolder_data();
    void startFolder();

private:
    QString place(const QString& relative) const;

    QTemporaryDir m_root;
};

// The scratch tree of the start-folder cases:
//   data/, data/inner/   the data folder and a folder inside it
//   link                 a link to data/inner, outside the data folder by its name
//   last/, usb/, docs/, home/
void TestDestinationPlaces::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QDir root(m_root.path());
    for (const char* folder : {"data/inner", "last", "usb", "docs", "home"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    QVERIFY(QFile::link(root.filePath(u"data/inner"_s), root.filePath(u"link"_s)));
}

// "" stays empty (none), "/" is the root folder, anything else a place of the tree.
QString TestDestinationPlaces::place(const QString& relative) const
{
    if (relative.isEmpty() || relative == u"/"_s)
        return relative;
    return QDir(m_root.path()).filePath(relative);
}

void TestDestinationPlaces::removableFolders_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("kept");

    const QString home = u"/home/anna/.local/share/Ostrivel"_s;
    const QString stick = u"/media/anna/CHIAVETTA"_s;
    QTest::newRow("USB stick mounted by the desktop")
        << stick << "/dev/sdb1"_ba << false << true << home << true;
    QTest::newRow("memory card under /run/media")
        << u"/run/media/anna/SD"_s << "/dev/mmcblk0p1"_ba << false << true << home << true;
    QTest::newRow("drive mounted by a system service")
        << u"/media/usb0"_s << "/dev/sdc1"_ba << false << true << home << true;
    QTest::newRow("encrypted stick")
        << u"/media/anna/CIFRATA"_s << "/dev/mapper/luks-1"_ba << false << true << home << true;
    QTest::newRow("disc, read only")
        << u"/media/anna/DVD"_s << "/dev/sr0"_ba << true << true << home << false;
    QTest::newRow("drive not ready") << stick << "/dev/sdb1"_ba << false << false << home << false;
    QTest::newRow("memory file system under /run/media")
        << u"/run/media/anna/tmp"_s << "tmpfs"_ba << false << true << home << false;
    QTest::newRow("network share under /media")
        << u"/media/nas"_s << "//nas/condivisa"_ba << false << true << home << false;
    QTest::newRow("disk the administrator mounted")
        << u"/mnt/dati"_s << "/dev/sdb1"_ba << false << true << home << false;
    QTest::newRow("the root file system")
        << u"/"_s << "/dev/sda1"_ba << false << true << home << false;
    QTest::newRow("a folder beside /media")
        << u"/mediateca/video"_s << "/dev/sdb1"_ba << false << true << home << false;
    QTest::newRow("stick holding the data folder")
        << stick << "/dev/sdb1"_ba << false << true << stick + u"/Ostrivel"_s << false;
    QTest::newRow("stick that is the data folder")
        << stick + u"/"_s << "/dev/sdb1"_ba << false << true << stick << false;
    QTest::newRow("stick inside the data folder")
        << u"/media/anna/dati/CHIAVETTA"_s << "/dev/sdb1"_ba << false << true
        << u"/media/anna/dati"_s << false;
    QTest::newRow("data folder on a stick of a longer name")
        << stick << "/dev/sdb1"_ba << false << true << stick + u"2/Ostrivel"_s << true;
}

void TestDestinationPlaces::removableFolders()
{
    QFETCH(QString, rootPath);
    QFETCH(QByteArray, device);
    QFETCH(bool, readOnly);
    QFETCH(bool, ready);
    QFETCH(QString, dataFolder);
    QFETCH(bool, kept);
    const QList<backup::Volume> volumes{
        {u"/"_s, "/dev/sda1"_ba, false, true},
        {rootPath, device, readOnly, ready},
        {u"/media/anna/ALTRA"_s, "/dev/sdd1"_ba, false, true},
    };
    QStringList expected;
    if (kept)
        expected << QDir::cleanPath(rootPath);
    expected << u"/media/anna/ALTRA"_s;
    QCOMPARE(backup::removableFolders(volumes, dataFolder), expected);
}

void TestDestinationPlaces::startFolder_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("removable");
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");

    const QStringList usb{u"usb"_s};
    QTest::newRow("last folder") << u"last"_s << usb << u"docs"_s << u"home"_s << u"last"_s;
    QTest::newRow("no last folder, a removable drive")
        << u""_s << usb << u"docs"_s << u"home"_s << u"usb"_s;
    QTest::newRow("last folder gone, a removable drive")
        << u"gone"_s << usb << u"docs"_s << u"home"_s << u"usb"_s;
    QTest::newRow("last folder gone")
        << u"gone"_s << QStringList() << u"docs"_s << u"home"_s << u"docs"_s;
    QTest::newRow("nothing remembered")
        << u""_s << QStringList() << u"docs"_s << u"home"_s << u"docs"_s;
    QTest::newRow("last folder inside the data folder")
        << u"data/inner"_s << QStringList() << u"docs"_s << u"home"_s << u"docs"_s;
    QTest::newRow("last folder is the data folder")
        << u"data"_s << QStringList() << u"docs"_s << u"home"_s << u"docs"_s;
    QTest::newRow("last folder a link into the data folder")
        << u"link"_s << QStringList() << u"docs"_s << u"home"_s << u"docs"_s;
    QTest::newRow("drive gone since it was listed")
        << u""_s << QStringList{u"gone"_s, u"usb"_s} << u"docs"_s << u"home"_s << u"usb"_s;
    QTest::newRow("no documents folder")
        << u""_s << QStringList() << u"gone"_s << u"home"_s << u"home"_s;
    QTest::newRow("documents inside the data folder")
        << u""_s << QStringList() << u"data/inner"_s << u"home"_s << u"home"_s;
    QTest::newRow("documents and home inside the data folder")
        << u""_s << QStringList() << u"data/inner"_s << u"data"_s << u"/"_s;
    QTest::newRow("documents and home inside it, a drive")
        << u""_s << usb << u"data/inner"_s << u"data"_s << u"usb"_s;
}

void TestDestinationPlaces::startFolder()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, removable);
    QFETCH(QString, documents);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    backup::DialogPlaces places;
    places.dataFolder = place(u"data"_s);
    places.remembered = place(remembered);
    for (const QString& drive : std::as_const(removable))
        places.removable << place(drive);
    places.documents = place(documents);
    places.home = place(home);
    QCOMPARE(backup::startFolder(places), place(expected));
}

QTEST_GUILESS_MAIN(TestDestinationPlaces)
#include "test_destination_places.moc"
