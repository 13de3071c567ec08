#pragma once

// The products of the label tests: an EAN-13, an EAN-8, a shop's code with letters and a long
// accented name, as cards of the archive.

#include "archive/record.h"
#include "codes/label_content.h"

#include <QList>
#include <QString>

inline TSchedaProdotto labelCard(const QString& name, const QString& price, const QString& expiry,
                                 const QString& code)
{
    TSchedaProdotto card;
    card.setField(Field::Nome, name);
    card.setField(Field::Prezzo, price);
    card.setField(Field::DataSca, expiry);
    card.setField(Field::Codice, code);
    return card;
}

inline QList<LabelContent> sampleLabels()
{
    using namespace Qt::StringLiterals;
    return {
        labelOf(
            labelCard(u"Latte intero fresco"_s, u"1,49"_s, u"05/02/2027"_s, u"8001234567897"_s)),
        labelOf(labelCard(u"Yogurt"_s, u"0,89"_s, QString(), u"96385074"_s)),
        labelOf(labelCard(u"Formaggio stagionato"_s, QString(), u"12/03/2027"_s, u"FRM-12x"_s)),
        labelOf(labelCard(u"Caff\u00E8 macinato pi\u00F9 forte, confezione da un chilogrammo "
                          u"per bar e ristoranti"_s,
                          u"12,90"_s, u"31/12/2027"_s, u"CAF-001"_s)),
    };
}
