/*
 * Forwards help requests to a replaceable function, so the callers do not depend on the window
 * that shows the help.
 */
#include "widgets/help.h"

#include <QtGlobal>

namespace {
std::function<void(QWidget*, HelpTopic)>& helpWindow()
{
    // Built at the first call, whichever function makes it.
    static std::function<void(QWidget*, HelpTopic)> f;
    return f;
}
} // namespace

void showHelp(QWidget* owner, HelpTopic topic)
{
    if (helpWindow())
        helpWindow()(owner, topic);
    else
        qWarning("No help window is installed");
}

void setHelpWindow(std::function<void(QWidget*, HelpTopic)> window)
{
    helpWindow() = std::move(window);
}
