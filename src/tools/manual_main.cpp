// Build tool: renders the user manual's HTML source, with the pictures of the windows that
// ostrivel-pictures took, to Guida.pdf.
//   ostrivel-manual <source.html> <picture folder> <Guida.pdf>
#include "tools/manual_pdf.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr,
                     "usage: ostrivel-manual <source.html> <picture folder> <output.pdf>\n");
        return 2;
    }
    if (!renderManual(args.at(1), args.at(2), args.at(3))) {
        std::fprintf(stderr, "ostrivel-manual: cannot render %s with the pictures of %s to %s\n",
                     qPrintable(args.at(1)), qPrintable(args.at(2)), qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
