#include "stock/movement_history.h"

#include "common/text.h"
#include "stock/lot_lines.h"

QList<Movement> historyOf(const QList<Movement>& movements, const HistorySubject& subject)
{
    const QString code = trimText(subject.code);
    QList<Movement> found;
    for (auto line = movements.crbegin(); line != movements.crend(); ++line) {
        const bool ours =
            subject.record > 0 ? line->record == subject.record : trimText(line->code) == code;
        if (ours)
            found.append(*line);
    }
    return found;
}

HistoryTotals totalsOf(const QList<Movement>& movements)
{
    HistoryTotals totals;
    for (const Movement& line : movements) {
        if (line.quantity > 0)
            totals.in += line.quantity;
        else
            totals.out -= line.quantity;
    }
    return totals;
}

QString totalsText(const HistoryTotals& totals)
{
    return QStringLiteral("Entrate: %1    Uscite: %2")
        .arg(piecesText(totals.in), piecesText(totals.out));
}

QString skippedLinesText(const QStringList& warnings)
{
    if (warnings.isEmpty())
        return {};
    if (warnings.size() == 1)
        return warnings.first();
    const qsizetype more = warnings.size() - 1;
    return QStringLiteral("%1 (e %2 %3)")
        .arg(warnings.first())
        .arg(more)
        .arg(more == 1 ? QStringLiteral("altra riga non letta")
                       : QStringLiteral("altre righe non lette"));
}

QString subjectText(const HistorySubject& subject)
{
    const QString code = trimText(subject.code);
    if (subject.record <= 0)
        return QStringLiteral("Codice %1").arg(code);
    if (code.isEmpty())
        return QStringLiteral("Scheda n. %1").arg(subject.record);
    return QStringLiteral("Scheda n. %1 - codice %2").arg(subject.record).arg(code);
}

QString exportFileName(const HistorySubject& subject)
{
    QString code = trimText(subject.code);
    if (code.isEmpty())
        return QStringLiteral("Movimenti_scheda_%1.csv").arg(subject.record);
    for (QChar& c : code) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!plain)
            c = QLatin1Char('_');
    }
    return QStringLiteral("Movimenti_%1.csv").arg(code);
}

QByteArray historyFile(const QList<Movement>& movements)
{
    QByteArray bytes = movementsFileStart();
    for (const Movement& line : movements)
        bytes += encodeMovement(line);
    return bytes;
}

QStringList historyReportLines(const QList<Movement>& movements)
{
    const QString gap = QStringLiteral("  ");
    const auto line = [&gap](const QString& at, const QString& reason, const QString& quantity,
                             const QString& after, const QString& expiry, const QString& where,
                             const QString& note) {
        return (at.leftJustified(19, u' ', true) + gap + reason.leftJustified(18, u' ', true) +
                quantity.rightJustified(8, u' ', true) + after.rightJustified(9, u' ', true) + gap +
                expiry.leftJustified(10, u' ', true) + gap + where.leftJustified(20, u' ', true) +
                gap + note.left(60))
            .trimmed();
    };
    QStringList lines{line(QStringLiteral("Data e ora"), QStringLiteral("Causale"),
                           QStringLiteral("Quantit\u00E0"), QStringLiteral("Giacenza"),
                           QStringLiteral("Scadenza"), QStringLiteral("Postazione"),
                           QStringLiteral("Note"))};
    for (const Movement& m : movements) {
        QString note = m.note;
        note.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(line(movementTimeText(m.at), reasonText(m.reason), quantityText(m.quantity),
                          QString::number(m.stockAfter), m.expiry, m.workstation, note));
    }
    lines.append(QString());
    lines.append(totalsText(totalsOf(movements)));
    return lines;
}
