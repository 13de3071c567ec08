#include "app/Shell.h"
#include "app/program_options.h"
#include "app/start_folder.h"
#include "backup/backup.h"
#include "backup/import_mark.h"
#include "common/data_folder.h"
#include "common/program_folder.h"
#include "widgets/accessibility.h"
#include "widgets/messages.h"
#include "widgets/resources.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int usageError(const QString& error)
{
    print(stderr, QStringLiteral("ostrivel: %1\nPer l'aiuto: ostrivel --help\n").arg(error));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Help and version need no display: answered before Qt starts.
    const ProgramOptions early = parseProgramOptions(argumentsOf(argc, argv));
    if (early.help || early.version) {
        print(stdout, early.help ? programUsage() : programVersion());
        return 0;
    }

    // Without a display Qt would abort: the command line and the folder are answered here.
    if (!windowsCanOpen(argumentsOf(argc, argv),
                        [](const char* name) { return qEnvironmentVariable(name); })) {
        if (!early.error.isEmpty())
            return usageError(early.error);
        if (!early.unknown.isEmpty())
            return usageError(
                QStringLiteral("argomento non valido: %1").arg(early.unknown.first()));
        // Nothing is created: a chosen folder is only checked.
        const QCoreApplication core(argc, argv);
        const DataFolder found = findDataFolder(processFolderInputs(early.folder));
        const std::optional<QString> refusal =
            found.source == FolderSource::Chosen ? chosenFolderRefusal(found.path) : std::nullopt;
        print(stderr, QStringLiteral("ostrivel: %1\n").arg(refusal.value_or(noDisplayMessage())));
        return 1;
    }

    // The windows are drawn by the raster engine; no graphics hardware is needed.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrivel"));
    // Only the launcher's exit and the login's "Esci" end the program, never the hiding of
    // one main window before the next is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    initArtwork();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/app.svg")));

    installItalianTranslations();
    installAccessibility();

    // Qt has taken its own options out of the command line: what is left must be ours.
    const ProgramOptions options = parseProgramOptions(QCoreApplication::arguments().mid(1));
    if (!options.error.isEmpty())
        return usageError(options.error);
    if (!options.unknown.isEmpty())
        return usageError(QStringLiteral("argomento non valido: %1").arg(options.unknown.first()));

    const StartFolder folder = prepareDataFolder(processFolderInputs(options.folder));
    if (!folder.error.isEmpty()) {
        print(stderr, QStringLiteral("ostrivel: %1\n").arg(folder.error));
        messages::show(nullptr, messages::Kind::Plain, folder.error);
        return 1;
    }
    setProgramFolder(folder.path);
    // A restore cut short by a crash or a power loss is finished before anything reads the
    // folder, so the program sees the old files or the restored ones, never a mix.
    QString unfinished;
    if (!backup::completeInterruptedRestore(folder.path, &unfinished))
        messages::show(nullptr, messages::Kind::Error, unfinished);
    // An import cut short the same way is rolled back: an import is whole or absent.
    const backup::InterruptedImport cutShort = backup::rollBackInterruptedImport(folder.path);
    if (cutShort.found)
        messages::show(nullptr, cutShort.rolledBack ? messages::Kind::Plain : messages::Kind::Error,
                       cutShort.message);
    setShippedFolder(shippedFolderOf(QCoreApplication::applicationDirPath()));

    Shell shell;
    if (options.open)
        shell.openAfterLogin(*options.open);
    QObject::connect(&shell, &Shell::programEnds, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    shell.start();
    return QApplication::exec();
}
