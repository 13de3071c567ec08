#pragma once

#include "codes/label_sheet.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The labels window's last choice, as the lines of the settings file's [Etichette] section:
// the sheet ("Foglio": the number of one of the usual sheets, from 1, or "personalizzato"), the
// measures of a sheet of one's own and the QR mark. Kept so that the next labels start where the
// last ones were printed.
inline const QString kLabelSection = QStringLiteral("Etichette");

struct LabelLayout
{
    int common = 0;                   // the usual sheet chosen, 0-based; -1 for one's own
    std::optional<LabelSheet> custom; // the measures of one's own, when chosen
    bool qr = false;
};

using SettingLines = QList<std::pair<QString, QString>>;

SettingLines layoutLines(const LabelLayout& layout);
// The layout the lines say; nothing when they say none, or something that cannot be used (a
// sheet that is not one, impossible measures).
std::optional<LabelLayout> layoutOf(const SettingLines& lines);
