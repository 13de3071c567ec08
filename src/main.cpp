#include "app/Shell.h"
#include "widgets/resources.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    // The windows are drawn by the raster engine; no graphics hardware is needed.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrivel"));
    // Only the launcher's exit and the login's "Esci" end the program, never the hiding of
    // one main window before the next is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    initArtwork();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/app.svg")));

    // Standard buttons and dialogs in Italian.
    QTranslator qtItalian;
    if (qtItalian.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtItalian);

    Shell shell;
    QObject::connect(&shell, &Shell::programEnds, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    shell.start();
    return QApplication::exec();
}
