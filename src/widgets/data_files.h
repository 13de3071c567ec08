#pragma once

#include <QString>

// Whether a file a window is about to write (a link followed) is one of the data folder's own
// files: the archive, its redo journal, the password store or the movement journal. An export
// never replaces one of them.
bool isDataFile(const QString& path);
