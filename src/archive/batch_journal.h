#pragma once

// Internal to the archive: the redo journal of a batch (Archive::WriteBatch), which makes several
// rewrites in place, new records and an append to a text file beside the archive one step.
//
// The batch writes its journal beside the archive under the single rewrite's name
// ("<archive>.jnl", archive/journal.h) and syncs it with its folder, then rewrites the records,
// writes the new ones after the last whole record, syncs the archive, appends the bytes to the
// text file and syncs it, then removes the journal. A crash before the journal is whole leaves
// the files untouched; from then on the next writer (or opening) completes the journal, which
// every part of allows as often as needed: a rewrite is applied while the record on disk is its
// old or new bytes (as a single rewrite's), the new records are written at their place again,
// and the text file is cut back to its length before the step and the bytes appended again.
//
// Layout, integers little-endian; R rewrites, A new records, a name of T bytes, B text bytes:
//   0    8 bytes  magic "OSTVJNL2"
//   8    8 bytes  the journal's size: 52 + 4R + 5184R + 2592A + T + B
//   16   4 bytes  R
//   20   4 bytes  A
//   24   4 bytes  N: the archive's whole records when the step began; the new records go to
//                 the 0-based indexes N to N+A-1
//   28   4 bytes  T
//   32   8 bytes  the text file's length when the step began
//   40   8 bytes  B
//   48   4R       the 0-based indexes of the rewritten records, distinct, ascending
//        2592R    their new records, in the same order
//        2592R    the same records as they were before the step
//        2592A    the new records
//        T        the text file's name in UTF-8, relative to the archive's folder; empty: none
//        B        the bytes to append to the text file
//   end-4 4 bytes CRC-32 (IEEE) of every byte before it
// Any other size, magic or checksum is a half-written journal. The text file's name is relative
// so that a journal completed in a copy of the data folder (a USB stick, a restored backup)
// appends to that folder's file, never to the one of the folder it was copied from.

#include "archive/record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class QFile;

namespace archive_journal {

struct Batch
{
    std::vector<int> indexes; // rewritten records, ascending
    QByteArray next;          // their new records, back to back, in the same order
    QByteArray previous;      // the records before the step, in the same order
    int firstAppend = 0;      // N: where the new records begin
    QByteArray appended;      // the new records, back to back
    QString textName;         // relative to the archive's folder; empty: no text file
    qint64 textLength = 0;    // the text file's length before the step
    QByteArray textBytes;

    int appendCount() const { return int(appended.size() / TSchedaProdotto::Size); }
};

QByteArray encodeBatch(const Batch& batch);
// The batch of a whole, valid journal of this kind; nothing for any other bytes.
std::optional<Batch> decodeBatch(QByteArrayView bytes);

// The text file's name as the journal beside the archive stores it, and its path back.
QString textNameOf(const QString& journalPath, const QString& textPath);
QString textPathOf(const QString& journalPath, const QString& textName);

// For the writer, before the journal: opens the text file (created when missing), so that a
// file that cannot be written fails the step while nothing is written, and returns its length.
qint64 prepareText(const QString& path);

// For readers: lays the batch's new records over the `count` records from `first` in `out`, in
// an archive of `cards` whole records: each rewrite where the record on disk is its old or new
// bytes, and each new record that the file already reaches.
void layBatchOver(const Batch& batch, qint64 cards, int first, int count, char* out);

// Writes the batch in place, under the archive's exclusive lock: the rewrites, the new records,
// an archive sync, the text. `completing` (a journal left by a crash) applies each rewrite only
// where the record on disk is its old or new bytes, and the new records only where the file's
// whole records still begin with the step's N and end within them; the writer of the step knows
// both to hold. Throws ArchiveError.
void applyBatch(QFile& archive, const Batch& batch, const QString& journalPath, bool completing);

// Takes back what the writer of a step wrote before it failed in its own process (a full disk, a
// failing write), still under the lock: the old records in place, the archive and the text file
// cut back to their lengths before the step, synced. The caller then removes the journal, so a
// step reported as failed is not finished later by the next writer. Throws ArchiveError.
void undoBatch(QFile& archive, const Batch& batch, const QString& journalPath);

} // namespace archive_journal
