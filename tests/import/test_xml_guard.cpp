#include "import/sheet.h"
#include "import/xml_guard.h"

#include "zip_writer.h"

#include <QtTest>

// The guard before Qt's XML reader: XML of the shape spreadsheet programs write passes, XML that
// nests too deep, gives an element too many attributes, declares a document type or is written
// in 16 or 32-bit units is stopped, however it is split into pieces.

namespace {

const QString kTooDeep = QStringLiteral(
    "Il file non \u00E8 un foglio di calcolo leggibile: ha pi\u00F9 di 256 livelli di elementi "
    "annidati, il massimo che si pu\u00F2 importare.");
const QString kTooManyAttributes = QStringLiteral(
    "Il file non \u00E8 un foglio di calcolo leggibile: un suo elemento ha pi\u00F9 di 100 "
    "attributi, il massimo che si pu\u00F2 importare.");
const QString kTooManyNamespaces = QStringLiteral(
    "Il file non \u00E8 un foglio di calcolo leggibile: dichiara pi\u00F9 di 128 spazi dei nomi "
    "XML alla volta, il massimo che si pu\u00F2 importare.");
const QString kDeclaration = QStringLiteral(
    "Il file non \u00E8 un foglio di calcolo leggibile: contiene una dichiarazione DTD, che i "
    "fogli di calcolo non usano.");
const QString kWide = QStringLiteral(
    "Il file non \u00E8 un foglio di calcolo leggibile: una sua parte \u00E8 scritta in UTF-16 o "
    "UTF-32, che i fogli di calcolo non usano.");

QByteArray attributes(int count, char quote = '"')
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=" + quote + quote;
    return text;
}

// `count` namespace declarations ("xmlns:n0_0"), written as `form` writes one ("%1=\"u\"").
QByteArray declarations(int level, int count, const char* form = " xmlns:n%1_%2=\"u\"")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QString::fromLatin1(form).arg(level).arg(i).toLatin1();
    return text;
}

// `levels` nested elements, each declaring `count` namespaces, around `inner`.
QByteArray declaring(int levels, int count, const char* form = " xmlns:n%1_%2=\"u\"",
                     const QByteArray& inner = "<n0_0:a/>")
{
    QByteArray open;
    for (int level = 0; level < levels; ++level)
        open += "<e" + declarations(level, count, form) + ">";
    return open + inner + QByteArray("</e>").repeated(levels);
}

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// The guard fed the bytes `piece` bytes at a time: whether it let them all pass, and its
// refusal.
std::pair<bool, QString> guarded(const QByteArray& xml, qsizetype piece)
{
    XmlGuard guard;
    bool passed = true;
    for (qsizetype at = 0; at < xml.size() && passed; at += piece)
        passed = guard.feed(xml.constData() + at, std::min(piece, xml.size() - at));
    return {passed, guard.refusal()};
}

} // namespace

class TestXmlGuard : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void workbooks_data();
    void workbooks();
};

void TestXmlGuard::shapes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("a workbook part")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<worksheet xmlns=\"urn:x\" xmlns:r=\"urn:r\"><sheetData><row r=\"1\">"
                      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"/></row></sheetData>"
                      "</worksheet>")
        << QString();
    QTest::newRow("nested to the limit") << nested(256) << QString();
    QTest::newRow("nested past the limit") << nested(257) << kTooDeep;
    QTest::newRow("closed elements do not nest")
        << "<r>" + QByteArray("<a/><b x=\"1\" /><c></c>").repeated(1000) + "</r>" << QString();
    QTest::newRow("attributes to the limit") << "<a" + attributes(100) + "/>" << QString();
    QTest::newRow("attributes past the limit")
        << "<a" + attributes(101) + "/>" << kTooManyAttributes;
    QTest::newRow("in single quotes past the limit")
        << "<a b='\"'" + attributes(100, '\'') + ">" << kTooManyAttributes;
    QTest::newRow("the count starts again at each element")
        << "<r>" + QByteArray("<a" + attributes(60) + "/>").repeated(10) + "</r>" << QString();
    QTest::newRow("equal signs inside a value")
        << "<a b=\"" + QByteArray(500, '=') + "\"/>" << QString();
    QTest::newRow("a closing bracket inside a value")
        << "<a b=\">\"" + attributes(100) + "/>" << kTooManyAttributes;
    QTest::newRow("quotes and brackets inside a comment")
        << "<r><!-- it's <b> \"x -- > --><a" + attributes(101) + "/></r>" << kTooManyAttributes;
    QTest::newRow("markup inside a comment") << "<r><!--" + nested(300) + "--></r>" << QString();
    QTest::newRow("markup inside CDATA")
        << "<r><![CDATA[" + QByteArray("<a x=1 y=2>]").repeated(300) + "]]></r>" << QString();
    QTest::newRow("markup after CDATA")
        << "<r><![CDATA[ ]] > ]]>" + nested(257) + "</r>" << kTooDeep;
    QTest::newRow("a processing instruction with brackets")
        << "<?xml-stylesheet href=\"a>b\"?><r" + attributes(100) + "/>" << QString();
    QTest::newRow("namespaces to the limit") << declaring(2, 64) << QString();
    QTest::newRow("namespaces past the limit") << declaring(3, 43) << kTooManyNamespaces;
    QTest::newRow("a default namespace counts")
        << "<r xmlns=\"u\">" + declaring(2, 64) + "</r>" << kTooManyNamespaces;
    QTest::newRow("blanks around the equal sign")
        << declaring(3, 43, " xmlns:n%1_%2 =\t\"u\"") << kTooManyNamespaces;
    QTest::newRow("namespaces end with their element")
        << "<r>" +
               QByteArray("<e" + declarations(0, 100) + "/><e" + declarations(1, 100) + "></e>")
                   .repeated(10) +
               "</r>"
        << QString();
    QTest::newRow("names that only begin as xmlns")
        << declaring(3, 50, " xmlnsa%1_%2=\"u\" xmlns_%1_%2=\"u\"") << QString();
    QTest::newRow("a document type declaration")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a;</r>")
        << kDeclaration;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0r\0/\0>\0", 10) << kWide;
    QTest::newRow("UTF-16 without a byte order mark") << QByteArray("<\0r\0/\0>\0", 8) << kWide;
}

void TestXmlGuard::shapes()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    for (qsizetype piece : {xml.size(), qsizetype(1), qsizetype(7)}) {
        const auto [passed, stopped] = guarded(xml, piece);
        QCOMPARE(stopped, refusal);
        QCOMPARE(passed, refusal.isEmpty());
    }
}

void TestXmlGuard::workbooks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Qt's XML reader takes minutes over the first and hundreds of megabytes over the second.
    const QByteArray workbook = "<workbook/>";
    QTest::newRow("xlsx: an element of 200,000 attributes")
        << zipBytes({{QStringLiteral("xl/workbook.xml"), workbook},
                     {QStringLiteral("xl/worksheets/sheet1.xml"),
                      "<worksheet><sheetData><row r=\"1\"><c" + attributes(200'000) +
                          "/></row></sheetData></worksheet>"}})
        << kTooManyAttributes;
    QTest::newRow("ods: elements nested a million deep")
        << zipBytes({{QStringLiteral("content.xml"),
                      "<office:document-content "
                      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
                      "<office:body><office:spreadsheet><table:table>" +
                          QByteArray("<table:table-row>").repeated(1'000'000)}})
        << kTooDeep;
    QTest::newRow("ods: 25,000 namespaces around its cells")
        << zipBytes({{QStringLiteral("content.xml"),
                      declaring(250, 99, " xmlns:n%1_%2=\"u\"",
                                QByteArray("<n0_0:a/>").repeated(100'000))}})
        << kTooManyNamespaces;
    QTest::newRow("xlsx: a workbook with a document type")
        << zipBytes({{QStringLiteral("xl/workbook.xml"), "<!DOCTYPE workbook><workbook/>"}})
        << kDeclaration;
}

void TestXmlGuard::workbooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QVERIFY(!bytes.isEmpty());
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, error);
    QVERIFY(result.rows.isEmpty());
}

QTEST_GUILESS_MAIN(TestXmlGuard)
#include "test_xml_guard.moc"
