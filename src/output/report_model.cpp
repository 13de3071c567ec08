/*
 * Turns a report's bands into pages of objects placed in millimetres from the paper's corner, and
 * builds and fills the list report. prepare feeds the bands in list order to a Layout, which keeps
 * a vertical cursor on the last page and opens a new page when a band does not fit. A template is
 * meant to be filled first and prepared afterwards, since the layout works from the band heights
 * and line counts it finds. The report itself is not changed by the layout: objects are copied
 * onto the pages.
 */
#include "output/report_model.h"

#include "common/formats.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Tolerance in millimetres for position checks, and in lines when counting how many fit. It keeps
// rounding errors from pushing out a band or line that fits exactly.
constexpr double kEpsilon = 1e-6;
constexpr quint32 kWhite = 0xFFFFFFFF;
constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kSlateGrey = 0xFF708090;

// Takes the object by value, so the replacement touches the copy on the page and the report keeps
// its "[DATE]" for another printing.
Object withDate(Object object, const QString& date)
{
    if (!object.expandsDate)
        return object;
    for (QString& line : object.lines)
        line.replace(QStringLiteral("[DATE]"), date);
    return object;
}

// The text object of a splitting band whose lines flow across pages: the one with most lines.
const Object* flowingObject(const Band& band)
{
    // Objects without lines are passed over, so split can divide by the line count. On a tie the
    // first object wins; nullptr means the band has nothing to flow and is placed whole.
    const Object* flowing = nullptr;
    for (const Object& o : band.objects) {
        if (o.kind == ObjectKind::Text && !o.lines.isEmpty() &&
            (!flowing || o.lines.size() > flowing->lines.size()))
            flowing = &o;
    }
    return flowing;
}

// The state of one layout run: the pages made so far and m_y, the top of the next band on the last
// page. It keeps a reference to the Page, which must outlive it.
class Layout
{
public:
    Layout(const Page& page, const QString& date) : m_page(page), m_date(date)
    {
        // The first page exists before any band arrives, so an empty report still gives one page
        // and place can index page 0.
        m_pages.append(PreparedPage{});
        m_y = top();
    }

    void addBand(const Band& band)
    {
        // An overlay goes on the first page wherever it stands in the band list, and leaves m_y
        // alone so that the other bands flow as if it were absent.
        if (band.kind == BandKind::Overlay) {
            for (const Object& o : band.objects)
                place(0, o, top(), o.lines);
            return;
        }
        if (m_y + band.heightMm <= bottom() + kEpsilon) {
            placeWhole(band);
            return;
        }
        const Object* flowing = band.allowSplit ? flowingObject(band) : nullptr;
        if (!flowing) {
            // A band already at the top of a page gains nothing from a new one; without this test,
            // a band taller than the page would leave a blank page before it. Such a band is
            // placed whole and runs past the bottom margin.
            if (m_y > top() + kEpsilon)
                newPage();
            placeWhole(band);
            return;
        }
        split(band, *flowing);
    }

    QList<PreparedPage> pages() const { return m_pages; }

private:
    double top() const { return m_page.marginsMm.top(); }
    double bottom() const { return m_page.heightMm - m_page.marginsMm.bottom(); }
    double left() const { return m_page.marginsMm.left(); }

    void newPage()
    {
        m_pages.append(PreparedPage{});
        m_y = top();
    }

    // A negative height means the object's own; split passes the height of the part that falls on
    // the page.
    void place(qsizetype page, const Object& o, double bandTop, const QStringList& lines,
               double height = -1)
    {
        Object copy = o;
        copy.lines = lines;
        const QRectF rect(left() + o.placeMm.left(), bandTop + o.placeMm.top(), o.placeMm.width(),
                          height < 0 ? o.placeMm.height() : height);
        m_pages[page].objects.append({withDate(std::move(copy), m_date), rect});
    }

    void placeWhole(const Band& band)
    {
        for (const Object& o : band.objects)
            place(m_pages.size() - 1, o, m_y, o.lines);
        m_y += band.heightMm;
    }

    // The band's lines flow down this page and the next ones; the band's other objects stand
    // with its first part, and the room below the flowing object follows its last part.
    void split(const Band& band, const Object& flowing)
    {
        // For example, 60 list lines of 3.392 mm start at 18 mm on a page whose bottom is at 200
        // mm. The room of 182 mm holds 53 lines, and the other 7 go to the second page from 10 mm
        // down.
        const qsizetype count = flowing.lines.size();
        const double lineHeight = flowing.placeMm.height() / double(count);
        qsizetype done = 0;
        bool first = true;
        while (done < count) {
            const double room = bottom() - (m_y + flowing.placeMm.top());
            qsizetype fit =
                lineHeight > 0 ? qsizetype(std::floor(room / lineHeight + kEpsilon)) : count - done;
            // Not even one line fits below what is already on the page, so the band starts on the
            // next one. Nothing has been placed in this turn, and first is unchanged, so the
            // band's other objects move along with the text.
            if (fit <= 0 && m_y > top() + kEpsilon) {
                newPage();
                continue;
            }
            // At the top of a page at least one line is placed even if it is too tall; otherwise
            // the loop would never end.
            fit = std::clamp<qsizetype>(fit, 1, count - done);
            const qsizetype page = m_pages.size() - 1;
            if (first) {
                for (const Object& o : band.objects) {
                    // Compared by address, so flowing must be an element of this band's own list
                    // and not a copy.
                    if (&o != &flowing)
                        place(page, o, m_y, o.lines);
                }
                first = false;
            }
            // The height is cut to the lines on this page. The painter divides the box by its line
            // count, so this keeps the line spacing equal on every part.
            place(page, flowing, m_y, flowing.lines.mid(done, fit), fit * lineHeight);
            done += fit;
            // The object's top offset counts again on each page, because place adds it to every
            // part.
            m_y += flowing.placeMm.top() + fit * lineHeight;
            if (done < count)
                newPage();
        }
        const double below = band.heightMm - (flowing.placeMm.top() + flowing.placeMm.height());
        // Stopping at the bottom margin means leftover space never opens a page by itself; the
        // next band with any height then starts a new one.
        m_y = std::min(m_y + std::max(0.0, below), bottom());
    }

    const Page& m_page;
    QString m_date;
    QList<PreparedPage> m_pages;
    double m_y = 0;
};

Object textObject(const QString& name, QRectF place, Font font, quint32 textColor,
                  quint32 fillColor, Qt::Alignment alignment, const QString& text)
{
    Object o;
    o.name = name;
    o.placeMm = place;
    o.font = std::move(font);
    o.textColor = textColor;
    o.fillColor = fillColor;
    o.alignment = alignment;
    o.setText(text);
    return o;
}

} // namespace

Object* Report::findObject(const QString& name)
{
    for (Band& band : bands) {
        for (Object& o : band.objects) {
            if (o.name == name)
                return &o;
        }
    }
    return nullptr;
}

const Object* Report::findObject(const QString& name) const
{
    return const_cast<Report*>(this)->findObject(name);
}

Band* Report::findBand(const QString& name)
{
    for (Band& band : bands) {
        if (band.name == name)
            return &band;
    }
    return nullptr;
}

QList<PreparedPage> prepare(const Report& report, QDate printDate)
{
    // Only Overlay is treated apart by kind. Title, data and footer come out in the order of the
    // list, so that order must be right in the report.
    Layout layout(report.page, dateText(printDate));
    for (const Band& band : report.bands)
        layout.addBand(band);
    return layout.pages();
}

Report listReportTemplate()
{
    Report r;
    r.name = QStringLiteral("Riepilogo dati");
    r.page.widthMm = 297;
    r.page.heightMm = 210;
    r.page.orientation = Orientation::Landscape;
    r.page.paperSize = 9;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    Band title{QStringLiteral("ReportTitle"), BandKind::ReportTitle, 8, false, {}};
    title.objects.append(textObject(QStringLiteral("txtTitolo"), QRectF(2, 1, 273, 5),
                                    Font{QStringLiteral("Verdana"), 9, true}, kWhite, kSlateGrey,
                                    centred, QStringLiteral("Riepilogo")));

    Band data{QStringLiteral("MasterData"), BandKind::MasterData, 28, true, {}};
    Object lines = textObject(QStringLiteral("txtRiepilogo"), QRectF(3, 0, 273, 27),
                              Font{QStringLiteral("Courier New"), 8, false}, kBlack, 0,
                              Qt::AlignLeft | Qt::AlignTop, QString());
    // setText on an empty string leaves one empty line; clearing makes the template truly without
    // lines.
    lines.lines.clear();
    data.objects.append(lines);

    Band footer{QStringLiteral("Footer"), BandKind::Footer, 8, false, {}};
    Object printed = textObject(QStringLiteral("txtPagina"), QRectF(3, 2, 272, 5),
                                Font{QStringLiteral("Verdana"), 8, true}, kWhite, kSlateGrey,
                                centred, QStringLiteral("Stampa eseguita in data [DATE]"));
    printed.expandsDate = true;
    footer.objects.append(printed);

    r.bands = {title, data, footer};
    return r;
}

void fillListReport(Report& report, const QString& title, const QStringList& lines)
{
    if (Object* t = report.findObject(QStringLiteral("txtTitolo")))
        t->setText(title);
    Object* text = report.findObject(QStringLiteral("txtRiepilogo"));
    Band* band = report.findBand(QStringLiteral("MasterData"));
    if (!text || !band)
        return;
    text->lines.clear();
    for (const QString& line : lines)
        text->lines.append(line);
    // Each line takes 12.822 / 3.77953 = 3.392 mm. The extra 10 units add about 2.65 mm below the
    // text, so 50 lines give a text of 169.6 mm in a band of 172.3 mm. The band must grow with the
    // text, since its height decides whether it splits.
    const double heightUnits = double(lines.size()) * kListLineUnits;
    text->placeMm.setHeight(unitsToMm(heightUnits));
    band->heightMm = unitsToMm(heightUnits + 10);
}

} // namespace report
