#pragma once

#include "cli/report_args.h"
#include "stock/movement.h"
#include "stock/movement_log.h"

#include <QByteArray>
#include <QList>

#include <optional>

class QIODevice;

// The report tool's movimenti: the movement journal's lines that pass the command's filters, in
// file order; it reads the journal and writes nothing.

// Whether the movement passes --dal and --al (days included), --codice (the trimmed code,
// exactly) and --causale.
bool movementListed(const ReportOptions& options, const Movement& movement);

// The movements in a format: testo, a line each and the totals in and out; csv, a header and a
// record each; json, an array of objects.
QByteArray movementsBytes(const QList<Movement>& movements, ReportFormat format);

// The journal of the data folder `folder`, its skipped lines said on `err`; nothing, with the
// message said, when it cannot be read.
std::optional<MovementLog> readJournalOf(const QString& folder, QIODevice& err);

// Runs movimenti on the journal of the data folder `folder`; the exit code.
int runMovements(const ReportOptions& options, const QString& folder, QIODevice& out,
                 QIODevice& err);
