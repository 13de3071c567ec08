#pragma once

#include "archive/record_blocks.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// How the report tool's commands write their results and tell what went wrong.

// Writes everything. Returns nothing when every byte went out, else the errno of the write that
// failed (0 when it left none).
std::optional<int> writeAll(QIODevice& out, const QByteArray& bytes);

// "ostrivel-report: " and `text` on its own line.
void message(QIODevice& err, const QString& text);

// The system's own words for a failure go to the log only (off unless asked for).
void logDetail(const QString& detail);

// The exit code after output that could not be written (`error` the errno of the failure): a
// reader that stopped early (a closed pipe) is the normal end of a run, as for any command-line
// tool; anything else is said, in the user's words.
int outputFailed(QIODevice& err, const QString& what, int error);

// The archive could not be opened or counted.
void archiveFailed(QIODevice& err, const QString& archive, const ScanEnd& end);

// The exit code of a scan that ran to `end` and whose output was written: says how the archive
// was read when it stopped early (a read failure, or a damaged record, after which `what`, "the
// list" in the user's words, stops).
int scanEndCode(QIODevice& err, const QString& archive, const ScanEnd& end, const QString& what);

// A field of the tool's csv (comma-separated): quoted where it must be, and a text a spreadsheet
// would run as a formula kept a text by a leading apostrophe.
QByteArray csvField(const QString& text);
// `text` as a json string, quotes and escapes included, appended to `out`.
void appendJsonString(QByteArray& out, const QString& text);
