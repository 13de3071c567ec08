#include "widgets/picture_button.h"

#include <QFile>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// The names of the pictures that carry no caption, or whose caption is not their name.
struct ArtworkName
{
    const char* resource;
    const char* name;
};
const ArtworkName kArtworkNames[] = {
    {":/art/card/first.svg", "Prima scheda"},
    {":/art/card/prev.svg", "Scheda precedente"},
    {":/art/card/next.svg", "Scheda successiva"},
    {":/art/card/last.svg", "Ultima scheda"},
    {":/art/card/del_data.svg", "Cancella la data"},
    {":/art/card/salva_foto.svg", "Salva la foto"},
    {":/art/card/zoom_foto.svg", "Ingrandisci la foto"},
    {":/art/card/canc_foto.svg", "Cancella"},
    {":/art/launcher/info.svg", "Informazioni"},
    {":/art/launcher/guida.svg", "Guida"},
    {":/art/launcher/app01.svg", "Magazzino Prodotti"},
    {":/art/launcher/app02.svg", "Scadenze Imminenti"},
    {":/art/launcher/site.svg", "Sito web"},
    {":/art/launcher/copyright.svg", "Copyright"},
    {":/art/launcher/exit.svg", "Esci"},
    {":/art/help/email.svg", "Posta elettronica"},
    {":/art/help/web.svg", "Sito web"},
    {":/art/help/pdf.svg", "Guida in PDF"},
    {":/art/output/excel.svg", "Esporta"},
    {":/art/output/guida.svg", "Guida"},
    {":/art/output/esci.svg", "Esci"},
};

// The text the artwork draws, each line once (a caption's shadow repeats it), joined by spaces.
QString captionOf(const QString& resource)
{
    for (const ArtworkName& entry : kArtworkNames) {
        if (resource == QLatin1String(entry.resource))
            return QString::fromUtf8(entry.name);
    }
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList lines;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("text"))
            continue;
        const QString line = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        if (!line.isEmpty() && !lines.contains(line))
            lines.append(line);
    }
    return lines.join(QLatin1Char(' '));
}

} // namespace

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPicture(const QString& resource)
{
    m_picture = resource;
    delete m_renderer;
    m_renderer = new QSvgRenderer(resource, this);
    m_caption = captionOf(resource);
    update();
}

QSize PictureButton::sizeHint() const
{
    return m_renderer && m_renderer->isValid() ? m_renderer->defaultSize() : QSize(24, 24);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_renderer && m_renderer->isValid())
        m_renderer->render(&painter, QRectF(rect()));
    // A light veil under the mouse, a darker one while pressed.
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 40));
    else if (underMouse())
        painter.fillRect(rect(), QColor(255, 255, 255, 50));
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses it as Space does (which QAbstractButton handles).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool PictureButton::acts() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked)) ||
           isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::pressed)) ||
           isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::released));
}
