#include "svg_contrast.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

QStringView val(const QXmlStreamAttributes& a, const char* key)
{
    return a.value(QLatin1String(key));
}

bool has(const QXmlStreamAttributes& a, const char* key)
{
    return a.hasAttribute(QLatin1String(key));
}

// x' = a x + c y + e, y' = b x + d y + f
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Affine then(const Affine& l) const // this applied after l
    {
        return {a * l.a + c * l.b, b * l.a + d * l.b,     a * l.c + c * l.d,
                b * l.c + d * l.d, a * l.e + c * l.f + e, b * l.e + d * l.f + f};
    }
    void map(double x, double y, double& outX, double& outY) const
    {
        outX = a * x + c * y + e;
        outY = b * x + d * y + f;
    }
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
};

QList<double> numbers(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?(\\d+\\.?\\d*|\\.\\d+)(e-?\\d+)?"));
    QList<double> out;
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << it.next().captured().toDouble();
    return out;
}

Affine parseTransform(const QString& text, QStringList& problems)
{
    static const QRegularExpression item(QStringLiteral("(\\w+)\\s*\\(([^)]*)\\)"));
    Affine out;
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QList<double> v = numbers(m.captured(2));
        const QString kind = m.captured(1);
        if (kind == u"translate" && !v.isEmpty()) {
            out = out.then({1, 0, 0, 1, v[0], v.value(1)});
        } else if (kind == u"scale" && !v.isEmpty()) {
            out = out.then({v[0], 0, 0, v.value(1, v[0]), 0, 0});
        } else if (kind == u"rotate" && !v.isEmpty()) {
            const double r = v[0] * M_PI / 180;
            const double cx = v.value(1), cy = v.value(2);
            out = out.then({1, 0, 0, 1, cx, cy})
                      .then({std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0})
                      .then({1, 0, 0, 1, -cx, -cy});
        } else if (kind == u"matrix" && v.size() == 6) {
            out = out.then({v[0], v[1], v[2], v[3], v[4], v[5]});
        } else {
            problems << QStringLiteral("transform %1").arg(m.captured());
        }
    }
    return out;
}

std::optional<Rgb> parseColour(QStringView text)
{
    if (!text.startsWith(u'#'))
        return std::nullopt;
    QString hex = text.mid(1).toString();
    if (hex.size() == 3)
        hex = QString(2, hex[0]) + QString(2, hex[1]) + QString(2, hex[2]);
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok || hex.size() != 6)
        return std::nullopt;
    return Rgb{double((v >> 16) & 0xFF), double((v >> 8) & 0xFF), double(v & 0xFF)};
}

// The points of a path, control points included, in its own coordinates.
QList<std::pair<double, double>> pathPoints(const QString& d, double& reach)
{
    static const QRegularExpression token(
        QStringLiteral("[MmLlHhVvCcSsQqTtAaZz]|-?(\\d+\\.?\\d*|\\.\\d+)(e-?\\d+)?"));
    QList<std::pair<double, double>> points;
    QChar command;
    QList<double> args;
    double x = 0, y = 0, startX = 0, startY = 0;
    const auto arity = [](QChar c) {
        switch (c.toUpper().unicode()) {
        case 'H':
        case 'V':
            return 1;
        case 'C':
            return 6;
        case 'S':
        case 'Q':
            return 4;
        case 'A':
            return 7;
        case 'Z':
            return 0;
        default:
            return 2;
        }
    };
    const auto step = [&] {
        const bool relative = command.isLower();
        const double ox = relative ? x : 0, oy = relative ? y : 0;
        const QChar upper = command.toUpper();
        if (upper == u'H') {
            x = ox + args[0];
        } else if (upper == u'V') {
            y = oy + args[0];
        } else if (upper == u'A') {
            // An arc stays within its radii of its ends.
            reach = std::max({reach, args[0], args[1]});
            points << std::pair{x, y};
            x = ox + args[5];
            y = oy + args[6];
        } else {
            for (int i = 0; i + 1 < args.size() - 2; i += 2)
                points << std::pair{ox + args[i], oy + args[i + 1]};
            x = ox + args[args.size() - 2];
            y = oy + args[args.size() - 1];
        }
        points << std::pair{x, y};
        if (upper == u'M') {
            startX = x;
            startY = y;
            command = relative ? u'l' : u'L'; // further pairs are lines
        }
        args.clear();
    };
    for (auto it = token.globalMatch(d); it.hasNext();) {
        const QString t = it.next().captured();
        if (t[0].isLetter()) {
            command = t[0];
            if (command.toUpper() == u'Z') {
                x = startX;
                y = startY;
            }
            continue;
        }
        args << t.toDouble();
        if (!command.isNull() && args.size() == arity(command))
            step();
    }
    return points;
}

struct Style
{
    Affine transform;
    QString fill = QStringLiteral("#000000");
    double fillOpacity = 1;
    double opacity = 1;
    double fontSize = 16;
    QString anchor = QStringLiteral("start");
    bool inDefs = false;
};

Style childStyle(const Style& parent, const QXmlStreamAttributes& a, QStringList& problems)
{
    Style s = parent;
    if (has(a, "transform"))
        s.transform =
            parent.transform.then(parseTransform(val(a, "transform").toString(), problems));
    if (has(a, "fill"))
        s.fill = val(a, "fill").toString();
    if (has(a, "fill-opacity"))
        s.fillOpacity = val(a, "fill-opacity").toDouble();
    if (has(a, "opacity"))
        s.opacity *= val(a, "opacity").toDouble();
    if (has(a, "font-size"))
        s.fontSize = val(a, "font-size").toDouble();
    if (has(a, "text-anchor"))
        s.anchor = val(a, "text-anchor").toString();
    if (has(a, "style"))
        problems << QStringLiteral("style attribute");
    return s;
}

using Gradients = QHash<QString, Paint>;

Gradients readGradients(const QByteArray& svg, QStringList& problems)
{
    Gradients out;
    QXmlStreamReader xml(svg);
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"linearGradient" || xml.name() == u"radialGradient") {
            current = val(a, "id").toString();
            out[current];
            if (has(a, "href") || has(a, "xlink:href"))
                problems << QStringLiteral("gradient %1 refers to another").arg(current);
        } else if (xml.name() == u"stop") {
            const auto colour = parseColour(val(a, "stop-color"));
            if (!colour)
                problems << QStringLiteral("stop colour in %1").arg(current);
            const double alpha = has(a, "stop-opacity") ? val(a, "stop-opacity").toDouble() : 1.0;
            out[current] << PaintStop{colour.value_or(Rgb{}), alpha};
        }
    }
    return out;
}

Paint resolvePaint(const Style& s, const Gradients& gradients, QStringList& problems)
{
    static const QRegularExpression url(QStringLiteral("^url\\(#([^)]+)\\)$"));
    Paint paint;
    if (s.fill == u"none")
        return paint;
    if (const auto m = url.match(s.fill); m.hasMatch()) {
        if (!gradients.contains(m.captured(1)))
            problems << QStringLiteral("unknown paint %1").arg(s.fill);
        paint = gradients.value(m.captured(1));
    } else if (const auto colour = parseColour(s.fill)) {
        paint << PaintStop{*colour, 1};
    } else {
        problems << QStringLiteral("paint %1").arg(s.fill);
    }
    for (PaintStop& stop : paint)
        stop.alpha *= s.fillOpacity * s.opacity;
    return paint;
}

Box mappedBox(const Affine& t, double left, double top, double right, double bottom)
{
    Box out{1e9, 1e9, -1e9, -1e9};
    for (const auto& [x, y] :
         {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        double mx = 0, my = 0;
        t.map(x, y, mx, my);
        out = {std::min(out.left, mx), std::min(out.top, my), std::max(out.right, mx),
               std::max(out.bottom, my)};
    }
    return out;
}

std::optional<Box> shapeBox(QStringView name, const QXmlStreamAttributes& a, const Affine& t)
{
    const auto n = [&](const char* key) { return val(a, key).toDouble(); };
    if (name == u"rect")
        return mappedBox(t, n("x"), n("y"), n("x") + n("width"), n("y") + n("height"));
    if (name == u"circle")
        return mappedBox(t, n("cx") - n("r"), n("cy") - n("r"), n("cx") + n("r"), n("cy") + n("r"));
    if (name == u"ellipse")
        return mappedBox(t, n("cx") - n("rx"), n("cy") - n("ry"), n("cx") + n("rx"),
                         n("cy") + n("ry"));
    if (name == u"path") {
        double reach = 0;
        const auto points = pathPoints(val(a, "d").toString(), reach);
        if (points.isEmpty())
            return std::nullopt;
        Box local{1e9, 1e9, -1e9, -1e9};
        for (const auto& [x, y] : points)
            local = {std::min(local.left, x - reach), std::min(local.top, y - reach),
                     std::max(local.right, x + reach), std::max(local.bottom, y + reach)};
        return mappedBox(t, local.left, local.top, local.right, local.bottom);
    }
    return std::nullopt;
}

void finishText(SvgText& text, const Style& s, double x, double y)
{
    text.content = text.content.simplified();
    double ax = 0, ay = 0;
    s.transform.map(x, y, ax, ay);
    const double em = s.fontSize * s.transform.scale();
    const double width = 0.6 * em * text.content.size();
    const double left = s.anchor == u"middle" ? ax - width / 2
                        : s.anchor == u"end"  ? ax - width
                                              : ax;
    text.box = {left, ay - 0.73 * em, left + width, ay};
    text.referenceX = left + width / 2;
    text.referenceY = ay - 0.35 * em;
    text.faint = std::all_of(text.fills.cbegin(), text.fills.cend(), [](const Paint& p) {
        return std::all_of(p.cbegin(), p.cend(), [](const PaintStop& s) { return s.alpha < 0.5; });
    });
}

} // namespace

SvgPicture readSvgPicture(const QByteArray& svg)
{
    SvgPicture out;
    const Gradients gradients = readGradients(svg, out.problems);
    static const QStringList kGroups = {QStringLiteral("svg"), QStringLiteral("g")};
    static const QStringList kDefs = {QStringLiteral("defs"), QStringLiteral("linearGradient"),
                                      QStringLiteral("radialGradient"), QStringLiteral("stop")};
    static const QStringList kShapes = {QStringLiteral("rect"), QStringLiteral("circle"),
                                        QStringLiteral("ellipse"), QStringLiteral("path")};
    QXmlStreamReader xml(svg);
    QList<Style> styles{Style{}};
    std::optional<SvgText> text;
    double textX = 0, textY = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const auto a = xml.attributes();
            styles << childStyle(styles.last(), a, out.problems);
            Style& s = styles.last();
            if (kDefs.contains(name)) {
                s.inDefs = true;
            } else if (s.inDefs || kGroups.contains(name)) {
            } else if (kShapes.contains(name)) {
                const Paint fill = resolvePaint(s, gradients, out.problems);
                const auto box = shapeBox(name, a, s.transform);
                if (!fill.isEmpty() && box)
                    out.shapes << SvgShape{*box, fill};
            } else if (name == u"text" && !text) {
                text = SvgText{};
                text->shapesBefore = int(out.shapes.size());
                textX = numbers(val(a, "x").toString()).value(0);
                textY = numbers(val(a, "y").toString()).value(0);
            } else if (name != u"tspan" || !text) {
                out.problems << QStringLiteral("element %1").arg(name);
            }
        } else if (token == QXmlStreamReader::Characters && text && !xml.isWhitespace()) {
            text->content += xml.text();
            text->fills << resolvePaint(styles.last(), gradients, out.problems);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"text" && text) {
                finishText(*text, styles.last(), textX, textY);
                out.texts << *text;
                text.reset();
            }
            styles.removeLast();
        }
    }
    if (xml.hasError())
        out.problems << xml.errorString();
    return out;
}

double relativeLuminance(const Rgb& c)
{
    const auto channel = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrastRatio(const Rgb& a, const Rgb& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

Rgb over(const Rgb& under, const PaintStop& top)
{
    const double a = top.alpha;
    return {under.r * (1 - a) + top.colour.r * a, under.g * (1 - a) + top.colour.g * a,
            under.b * (1 - a) + top.colour.b * a};
}

bool opaque(const Paint& p)
{
    return !p.isEmpty() &&
           std::all_of(p.cbegin(), p.cend(), [](const PaintStop& s) { return s.alpha > 0.999; });
}

} // namespace

std::optional<Judgement> judgeText(const SvgPicture& picture, const SvgText& text,
                                   std::optional<Rgb> ground)
{
    int base = text.shapesBefore - 1;
    while (base >= 0 && !(opaque(picture.shapes[base].fill) &&
                          picture.shapes[base].box.contains(text.referenceX, text.referenceY)))
        --base;
    QList<Rgb> backgrounds;
    if (base >= 0) {
        for (const PaintStop& stop : picture.shapes[base].fill)
            backgrounds << stop.colour;
    } else if (ground) {
        backgrounds << *ground;
    } else {
        return std::nullopt;
    }
    for (int i = base + 1; i < text.shapesBefore; ++i) {
        const SvgShape& overlay = picture.shapes[i];
        if (opaque(overlay.fill) || !overlay.box.overlaps(text.box))
            continue;
        QList<Rgb> next;
        if (!overlay.box.covers(text.box))
            next = backgrounds;
        for (const Rgb& back : std::as_const(backgrounds))
            for (const PaintStop& stop : overlay.fill)
                next << over(back, stop);
        backgrounds = next;
    }
    std::optional<Judgement> worst;
    for (const Paint& fill : text.fills)
        for (const PaintStop& stop : fill)
            for (const Rgb& back : std::as_const(backgrounds)) {
                const Rgb seen = over(back, stop);
                const double ratio = contrastRatio(seen, back);
                if (!worst || ratio < worst->ratio)
                    worst = Judgement{ratio, seen, back};
            }
    return worst;
}

QString colourName(const Rgb& c)
{
    return QStringLiteral("#%1%2%3")
        .arg(qRound(c.r), 2, 16, QLatin1Char('0'))
        .arg(qRound(c.g), 2, 16, QLatin1Char('0'))
        .arg(qRound(c.b), 2, 16, QLatin1Char('0'))
        .toUpper();
}
