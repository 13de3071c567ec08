#pragma once

#include "import/TfrmImporta.h"

#include <QQueue>
#include <QString>

// Answers the import's file dialog from a queue of paths (an empty queue cancels it) for the
// lifetime of the object, and counts the dialogs asked.
class ImportFileChooser final
{
public:
    ImportFileChooser()
    {
        setImportFileChooserForTesting([this](QWidget*) {
            ++asked;
            return answers.isEmpty() ? QString() : answers.dequeue();
        });
    }
    ~ImportFileChooser() { setImportFileChooserForTesting(nullptr); }
    ImportFileChooser(const ImportFileChooser&) = delete;
    ImportFileChooser& operator=(const ImportFileChooser&) = delete;

    QQueue<QString> answers;
    int asked = 0;
};
