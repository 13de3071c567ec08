#pragma once

#include <functional>

class QWidget;

// The four guide pages, each opened by the help button of one window.
enum class HelpTopic {
    Overview, // the launcher: the whole program
    Cards,    // the product card window
    Expiry,   // the expiry menu
    Export,   // the spreadsheet export window
};

// Opens the help window on a topic, owned by `owner`, modally; returns when it is closed.
// Any window may call it; the help window itself lives in the top layer, which installs it.
void showHelp(QWidget* owner, HelpTopic topic);

// Installs what showHelp opens (the top layer at start-up, or a recorder in tests); an empty
// function leaves showHelp doing nothing.
void setHelpWindow(std::function<void(QWidget* owner, HelpTopic topic)> window);
