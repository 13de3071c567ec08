// Build tool: renders the user manual's HTML source to Guida.pdf.
//   ostrivel-manual <source.html> <Guida.pdf>
#include "app/manual_pdf.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ostrivel-manual <source.html> <output.pdf>\n");
        return 2;
    }
    if (!renderManual(args.at(1), args.at(2))) {
        std::fprintf(stderr, "ostrivel-manual: cannot render %s to %s\n", qPrintable(args.at(1)),
                     qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
