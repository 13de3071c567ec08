#pragma once

#include <QString>

// Renders the user manual, an HTML page, to a PDF file of A4 pages. Needs a QGuiApplication
// (the offscreen platform is enough). Returns false when the source cannot be read or the PDF
// cannot be written.
bool renderManual(const QString& htmlPath, const QString& pdfPath);
