#pragma once

#include "card/file_dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every file dialog instead of showing it, answering from a queue of chosen paths
// (an empty path, or an empty queue, is a cancelled dialog).
class FileDialogRecorder final : public fileDialogs::Sink
{
public:
    FileDialogRecorder() { fileDialogs::setSink(this); }
    ~FileDialogRecorder() override { fileDialogs::setSink(nullptr); }
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    QString choose(QWidget*, const fileDialogs::Request& request) override
    {
        asked.append(request);
        return answers.isEmpty() ? QString() : answers.dequeue();
    }

    QList<fileDialogs::Request> asked;
    QQueue<QString> answers;
};
