#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can record and answer them
// (widgets/widgets_seams.h).
namespace messages {

enum class Kind {
    Warning,      // OK and Cancel
    Error,        // OK and Cancel
    Information,  // OK and Cancel
    Confirmation, // Yes and No
    Question,     // Yes, No and Cancel
    Plain,        // one OK button, no icon
};

enum class Answer { Ok, Cancel, Yes, No };

// How a kind of message looks: its icon and its buttons.
struct BoxLook
{
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};
BoxLook lookOf(Kind kind);

// The text as the box shows it. Messages keep their line breaks as stored, "\n\r" and "\r\n"
// among them; a message box would break a line at the "\n" and again at the "\r". Here each
// "\n\r" or "\r\n" pair, and each lone "\n" or "\r", is one line break, so "\n\r\n\r" and
// "\r\n\r\n" both give exactly one empty line.
QString displayText(const QString& text);

// The answer a standard button of the box stands for.
Answer answerOf(int button);

// Shows a modal message box of the kind with the text exactly as given and returns the answer.
Answer show(QWidget* parent, Kind kind, const QString& text);

} // namespace messages
