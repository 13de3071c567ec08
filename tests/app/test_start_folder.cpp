#include "access/password_store.h"
#include "app/start_folder.h"
#include "archive/archive.h"
#include "common_seam_guards.h"
#include "folder_layout.h"
#include "store_files.h"

#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestStartFolder : public QObject
{
    Q_OBJECT
private slots:
    void dataFolder_data();
    void dataFolder();
    void existingStoreIsKept_data();
    void existingStoreIsKept();
    void relativeChosenFolderIsMadeAbsolute_data();
    void relativeChosenFolderIsMadeAbsolute();
    void onlyTheUserFolderIsPrivate_data();
    void onlyTheUserFolderIsPrivate();
};

namespace {

// The permission bits of a file or folder.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the process's file mode creation mask for the object's lifetime, then puts it back.
class CreationMask
{
public:
    explicit CreationMask(mode_t mask) : m_previous(::umask(mask)) {}
    ~CreationMask() { ::umask(m_previous); }
    CreationMask(const CreationMask&) = delete;
    CreationMask& operator=(const CreationMask&) = delete;

private:
    mode_t m_previous;
};

} // namespace

// Paths in the cases are relative to a FolderLayout; "@" stands for its root in the messages.
void TestStartFolder::dataFolder_data()
{
    // The rows fill these nine columns by position, and most of them are empty, so a value that is
    // skipped or added shifts the meaning of those after it.
    QTest::addColumn<QString>("executable"); // the executable's folder
    QTest::addColumn<QString>("option");     // --cartella
    QTest::addColumn<QString>("variable");   // OSTRIVEL_CARTELLA
    QTest::addColumn<QString>("dataHome");   // $XDG_DATA_HOME, as given
    QTest::addColumn<QString>("readOnly");   // a folder that the check says cannot be written
    QTest::addColumn<QString>("archiveIn");  // a folder holding an archive already
    QTest::addColumn<QString>("expected");   // the data folder; empty when refused
    QTest::addColumn<bool>("storeLaid");     // the first password's store was laid there
    QTest::addColumn<QString>("error");      // the message when refused

    // Where the data goes when neither the option nor the variable is given, the program folder is
    // not used and there is no usable XDG_DATA_HOME.
    const QString userFolder = u"home/.local/share/Ostrivel"_s;
    // The program folder is used as it stands: no store is laid in it, unlike in the user folder
    // or a chosen one.
    QTest::newRow("writable program folder")
        << u"prog"_s << QString() << QString() << QString() << QString() << QString() << u"prog"_s
        << false << QString();
    QTest::newRow("read-only program folder")
        << u"prog"_s << QString() << QString() << QString() << u"prog"_s << QString() << userFolder
        << true << QString();
    // No folder is marked read-only here, yet the user folder is expected instead of the
    // executable's.
    QTest::newRow("installed program") << u"usr/bin"_s << QString() << QString() << QString()
                                       << QString() << QString() << userFolder << true << QString();
    QTest::newRow("installed, XDG_DATA_HOME")
        << u"usr/bin"_s << QString() << QString() << u"@/xdg"_s << QString() << QString()
        << u"xdg/Ostrivel"_s << true << QString();
    // Without the "@" the value stays relative, so the result is the same as if it were not set.
    QTest::newRow("installed, relative XDG_DATA_HOME ignored")
        << u"usr/bin"_s << QString() << QString() << u"xdg"_s << QString() << QString()
        << userFolder << true << QString();
    QTest::newRow("--cartella") << u"prog"_s << u"@/chosen"_s << QString() << QString() << QString()
                                << QString() << u"chosen"_s << true << QString();
    QTest::newRow("--cartella before the variable")
        << u"usr/bin"_s << u"@/chosen"_s << u"@/other"_s << QString() << QString() << QString()
        << u"chosen"_s << true << QString();
    QTest::newRow("variable") << u"usr/bin"_s << QString() << u"@/other"_s << QString() << QString()
                              << QString() << u"other"_s << true << QString();
    // An archive without a store is left as found: no store with the first password is added to
    // it.
    QTest::newRow("chosen folder with an archive and no store")
        << u"prog"_s << u"@/chosen"_s << QString() << QString() << QString() << u"chosen"_s
        << u"chosen"_s << false << QString();
    // A folder named by the user is never created, whereas the user folder is made when needed.
    QTest::newRow("chosen folder missing")
        << u"prog"_s << u"@/missing"_s << QString() << QString() << QString() << QString()
        << QString() << false << u"Impossibile usare la cartella dei dati @/missing: non esiste."_s;
    QTest::newRow("variable names a missing folder")
        << u"usr/bin"_s << QString() << u"@/missing/deeper"_s << QString() << QString() << QString()
        << QString() << false
        << u"Impossibile usare la cartella dei dati @/missing/deeper: non esiste."_s;
    QTest::newRow("chosen folder is a file")
        << u"prog"_s << u"@/file"_s << QString() << QString() << QString() << QString() << QString()
        << false << u"Impossibile usare la cartella dei dati @/file: non \u00E8 una cartella."_s;
    QTest::newRow("chosen folder below a file")
        << u"prog"_s << u"@/file/dati"_s << QString() << QString() << QString() << QString()
        << QString() << false
        << u"Impossibile usare la cartella dei dati @/file/dati: una parte del percorso non "
           u"\u00E8 una cartella."_s;
    QTest::newRow("chosen folder cannot be written")
        << u"prog"_s << u"@/chosen"_s << QString() << QString() << u"chosen"_s << QString()
        << QString() << false
        << u"Impossibile usare la cartella dei dati @/chosen: non \u00E8 possibile scriverci."_s;
    // The path leads through a plain file, so creating the folder fails on any system and for any
    // user.
    QTest::newRow("user folder cannot be made")
        << u"usr/bin"_s << QString() << QString() << u"@/file/share"_s << QString() << QString()
        << QString() << false
        << u"Impossibile creare la cartella dei dati @/file/share/Ostrivel."_s;
    QTest::newRow("user folder cannot be written")
        << u"usr/bin"_s << QString() << QString() << u"@/xdg"_s << u"xdg/Ostrivel"_s << QString()
        << QString() << false
        << u"Impossibile usare la cartella dei dati @/xdg/Ostrivel: non \u00E8 possibile "
           u"scriverci."_s;
}

void TestStartFolder::dataFolder()
{
    QFETCH(QString, executable);
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, dataHome);
    QFETCH(QString, readOnly);
    QFETCH(QString, archiveIn);
    QFETCH(QString, expected);
    QFETCH(bool, storeLaid);
    QFETCH(QString, error);

    FolderLayout tree;
    QVERIFY(tree.ready());
    const QString root = tree.path({});
    // Takes its text by value because replace() changes the string in place. With "@/chosen" it
    // gives the tree's root followed by /chosen; an empty text stays empty.
    auto place = [&](QString text) { return text.replace(u"@"_s, root); };
    // An empty name must not go through path(), which would give the root of the tree; a null
    // string matches no folder, so nothing is marked read-only.
    const QString unwritable = readOnly.isEmpty() ? QString() : tree.path(readOnly);
    // Replaces the real check of write access, so no permissions are changed and the result does
    // not depend on the rights of the user running the tests. Files and missing paths count as not
    // writable.
    FolderWritableOverride writable(
        [&](const QString& path) { return path != unwritable && QFileInfo(path).isDir(); });
    if (!archiveIn.isEmpty())
        QVERIFY(writeBytes(QDir(tree.path(archiveIn)).filePath(kArchiveFileName), {}));
    // Taken after the archive is placed, so that file does not count as a change.
    const QStringList before = tree.entries();

    FolderInputs inputs;
    inputs.executableFolder = tree.path(executable);
    inputs.option = place(option);
    inputs.variable = place(variable);
    inputs.dataHome = place(dataHome);
    inputs.home = tree.path(u"home"_s);
    const StartFolder folder = prepareDataFolder(inputs);

    QCOMPARE(folder.error, place(error));
    if (expected.isEmpty()) {
        QVERIFY(folder.path.isEmpty());
        // A refusal must leave the tree exactly as it was, also when the folder could be created
        // but then turned out not to be writable.
        QCOMPARE(tree.entries(), before); // nothing half made
        return;
    }
    QCOMPARE(folder.path, tree.path(expected));
    const QString store = QDir(folder.path).filePath(kStoreFileName);
    QCOMPARE(QFileInfo::exists(store), storeLaid);
    if (storeLaid) {
        // Takes everything after the first "Valore=" and trims the line end, leaving the stored
        // value alone.
        const QString value =
            QString::fromUtf8(readBytes(store)).section(u"Valore="_s, 1).trimmed();
        QVERIFY(passwordMatches(value, u"girasolebianco"_s));
        // A password that is only the beginning of the right one must be refused.
        QVERIFY(!passwordMatches(value, u"girasole"_s));
    }
    // Only the data folder and what leads to it are new.
    QStringList added = tree.entries();
    // Removing each old entry once leaves just the new ones.
    for (const QString& entry : before)
        added.removeOne(entry);
    // A new entry passes if the data folder's path begins with it, as home/.local does for the
    // user folder, or if it is the store itself.
    for (const QString& entry : added)
        QVERIFY2(tree.path(expected).startsWith(tree.path(entry)) || tree.path(entry) == store,
                 qPrintable(entry));
}

void TestStartFolder::existingStoreIsKept_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("folder");
    QTest::newRow("user folder") << u"usr/bin"_s << QString() << u"home/.local/share/Ostrivel"_s;
    // Written without "@", because this test turns the option into a full path itself.
    QTest::newRow("chosen folder") << u"usr/bin"_s << u"chosen"_s << u"chosen"_s;
    QTest::newRow("program folder") << u"prog"_s << QString() << u"prog"_s;
}

// A folder that has its store keeps it: it holds the user's password.
void TestStartFolder::existingStoreIsKept()
{
    QFETCH(QString, executable);
    QFETCH(QString, option);
    QFETCH(QString, folder);
    FolderLayout tree;
    QVERIFY(tree.ready());
    QVERIFY(QDir().mkpath(tree.path(folder)));
    const QString store = QDir(tree.path(folder)).filePath(kStoreFileName);
    QVERIFY(writeStoreValue(store, u"ABCD"_s));
    // The whole file is kept for comparison, so a store rewritten with another value or another
    // layout is noticed, not just a missing one.
    const QByteArray bytes = readBytes(store);

    FolderInputs inputs;
    inputs.executableFolder = tree.path(executable);
    // An empty option has to stay empty; turned into a path it would name the root of the tree as
    // the chosen folder.
    inputs.option = option.isEmpty() ? QString() : tree.path(option);
    inputs.home = tree.path(u"home"_s);
    const StartFolder started = prepareDataFolder(inputs);
    QCOMPARE(started.error, QString());
    QCOMPARE(started.path, tree.path(folder));
    QCOMPARE(readBytes(store), bytes);
}

void TestStartFolder::relativeChosenFolderIsMadeAbsolute_data()
{
    QTest::addColumn<QString>("option");   // --cartella
    QTest::addColumn<QString>("variable"); // OSTRIVEL_CARTELLA
    QTest::addColumn<QString>("expected"); // relative to the layout, the current folder
    QTest::newRow("--cartella chosen") << u"chosen"_s << QString() << u"chosen"_s;
    QTest::newRow("--cartella .") << u"."_s << QString() << QString();
    QTest::newRow("--cartella ./chosen/../other")
        << u"./chosen/../other"_s << QString() << u"other"_s;
    QTest::newRow("variable other") << QString() << u"other"_s << u"other"_s;
}

// A chosen folder named relative to the current folder is the data folder by its absolute path,
// so that nothing later depends on the current folder (the backups' attachment names did).
void TestStartFolder::relativeChosenFolderIsMadeAbsolute()
{
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, expected);
    FolderLayout tree;
    QVERIFY(tree.ready());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(tree.path({})));
    FolderInputs inputs;
    inputs.executableFolder = tree.path(u"usr/bin"_s);
    inputs.option = option;
    inputs.variable = variable;
    inputs.home = tree.path(u"home"_s);
    const StartFolder started = prepareDataFolder(inputs);
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(started.error, QString());
    QCOMPARE(started.path, QDir(tree.path(expected)).absolutePath());
    QVERIFY(QDir::isAbsolutePath(started.path));
}

void TestStartFolder::onlyTheUserFolderIsPrivate_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("existing"); // the folder's mode before the start; 0: it is missing
    QTest::addColumn<bool>("isPrivate");
    const QString user = u"home/.local/share/Ostrivel"_s;
    QTest::newRow("user folder made") << u"usr/bin"_s << QString() << user << 0 << true;
    QTest::newRow("user folder an older version left open")
        << u"usr/bin"_s << QString() << user << 0755 << true;
    QTest::newRow("chosen folder") << u"usr/bin"_s << u"chosen"_s << u"chosen"_s << 0755 << false;
    QTest::newRow("chosen folder open to a group")
        << u"usr/bin"_s << u"chosen"_s << u"chosen"_s << 0775 << false;
    QTest::newRow("program folder") << u"prog"_s << QString() << u"prog"_s << 0755 << false;
}

// The user's data folder holds the password store's hash and the archive: the folder the program
// makes there, and every file it then writes, are the user's alone. A folder the user chose or a
// portable program folder (a USB stick, a share) keeps its permissions and the usual ones.
void TestStartFolder::onlyTheUserFolderIsPrivate()
{
    QFETCH(QString, executable);
    QFETCH(QString, option);
    QFETCH(QString, folder);
    QFETCH(int, existing);
    QFETCH(bool, isPrivate);
    const CreationMask usual(022);
    FolderLayout tree;
    QVERIFY(tree.ready());
    const QString path = tree.path(folder);
    if (existing != 0) {
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
    }

    FolderInputs inputs;
    inputs.executableFolder = tree.path(executable);
    inputs.option = option.isEmpty() ? QString() : tree.path(option);
    inputs.home = tree.path(u"home"_s);
    const StartFolder started = prepareDataFolder(inputs);
    QCOMPARE(started.error, QString());
    QCOMPARE(started.path, path);

    // What the program makes in the folder once it works there: the archive, an attachments
    // folder; the store was laid by the start.
    const QDir data(path);
    Archive archive = Archive::OpenArchive(data.filePath(kArchiveFileName));
    archive.CloseArchive();
    QVERIFY(data.mkdir(u"Documenti_Allegati"_s));

    QCOMPARE(modeOf(path), isPrivate ? mode_t(0700) : mode_t(existing));
    // A portable program folder gets its store from the build, not from the start.
    if (folder != u"prog"_s)
        QCOMPARE(modeOf(data.filePath(kStoreFileName)), isPrivate ? mode_t(0600) : mode_t(0644));
    QCOMPARE(modeOf(data.filePath(kArchiveFileName)), isPrivate ? mode_t(0600) : mode_t(0644));
    QCOMPARE(modeOf(data.filePath(u"Documenti_Allegati"_s)),
             isPrivate ? mode_t(0700) : mode_t(0755));
}

QTEST_GUILESS_MAIN(TestStartFolder)
#include "test_start_folder.moc"
