#include "stock/movement.h"

#include "common/formats.h"
#include "common/program_folder.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<MovementReason, const char16_t*>, 8> kReasons = {{
    {MovementReason::Carico, u"Carico"},
    {MovementReason::Vendita, u"Vendita"},
    {MovementReason::ScartoScaduto, u"Scarto scaduto"},
    {MovementReason::ScartoDanneggiato, u"Scarto danneggiato"},
    {MovementReason::ScartoAltro, u"Scarto altro"},
    {MovementReason::Rettifica, u"Rettifica"},
    {MovementReason::Importazione, u"Importazione"},
    {MovementReason::Annullamento, u"Annullamento"},
}};

// A field as CSV writes it: quoted, with its quotes doubled, when it holds the separator, a
// quote or a line break.
QString csvJournalField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The number of two ASCII digits, or -1.
int twoDigitsAt(const QString& text, qsizetype at)
{
    const char16_t high = text.at(at).unicode();
    const char16_t low = text.at(at + 1).unicode();
    if (high < u'0' || high > u'9' || low < u'0' || low > u'9')
        return -1;
    return (high - u'0') * 10 + (low - u'0');
}

} // namespace

QString movementsPath()
{
    return programFile(kMovementsFileName);
}

QString reasonText(MovementReason reason)
{
    for (const auto& [value, text] : kReasons) {
        if (value == reason)
            return QString::fromUtf16(text);
    }
    return {};
}

std::optional<MovementReason> reasonFromText(const QString& text)
{
    for (const auto& [value, name] : kReasons) {
        if (text == QStringView(name))
            return value;
    }
    return std::nullopt;
}

QString movementsHeader()
{
    return QStringLiteral("Data e ora;Postazione;Scheda;Codice;Nome;Causale;Quantit\u00E0;"
                          "Giacenza dopo;Costo unitario;Prezzo;Scadenza;Note");
}

QString movementTimeText(const QDateTime& at)
{
    const QTime time = at.time();
    return dateText(at.date()) + u' ' + twoDigits(time.hour()) + u':' + twoDigits(time.minute()) +
           u':' + twoDigits(time.second());
}

std::optional<QDateTime> readMovementTime(const QString& text)
{
    // "dd/MM/yyyy HH:mm:ss": the date as readDate reads it, one blank, the time in digits.
    if (text.size() != 19 || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
        return std::nullopt;
    const std::optional<QDate> date = dayMonthYearDate(QStringView(text).left(10));
    if (!date)
        return std::nullopt;
    const int hour = twoDigitsAt(text, 11);
    const int minute = twoDigitsAt(text, 14);
    const int second = twoDigitsAt(text, 17);
    if (!QTime::isValid(hour, minute, second))
        return std::nullopt;
    const QTime time(hour, minute, second);
    return QDateTime(*date, time);
}

QString quantityText(qint64 quantity)
{
    return quantity > 0 ? u'+' + QString::number(quantity) : QString::number(quantity);
}

std::optional<qint64> readQuantity(const QString& text)
{
    const qsizetype sign = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == sign || text.size() - sign > 18)
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = sign; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return text.startsWith(u'-') ? -value : value;
}

QByteArray encodeMovement(const Movement& movement)
{
    const QStringList fields = {
        movementTimeText(movement.at),
        movement.workstation,
        QString::number(movement.record),
        movement.code,
        movement.name,
        reasonText(movement.reason),
        quantityText(movement.quantity),
        QString::number(movement.stockAfter),
        movement.cost,
        movement.price,
        movement.expiry,
        movement.note,
    };
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u';';
        line += csvJournalField(fields.at(i));
    }
    return (line + QStringLiteral("\r\n")).toUtf8();
}

QByteArray movementsFileStart()
{
    return "\xEF\xBB\xBF" + movementsHeader().toUtf8() + "\r\n";
}
