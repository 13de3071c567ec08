#pragma once

#include <QString>

// The photo file of a card: its record number followed by ".jpg", in the program folder.
QString photoPath(int number);
