#pragma once

class QIODevice;
struct ReportOptions;
class QString;

// importa --anteprima: reads the sheet and plans its import into the archive of `folder` as the
// import window's preview does, and writes that preview (the header row, the columns' fields,
// each row's number, verdict and reason or changes, the counts) in the options' format.
// Nothing is written anywhere. kExitUnreadable when the sheet or the archive cannot be read.
int runImportPreview(const ReportOptions& options, const QString& folder, QIODevice& out,
                     QIODevice& err);
