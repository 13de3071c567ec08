/*
 * Builds the printed product card in two stages: a template with every object at a fixed place in
 * millimetres, then a fill that finds the objects by name and replaces their texts. The cost and
 * stock are checked before the template is built, so an unreadable number yields its text and no
 * partial report. Captions, values and template all use the same row numbers, from 1 to kCardRows,
 * and the object names derived from them are the only link between the two stages. The other
 * functions prepare the strings that the fill puts in place.
 */
#include "output/card_report.h"

#include "common/formats.h"
#include "common/text.h"

namespace report {

namespace {

// Colours are 0xAARRGGBB, here with full alpha. The value texts pass 0 as their fill instead,
// which has zero alpha.
constexpr quint32 kWhite = 0xFFFFFFFF;
constexpr quint32 kBlack = 0xFF000000;
constexpr quint32 kDarkOrange = 0xFFFF8C00;
constexpr quint32 kTeal = 0xFF008080;

// Captions span 3 to 55 mm and values 60 to 188 mm. The separator lines, title and footer end at
// 188 mm too, inside the 190 mm that the side margins leave on the page.
constexpr double kCaptionX = 3;
constexpr double kValueX = 60;
constexpr double kCaptionWidth = 52;
constexpr double kValueWidth = 128;
constexpr double kRowHeight = 6;

// The small folder drawn at the top-left corner of the page.
constexpr char kEmblemSvg[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="170" height="130" viewBox="0 0 170 130">)"
    R"(<path d="M8 22 h52 l12 12 h88 v88 h-152 z" fill="#E8A33D" stroke="#9C5A12" )"
    R"(stroke-width="4" stroke-linejoin="round"/>)"
    R"(<path d="M8 46 h152 v76 h-152 z" fill="#F6C164" stroke="#9C5A12" stroke-width="4" )"
    R"(stroke-linejoin="round"/>)"
    R"(<rect x="52" y="62" width="66" height="10" rx="3" fill="#FFFFFF" opacity="0.85"/>)"
    R"(<rect x="52" y="80" width="44" height="10" rx="3" fill="#FFFFFF" opacity="0.85"/>)"
    R"(</svg>)";

// Entry 0 belongs to row 1. The order has to match CardValues::rows for the typed rows, since
// caption and value are paired by number alone. The accented letter is read back as UTF-8, so
// these literals have to be compiled as UTF-8.
const char* const kCaptions[kCardRows] = {
    "Codice articolo:",
    "Costo unitario:",
    "Nome prodotto:",
    "Giacenza attuale:",
    "Aspetto esteriore del bene:",
    "Categoria merceologica:",
    "Caratteristiche:",
    "Collocazione in magazzino:",
    "Ditta fornitrice:",
    "Agente:",
    "Recapito telefonico",
    "Documento di acquisto:",
    "Modalit\u00E0 di pagamento:",
    "Data scadenza:",
    "Note:",
    "Prezzo di vendita:",
    "Valore totale:",
    "Pagato:",
};

// Pads the row to two digits: "txtCampo" and 3 give "txtCampo03". The template and the fill both
// build their names here, which keeps them in step.
QString rowName(const char* prefix, int row)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

Object textObject(const QString& name, QRectF place, double pointSize, quint32 textColor,
                  quint32 fillColor, Qt::Alignment alignment, const QString& text)
{
    Object o;
    o.name = name;
    o.kind = ObjectKind::Text;
    o.placeMm = place;
    o.font = Font{QStringLiteral("Arial"), pointSize, false};
    o.textColor = textColor;
    o.fillColor = fillColor;
    o.alignment = alignment;
    o.wordWrap = false;
    // One line, whatever the text holds.
    o.lines = QStringList{text};
    return o;
}

Object lineObject(const QString& name, double x, double y, double length)
{
    Object o;
    o.name = name;
    o.kind = ObjectKind::Line;
    o.placeMm = QRectF(x, y, length, 0);
    return o;
}

// A name that is not in the report is passed over silently, so renaming an object in the template
// without changing the fill leaves its design-time text on the printed card.
void setLine(Report& report, const QString& name, const QString& text)
{
    if (Object* o = report.findObject(name))
        o->lines = QStringList{text};
}

} // namespace

CardLayout cardLayoutOf(const QString& choice)
{
    // The comparison is exact and case-sensitive after trimming: " con " selects the photo, "Con"
    // does not.
    return trimText(choice) == QLatin1String("con") ? CardLayout::WithPhoto
                                                    : CardLayout::WithoutPhoto;
}

QString cardRowCaption(int row)
{
    if (row < 1 || row > kCardRows)
        return QString();
    return QString::fromUtf8(kCaptions[row - 1]);
}

// stock() and cost() are references into rows, so the defaults also reach the printed rows 04 and
// 02, as well as the value line computed from them.
void applyNumberDefaults(CardValues& values)
{
    if (trimText(values.stock()).isEmpty())
        values.stock() = QStringLiteral("0");
    if (trimText(values.cost()).isEmpty())
        values.cost() = QStringLiteral("0,00");
}

ValueLine valueLine(const QString& cost, const QString& stock)
{
    // When both texts are unreadable only the stock is reported. The text goes back as typed,
    // without trimming, so the message quotes exactly what the field holds.
    const std::optional<double> quantity = readNumber(stock);
    if (!quantity)
        return {std::nullopt, stock};
    const std::optional<double> unitCost = readNumber(cost);
    if (!unitCost)
        return {std::nullopt, cost};
    const double total = *quantity * *unitCost;
    return {QStringLiteral("Costo unitario (\u20AC ") + trimText(cost) +
                QStringLiteral(") x giacenza (") + trimText(stock) +
                QStringLiteral(" pezzi) = \u20AC ") + numberText(total),
            QString()};
}

QString unreadableNumberMessage(const QString& text)
{
    return QStringLiteral("'%1' non \u00E8 un numero valido.").arg(text);
}

QString regionalLongTime(QTime time, const QLocale& locale)
{
    // Qt's long time format ends in the time zone ("HH:mm:ss t"); the printed time is hours,
    // minutes and seconds only, so every unquoted "t" goes, with the blanks before it.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    // Text between quotes is literal in a time format, so a "t" inside it stays. A doubled quote
    // flips the flag twice and leaves the state as it was.
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            kept += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            // With "HH:mm:ss t" the blank has already been kept when the "t" is reached; it is
            // removed here, leaving "HH:mm:ss".
            while (kept.endsWith(QLatin1Char(' ')))
                kept.chop(1);
        } else {
            kept += c;
        }
    }
    // Trimming covers a zone at the start: "t HH:mm:ss" would otherwise leave a leading blank.
    return locale.toString(time, kept.trimmed());
}

QString cardFooter(QDate date, const QString& timeText)
{
    return QStringLiteral("Stampa eseguita in data ") + dateText(date) +
           QStringLiteral(" alle ore ") + timeText;
}

Report cardReportTemplate(CardLayout layout)
{
    Report r;
    r.name = QStringLiteral("Scheda informativa");
    r.page.widthMm = 210;
    r.page.heightMm = 297;
    r.page.orientation = Orientation::Portrait;
    r.page.paperSize = 9;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10);

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Positions count from the corner of the printable area, 190 by 277 mm after the margins, and
    // not from the edge of the paper.
    Band page{QStringLiteral("Page"), BandKind::Overlay, 0, false, {}};
    QList<Object>& objects = page.objects;

    Object emblem;
    emblem.name = QStringLiteral("imgEmblema");
    emblem.kind = ObjectKind::Picture;
    emblem.placeMm = QRectF(3, 3, 17, 13);
    emblem.picture = QByteArray(kEmblemSvg);
    objects.append(emblem);

    objects.append(textObject(QStringLiteral("txtTitolo"), QRectF(23, 3, 165, 9), 16, kWhite,
                              kDarkOrange, centred, QStringLiteral("Titolo Scheda")));
    objects.append(lineObject(QStringLiteral("linSepara01"), 23, 16, 165));

    const bool withPhoto = layout == CardLayout::WithPhoto;
    // The box exists only in this layout and has no picture until buildCardReport() sets one. It
    // ends at 100 mm, 4 mm above the first row.
    if (withPhoto) {
        Object photo;
        photo.name = QStringLiteral("imgFoto");
        photo.kind = ObjectKind::Picture;
        photo.placeMm = QRectF(4, 21, 183, 79);
        photo.keepAspect = true;
        objects.append(photo);
    }

    // The steps are chosen so that all 18 rows fit. With the photo the last row starts at 104 + 9
    // x 17 = 257 and ends at 263, just above the separator at 265. Without it the last row starts
    // at 24 + 10 x 17 = 194 and ends at 200, above the notes box at 204. Another row or a larger
    // step would overlap what follows.
    const double firstRow = withPhoto ? 104 : 24;
    const double rowStep = withPhoto ? 9 : 10;
    for (int n = 1; n <= kCardRows; ++n) {
        const double y = firstRow + rowStep * (n - 1);
        const QString design = QStringLiteral("Campo %1").arg(n);
        objects.append(textObject(rowName("titCampo", n),
                                  QRectF(kCaptionX, y, kCaptionWidth, kRowHeight), 9, kWhite, kTeal,
                                  left, design));
        objects.append(textObject(rowName("txtCampo", n),
                                  QRectF(kValueX, y, kValueWidth, kRowHeight), 10, kBlack, 0, left,
                                  design));
    }

    // The notes box takes the space that the higher rows free, from 204 to 261 mm; with the photo,
    // rows stand there.
    if (!withPhoto) {
        Object notes;
        notes.name = QStringLiteral("shpAppunti");
        notes.kind = ObjectKind::Frame;
        notes.placeMm = QRectF(3, 204, 185, 57);
        objects.append(notes);
        objects.append(textObject(QStringLiteral("lblAppunti"), QRectF(4, 205, 34, 4), 6, kBlack, 0,
                                  left, QStringLiteral("SPAZIO PER APPUNTI:")));
    }

    objects.append(lineObject(QStringLiteral("linSepara02"), 3, 265, 185));
    objects.append(textObject(QStringLiteral("txtCalce"), QRectF(3, 269, 185, 6), 10, kWhite,
                              kDarkOrange, centred, QStringLiteral("Termine scheda")));

    r.bands = {page};
    return r;
}

CardReport buildCardReport(CardLayout layout, const CardValues& values, const QByteArray& photo,
                           const QString& footer)
{
    // Computed first because it is the only step that can fail; the caller then gets the offending
    // text and nothing else.
    const ValueLine value = valueLine(values.cost(), values.stock());
    if (!value.text)
        return {std::nullopt, value.unreadable};

    Report r = cardReportTemplate(layout);
    r.page.orientation = Orientation::Portrait;
    if (layout == CardLayout::WithPhoto) {
        if (Object* o = r.findObject(QStringLiteral("imgFoto")))
            o->picture = photo;
    }
    setLine(r, QStringLiteral("txtTitolo"), QStringLiteral("SCHEDA PRODOTTO"));
    for (int n = 1; n <= kCardRows; ++n)
        setLine(r, rowName("titCampo", n), cardRowCaption(n));
    // Row n reads rows[n - 1], so row 4 prints the stock from rows[3]. Texts are trimmed here
    // only, and the caller's values stay as typed.
    for (int n = 1; n <= kTypedRows; ++n)
        setLine(r, rowName("txtCampo", n), trimText(values.rows[std::size_t(n - 1)]));
    // Rows 17 and 18 have no entry in the typed rows: one is calculated from cost and stock, the
    // other comes from the paid mark.
    setLine(r, rowName("txtCampo", 17), *value.text);
    setLine(r, rowName("txtCampo", 18),
            values.paid ? QStringLiteral("S\u00EC") : QStringLiteral("No"));
    setLine(r, QStringLiteral("txtCalce"), footer);
    return {std::move(r), QString()};
}

} // namespace report
