#include "codes/label_layout.h"

#include "common/formats.h"
#include "common/text.h"

namespace {

const QString kFoglio = QStringLiteral("Foglio");
const QString kPersonalizzato = QStringLiteral("personalizzato");
const QString kQr = QStringLiteral("QR");

struct Measure
{
    const char16_t* key;
    int LabelSheet::*count = nullptr;
    double LabelSheet::*mm = nullptr;
};
constexpr Measure kMeasures[] = {
    {u"Righe", &LabelSheet::rows},
    {u"Colonne", &LabelSheet::columns},
    {u"Larghezza", nullptr, &LabelSheet::labelWidthMm},
    {u"Altezza", nullptr, &LabelSheet::labelHeightMm},
    {u"MargineSuperiore", nullptr, &LabelSheet::topMarginMm},
    {u"MargineSinistro", nullptr, &LabelSheet::leftMarginMm},
    {u"SpazioColonne", nullptr, &LabelSheet::columnGapMm},
    {u"SpazioRighe", nullptr, &LabelSheet::rowGapMm},
};

std::optional<QString> valueOf(const SettingLines& lines, const QString& key)
{
    for (const auto& [name, value] : lines) {
        if (upperAZ(name) == upperAZ(key))
            return value;
    }
    return std::nullopt;
}

} // namespace

SettingLines layoutLines(const LabelLayout& layout)
{
    SettingLines lines;
    const bool own = layout.common < 0 && layout.custom;
    lines.append({kFoglio, own ? kPersonalizzato : QString::number(layout.common + 1)});
    if (own) {
        for (const Measure& m : kMeasures) {
            lines.append({QString::fromUtf16(m.key), m.count
                                                         ? QString::number(*layout.custom.*m.count)
                                                         : numberText(*layout.custom.*m.mm)});
        }
    }
    lines.append({kQr, layout.qr ? QStringLiteral("1") : QStringLiteral("0")});
    return lines;
}

std::optional<LabelLayout> layoutOf(const SettingLines& lines)
{
    const std::optional<QString> sheet = valueOf(lines, kFoglio);
    if (!sheet)
        return std::nullopt;
    LabelLayout layout;
    layout.qr = valueOf(lines, kQr).value_or(QString()) == QLatin1String("1");
    if (upperAZ(*sheet) == upperAZ(kPersonalizzato)) {
        LabelSheet own;
        for (const Measure& m : kMeasures) {
            const std::optional<QString> text = valueOf(lines, QString::fromUtf16(m.key));
            if (!text)
                return std::nullopt;
            if (m.count) {
                const std::optional<int> count = readWholeNumber(*text);
                if (!count)
                    return std::nullopt;
                own.*m.count = *count;
            } else {
                const std::optional<double> mm = readNumber(*text);
                if (!mm)
                    return std::nullopt;
                own.*m.mm = *mm;
            }
        }
        if (!sheetProblem(own).isEmpty())
            return std::nullopt;
        layout.common = -1;
        layout.custom = own;
        return layout;
    }
    const std::optional<int> number = readWholeNumber(*sheet);
    if (!number || *number < 1 || *number > int(commonSheets().size()))
        return std::nullopt;
    layout.common = *number - 1;
    return layout;
}
