#pragma once

class QIODevice;
struct ReportOptions;

// verifica: reads a backup through with every check a restore runs on it (but for the free
// space), writes nothing, and says whether a restore would take it: on `out` with kExitOk when
// it would, on `err` with kExitUnreadable (the zip cannot be read) or kExitDamaged (refused).
int runVerify(const ReportOptions& options, QIODevice& out, QIODevice& err);
