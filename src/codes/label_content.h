#pragma once

#include <QList>
#include <QString>

struct TSchedaProdotto;

// What one label says about a product, ready to print: the lines an empty field leaves out are
// empty texts.
struct LabelContent
{
    QString name;   // the product's name
    QString price;  // "€ 2,90", or empty
    QString expiry; // "Scad. 05/02/2027", or empty
    QString code;   // printed as a barcode
    QString note;   // an extra line (a markdown's new price, say), printed when not empty
};

// The label of a card: its name, selling price, expiry date and code, each trimmed.
LabelContent labelOf(const TSchedaProdotto& card);

// Each label `copies` times in a row, in the order given; none for fewer than one copy.
QList<LabelContent> withCopies(const QList<LabelContent>& labels, int copies);
