#pragma once

#include "seam_guard.h"
#include "widgets/widgets_seams.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every file dialog instead of showing it, answering from a queue of chosen paths
// (an empty path, or an empty queue, is a cancelled dialog).
class FileDialogRecorder final
{
public:
    QList<fileDialogs::Request> asked;
    QQueue<QString> answers;

private:
    SeamGuard<&fileDialogs::setFileDialogForTesting> m_guard{
        [this](QWidget*, const fileDialogs::Request& request) {
            asked.append(request);
            return answers.isEmpty() ? QString() : answers.dequeue();
        }};
};
