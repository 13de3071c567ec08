#include "card/navigation.h"

#include "common/text.h"

namespace {

// The record number shown; 0 for a new card.
int shownNumber(const QString& position)
{
    bool ok = false;
    const int n = trimText(position).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

NavigationStep show(int number)
{
    return {NavigationStep::Action::ShowCard, number, false};
}

const NavigationStep kNothing{};
const NavigationStep kEmpty{NavigationStep::Action::ReportEmpty, 0, false};

} // namespace

NavigationStep navigationStep(Arrow arrow, const QString& position, int cardCount)
{
    const int n = shownNumber(position);
    switch (arrow) {
    case Arrow::First:
        return cardCount == 0 ? kEmpty : show(1);
    case Arrow::Last:
        return cardCount == 0 ? kEmpty : show(cardCount);
    case Arrow::Next:
        if (cardCount == 0)
            return {NavigationStep::Action::ReportEmpty, 0, true};
        return n < cardCount ? show(n + 1) : kNothing;
    case Arrow::Previous:
        // On the first card there is nowhere to go, whatever the archive holds.
        if (n == 1)
            return kNothing;
        if (cardCount == 0)
            return kEmpty;
        return n >= 2 ? show(n - 1) : show(1);
    }
    return kNothing;
}
