#include "codes/label_sheet.h"

#include "codes/codes_texts.h"
#include "common/formats.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes are typed to the tenth or hundredth of a millimetre: a sheet that fills the paper
// exactly must not fail by a rounding error.
constexpr double kSlackMm = 1e-6;
constexpr int kMaxRowsOrColumns = 30;

LabelSheet sheetOf(int columns, int rows, double width, double height, double top, double left,
                   double columnGap, double rowGap)
{
    return {sheetName(columns, rows, width, height),
            columns,
            rows,
            width,
            height,
            top,
            left,
            columnGap,
            rowGap};
}

double usedWidth(const LabelSheet& s)
{
    return s.leftMarginMm + s.columns * s.labelWidthMm + (s.columns - 1) * s.columnGapMm;
}

double usedHeight(const LabelSheet& s)
{
    return s.topMarginMm + s.rows * s.labelHeightMm + (s.rows - 1) * s.rowGapMm;
}

int clampedFirstFree(const LabelSheet& sheet, int firstFree)
{
    return std::clamp(firstFree, 1, std::max(labelsPerSheet(sheet), 1));
}

} // namespace

QList<LabelSheet> commonSheets()
{
    // The usual commercial layouts, centred on the paper; where the labels touch, the gap is 0.
    return {
        sheetOf(3, 7, 70, 42.3, 0.45, 0, 0, 0),
        sheetOf(3, 8, 70, 37, 0.5, 0, 0, 0),
        sheetOf(4, 10, 48.5, 25.4, 21.5, 8, 0, 0),
        sheetOf(2, 7, 99.1, 38.1, 15.15, 4.65, 2.5, 0),
    };
}

QString sheetName(int columns, int rows, double labelWidthMm, double labelHeightMm)
{
    return QStringLiteral("%1 \u00D7 %2 (%3 \u00D7 %4 mm)")
        .arg(columns)
        .arg(rows)
        .arg(numberText(labelWidthMm), numberText(labelHeightMm));
}

int labelsPerSheet(const LabelSheet& sheet)
{
    return std::max(sheet.columns, 0) * std::max(sheet.rows, 0);
}

QRectF labelBoxMm(const LabelSheet& sheet, int position)
{
    const int columns = std::max(sheet.columns, 1);
    const int row = position / columns;
    const int column = position % columns;
    return {sheet.leftMarginMm + column * (sheet.labelWidthMm + sheet.columnGapMm),
            sheet.topMarginMm + row * (sheet.labelHeightMm + sheet.rowGapMm), sheet.labelWidthMm,
            sheet.labelHeightMm};
}

QString sheetProblem(const LabelSheet& sheet)
{
    using namespace codes_texts;
    if (sheet.rows < 1 || sheet.rows > kMaxRowsOrColumns)
        return kRigheFuoriMisura.arg(kMaxRowsOrColumns);
    if (sheet.columns < 1 || sheet.columns > kMaxRowsOrColumns)
        return kColonneFuoriMisura.arg(kMaxRowsOrColumns);
    // Written so that a NaN fails as well.
    if (!(sheet.labelWidthMm > 0) || !(sheet.labelHeightMm > 0))
        return kEtichettaSenzaMisura;
    if (!(sheet.topMarginMm >= 0) || !(sheet.leftMarginMm >= 0) || !(sheet.columnGapMm >= 0) ||
        !(sheet.rowGapMm >= 0))
        return kMarginiNegativi;
    if (usedWidth(sheet) > kA4WidthMm + kSlackMm)
        return kFoglioTroppoLargo.arg(numberText(usedWidth(sheet)), numberText(kA4WidthMm));
    if (usedHeight(sheet) > kA4HeightMm + kSlackMm)
        return kFoglioTroppoAlto.arg(numberText(usedHeight(sheet)), numberText(kA4HeightMm));
    return {};
}

QList<LabelPlace> placeLabels(const LabelSheet& sheet, int firstFree, int count)
{
    const int perSheet = labelsPerSheet(sheet);
    QList<LabelPlace> places;
    if (perSheet < 1 || count < 1)
        return places;
    places.reserve(count);
    int slot = clampedFirstFree(sheet, firstFree) - 1; // counted from the first sheet's start
    for (int i = 0; i < count; ++i, ++slot) {
        const int position = slot % perSheet;
        places.append({slot / perSheet, position, labelBoxMm(sheet, position)});
    }
    return places;
}

int sheetsNeeded(const LabelSheet& sheet, int firstFree, int count)
{
    const int perSheet = labelsPerSheet(sheet);
    if (perSheet < 1 || count < 1)
        return 0;
    const int lastSlot = clampedFirstFree(sheet, firstFree) - 1 + count - 1;
    return lastSlot / perSheet + 1;
}

QString labelsSummary(int count, int sheets)
{
    using namespace codes_texts;
    if (count < 1)
        return kNessunaEtichetta;
    const QString labels = count == 1 ? kUnaEtichetta : kEtichette.arg(count);
    const QString paper = sheets == 1 ? kUnFoglio : kFogli.arg(sheets);
    return kEtichetteSuFogli.arg(labels, paper);
}

std::optional<int> readWholeNumber(const QString& text)
{
    const std::optional<double> number = readNumber(text);
    if (!number || *number != std::trunc(*number) || std::abs(*number) > 1e9)
        return std::nullopt;
    return int(*number);
}
