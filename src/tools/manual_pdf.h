#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

class QPaintDevice;
class QTextDocument;

// Renders the user manual, an HTML page, to a PDF file of numbered A4 pages. The page's
// pictures (<img src="name.png">) are read from `pictureFolder` and drawn at three quarters of
// their size on a 96 dpi screen, or narrower where that would be wider than the text: then at
// the text's width. Needs a QGuiApplication (the offscreen platform is enough).
// Returns false when the source or a picture cannot be read or the PDF cannot be written; no
// PDF file is left behind then.
bool renderManual(const QString& htmlPath, const QString& pictureFolder, const QString& pdfPath);

// The pages of renderManual, drawn on any device (tests record what is drawn): lays `document`
// out on pages of `pageSize` pixels of `device`, at its resolution, with the manual's margins
// and the pictures of `pictureFolder`, and draws the pages on it with their numbers, calling
// `newPage` before each page but the first. Each line of text is drawn once, inside the text
// area of its page. False when a picture cannot be read or a page cannot be painted.
bool paintManualPages(QTextDocument& document, QPaintDevice& device, QSizeF pageSize,
                      const QString& pictureFolder, const std::function<bool()>& newPage);
