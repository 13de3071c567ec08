#pragma once

#include "common/data_folder.h"

#include <QString>

// The data folder of the window program made ready to work in: the folder the folder rule
// finds, checked when it was chosen, created when it is the user's data folder and still
// missing, and given the password store of a new folder when it holds neither a store nor an
// archive. A portable program folder and a chosen folder keep the permissions they have; the
// user's data folder is made private (keepNewFilesPrivate), and so is what this process makes
// from then on.
struct StartFolder
{
    QString path;  // the data folder; empty when it cannot be used
    QString error; // why it cannot be used, in Italian; nothing is left half made then
};
StartFolder prepareDataFolder(const FolderInputs& inputs);
