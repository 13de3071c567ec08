// Build tool: takes the pictures of the program's windows (for the manual and the metainfo) on
// the offscreen platform, over an example archive in a scratch data folder.
//   ostrivel-pictures <output folder>
#include "common/program_folder.h"
#include "tools/window_pictures.h"
#include "widgets/resources.h"

#include <QApplication>
#include <QFile>
#include <QStyleHints>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The offscreen platform on one screen of a common laptop size at 96 dpi, so that every window
// has its form's size (the default screen is smaller than the largest windows).
bool useOffscreenScreen(const QString& configPath)
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(R"({"screens": [{"name": "Ostrivel", "x": 0, "y": 0, "width": 1366,
                   "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configPath));
    return config.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostrivel-pictures <output folder>\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid() ||
        !useOffscreenScreen(scratch.filePath(QStringLiteral("screen.json")))) {
        std::fprintf(stderr, "ostrivel-pictures: cannot make a scratch folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The look of a plain Linux desktop whatever the platform's own style, and a caret that
    // does not blink, so that each build draws the same pixels.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    initArtwork();
    installItalianTranslations();

    const QString data = scratch.filePath(QStringLiteral("dati"));
    if (!QDir().mkpath(data)) {
        std::fprintf(stderr, "ostrivel-pictures: cannot make %s\n", qPrintable(data));
        return 1;
    }
    setProgramFolder(data);
    const QString error = takeWindowPictures(QCoreApplication::arguments().at(1));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ostrivel-pictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
