#pragma once

#include "cli/photo_reader.h"
#include "cli/report_args.h"
#include "codes/code_reader.h"

#include <QByteArray>
#include <QDate>
#include <QList>

class QIODevice;

// The report tool's codice: the barcodes of a photo file, with the GTIN, expiry and batch of
// the GS1 ones. It reads the photo alone, never the data folder.

// The codes in a format: testo, a line each (control characters by name, "<GS>") with its GS1
// fields below it, or a line that says there is none; csv, a header and a record each; json,
// an array of objects. `today` picks the century of a GS1 expiry.
QByteArray codesBytes(const QList<DecodedCode>& codes, ReportFormat format, QDate today);

// Runs codice on the photo of `options`, read by `readPhoto`; the exit code.
int runCodes(const ReportOptions& options, QIODevice& out, QIODevice& err,
             const PhotoReader& readPhoto);
