#include "card/save_rules.h"

#include "common/text.h"

bool fitsRecordField(Field field, const QString& text)
{
    // Every character of the field's texts takes one byte in Windows-1252.
    return trimText(text).size() <= layoutOf(field).width;
}

int recordNumberOf(const QString& position)
{
    bool ok = false;
    const int number = trimText(position).toInt(&ok);
    return ok && number > 0 ? number : 0;
}
