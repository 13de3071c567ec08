#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

// A small report model of our own: a page, bands stacked from the top of the printable area,
// and named objects placed in millimetres inside their band, each with a font and a text (or a
// picture, a line or a frame). `prepare` lays a report out into pages; a painter draws them.
namespace report {

// The report engine's units: 1/96 inch.
inline constexpr double kUnitsPerMm = 3.77953;
constexpr double unitsToMm(double units)
{
    return units / kUnitsPerMm;
}

struct Font
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
};

enum class ObjectKind {
    Text,    // its lines, one under the other, clipped at its box
    Picture, // an encoded image (PNG, JPEG, SVG...) fitted into its box
    Line,    // a horizontal line along the top of its box
    Frame,   // a rectangle outline
};

struct Object
{
    QString name;
    ObjectKind kind = ObjectKind::Text;
    QRectF placeMm; // left and top from its band's left and top edge; width and height
    Font font;
    quint32 textColor = 0xFF000000; // ARGB
    quint32 fillColor = 0;          // ARGB; a zero alpha paints no ground
    quint32 lineColor = 0xFF000000; // of a line or frame
    double lineWidthMm = 0.26;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QStringList lines;
    QByteArray picture;
    bool keepAspect = true; // a picture keeps its proportions, centred in its box
    // "[DATE]" in the text becomes the print date (a template's own text); other texts, such
    // as a card's fields, are printed exactly as typed.
    bool expandsDate = false;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    void setText(const QString& text) { lines = text.split(QLatin1Char('\n')); }
};

enum class BandKind {
    ReportTitle, // once, at the top of the first page
    MasterData,  // once; may split across pages when allowed
    Footer,      // once, after the master data band
    Overlay,     // no band: its objects stand on the printable area of the first page
};

struct Band
{
    QString name;
    BandKind kind = BandKind::MasterData;
    double heightMm = 0;
    bool allowSplit = false;
    QList<Object> objects;
};

enum class Orientation { Portrait, Landscape };

struct Page
{
    // Paper as it lies in the orientation given: A4 landscape is 297 x 210.
    double widthMm = 210;
    double heightMm = 297;
    Orientation orientation = Orientation::Portrait;
    int paperSize = 9; // the paper code: 9 is A4
    QMarginsF marginsMm{10, 10, 10, 10};

    double printableWidthMm() const { return widthMm - marginsMm.left() - marginsMm.right(); }
};

class Report
{
public:
    QString name;
    Page page;
    QList<Band> bands;

    // The first object or band of that name; nullptr when there is none.
    Object* findObject(const QString& name);
    const Object* findObject(const QString& name) const;
    Band* findBand(const QString& name);
};

// An object placed on a prepared page: its box in millimetres from the paper's top-left
// corner, and (for a text) the lines that fall on this page.
struct PlacedObject
{
    Object object;
    QRectF rectMm;
};

struct PreparedPage
{
    QList<PlacedObject> objects;
};

// Lays the report out. Bands follow one another from the top margin down; a band that does
// not fit in what is left of the page goes to the next page, except a splitting band, which
// fills the page with as many of its text lines as fit (each line the object's height divided
// by its line count) and goes on at the top of the next. "[DATE]" in the text of an object
// that expands the date becomes the print date as dd/mm/yyyy. There is always at least one page.
QList<PreparedPage> prepare(const Report& report, QDate printDate);

// The list report as designed ("Riepilogo dati"): A4 landscape, the title band with
// txtTitolo, the data band MasterData with txtRiepilogo (splitting across pages) and the
// footer with txtPagina, "Stampa eseguita in data [DATE]".
Report listReportTemplate();

// Fills the list report: the title into txtTitolo, the lines into txtRiepilogo, whose height
// becomes 12.822 units a line, and MasterData 10 units taller than that.
void fillListReport(Report& report, const QString& title, const QStringList& lines);

inline constexpr double kListLineUnits = 12.822;

} // namespace report
