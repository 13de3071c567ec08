#pragma once

#include <QString>
#include <QStringList>

// The guide pages of the help window, built from one catalogue of paragraphs.

// A help page: a title and a text of paragraphs separated by one empty line ("\r\n\r\n"),
// with nothing before the first paragraph or after the last.
struct HelpPage
{
    QString title;
    QString text;
};

// The catalogue: the 21 paragraphs of the overview, in order (paragraph n at index n - 1).
const QStringList& overviewParagraphs();
// The 3 paragraphs of the export page.
const QStringList& exportParagraphs();

// The pages: the overview is the whole catalogue; the product card page is its paragraphs 2 to
// 13, the expiry page its paragraphs 14 to 17.
HelpPage overviewPage();
HelpPage cardsPage();
HelpPage expiryPage();
HelpPage exportPage();

// Joins paragraphs into a page text.
QString joinParagraphs(const QStringList& paragraphs);
