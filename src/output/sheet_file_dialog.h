#pragma once

#include "output/typed_sheet.h"

#include <QString>

#include <optional>

class QWidget;

// The save dialog of the export window's "Esporta come foglio di calcolo".

struct SheetFileChoice
{
    QString path;
    SheetFormat format = SheetFormat::Xlsx;
};

// Asks where to write the typed export, proposing "Magazzino" in the program folder, with the
// filters of the two formats; nothing when the user cancels. A name without a format's
// suffix gets the one of the filter chosen (output/output_seams.h answers it in tests).
std::optional<SheetFileChoice> chooseSheetFile(QWidget* owner);
