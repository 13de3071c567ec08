#include "archive/record.h"

#include "archive/codec.h"

#include <algorithm>

QString TSchedaProdotto::field(Field f) const
{
    const FieldLayout l = layoutOf(f);
    return LoadText(QByteArrayView(bytes.data() + l.offset, l.width + 1));
}

void TSchedaProdotto::setField(Field f, const QString& text)
{
    const FieldLayout l = layoutOf(f);
    const QByteArray stored = StoreText(text, l.width);
    std::copy(stored.cbegin(), stored.cend(), bytes.begin() + l.offset);
}
