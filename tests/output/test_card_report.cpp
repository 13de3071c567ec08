/*
 * Tests the card report as data: the value line, the defaults for empty numbers, the refusal of
 * unreadable ones, the texts and places of the objects, and the footer. Nothing is painted; the
 * tests look objects up by name in the report that buildCardReport or cardReportTemplate returns,
 * and one follows them through prepare to their place on the page. Number handling runs in steps,
 * with defaults filled in first, then stock and cost read, and a report produced only if both are
 * readable. The same expectations are applied to both layouts wherever the content should not
 * depend on the layout.
 */
#include "output/card_report.h"

#include <QtTest>

using namespace report;

namespace {

const QString kEuro = QStringLiteral("\u20AC");

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The value line expected for the texts and the total.
QString expectedLine(const char* cost, const char* stock, const char* total)
{
    // Cost and stock appear as given and only the total is calculated, so "2,50", "3" and "7,5"
    // give "Costo unitario (€ 2,50) x giacenza (3 pezzi) = € 7,5".
    return QStringLiteral("Costo unitario (") + kEuro + QLatin1Char(' ') + u8(cost) +
           QStringLiteral(") x giacenza (") + u8(stock) + QStringLiteral(" pezzi) = ") + kEuro +
           QLatin1Char(' ') + u8(total);
}

CardValues sampleValues()
{
    // Each text has a blank on both sides so that the report test can prove trimming. Cost and
    // stock are set after the loop, since they replace rows 2 and 4, which must hold readable
    // numbers.
    CardValues v;
    for (int i = 0; i < kTypedRows; ++i)
        v.rows[std::size_t(i)] = QStringLiteral(" valore %1 ").arg(i + 1);
    v.cost() = QStringLiteral("2,50");
    v.stock() = QStringLiteral("3");
    return v;
}

QString rowObject(const char* prefix, int row)
{
    // Pads the row to two digits, as the object names require: row 7 becomes "txtCampo07" and row
    // 15 "txtCampo15".
    return QLatin1String(prefix) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

QString textOf(const Report& r, const QString& name)
{
    // A name that is not in the report gives a marker text with that name, so the comparison fails
    // with a readable message and no null pointer is followed.
    const Object* o = r.findObject(name);
    return o ? o->text() : QStringLiteral("<missing %1>").arg(name);
}

QStringList objectNames(const Report& r)
{
    // Names are listed band by band and duplicates are kept, so the length of the list is the true
    // number of objects.
    QStringList names;
    for (const Band& b : r.bands) {
        for (const Object& o : b.objects)
            names << o.name;
    }
    return names;
}

} // namespace

class TestCardReport : public QObject
{
    Q_OBJECT
private slots:
    void valueLine_data();
    void valueLine();
    void numberDefaults_data();
    void numberDefaults();
    void unreadableNumberStops_data();
    void unreadableNumberStops();
    void rowsOfFilledCard_data();
    void rowsOfFilledCard();
    void layoutPlaces_data();
    void layoutPlaces();
    void textsAreSingleClippedLines();
    void preparedOnOnePageFromTheMargins();
    void footer();
    void regionalTime_data();
    void regionalTime();
};

void TestCardReport::valueLine_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("line");
    QTest::newRow("2,50 x 3") << u8("2,50") << u8("3") << expectedLine("2,50", "3", "7,5");
    // A whole total loses its decimals: 2,50 times 4 is "10" and not "10,00".
    QTest::newRow("2,50 x 4 is whole") << u8("2,50") << u8("4") << expectedLine("2,50", "4", "10");
    QTest::newRow("defaults") << u8("0,00") << u8("0") << expectedLine("0,00", "0", "0");
    // Outer blanks and tabs are dropped from the typed texts, but "0,10" keeps its last zero. The
    // total must be exactly "0,3", with no trace of the error that binary floating point makes in
    // 0.1 times 3.
    QTest::newRow("texts trimmed")
        << u8(" 0,10\t") << u8(" 3 ") << expectedLine("0,10", "3", "0,3");
    QTest::newRow("negative stock") << u8("1,25") << u8("-2") << expectedLine("1,25", "-2", "-2,5");
    // The total keeps every decimal: 0,333 times 7 is 2,331 and is not cut to the two places usual
    // for money.
    QTest::newRow("no rounding") << u8("0,333") << u8("7") << expectedLine("0,333", "7", "2,331");
}

void TestCardReport::valueLine()
{
    QFETCH(QString, cost);
    QFETCH(QString, stock);
    QFETCH(QString, line);
    // The namespace is spelled out because inside this class the plain name finds the test slot
    // and not the function under test.
    const ValueLine v = report::valueLine(cost, stock);
    QVERIFY(v.text.has_value());
    QCOMPARE(*v.text, line);
}

void TestCardReport::numberDefaults_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("costAfter");
    QTest::addColumn<QString>("stockAfter");
    QTest::newRow("both empty") << u8("") << u8("") << u8("0,00") << u8("0");
    // A field with nothing but blanks or tabs counts as empty and gets its default.
    QTest::newRow("blanks and controls") << " \t" << u8("  ") << u8("0,00") << u8("0");
    // Texts that are not blank stay exactly as typed, outer blanks included; trimming is left to
    // the value line.
    QTest::newRow("typed texts stay") << u8(" 2,50") << u8("3 ") << u8(" 2,50") << u8("3 ");
    // Filling in defaults does not judge the text. Refusing "x" or "y" is left to the reading of
    // the numbers.
    QTest::newRow("non-numbers stay") << u8("x") << u8("y") << u8("x") << u8("y");
}

void TestCardReport::numberDefaults()
{
    QFETCH(QString, cost);
    QFETCH(QString, stock);
    QFETCH(QString, costAfter);
    QFETCH(QString, stockAfter);
    CardValues v;
    v.cost() = cost;
    v.stock() = stock;
    applyNumberDefaults(v);
    QCOMPARE(v.cost(), costAfter);
    QCOMPARE(v.stock(), stockAfter);
}

void TestCardReport::unreadableNumberStops_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("named");
    QTest::newRow("stock") << u8("2,50") << u8("tre") << u8("tre");
    // Neither a decimal point nor a thousands mark is accepted in a cost; the comma is the only
    // mark that appears in readable ones.
    QTest::newRow("cost with a point") << u8("2.50") << u8("3") << u8("2.50");
    QTest::newRow("cost with a thousands mark") << u8("1.000,00") << u8("3") << u8("1.000,00");
    // Both texts are unreadable here, and the stock is the one named because it is read before the
    // cost. Swapping that order would change the message the user sees.
    QTest::newRow("stock is read first") << u8("x") << u8("3 pz") << u8("3 pz");
}

void TestCardReport::unreadableNumberStops()
{
    QFETCH(QString, cost);
    QFETCH(QString, stock);
    QFETCH(QString, named);
    const ValueLine line = report::valueLine(cost, stock);
    QVERIFY(!line.text.has_value());
    QCOMPARE(line.unreadable, named);

    CardValues v = sampleValues();
    v.cost() = cost;
    v.stock() = stock;
    // The refusal must not depend on the layout: both give no report at all and pass on the
    // offending text unchanged for the message.
    for (CardLayout layout : {CardLayout::WithPhoto, CardLayout::WithoutPhoto}) {
        const CardReport built = buildCardReport(layout, v, QByteArray(), QStringLiteral("f"));
        QVERIFY(!built.report.has_value());
        QCOMPARE(built.unreadable, named);
    }
    QCOMPARE(unreadableNumberMessage(named),
             QStringLiteral("'") + named + QStringLiteral("' non \u00E8 un numero valido."));
}

void TestCardReport::rowsOfFilledCard_data()
{
    QTest::addColumn<CardLayout>("layout");
    QTest::newRow("with photo") << CardLayout::WithPhoto;
    QTest::newRow("without photo") << CardLayout::WithoutPhoto;
}

void TestCardReport::rowsOfFilledCard()
{
    QFETCH(CardLayout, layout);
    CardValues v = sampleValues();
    // Square brackets in a note must be printed as they were typed, not taken as something to
    // evaluate; only the outer blanks go.
    v.rows[14] = QStringLiteral("  [nota] tra parentesi  "); // row 15, notes
    v.paid = true;
    // The bytes are no real image, which is enough here because the report only has to carry them
    // through unchanged.
    const CardReport built = buildCardReport(layout, v, QByteArray("photo"),
                                             QStringLiteral("Stampa eseguita in data X"));
    QVERIFY(built.report.has_value());
    const Report& r = *built.report;

    const QStringList captions = {
        QStringLiteral("Codice articolo:"),
        QStringLiteral("Costo unitario:"),
        QStringLiteral("Nome prodotto:"),
        QStringLiteral("Giacenza attuale:"),
        QStringLiteral("Aspetto esteriore del bene:"),
        QStringLiteral("Categoria merceologica:"),
        QStringLiteral("Caratteristiche:"),
        QStringLiteral("Collocazione in magazzino:"),
        QStringLiteral("Ditta fornitrice:"),
        QStringLiteral("Agente:"),
        QStringLiteral("Recapito telefonico"),
        QStringLiteral("Documento di acquisto:"),
        QStringLiteral("Modalit\u00E0 di pagamento:"),
        QStringLiteral("Data scadenza:"),
        QStringLiteral("Note:"),
        QStringLiteral("Prezzo di vendita:"),
        QStringLiteral("Valore totale:"),
        QStringLiteral("Pagato:"),
    };
    // Rows count from 1 and the list from 0. The captions are checked both in the finished report
    // and as given by cardRowCaption, so the two cannot drift apart. Row 11 is the one without a
    // colon.
    for (int n = 1; n <= kCardRows; ++n) {
        QCOMPARE(textOf(r, rowObject("titCampo", n)), captions.at(n - 1));
        QCOMPARE(cardRowCaption(n), captions.at(n - 1));
    }
    for (int n = 1; n <= kTypedRows; ++n) {
        // Rows 2 and 4 hold the numbers and row 15 the note with brackets, so they do not follow
        // the "valore n" pattern and are checked separately below.
        if (n == 2 || n == 4 || n == 15)
            continue;
        QCOMPARE(textOf(r, rowObject("txtCampo", n)), QStringLiteral("valore %1").arg(n));
    }
    QCOMPARE(textOf(r, QStringLiteral("txtCampo02")), QStringLiteral("2,50"));
    QCOMPARE(textOf(r, QStringLiteral("txtCampo04")), QStringLiteral("3"));
    QCOMPARE(textOf(r, QStringLiteral("txtCampo15")), QStringLiteral("[nota] tra parentesi"));
    // Rows 17 and 18 are not typed by the user: the first is calculated from cost and stock, the
    // second is the paid flag as a word.
    QCOMPARE(textOf(r, QStringLiteral("txtCampo17")), expectedLine("2,50", "3", "7,5"));
    QCOMPARE(textOf(r, QStringLiteral("txtCampo18")), QStringLiteral("S\u00EC"));
    QCOMPARE(textOf(r, QStringLiteral("txtTitolo")), QStringLiteral("SCHEDA PRODOTTO"));
    QCOMPARE(textOf(r, QStringLiteral("txtCalce")), QStringLiteral("Stampa eseguita in data X"));
    QCOMPARE(r.name, QStringLiteral("Scheda informativa"));
    QCOMPARE(r.page.orientation, Orientation::Portrait);

    // No design-time text is left.
    for (const Band& b : r.bands) {
        for (const Object& o : b.objects) {
            QVERIFY2(!o.text().startsWith(QStringLiteral("Campo ")), qPrintable(o.name));
            QVERIFY(o.text() != QStringLiteral("Titolo Scheda"));
            QVERIFY(o.text() != QStringLiteral("Termine scheda"));
        }
    }

    const Object* photo = r.findObject(QStringLiteral("imgFoto"));
    if (layout == CardLayout::WithPhoto) {
        QVERIFY(photo);
        QCOMPARE(photo->picture, QByteArray("photo"));
    } else {
        QVERIFY(!photo);
    }

    v.paid = false;
    // Cost and stock are still readable, so a report exists even with no picture and an empty
    // footer.
    const CardReport unpaid = buildCardReport(layout, v, QByteArray(), QString());
    QCOMPARE(textOf(*unpaid.report, QStringLiteral("txtCampo18")), QStringLiteral("No"));
}

void TestCardReport::layoutPlaces_data()
{
    QTest::addColumn<CardLayout>("layout");
    QTest::addColumn<double>("firstRow");
    QTest::addColumn<double>("rowStep");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QStringList common = {QStringLiteral("imgEmblema"), QStringLiteral("txtTitolo"),
                                QStringLiteral("linSepara01"), QStringLiteral("linSepara02"),
                                QStringLiteral("txtCalce")};
    // Rows start below the photo and are packed closer. The last of 18 starts at 104 + 17 * 9 =
    // 257 mm and ends at 263, just above the line at 265.
    QTest::newRow("with photo") << CardLayout::WithPhoto << 104.0 << 9.0
                                << (common + QStringList{QStringLiteral("imgFoto")})
                                << QStringList{QStringLiteral("shpAppunti"),
                                               QStringLiteral("lblAppunti")};
    // Without the photo the rows start higher and stand 10 mm apart. The last starts at 24 + 17 *
    // 10 = 194 mm and ends at 200, which leaves room for the notes box at 204.
    QTest::newRow("without photo")
        << CardLayout::WithoutPhoto << 24.0 << 10.0
        << (common + QStringList{QStringLiteral("shpAppunti"), QStringLiteral("lblAppunti")})
        << QStringList{QStringLiteral("imgFoto")};
}

void TestCardReport::layoutPlaces()
{
    QFETCH(CardLayout, layout);
    QFETCH(double, firstRow);
    QFETCH(double, rowStep);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Works on the bare template, because places, fonts and colours do not depend on the card's
    // values.
    const Report r = cardReportTemplate(layout);

    QCOMPARE(r.page.widthMm, 210.0);
    QCOMPARE(r.page.heightMm, 297.0);
    QCOMPARE(r.page.paperSize, 9);
    QCOMPARE(r.page.marginsMm, QMarginsF(10, 10, 10, 10));
    QCOMPARE(r.bands.size(), 1);
    QCOMPARE(r.bands.first().kind, BandKind::Overlay);

    const QStringList names = objectNames(r);
    for (const QString& name : present)
        QVERIFY2(names.contains(name), qPrintable(name));
    for (const QString& name : absent)
        QVERIFY2(!names.contains(name), qPrintable(name));
    // Together with the name checks this rules out extra or doubled objects. Each row adds a
    // caption and a value, so 18 rows give 6 + 36 = 42 objects with the photo and 7 + 36 = 43
    // without.
    QCOMPARE(names.size(), present.size() + 2 * kCardRows);

    for (int n = 1; n <= kCardRows; ++n) {
        // Places are measured from the margins, not from the edge of the paper. Row 15 without the
        // photo is at 24 + 10 * 14 = 164 mm here and at 174 mm on the sheet.
        const double y = firstRow + rowStep * (n - 1);
        QCOMPARE(r.findObject(rowObject("titCampo", n))->placeMm, QRectF(3, y, 52, 6));
        QCOMPARE(r.findObject(rowObject("txtCampo", n))->placeMm, QRectF(60, y, 128, 6));
    }
    QCOMPARE(r.findObject(QStringLiteral("imgEmblema"))->placeMm, QRectF(3, 3, 17, 13));
    QCOMPARE(r.findObject(QStringLiteral("txtTitolo"))->placeMm, QRectF(23, 3, 165, 9));
    QCOMPARE(r.findObject(QStringLiteral("linSepara01"))->placeMm, QRectF(23, 16, 165, 0));
    QCOMPARE(r.findObject(QStringLiteral("linSepara02"))->placeMm, QRectF(3, 265, 185, 0));
    QCOMPARE(r.findObject(QStringLiteral("txtCalce"))->placeMm, QRectF(3, 269, 185, 6));
    if (layout == CardLayout::WithPhoto) {
        const Object* photo = r.findObject(QStringLiteral("imgFoto"));
        QCOMPARE(photo->placeMm, QRectF(4, 21, 183, 79));
        QVERIFY(photo->keepAspect);
        QCOMPARE(photo->kind, ObjectKind::Picture);
    } else {
        const Object* box = r.findObject(QStringLiteral("shpAppunti"));
        QCOMPARE(box->kind, ObjectKind::Frame);
        QCOMPARE(box->placeMm, QRectF(3, 204, 185, 57));
        const Object* label = r.findObject(QStringLiteral("lblAppunti"));
        QCOMPARE(label->placeMm, QRectF(4, 205, 34, 4));
        QCOMPARE(label->text(), QStringLiteral("SPAZIO PER APPUNTI:"));
        QCOMPARE(label->font.pointSize, 6.0);
    }

    // Fonts and colours.
    const Object* title = r.findObject(QStringLiteral("txtTitolo"));
    QCOMPARE(title->font.family, QStringLiteral("Arial"));
    QCOMPARE(title->font.pointSize, 16.0);
    // Colours are written as alpha, red, green and blue, one byte each, so a leading FF means
    // opaque.
    QCOMPARE(title->textColor, 0xFFFFFFFFu);
    QCOMPARE(title->fillColor, 0xFFFF8C00u);
    QCOMPARE(title->alignment, Qt::AlignHCenter | Qt::AlignVCenter);
    const Object* caption = r.findObject(QStringLiteral("titCampo11"));
    QCOMPARE(caption->font.pointSize, 9.0);
    QCOMPARE(caption->textColor, 0xFFFFFFFFu);
    QCOMPARE(caption->fillColor, 0xFF008080u);
    QCOMPARE(caption->alignment, Qt::AlignLeft | Qt::AlignVCenter);
    const Object* value = r.findObject(QStringLiteral("txtCampo11"));
    QCOMPARE(value->font.pointSize, 10.0);
    QCOMPARE(value->textColor, 0xFF000000u);
    // Only the alpha byte is checked: at 0 the value has no background, and the other three bytes
    // make no difference.
    QCOMPARE(value->fillColor >> 24, 0u);
    QCOMPARE(value->alignment, Qt::AlignLeft | Qt::AlignVCenter);
    const Object* footer = r.findObject(QStringLiteral("txtCalce"));
    QCOMPARE(footer->font.pointSize, 10.0);
    QCOMPARE(footer->fillColor, 0xFFFF8C00u);
}

void TestCardReport::textsAreSingleClippedLines()
{
    CardValues v = sampleValues();
    const QString note = QString(250, QLatin1Char('n'));
    v.rows[14] = note;
    const CardReport built =
        buildCardReport(CardLayout::WithoutPhoto, v, QByteArray(), QStringLiteral("f"));
    const Report& r = *built.report;
    const Object* notes = r.findObject(QStringLiteral("txtCampo15"));
    // The object keeps all 250 characters as one line. Shortening happens when the page is
    // painted, so the stored text must be neither cut nor split.
    QCOMPARE(notes->lines, QStringList{note});
    QVERIFY(!notes->wordWrap);
    QCOMPARE(notes->placeMm.size(), QSizeF(128, 6));
    // Wrapping is ruled out for every object, since the rows have a fixed height and a second line
    // would run into the next one.
    for (const Band& b : r.bands) {
        for (const Object& o : b.objects)
            QVERIFY2(!o.wordWrap, qPrintable(o.name));
    }
}

void TestCardReport::preparedOnOnePageFromTheMargins()
{
    CardValues v = sampleValues();
    v.rows[14] = QString(250, QLatin1Char('n'));
    for (CardLayout layout : {CardLayout::WithPhoto, CardLayout::WithoutPhoto}) {
        const CardReport built = buildCardReport(layout, v, QByteArray(), QStringLiteral("f"));
        const QList<PreparedPage> pages = prepare(*built.report, QDate(2026, 3, 5));
        QCOMPARE(pages.size(), 1);
        const Report& r = *built.report;
        // Every object of the report must arrive on the single page; none may be dropped or moved
        // to a second page because of the long note.
        QCOMPARE(pages.first().objects.size(), objectNames(r).size());
        for (const PlacedObject& placed : pages.first().objects) {
            const Object* o = r.findObject(placed.object.name);
            // Preparing adds the left and top margins of 10 mm, so the title at (23, 3) lands at
            // (33, 13). The original is found by name, which relies on names being unique within a
            // report.
            QCOMPARE(placed.rectMm, o->placeMm.translated(10, 10));
            QCOMPARE(placed.object.lines, o->lines);
        }
    }
}

void TestCardReport::footer()
{
    // The date is written day first with leading zeros, while the time is inserted exactly as the
    // caller formatted it.
    QCOMPARE(cardFooter(QDate(2026, 3, 5), QStringLiteral("14:03:09")),
             QStringLiteral("Stampa eseguita in data 05/03/2026 alle ore 14:03:09"));
}

void TestCardReport::regionalTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // The long form must include the seconds but no time zone. Italian and German pad the hour to
    // 09; American English does not and adds AM after a blank.
    QTest::newRow("Italian") << u8("it_IT") << u8("09:05:07");
    QTest::newRow("German") << u8("de_DE") << u8("09:05:07");
    QTest::newRow("American") << u8("en_US") << u8("9:05:07 AM");
}

void TestCardReport::regionalTime()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(regionalLongTime(QTime(9, 5, 7), QLocale(locale)), text);
}

// Nothing here needs a window or a painter, so a core application is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestCardReport)
#include "test_card_report.moc"
