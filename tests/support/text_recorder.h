#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>

// A paint device of pages that keeps the text drawn on it: each piece with its page and whether
// it was drawn inside the painter's clip. A piece drawn outside the clip shows nowhere on paper,
// but a PDF holds it in the page's text all the same.
class TextRecorder final : public QPaintDevice
{
public:
    struct Piece
    {
        int page;
        QString text;
        bool shown;
    };

    TextRecorder(QSize pixels, int dotsPerInch)
        : m_engine(this), m_pixels(pixels), m_dotsPerInch(dotsPerInch)
    {
    }
    ~TextRecorder() override = default;
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    bool newPage()
    {
        ++m_page;
        return true;
    }
    int pageCount() const { return m_page + 1; }
    const QList<Piece>& pieces() const { return m_pieces; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_pixels.width();
        case PdmHeight:
            return m_pixels.height();
        case PdmWidthMM:
            return qRound(m_pixels.width() * 25.4 / m_dotsPerInch);
        case PdmHeightMM:
            return qRound(m_pixels.height() * 25.4 / m_dotsPerInch);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dotsPerInch;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Draws nothing; the text items are recorded, with the point where each one starts.
    class Engine final : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QPainter* on = painter();
            const bool shown = !on->hasClipping() || on->clipBoundingRect().contains(p);
            m_device->m_pieces.append({m_device->m_page, item.text(), shown});
        }

    private:
        TextRecorder* m_device;
    };

    mutable Engine m_engine;
    QSize m_pixels;
    int m_dotsPerInch;
    int m_page = 0;
    QList<Piece> m_pieces;
};
