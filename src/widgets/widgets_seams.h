#pragma once

// The test seams of widgets/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include "widgets/file_dialogs.h"
#include "widgets/messages.h"

#include <functional>

class QUrl;
class QWidget;

namespace messages {
// Receives every message instead of a real message box and gives the user's answer.
void setMessageBoxForTesting(
    std::function<Answer(QWidget* parent, Kind kind, const QString& text)> box);
} // namespace messages

namespace TMisc {
// Receives the URLs that Open would hand to the desktop.
void setOpenerForTesting(std::function<void(const QUrl&)> opener);
} // namespace TMisc

namespace fileDialogs {
// Answers every file dialog instead of a real one: the chosen path, or an empty text for a
// cancelled dialog.
void setFileDialogForTesting(std::function<QString(QWidget* parent, const Request&)> dialog);
} // namespace fileDialogs
