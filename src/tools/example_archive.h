#pragma once

#include <QDate>

// The example archive of the manual's pictures: a dozen products of a small Italian grocery,
// appended through the archive's own operations to the archive of the program folder. Their
// expiry dates lie around `day` (one expired, one due that day, several within a week or a
// month, the rest far away); two are at or below their warning threshold and two are unpaid.
// Returns the number of cards written; throws ArchiveError when the archive cannot be written.
int writeExampleArchive(QDate day);
