#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// Sheets of self-adhesive labels on A4 portrait paper: how many labels a sheet holds and where
// each one lies, in millimetres from the paper's top left corner.
inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;

struct LabelSheet
{
    QString name; // as the window lists it, "3 × 7 (70 × 42,3 mm)"
    int columns = 0;
    int rows = 0;
    double labelWidthMm = 0;
    double labelHeightMm = 0;
    double topMarginMm = 0;  // from the paper's top edge to the first row
    double leftMarginMm = 0; // from the paper's left edge to the first column
    double columnGapMm = 0;  // between two labels of a row
    double rowGapMm = 0;     // between two rows
};

// The sheets sold most often, in the window's order.
QList<LabelSheet> commonSheets();

// "3 × 7 (70 × 42,3 mm)": columns × rows and the label's size, with a decimal comma.
QString sheetName(int columns, int rows, double labelWidthMm, double labelHeightMm);

int labelsPerSheet(const LabelSheet& sheet);

// The box of the label at `position` (0-based, row by row, left to right).
QRectF labelBoxMm(const LabelSheet& sheet, int position);

// Why a sheet typed by the user cannot be printed (Italian), or an empty text: rows and
// columns from 1 to 30, label sizes above zero, margins and gaps not negative, every label on
// the A4 paper.
QString sheetProblem(const LabelSheet& sheet);

// Where one label goes: the page (0-based), the position on it (0-based) and its box.
struct LabelPlace
{
    int page = 0;
    int position = 0;
    QRectF boxMm;
};

// The places of `count` labels: on the first sheet from `firstFree` (1-based, the first label
// not used yet; kept within the sheet), on the following sheets from the first label. None for
// a sheet without labels.
QList<LabelPlace> placeLabels(const LabelSheet& sheet, int firstFree, int count);

// How many sheets `count` labels take from `firstFree` on (0 for no labels).
int sheetsNeeded(const LabelSheet& sheet, int firstFree, int count);

// "12 etichette su 1 foglio", "1 etichetta su 2 fogli", "Nessuna etichetta da stampare".
QString labelsSummary(int count, int sheets);

// A whole number typed in a field (rows, columns, a position, copies), read as the program reads
// numbers (formats.h): "3" or "3,0"; nothing for another text or a fraction.
std::optional<int> readWholeNumber(const QString& text);
