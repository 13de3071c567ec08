/*
 * Draws a button from an SVG renderer that setPicture replaces, with a veil showing the mouse
 * state.
 */
#include "widgets/picture_button.h"

#include <QPainter>
#include <QSvgRenderer>

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint when the mouse enters or leaves, which the veil in paintEvent relies on.
    setAttribute(Qt::WA_Hover);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPicture(const QString& resource)
{
    m_picture = resource;
    // Null at the first call, which delete accepts; later the old renderer also leaves the
    // button's children, so it is not deleted twice.
    delete m_renderer;
    m_renderer = new QSvgRenderer(resource, this);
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
