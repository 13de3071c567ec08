#include "lists/summary_line.h"

#include "common/text.h"

#include <algorithm>

namespace {

struct Piece
{
    const char16_t* literal; // a literal text, or nullptr for a field piece
    Field field;
    int width; // of a field piece; 0 for the last piece, kept at its full length
};

constexpr Piece lit(const char16_t* text)
{
    return {text, Field::Codice, 0};
}
constexpr Piece fld(Field f, int width)
{
    return {nullptr, f, width};
}

constexpr Piece kGeneral[] = {
    lit(u"Cod. "),
    fld(Field::Codice, 22),
    lit(u"  "),
    fld(Field::Nome, 34),
    lit(u"  Cat. "),
    fld(Field::Tipologia, 22),
    lit(u"  Giac. "),
    fld(Field::Giacenza, 4),
    lit(u"  Pagato: "),
    fld(Field::Pagato, 2),
    lit(u"  Scad. "),
    fld(Field::DataSca, 10),
    lit(u"  Costo: \u20AC "),
    fld(Field::Costo, 0),
};

constexpr Piece kUnpaid[] = {
    lit(u"Cod. "),
    fld(Field::Codice, 20),
    lit(u"  "),
    fld(Field::Nome, 30),
    lit(u"  "),
    fld(Field::Tipologia, 20),
    lit(u"  Giac. "),
    fld(Field::Giacenza, 4),
    lit(u"  "),
    fld(Field::Ditta, 24),
    lit(u"  Scad. "),
    fld(Field::DataSca, 10),
    lit(u"  Costo: \u20AC "),
    fld(Field::Costo, 0),
};

constexpr Piece kExpiry[] = {
    lit(u"Cod. "),
    fld(Field::Codice, 22),
    lit(u"  "),
    fld(Field::Nome, 34),
    lit(u"  Scad. "),
    fld(Field::DataSca, 10),
    lit(u"  Giac. "),
    fld(Field::Giacenza, 4),
    lit(u"  Cat. "),
    fld(Field::Tipologia, 22),
    lit(u"  Pagato: "),
    fld(Field::Pagato, 2),
    lit(u"  Costo: \u20AC "),
    fld(Field::Costo, 0),
};

template <std::size_t N> QString build(const TSchedaProdotto& card, const Piece (&pieces)[N])
{
    QString line;
    line.reserve(160);
    for (const Piece& p : pieces) {
        if (p.literal) {
            line += QString::fromUtf16(p.literal);
            continue;
        }
        const QString text = trimText(card.field(p.field));
        if (p.width == 0) {
            line += text;
        } else {
            line += text.left(p.width);
            line += QString(std::max<qsizetype>(0, p.width - text.size()), QLatin1Char(' '));
        }
    }
    return line;
}

char16_t fold(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

QString RigaRiepilogo(const TSchedaProdotto& card, LineLayout layout)
{
    switch (layout) {
    case LineLayout::General:
        return build(card, kGeneral);
    case LineLayout::Unpaid:
        return build(card, kUnpaid);
    case LineLayout::Expiry:
        return build(card, kExpiry);
    }
    return {};
}

int compareLines(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i].unicode());
        const char16_t y = fold(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

QString lowerAZ(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return result;
}
