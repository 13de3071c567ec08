#include "file_bytes.h"
#include "file_size_limit.h"
#include "import/sheet.h"
#include "output/typed_sheet.h"
#include "typed_sheet_cards.h"
#include "zip_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(SheetFormat)
Q_DECLARE_METATYPE(TypedCell::Kind)
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(FileProblem)

namespace {

// An element of a parsed XML part: its qualified name, attributes, children and own text.
struct Node
{
    QString name;
    QHash<QString, QString> attributes;
    std::vector<std::unique_ptr<Node>> children;
    QString text;

    // The descendants named `n`, in document order.
    QList<const Node*> all(const QString& n) const
    {
        QList<const Node*> found;
        for (const auto& child : children) {
            if (child->name == n)
                found.append(child.get());
            found += child->all(n);
        }
        return found;
    }
    const Node* first(const QString& n) const
    {
        const QList<const Node*> found = all(n);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString attr(const QString& n) const { return attributes.value(n); }
};

std::unique_ptr<Node> parseXml(const QByteArray& bytes)
{
    auto root = std::make_unique<Node>();
    QList<Node*> open{root.get()};
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            auto node = std::make_unique<Node>();
            node->name = xml.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                node->attributes.insert(a.qualifiedName().toString(), a.value().toString());
            Node* raw = node.get();
            open.last()->children.push_back(std::move(node));
            open.append(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        } else if (token == QXmlStreamReader::Characters) {
            open.last()->text += xml.text();
        }
    }
    if (xml.hasError())
        qWarning("XML error: %s", qPrintable(xml.errorString()));
    return root;
}

TypedSheetResult writeCards(const QString& path, SheetFormat format,
                            const QList<TSchedaProdotto>& cards, const SheetProgress& progress = {})
{
    return writeTypedSheet(
        path, format, int(cards.size()),
        [&cards](int r) { return typedRowOf(cards.at(r).bytes.data()); }, progress);
}

// The names in a folder, hidden ones too: what a failed write may have left.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

void addFormats()
{
    QTest::addColumn<SheetFormat>("format");
    QTest::newRow("xlsx") << SheetFormat::Xlsx;
    QTest::newRow("ods") << SheetFormat::Ods;
}

QString fileName(SheetFormat format)
{
    return QStringLiteral("schede.") + sheetSuffix(format);
}

} // namespace

class TestTypedSheet : public QObject
{
    Q_OBJECT
private slots:
    void formatOfName_data();
    void formatOfName();
    void cells_data();
    void cells();
    void readBack_data() { addFormats(); }
    void readBack();
    void xlsxCellTypesAndLayout();
    void xlsxEscapesTextsThatLookEscaped();
    void odsCellTypesAndLayout();
    void odsMimetypeComesFirstStored();
    void replacesTheFileKeepingItsPermissions_data() { addFormats(); }
    void replacesTheFileKeepingItsPermissions();
    void failures_data();
    void failures();
    void stopLeavesTheTarget_data() { addFormats(); }
    void stopLeavesTheTarget();
};

void TestTypedSheet::formatOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("xlsx") << QStringLiteral("/a/Magazzino.xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("upper case") << QStringLiteral("M.XLSX") << int(SheetFormat::Xlsx);
    QTest::newRow("ods") << QStringLiteral("m.Ods") << int(SheetFormat::Ods);
    QTest::newRow("xls") << QStringLiteral("Magazzino.xls") << -1;
    QTest::newRow("no suffix") << QStringLiteral("ods") << -1;
}

void TestTypedSheet::formatOfName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<SheetFormat> found = sheetFormatOfName(name);
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestTypedSheet::cells_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TypedCell::Kind>("kind");
    QTest::addColumn<QString>("shown"); // a text cell's text
    QTest::addColumn<double>("number");
    QTest::addColumn<QDate>("date");
    using K = TypedCell::Kind;
    const QDate none;
    QTest::newRow("code with zeros")
        << Field::Codice << "00101" << K::Text << "00101" << 0.0 << none;
    QTest::newRow("formula") << Field::Codice << " =1+1 " << K::Text << "=1+1" << 0.0 << none;
    QTest::newRow("number in a text field")
        << Field::Nome << "12,50" << K::Text << "12,50" << 0.0 << none;
    QTest::newRow("control character") << Field::Note << QStringLiteral("a\x07z\tb") << K::Text
                                       << QStringLiteral("a z\tb") << 0.0 << none;
    QTest::newRow("empty") << Field::Nome << "  " << K::Empty << "" << 0.0 << none;
    QTest::newRow("money") << Field::Costo << "12,50" << K::Money << "" << 12.5 << none;
    QTest::newRow("price") << Field::Prezzo << "1234,56" << K::Money << "" << 1234.56 << none;
    QTest::newRow("negative zero") << Field::Prezzo << "-0,00" << K::Money << "" << 0.0 << none;
    QTest::newRow("money not a number")
        << Field::Costo << "12.50" << K::Text << "12.50" << 0.0 << none;
    QTest::newRow("empty money") << Field::Costo << "" << K::Empty << "" << 0.0 << none;
    QTest::newRow("stock") << Field::Giacenza << "007" << K::Quantity << "" << 7.0 << none;
    QTest::newRow("negative stock") << Field::Giacenza << "-3" << K::Quantity << "" << -3.0 << none;
    QTest::newRow("threshold") << Field::Avviso << "5" << K::Quantity << "" << 5.0 << none;
    QTest::newRow("stock not whole") << Field::Giacenza << "2,5" << K::Text << "2,5" << 0.0 << none;
    QTest::newRow("date") << Field::DataSca << "11/06/2025" << K::Date << "" << 0.0
                          << QDate(2025, 6, 11);
    QTest::newRow("first day") << Field::DataSca << "01/01/1900" << K::Date << "" << 0.0
                               << QDate(1900, 1, 1);
    QTest::newRow("before 1900") << Field::DataSca << "31/12/1899" << K::Text << "31/12/1899" << 0.0
                                 << none;
    QTest::newRow("impossible date")
        << Field::DataSca << "31/02/2025" << K::Text << "31/02/2025" << 0.0 << none;
    QTest::newRow("empty date") << Field::DataSca << "" << K::Empty << "" << 0.0 << none;
    QTest::newRow("paid") << Field::Pagato << "S\u00EC" << K::Text << "S\u00EC" << 0.0 << none;
}

void TestTypedSheet::cells()
{
    QFETCH(Field, field);
    QFETCH(QString, text);
    QFETCH(TypedCell::Kind, kind);
    QFETCH(QString, shown);
    QFETCH(double, number);
    QFETCH(QDate, date);
    const TypedCell cell = typedCellOf(field, text);
    QCOMPARE(cell.kind, kind);
    QCOMPARE(cell.text, shown);
    QCOMPARE(cell.number, number);
    QVERIFY(!std::signbit(cell.number) || number < 0);
    QCOMPARE(cell.date, date);
}

// The file read back by the import's readers gives the texts as they are on the cards.
void TestTypedSheet::readBack()
{
    QFETCH(SheetFormat, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(format));
    const TypedSheetResult result = writeCards(path, format, typedSheetCards());
    QVERIFY2(result.ok, qPrintable(result.detail));
    const SheetResult read = readSheetFile(path);
    QCOMPARE(read.error, QString());
    const QList<QStringList> expected = typedSheetRowsReadBack();
    QCOMPARE(read.rows.size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < 17; ++c) {
            const QString got = read.rows.at(r).value(c);
            // The xlsx reader does not look at cell styles: a date comes back as its serial
            // number (45819), not as the date the cell shows.
            if (format == SheetFormat::Xlsx && c == 13 && r == 1)
                QEXPECT_FAIL("xlsx", "the xlsx reader gives a date cell's serial number", Continue);
            QVERIFY2(got == expected.at(r).value(c),
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(got)));
        }
    }
    QCOMPARE(namesIn(dir.path()), QStringList{fileName(format)});
}

// The cells' types in the worksheet itself: the code a string, money a number with a euro format
// of two decimals, the date a number with a date format; the header bold and frozen, the
// autofilter over the data.
void TestTypedSheet::xlsxCellTypesAndLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.xlsx"));
    QVERIFY(writeCards(path, SheetFormat::Xlsx, typedSheetCards()).ok);
    const auto sheet = parseXml(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    const auto styles = parseXml(zipEntry(path, QStringLiteral("xl/styles.xml")));
    QHash<QString, const Node*> cells;
    for (const Node* c : sheet->all(QStringLiteral("c")))
        cells.insert(c->attr(QStringLiteral("r")), c);
    const QList<const Node*> xfs =
        styles->first(QStringLiteral("cellXfs"))->all(QStringLiteral("xf"));
    const auto formatOf = [&](const QString& ref) {
        const Node* xf = xfs.value(cells.value(ref)->attr(QStringLiteral("s")).toInt());
        const QString id = xf->attr(QStringLiteral("numFmtId"));
        for (const Node* f : styles->all(QStringLiteral("numFmt"))) {
            if (f->attr(QStringLiteral("numFmtId")) == id)
                return f->attr(QStringLiteral("formatCode"));
        }
        return QStringLiteral("built-in ") + id;
    };
    const auto valueOf = [&](const QString& ref) {
        const Node* v = cells.value(ref)->first(QStringLiteral("v"));
        return v ? v->text : QString();
    };
    for (const QString& ref : {QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("C4")}) {
        QVERIFY2(cells.contains(ref), qPrintable(ref));
        QCOMPARE(cells.value(ref)->attr(QStringLiteral("t")), QStringLiteral("inlineStr"));
        QVERIFY(!cells.value(ref)->first(QStringLiteral("f"))); // never a formula
    }
    QCOMPARE(cells.value(QStringLiteral("A2"))->first(QStringLiteral("t"))->text,
             QStringLiteral("00101"));
    for (const QString& ref : {QStringLiteral("B2"), QStringLiteral("P2"), QStringLiteral("B3")}) {
        QCOMPARE(cells.value(ref)->attr(QStringLiteral("t")), QString()); // a number
        QVERIFY2(formatOf(ref).contains(QStringLiteral("0.00")), qPrintable(formatOf(ref)));
        QVERIFY2(formatOf(ref).contains(QStringLiteral("\u20AC")), qPrintable(formatOf(ref)));
    }
    QCOMPARE(valueOf(QStringLiteral("B2")).toDouble(), 12.5);
    QCOMPARE(valueOf(QStringLiteral("P2")).toDouble(), 1234.56);
    QCOMPARE(cells.value(QStringLiteral("P3"))->attr(QStringLiteral("t")),
             QStringLiteral("inlineStr")); // "abc" stays a text
    QCOMPARE(valueOf(QStringLiteral("D3")), QStringLiteral("-3"));
    QCOMPARE(formatOf(QStringLiteral("D3")), QStringLiteral("0"));
    // 11 June 2025 is day 45819 of the spreadsheets' calendar.
    QCOMPARE(cells.value(QStringLiteral("N2"))->attr(QStringLiteral("t")), QString());
    QCOMPARE(valueOf(QStringLiteral("N2")).toDouble(), 45819.0);
    QCOMPARE(formatOf(QStringLiteral("N2")), QStringLiteral("dd/mm/yyyy"));
    QVERIFY(!cells.contains(QStringLiteral("N3"))); // the empty date
    QCOMPARE(cells.value(QStringLiteral("N4"))->attr(QStringLiteral("t")),
             QStringLiteral("inlineStr"));

    const Node* headerXf =
        xfs.value(cells.value(QStringLiteral("A1"))->attr(QStringLiteral("s")).toInt());
    const QList<const Node*> fonts =
        styles->first(QStringLiteral("fonts"))->all(QStringLiteral("font"));
    QVERIFY(
        fonts.value(headerXf->attr(QStringLiteral("fontId")).toInt())->first(QStringLiteral("b")));
    const Node* pane = sheet->first(QStringLiteral("pane"));
    QVERIFY(pane);
    QCOMPARE(pane->attr(QStringLiteral("ySplit")), QStringLiteral("1"));
    QCOMPARE(pane->attr(QStringLiteral("state")), QStringLiteral("frozen"));
    QCOMPARE(sheet->first(QStringLiteral("autoFilter"))->attr(QStringLiteral("ref")),
             QStringLiteral("A1:Q4"));
    QCOMPARE(sheet->all(QStringLiteral("col")).size(), 17);
}

// Spreadsheet programs read "_x0041_" in an xlsx string as "A": such a text is written with its
// "_" escaped, so that it shows as typed.
void TestTypedSheet::xlsxEscapesTextsThatLookEscaped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.xlsx"));
    TSchedaProdotto card;
    card.setField(Field::Nome, QStringLiteral("_x0041_ e _x00_ e _x004G_"));
    QVERIFY(writeCards(path, SheetFormat::Xlsx, {card}).ok);
    const auto sheet = parseXml(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString name;
    for (const Node* c : sheet->all(QStringLiteral("c"))) {
        if (c->attr(QStringLiteral("r")) == u"C2")
            name = c->first(QStringLiteral("t"))->text;
    }
    QCOMPARE(name, QStringLiteral("_x005F_x0041_ e _x00_ e _x004G_"));
    // ... and our own reader reads it as typed.
    QCOMPARE(readSheetFile(path).rows.value(1).value(2),
             QStringLiteral("_x0041_ e _x00_ e _x004G_"));
}

void TestTypedSheet::odsCellTypesAndLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ods"));
    QVERIFY(writeCards(path, SheetFormat::Ods, typedSheetCards()).ok);
    const auto content = parseXml(zipEntry(path, QStringLiteral("content.xml")));
    const QList<const Node*> rows = content->all(QStringLiteral("table:table-row"));
    QCOMPARE(rows.size(), 4);
    const auto cell = [&](int row, int column) {
        return rows.at(row)->all(QStringLiteral("table:table-cell")).at(column);
    };
    const auto styleNamed = [&](const QString& name) -> const Node* {
        for (const QString& kind :
             {QStringLiteral("style:style"), QStringLiteral("number:currency-style"),
              QStringLiteral("number:date-style"), QStringLiteral("number:number-style")}) {
            for (const Node* s : content->all(kind)) {
                if (s->attr(QStringLiteral("style:name")) == name)
                    return s;
            }
        }
        return nullptr;
    };
    const auto dataStyleOf = [&](const Node* c) {
        const Node* style = styleNamed(c->attr(QStringLiteral("table:style-name")));
        return style ? styleNamed(style->attr(QStringLiteral("style:data-style-name"))) : nullptr;
    };
    const QString type = QStringLiteral("office:value-type");
    QCOMPARE(cell(1, 0)->attr(type), QStringLiteral("string"));
    QCOMPARE(cell(1, 0)->first(QStringLiteral("text:p"))->text, QStringLiteral("00101"));
    QCOMPARE(cell(2, 0)->attr(type), QStringLiteral("string"));
    QVERIFY(!cell(2, 0)->attributes.contains(QStringLiteral("table:formula")));
    // "Macinato  fine": the second blank as <text:s/>, since readers fold a run of blanks.
    const Node* blanks = cell(1, 6)->first(QStringLiteral("text:s"));
    QVERIFY(blanks);
    QCOMPARE(blanks->attr(QStringLiteral("text:c")), QStringLiteral("1"));
    QCOMPARE(cell(1, 6)->first(QStringLiteral("text:p"))->text, QStringLiteral("Macinato fine"));
    for (const int column : {1, 15}) {
        const Node* money = cell(1, column);
        QCOMPARE(money->attr(type), QStringLiteral("currency"));
        QCOMPARE(money->attr(QStringLiteral("office:currency")), QStringLiteral("EUR"));
        const Node* data = dataStyleOf(money);
        QVERIFY(data);
        QCOMPARE(data->name, QStringLiteral("number:currency-style"));
        QCOMPARE(data->first(QStringLiteral("number:number"))
                     ->attr(QStringLiteral("number:decimal-places")),
                 QStringLiteral("2"));
        QCOMPARE(data->first(QStringLiteral("number:currency-symbol"))->text,
                 QStringLiteral("\u20AC"));
    }
    QCOMPARE(cell(1, 1)->attr(QStringLiteral("office:value")).toDouble(), 12.5);
    QCOMPARE(cell(1, 15)->attr(QStringLiteral("office:value")).toDouble(), 1234.56);
    QCOMPARE(cell(2, 15)->attr(type), QStringLiteral("string")); // "abc"
    QCOMPARE(cell(2, 3)->attr(type), QStringLiteral("float"));
    QCOMPARE(cell(2, 3)->attr(QStringLiteral("office:value")), QStringLiteral("-3"));
    const Node* date = cell(1, 13);
    QCOMPARE(date->attr(type), QStringLiteral("date"));
    QCOMPARE(date->attr(QStringLiteral("office:date-value")), QStringLiteral("2025-06-11"));
    QVERIFY(dataStyleOf(date));
    QCOMPARE(dataStyleOf(date)->name, QStringLiteral("number:date-style"));
    QCOMPARE(cell(2, 13)->attr(type), QString()); // the empty date
    QCOMPARE(cell(3, 13)->attr(type), QStringLiteral("string"));

    const Node* header = styleNamed(cell(0, 0)->attr(QStringLiteral("table:style-name")));
    QVERIFY(header);
    QCOMPARE(header->first(QStringLiteral("style:text-properties"))
                 ->attr(QStringLiteral("fo:font-weight")),
             QStringLiteral("bold"));
    QVERIFY(content->first(QStringLiteral("table:table-header-rows")));
    QCOMPARE(content->first(QStringLiteral("table:database-range"))
                 ->attr(QStringLiteral("table:target-range-address")),
             QStringLiteral("'Magazzino Prodotti'.A1:'Magazzino Prodotti'.Q4"));
    QCOMPARE(content->first(QStringLiteral("table:table"))->attr(QStringLiteral("table:name")),
             QStringLiteral("Magazzino Prodotti"));
    // Frozen below the header: the split in rows at row 1.
    const auto settings = parseXml(zipEntry(path, QStringLiteral("settings.xml")));
    QHash<QString, QString> items;
    for (const Node* item : settings->all(QStringLiteral("config:config-item")))
        items.insert(item->attr(QStringLiteral("config:name")), item->text);
    QCOMPARE(items.value(QStringLiteral("VerticalSplitMode")), QStringLiteral("2"));
    QCOMPARE(items.value(QStringLiteral("VerticalSplitPosition")), QStringLiteral("1"));
}

// The package as the format requires it: the first member is "mimetype", stored uncompressed
// and without an extra field, so that its text lies at a fixed place of the file.
void TestTypedSheet::odsMimetypeComesFirstStored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ods"));
    QVERIFY(writeCards(path, SheetFormat::Ods, typedSheetCards()).ok);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith("PK\x03\x04"));
    QCOMPARE(bytes.mid(8, 2), QByteArray("\0\0", 2));        // stored
    QCOMPARE(bytes.mid(26, 4), QByteArray("\x08\0\0\0", 4)); // name of 8, no extra field
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, 46), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    QVERIFY(!zipEntry(path, QStringLiteral("META-INF/manifest.xml")).isEmpty());
}

// A new export replaces the old file whole, with the permissions it had, and through a link
// at the target (the link stays).
void TestTypedSheet::replacesTheFileKeepingItsPermissions()
{
    QFETCH(SheetFormat, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(format));
    writeAll(path, QByteArray(100000, 'x'));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(writeCards(path, format, typedSheetCards().mid(0, 1)).ok);
    QCOMPARE(readSheetFile(path).rows.size(), 2);
    struct stat st = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    const QString link = dir.filePath(QStringLiteral("collegamento"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(writeCards(link, format, typedSheetCards()).ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readSheetFile(path).rows.size(), 4);
    QCOMPARE(namesIn(dir.path()), (QStringList{QStringLiteral("collegamento"), fileName(format)}));
}

void TestTypedSheet::failures_data()
{
    QTest::addColumn<SheetFormat>("format");
    QTest::addColumn<QString>("how"); // folder, missing, full
    QTest::addColumn<FileProblem>("problem");
    for (const SheetFormat format : {SheetFormat::Xlsx, SheetFormat::Ods}) {
        const QByteArray name = sheetSuffix(format).toLatin1();
        QTest::newRow(name + ", a folder in the way")
            << format << QStringLiteral("folder") << FileProblem::IsFolder;
        QTest::newRow(name + ", missing folder")
            << format << QStringLiteral("missing") << FileProblem::NotFound;
        QTest::newRow(name + ", disk full")
            << format << QStringLiteral("full") << FileProblem::TooLarge;
    }
}

// A write that cannot be made or fails half-way says why and leaves the old file, and nothing
// else, where it was.
void TestTypedSheet::failures()
{
    QFETCH(SheetFormat, format);
    QFETCH(QString, how);
    QFETCH(FileProblem, problem);
    QTemporaryDir dir;
    QString path = dir.filePath(fileName(format));
    const QByteArray previous(3000, 'p');
    if (how == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(fileName(format)));
    else if (how == u"missing")
        path = dir.filePath(QStringLiteral("manca/") + fileName(format));
    else
        writeAll(path, previous);
    // Cards enough for a file of some 100 KB, cut at 16 KB.
    QList<TSchedaProdotto> cards;
    for (int i = 0; i < 150; ++i)
        cards += typedSheetCards();
    const QStringList before = namesIn(dir.path());
    TypedSheetResult result;
    {
        std::optional<FileSizeLimit> limit;
        if (how == u"full") {
            limit.emplace(16 * 1024);
            QVERIFY(limit->active());
        }
        result = writeCards(path, format, cards);
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.problem, problem);
    QVERIFY(!result.detail.isEmpty());
    QCOMPARE(namesIn(dir.path()), before);
    if (how == u"full")
        QCOMPARE(readAll(path), previous);
}

void TestTypedSheet::stopLeavesTheTarget()
{
    QFETCH(SheetFormat, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName(format));
    writeAll(path, "previous");
    QList<int> told;
    const TypedSheetResult result =
        writeCards(path, format, typedSheetCards(), [&told](int done, int total) {
            told << done << total;
            return done < 2;
        });
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QCOMPARE(told, (QList<int>{0, 3, 1, 3, 2, 3}));
    QCOMPARE(readAll(path), QByteArray("previous"));
    QCOMPARE(namesIn(dir.path()), QStringList{fileName(format)});
}

QTEST_GUILESS_MAIN(TestTypedSheet)
#include "test_typed_sheet.moc"
