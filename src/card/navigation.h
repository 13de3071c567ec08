#pragma once

#include <QString>

// The four browsing arrows of the card window.
enum class Arrow { First, Previous, Next, Last };

// What an arrow does, decided from the record number shown and the number of cards.
struct NavigationStep
{
    enum class Action {
        Nothing,     // stay on the card shown, no message
        ShowCard,    // read and show the card of `number`
        ReportEmpty, // the archive holds no card: tell the user
    };
    Action action = Action::Nothing;
    int number = 0;             // record number to show (ShowCard only)
    bool clearPosition = false; // empty the shown record number (Next on an empty archive)
};

// `position` is the text of the record-number label: empty (or not a number) for a new card.
NavigationStep navigationStep(Arrow arrow, const QString& position, int cardCount);
