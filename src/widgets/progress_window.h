#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

// The progress of a step that may take long (an import, a restore), with "Annulla" where the
// step can stop cleanly. It shows only after a second, so a quick step shows nothing, and is
// brought up to date a few times a second, not at every call.
class ProgressWindow
{
public:
    ProgressWindow(QWidget* owner, const QString& title, const QString& text);

    // The step has done `done` of `total` (any unit); `text`, when given, says what it is
    // doing. False once the user has asked to stop.
    bool step(qint64 done, qint64 total, const QString& text = QString());

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_since;
};
