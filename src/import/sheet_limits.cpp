#include "import/sheet_limits.h"

using namespace sheet_limits;

namespace {

// A count with a point between the thousands, as Italian writes it ("1.048.576").
QString grouped(qint64 value)
{
    QString digits = QString::number(value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB");
}

const QString kMaximum = QStringLiteral(", il massimo che si pu\u00F2 importare.");
const QString kLast = QStringLiteral(", l'ultima che si pu\u00F2 importare.");
const QString kNotReadable = QStringLiteral("Il file non \u00E8 un foglio di calcolo leggibile: ");

} // namespace

namespace sheet_refusals {

QString fileTooLarge()
{
    return QStringLiteral("Il file indicato \u00E8 pi\u00F9 grande di ") + megabytes(kFileBytes) +
           kMaximum;
}

QString tooManyCells()
{
    return QStringLiteral("Il foglio di calcolo ha pi\u00F9 di %1 di celle (contando ogni riga "
                          "fino alla sua ultima cella non vuota), il massimo che si pu\u00F2 "
                          "importare: dividerlo in pi\u00F9 fogli e importarli uno alla volta.")
        .arg(grouped(kCells));
}

QString rowBeyondLimit()
{
    return QStringLiteral("Il foglio di calcolo ha dati oltre la riga ") + grouped(kRows) + kLast;
}

QString columnBeyondLimit()
{
    return QStringLiteral("Il foglio di calcolo ha dati oltre la colonna ") + grouped(kColumns) +
           kLast;
}

QString cellTooLong()
{
    return QStringLiteral("Una cella del foglio di calcolo contiene pi\u00F9 di ") +
           grouped(kCellCharacters) + QStringLiteral(" caratteri") + kMaximum;
}

QString xmlTooLarge()
{
    return QStringLiteral(
               "Il foglio di calcolo, una volta decompresso, \u00E8 pi\u00F9 grande di ") +
           megabytes(kXmlBytes) + kMaximum;
}

QString sharedStringsTooLarge()
{
    return QStringLiteral("I testi del foglio di calcolo, una volta decompressi, sono pi\u00F9 "
                          "grandi di ") +
           megabytes(kSharedStringsBytes) + kMaximum;
}

QString xmlTooDeep()
{
    return kNotReadable +
           QStringLiteral("ha pi\u00F9 di %1 livelli di elementi annidati")
               .arg(grouped(kXmlDepth)) +
           kMaximum;
}

QString xmlTooManyAttributes()
{
    return kNotReadable +
           QStringLiteral("un suo elemento ha pi\u00F9 di %1 attributi")
               .arg(grouped(kXmlAttributes)) +
           kMaximum;
}

QString xmlTooManyNamespaces()
{
    return kNotReadable +
           QStringLiteral("dichiara pi\u00F9 di %1 spazi dei nomi XML alla volta")
               .arg(grouped(kXmlNamespaces)) +
           kMaximum;
}

QString xmlDeclaration()
{
    return kNotReadable +
           QStringLiteral("contiene una dichiarazione DTD, che i fogli di calcolo non usano.");
}

QString xmlWideEncoding()
{
    return kNotReadable + QStringLiteral("una sua parte \u00E8 scritta in UTF-16 o UTF-32, che i "
                                         "fogli di calcolo non usano.");
}

QString notSpreadsheet()
{
    return QStringLiteral(
        "Il file scelto non \u00E8 un foglio di calcolo che Ostrivel sa leggere: si possono "
        "importare file CSV (testo separato da punto e virgola, virgola o tabulazione), .xlsx, "
        ".ods e il file Magazzino.xls esportato da Ostrivel.");
}

QString oldExcel()
{
    return notSpreadsheet() +
           QStringLiteral(" Questo file \u00E8 nel vecchio formato di Excel 97-2003: aprirlo con "
                          "il programma del foglio di calcolo e salvarlo di nuovo come .xlsx o "
                          ".ods.");
}

} // namespace sheet_refusals
