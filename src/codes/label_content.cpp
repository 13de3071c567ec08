#include "codes/label_content.h"

#include "archive/record.h"
#include "common/text.h"

namespace {

// The text after its lead-in, or nothing for an empty field.
QString withLead(const QString& lead, const QString& field)
{
    const QString text = trimText(field);
    return text.isEmpty() ? QString() : lead + text;
}

} // namespace

LabelContent labelOf(const TSchedaProdotto& card)
{
    LabelContent label;
    label.name = trimText(card.field(Field::Nome));
    label.price = withLead(QStringLiteral("\u20AC "), card.field(Field::Prezzo));
    label.expiry = withLead(QStringLiteral("Scad. "), card.field(Field::DataSca));
    label.code = trimText(card.field(Field::Codice));
    return label;
}

QList<LabelContent> withCopies(const QList<LabelContent>& labels, int copies)
{
    QList<LabelContent> all;
    if (copies < 1)
        return all;
    all.reserve(labels.size() * copies);
    for (const LabelContent& label : labels) {
        for (int i = 0; i < copies; ++i)
            all.append(label);
    }
    return all;
}
