#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can record and answer them.
namespace messages {

enum class Kind {
    Warning,      // OK and Cancel
    Error,        // OK and Cancel
    Information,  // OK and Cancel
    Confirmation, // Yes and No
    Plain,        // one OK button, no icon
};

enum class Answer { Ok, Cancel, Yes, No };

// Shows a modal message box of the kind with the text exactly as given and returns the answer.
Answer show(QWidget* parent, Kind kind, const QString& text);

// Receives the messages instead of real message boxes (tests); nullptr restores the boxes.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual Answer show(QWidget* parent, Kind kind, const QString& text) = 0;
};
void setSink(Sink* sink);

} // namespace messages
