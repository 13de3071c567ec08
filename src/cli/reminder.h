#pragma once

#include "cli/desktop_notice.h"
#include "lists/summary_counts.h"
#include "stock/alert_settings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the daily reminder (avvisi --notifica) names, most urgent first: the expired products
// (a category and an expiry before the day, as the expiry lists judge them), the lots to sell
// before they expire (stock left and an expiry within their category's lead days), the products
// under their minimum stock, the purchases not yet paid. A product is named once, at its most
// urgent place.

enum class ReminderKind {
    Expired,
    Expiring,
    StockAlert,
    Unpaid,
};

struct ReminderItem
{
    ReminderKind kind = ReminderKind::Expired;
    int record = 0;
    QString code; // trimmed
    QString name; // trimmed
    QDate expiry; // for the first two kinds
};

// The items of the archive at `archive` on `day`, read-only, in the order above: the expired
// and the expiring by expiry (soonest first), then by code; the others by code. Records the
// lists cannot judge are left out (the summary says the archive is damaged).
QList<ReminderItem> reminderItems(const QString& archive, const AlertSettings& settings, QDate day);

// The window program's list for an item of that kind: scadenze, da-vendere, sottoscorta or
// da-saldare (the values of ostrivel --apri).
QString reminderListName(ReminderKind kind);

// The notice: its title names the most urgent kind, the body gives the summary line and the
// first names, the actions open that kind's list or keep the reminder quiet until tomorrow.
// Nothing when there is nothing to say; when the counts cannot be trusted, why (no actions).
std::optional<DesktopNotice> reminderNotice(const Summary& summary,
                                            const QList<ReminderItem>& items);
