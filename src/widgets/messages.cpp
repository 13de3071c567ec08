/*
 * Shows the program's message boxes: show hands the call to a test function if one is set;
 * otherwise lookOf gives the icon and buttons, displayText the text, and answerOf turns the
 * clicked button into an Answer.
 */
#include "widgets/messages.h"

#include "widgets/widgets_seams.h"

#include <QMessageBox>

namespace messages {

namespace {
using Box = std::function<Answer(QWidget*, Kind, const QString&)>;
Box& testBox()
{
    static Box box;
    return box;
}
} // namespace

// An empty function brings the real boxes back.
void setMessageBoxForTesting(Box box)
{
    testBox() = std::move(box);
}

BoxLook lookOf(Kind kind)
{
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    switch (kind) {
    case Kind::Warning:
        return {QMessageBox::Warning, okCancel};
    case Kind::Error:
        return {QMessageBox::Critical, okCancel};
    case Kind::Information:
        return {QMessageBox::Information, okCancel};
    case Kind::Confirmation:
        return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
    case Kind::Question:
        return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
    case Kind::Plain:
        break;
    }
    // Reached by Plain, and by a value outside the enum.
    return {QMessageBox::NoIcon, QMessageBox::Ok};
}

QString displayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // For "a\n\r\n\rb" the "\n" at 1 takes the "\r" at 2 with it, and the "\n" at 3 the "\r" at 4,
    // giving "a\n\nb"; two equal characters, as in "\n\n", stay two breaks.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') {
            shown.append(c);
            continue;
        }
        // A pair of different break characters is one break.
        if (i + 1 < text.size() && (text.at(i + 1) == u'\n' || text.at(i + 1) == u'\r') &&
            text.at(i + 1) != c)
            ++i;
        shown.append(u'\n');
    }
    return shown;
}

Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Any button without a case counts as Ok, so a new button in lookOf needs its case here.
    default:
        return Answer::Ok;
    }
}

Answer show(QWidget* parent, Kind kind, const QString& text)
{
    // The test function gets the text as stored, before displayText changes its breaks.
    if (testBox())
        return testBox()(parent, kind, text);

    const BoxLook look = lookOf(kind);
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Ostrivel"));
    box.setText(displayText(text));
    box.setIcon(look.icon);
    box.setStandardButtons(look.buttons);
    return answerOf(box.exec());
}

} // namespace messages
