#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A reading of an SVG picture good enough to judge the contrast of its texts: the filled shapes
// with their bounding boxes and colours, and the texts with an estimate of their boxes.
//
// What the model assumes (kept simple, and checked against the program's artwork by its test):
// - A text's box is estimated from its anchor, font size and number of characters: 0.6 em a
//   character wide (the average advance of Verdana, the artwork's font) and 0.73 em high above
//   the baseline (its capital height).
// - The background of a text is the topmost shape drawn before it whose every colour is opaque
//   and whose bounding box holds the text's reference point (the middle of the box's width, 0.35
//   em above the baseline). Where there is none, the picture stands on the ground of the place
//   that shows it (the caller names that colour).
// - Every semi-transparent shape drawn between that background and the text and overlapping the
//   text's box lies over the background (the gloss band of a button). Glyphs may stand on the
//   part it covers or beside it, so both are judged, unless it covers the whole box.
// - Opaque shapes drawn above the background that do not hold the reference point stand beside
//   the text (an icon next to a caption) and do not count.
// - A gradient counts by each of its stops, the worst one deciding; fill-opacity, opacity and
//   stop-opacity count, composited in sRGB as the renderers do.
// - A path's bounding box is that of its points, control points included.
// - A text drawn at fill-opacity below 0.5 is the shadow of the caption drawn over it and is not
//   judged (the test checks that such a caption follows it).

struct Rgb
{
    double r = 0; // 0 to 255 each, sRGB
    double g = 0;
    double b = 0;
};

struct PaintStop
{
    Rgb colour;
    double alpha = 1;
};

// A plain colour is one stop; a gradient its stops; "none" no stop.
using Paint = QList<PaintStop>;

struct Box
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool contains(double x, double y) const
    {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    bool overlaps(const Box& o) const
    {
        return o.left < right && o.right > left && o.top < bottom && o.bottom > top;
    }
    bool covers(const Box& o) const
    {
        return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
    }
};

struct SvgShape
{
    Box box;
    Paint fill;
};

struct SvgText
{
    QString content;
    QList<Paint> fills; // the text's own fill and that of each tspan with characters
    Box box;
    double referenceX = 0;
    double referenceY = 0;
    int shapesBefore = 0; // the shapes drawn before it
    bool faint = false;   // every colour of it below half opacity: a shadow
};

struct SvgPicture
{
    QList<SvgShape> shapes;
    QList<SvgText> texts;
    QStringList problems; // what the model cannot read: an element or a paint it does not know
};

SvgPicture readSvgPicture(const QByteArray& svg);

double relativeLuminance(const Rgb& c);
double contrastRatio(const Rgb& a, const Rgb& b);

struct Judgement
{
    double ratio = 0;
    Rgb text;
    Rgb background;
};

// The worst contrast of a text against its background, or nothing when no opaque shape lies
// under it and no ground is given.
std::optional<Judgement> judgeText(const SvgPicture& picture, const SvgText& text,
                                   std::optional<Rgb> ground);

QString colourName(const Rgb& c);
