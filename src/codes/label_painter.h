#pragma once

#include "codes/label_content.h"
#include "codes/label_sheet.h"

#include <QList>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;
class QWidget;

struct LabelOptions
{
    bool qr = false; // a small QR Code of the code as well, at the right of the barcode
};

// Paints one label in its box (millimetres from the paper's corner) with a painter open on a
// device whose origin is the paper's corner, in the device's own units: the name (bold, two
// lines at most), the price, the expiry, an extra note, the code as a barcode with its text under
// it and, when asked, a QR Code. Everything stays 2 mm inside the box; the painter is left as
// it was given.
void paintLabel(QPainter& painter, const QRectF& boxMm, const LabelContent& content,
                const LabelOptions& options);

// Sets the device to A4 portrait without margins and paints the labels on the sheet's places,
// from the first free one (1-based) on, a new page for each further sheet.
void paintLabelPages(QPagedPaintDevice& device, const LabelSheet& sheet, int firstFree,
                     const QList<LabelContent>& labels, const LabelOptions& options);

// Prints the labels through the print dialog, for the default printer; nothing is printed when
// the user cancels or there are no labels. Returns whether it printed. Tests take the dialog's
// place (output/output_seams.h).
bool printLabels(QWidget* parent, const LabelSheet& sheet, int firstFree,
                 const QList<LabelContent>& labels, const LabelOptions& options);

// Shows the labels' pages in the print preview, from which the user may print them. Returns
// whether they were printed from it. Tests take the preview's place (codes/label_seams.h).
bool previewLabels(QWidget* parent, const LabelSheet& sheet, int firstFree,
                   const QList<LabelContent>& labels, const LabelOptions& options);
