#pragma once

// Internal to the backup module: where libzip reads the files it packs into a new zip. Each read
// adds to a count the whole zip shares, which tells the progress and can stop the packing in the
// middle of a large file, not only between files.

#include <QString>

#include <zip.h>

#include <functional>

namespace zip_input {

// The reads of one zip's files: `total` bytes in all, `done` so far. `progress` hears the part
// read (0 to 1) each time it grew by a thousandth or reached the whole; false from it stops
// every read after, which makes libzip's close fail.
struct Reads
{
    qint64 total = 0;
    qint64 done = 0;
    std::function<bool(double part)> progress;
    bool stopped = false;
    qint64 toldAt = -1;

    // Counts `bytes` more read; false once the packing is to stop.
    bool add(qint64 bytes);
};

// A libzip source of the file at `path`, or of the open `descriptor` read from its start (which
// stays open: it belongs to the caller) when `path` is empty. Nothing, with the zip's error
// set, when it cannot be made.
zip_source_t* create(zip_t* zip, const QString& path, int descriptor, Reads& reads);

} // namespace zip_input
