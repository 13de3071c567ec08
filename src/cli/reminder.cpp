#include "cli/reminder.h"

#include "cli/report_scan.h"
#include "common/formats.h"
#include "common/text.h"
#include "lists/filters.h"
#include "stock/sell_first.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// Names of a notice at most; the rest are counted.
constexpr qsizetype kNoticeNames = 5;

ReminderItem itemOf(ReminderKind kind, int record, const TSchedaProdotto& card)
{
    return {kind, record, trimText(card.field(Field::Codice)), trimText(card.field(Field::Nome)),
            readDate(card.field(Field::DataSca)).value_or(QDate())};
}

bool expiredOn(const TSchedaProdotto& card, QDate day)
{
    if (expiring(card, 0, QString(), [day] { return day; }) != Verdict::Listed)
        return false;
    const std::optional<QDate> expiry = readDate(card.field(Field::DataSca));
    return expiry && *expiry < day;
}

bool byExpiryThenCode(const ReminderItem& a, const ReminderItem& b)
{
    if (a.expiry != b.expiry)
        return a.expiry < b.expiry;
    return a.code < b.code;
}

bool byCode(const ReminderItem& a, const ReminderItem& b)
{
    return a.code < b.code;
}

} // namespace

QList<ReminderItem> reminderItems(const QString& archive, const AlertSettings& settings, QDate day)
{
    QList<ReminderItem> expired;
    QList<ReminderItem> low;
    QList<ReminderItem> unpaidItems;
    TSchedaProdotto card;
    forEachRecord(archive, [&](const char* record, int number) {
        std::memcpy(card.bytes.data(), record, TSchedaProdotto::Size);
        if (expiredOn(card, day))
            expired.append(itemOf(ReminderKind::Expired, number, card));
        if (stockAlert(card) == Verdict::Listed)
            low.append(itemOf(ReminderKind::StockAlert, number, card));
        if (unpaid(card) == Verdict::Listed)
            unpaidItems.append(itemOf(ReminderKind::Unpaid, number, card));
        return true;
    });
    std::stable_sort(expired.begin(), expired.end(), byExpiryThenCode);
    std::stable_sort(low.begin(), low.end(), byCode);
    std::stable_sort(unpaidItems.begin(), unpaidItems.end(), byCode);
    QList<ReminderItem> items = expired;
    for (const SellFirstLine& line : sellFirst(settings, day, archive).lines)
        items.append({ReminderKind::Expiring, line.record, line.code, line.name, line.expiry});
    items += low;
    items += unpaidItems;
    // Each product once, at its most urgent place.
    QSet<int> named;
    QList<ReminderItem> once;
    for (const ReminderItem& item : items) {
        if (!named.contains(item.record)) {
            named.insert(item.record);
            once.append(item);
        }
    }
    return once;
}

QString reminderListName(ReminderKind kind)
{
    switch (kind) {
    case ReminderKind::Expired:
        return QStringLiteral("scadenze");
    case ReminderKind::Expiring:
        return QStringLiteral("da-vendere");
    case ReminderKind::StockAlert:
        return QStringLiteral("sottoscorta");
    case ReminderKind::Unpaid:
        break;
    }
    return QStringLiteral("da-saldare");
}

namespace {

QString titleOf(ReminderKind kind)
{
    switch (kind) {
    case ReminderKind::Expired:
        return QStringLiteral("Ostrivel: prodotti scaduti");
    case ReminderKind::Expiring:
        return QStringLiteral("Ostrivel: prodotti in scadenza");
    case ReminderKind::StockAlert:
        return QStringLiteral("Ostrivel: prodotti sotto scorta");
    case ReminderKind::Unpaid:
        break;
    }
    return QStringLiteral("Ostrivel: pagamenti da saldare");
}

} // namespace

std::optional<DesktopNotice> reminderNotice(const Summary& summary,
                                            const QList<ReminderItem>& items)
{
    if (const ScanEnd* problem = summary.problem())
        return DesktopNotice{QStringLiteral("Ostrivel: riepilogo non disponibile"),
                             summaryProblemText(*problem), QString()};
    if (items.isEmpty())
        return std::nullopt;
    QStringList names;
    for (qsizetype k = 0; k < items.size() && k < kNoticeNames; ++k)
        names.append(items.at(k).name);
    QString body = summaryText(summary) + u'\n' + names.join(QStringLiteral(", "));
    if (items.size() > kNoticeNames)
        body += QStringLiteral(" e altri %1").arg(items.size() - kNoticeNames);
    const ReminderKind first = items.first().kind;
    return DesktopNotice{titleOf(first), body, reminderListName(first)};
}
