/*
 * Keeps the picture at full size and scales it anew at each paint, so resizing the control loses
 * no detail.
 */
#include "widgets/photo_view.h"

#include <QImageReader>
#include <QPainter>

PhotoView::PhotoView(QWidget* parent) : QWidget(parent) {}

void PhotoView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

bool PhotoView::loadFile(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

void PhotoView::setPicture(const QString& path)
{
    // The path is kept even when loading fails, so picture() may name a file that is not the one
    // shown.
    m_picture = path;
    loadFile(path);
}

void PhotoView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400x200 picture in a 100x100 control becomes 100x50, drawn from y = 25.
    const QSize size = m_image.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_image);
}
