#pragma once

// Internal to the backup module: sizes of files as the messages give them.

#include <QString>
#include <QtGlobal>

namespace backup_size {

// "512 byte", "16 KB", "3,5 MB", "2,04 GB" (units of 1024 bytes, a comma before decimals).
QString text(qint64 bytes);
// A count with a point between thousands: "100.000".
QString countText(qint64 count);

} // namespace backup_size
