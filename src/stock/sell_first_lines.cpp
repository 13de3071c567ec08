#include "stock/sell_first_lines.h"

#include "common/formats.h"
#include "stock/money_cents.h"

namespace {

const QString kEuro = QStringLiteral("\u20AC ");

// The price of one piece: the line's value at price over its stock (always above 0).
qint64 unitPrice(const SellFirstLine& line)
{
    return line.stock > 0 ? line.priceValue / line.stock : 0;
}

QString reportLine(const QStringList& cells)
{
    // Widths of the columns, a negative one aligned to the right.
    static constexpr int kWidths[kSellFirstColumns] = {10, -6, 13, 28, 18, -9, -12, -12, -8, -12};
    QString line;
    for (int c = 0; c < kSellFirstColumns; ++c) {
        const QString text = cells.value(c);
        const int width = kWidths[c];
        line += width < 0 ? text.rightJustified(-width, u' ', true)
                          : text.leftJustified(width, u' ', true);
        line += u"  ";
    }
    return line.trimmed();
}

} // namespace

QStringList sellFirstCells(const SellFirstLine& line)
{
    return {dateText(line.expiry),
            QString::number(line.daysLeft),
            line.code,
            line.name,
            line.category,
            QString::number(line.stock),
            centsText(line.costValue),
            centsText(line.priceValue),
            line.markdown ? QString::number(*line.markdown) + u'%' : QString(),
            line.markdown ? centsText(line.markedDownPrice) : QString()};
}

QString sellFirstTotalsText(const QList<SellFirstLine>& lines)
{
    const SellFirstTotals totals = sellFirstTotals(lines);
    return QStringLiteral("Lotti: %1    Valore al costo: %2    Valore al prezzo: %3")
        .arg(lines.size())
        .arg(kEuro + centsText(totals.costValue), kEuro + centsText(totals.priceValue));
}

QStringList sellFirstReportLines(const QList<SellFirstLine>& lines)
{
    QStringList report{
        reportLine({QStringLiteral("Scadenza"), QStringLiteral("Giorni"), QStringLiteral("Codice"),
                    QStringLiteral("Nome"), QStringLiteral("Categoria"), QStringLiteral("Giacenza"),
                    QStringLiteral("Al costo"), QStringLiteral("Al prezzo"),
                    QStringLiteral("Ribasso"), QStringLiteral("Ribassato")})};
    for (const SellFirstLine& line : lines)
        report.append(reportLine(sellFirstCells(line)));
    report.append(QString());
    report.append(sellFirstTotalsText(lines));
    return report;
}

QString markdownNote(const SellFirstLine& line)
{
    if (!line.markdown)
        return {};
    return QStringLiteral("Sconto %1%: %2")
        .arg(*line.markdown)
        .arg(kEuro + centsText(line.markedDownPrice));
}

QList<LabelContent> sellFirstLabels(const QList<SellFirstLine>& lines)
{
    QList<LabelContent> labels;
    for (const SellFirstLine& line : lines) {
        LabelContent label;
        label.name = line.name;
        label.price = kEuro + centsText(unitPrice(line));
        label.expiry = QStringLiteral("Scad. ") + dateText(line.expiry);
        label.code = line.code;
        label.note = markdownNote(line);
        labels.append(withCopies({label}, int(qMin<qint64>(line.stock, 100000))));
    }
    return labels;
}

QString settingsWarningsText(const QStringList& warnings)
{
    if (warnings.size() <= 1)
        return warnings.value(0);
    const qsizetype more = warnings.size() - 1;
    return QStringLiteral("%1 (e %2 %3)")
        .arg(warnings.first())
        .arg(more)
        .arg(more == 1 ? QStringLiteral("altro avviso") : QStringLiteral("altri avvisi"));
}
