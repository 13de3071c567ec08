#pragma once

// Internal to the .ods writer (typed_sheet_ods.cpp): the names of the format and the parts of
// the package that do not depend on the rows.

#include "output/typed_sheet.h"

#include <QByteArray>
#include <QString>

class QXmlStreamWriter;

namespace ods {

extern const QString kOffice;
extern const QString kStyle;
extern const QString kText;
extern const QString kTable;
extern const QString kNumber;
extern const QString kFo;

inline constexpr char kMimeType[] = "application/vnd.oasis.opendocument.spreadsheet";

// The cell style of a kind of cell ("ceText", "ceMoney", ...), for the cells and the columns.
QString cellStyle(TypedCell::Kind kind);

// The content's automatic styles: the data styles (money, whole numbers, dates, texts), a style
// for each column with its width, and the cell styles, the header's bold.
void writeStyles(QXmlStreamWriter& xml);

// settings.xml: the header row frozen.
QByteArray settingsXml();
// META-INF/manifest.xml: the package's parts.
QByteArray manifestXml();

} // namespace ods
