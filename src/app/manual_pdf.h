#pragma once

#include <QString>

// Renders the user manual, an HTML page, to a PDF file of numbered A4 pages. The page's
// pictures (<img src="name.png">) are read from `pictureFolder` and drawn at three quarters of
// their size on a 96 dpi screen, or narrower where that would be wider than the text: then at
// the text's width. Needs a QGuiApplication (the offscreen platform is enough).
// Returns false when the source or a picture cannot be read or the PDF cannot be written; no
// PDF file is left behind then.
bool renderManual(const QString& htmlPath, const QString& pictureFolder, const QString& pdfPath);
