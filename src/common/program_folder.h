#pragma once

#include <QString>

// The program folder: the folder of the program's data files. It is the folder of the running
// executable until start-up sets the data folder it found (see data_folder.h); tests point it
// at a temporary folder with setProgramFolder.
QString programFolder();

// The program folder followed by a file name.
QString programFile(const QString& name);

// Overrides the program folder (an empty text restores the executable's folder).
void setProgramFolder(const QString& folder);

// A file shipped with the program that is only read (the manual): in the folder start-up sets
// with setShippedFolder (the installed share folder, or the executable's folder), else in the
// program folder.
QString shippedFile(const QString& name);
void setShippedFolder(const QString& folder);
