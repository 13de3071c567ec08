/*
 * Decides what a browsing arrow does and leaves reading and showing the card to the caller. It
 * takes cards as numbered from 1 to cardCount without gaps, and a new card as number 0.
 */
#include "card/navigation.h"

#include "card/save_rules.h"

namespace {

NavigationStep show(int number)
{
    return {NavigationStep::Action::ShowCard, number, false};
}

const NavigationStep kNothing{};
const NavigationStep kEmpty{NavigationStep::Action::ReportEmpty, 0, false};

} // namespace

NavigationStep navigationStep(Arrow arrow, const QString& position, int cardCount)
{
    const int n = recordNumberOf(position);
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
        // With n = 5 this shows card 4; a new card (n = 0) goes to card 1.
        return n >= 2 ? show(n - 1) : show(1);
    }
    return kNothing;
}
