// Build tool: renders the program's SVG icon as square PNG pictures for the desktop's icon
// theme.
//   ostrivel-icon <icon.svg> <size> <output.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool sizeRead = false;
    const int size = args.size() == 4 ? args.at(2).toInt(&sizeRead) : 0;
    if (!sizeRead || size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: ostrivel-icon <icon.svg> <size 1..1024> <output.png>\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "ostrivel-icon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.save(args.at(3), "PNG")) {
        std::fprintf(stderr, "ostrivel-icon: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
