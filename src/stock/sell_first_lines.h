#pragma once

// What the "Da vendere subito" window shows, prints and labels of the lots to sell first.

#include "codes/label_content.h"
#include "stock/sell_first.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts of a line in the window's columns: expiry, days left, code, name, category, stock,
// value at cost, value at price, markdown ("40%", empty without one), marked-down price (empty
// without a markdown). Money as "12,50".
inline constexpr int kSellFirstColumns = 10;
QStringList sellFirstCells(const SellFirstLine& line);

// "Lotti: 3    Valore al costo: € 12,40    Valore al prezzo: € 20,10"
QString sellFirstTotalsText(const QList<SellFirstLine>& lines);

// The printed list: a heading line, one line per lot in fixed-width columns, then the totals.
QStringList sellFirstReportLines(const QList<SellFirstLine>& lines);

// The markdown's line on a label: "Sconto 40%: € 1,74"; empty without a markdown.
QString markdownNote(const SellFirstLine& line);

// The labels of the lots, one per piece in stock, in the lines' order: the card's name, price,
// expiry and code, and the markdown's note.
QList<LabelContent> sellFirstLabels(const QList<SellFirstLine>& lines);

// The settings' warnings in one line: the first, and how many more there are; empty without.
QString settingsWarningsText(const QStringList& warnings);
