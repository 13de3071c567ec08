#pragma once

class QWidget;
class QLabel;

// What assistive technology (a screen reader, AT-SPI) learns of the program's windows, and the
// mark that shows where the keyboard focus is on controls that draw none of their own.
//
// Once per program, after the QApplication: installs the accessible factory (main windows as
// frames, links as links, decorative pictures hidden, a label's links as one link each) and a
// watch that describes each window the first time it is shown, and moves the focus mark.
void installAccessibility();

// What the watch does to a window: ties each label to its field (the label named lblX to the
// control named txtX, chkX, ...; or the label's buddy set in the form) and names the field by
// it; a picture button that does nothing (a logo) is taken out of the Tab order. Names already
// set stay. Done once per window; tests call it directly.
void describeWindow(QWidget* window);

// Marks a control as a link for assistive technology (its role). A push button must be marked
// before its text is set: setting a text makes its accessible interface, which keeps its role.
void markAsLink(QWidget* control);

// Marks a rich-text label whose anchors are links: each anchor is offered as a link of its own,
// reached by Tab and pressed by Enter, and announced as it takes the focus.
void markAnchorsAsLinks(QLabel* label);

// Marks a picture that only decorates: assistive technology does not list it.
void markDecorative(QWidget* picture);

// The name a control gets from its label ("Codice", "Costo"): the label's text without the
// shortcut mark, its line breaks as spaces, without a closing colon.
class QString;
QString nameFromLabel(const QString& text);
