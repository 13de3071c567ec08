#pragma once

#include "archive/record.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

// What a list's filter says about one record.
enum class Verdict {
    Listed,  // the record's line goes into the list
    Skipped, // the record is not listed
    Stop,    // the record cannot be judged (a damaged number or date): the list ends here
};

using ListFilter = std::function<Verdict(const TSchedaProdotto&)>;

// Stock alert: stock <= threshold, both read as decimal numbers; an unreadable stock (the
// threshold is then not looked at) or threshold stops the list.
Verdict stockAlert(const TSchedaProdotto& card);

// Unpaid: the trimmed paid mark is exactly "No".
Verdict unpaid(const TSchedaProdotto& card);

// Expiry within `days` days after today, expired cards included. With an empty category
// (all-categories lists) a card without a category is skipped; otherwise the trimmed
// category must equal the trimmed, a-z-folded `category` as a whole. A card that passes the
// category step and has no valid dd/mm/yyyy date stops the list. `today` is asked afresh for
// every record.
Verdict expiring(const TSchedaProdotto& card, int days, const QString& category,
                 const std::function<QDate()>& today);
ListFilter expiryFilter(int days, const QString& category);
// The same list for the fixed day `day` (the report tool's --oggi, the summary's day).
ListFilter expiryFilter(int days, const QString& category, QDate day);

// The ten searchable fields, in the order of the search window's table.
inline constexpr std::array<Field, 10> kSearchFields = {
    Field::Codice,       Field::Costo, Field::Nome,   Field::Tipologia, Field::Caratteristiche,
    Field::Collocazione, Field::Ditta, Field::Agente, Field::Documento, Field::Note,
};

// The search: R = fields whose trimmed text is not empty; H = fields whose text as typed, in
// lower case, occurs in the lower-case record field (an empty text is never a hit). A card is
// listed when H >= R; the search never stops the list.
class SearchFilter
{
public:
    explicit SearchFilter(const std::array<QString, 10>& texts);

    int filledCount() const { return m_filled; }
    int hits(const TSchedaProdotto& card) const;
    Verdict operator()(const TSchedaProdotto& card) const;

private:
    std::array<QString, 10> m_lower;
    int m_filled = 0;
};
