#pragma once

#include <QString>

// The program folder: the folder of the running executable. Every data file of the program
// lives there. Tests point it elsewhere with setProgramFolder.
QString programFolder();

// The program folder followed by a file name.
QString programFile(const QString& name);

// Overrides the program folder (an empty text restores the executable's folder).
void setProgramFolder(const QString& folder);
