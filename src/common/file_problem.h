#pragma once

#include <QString>

// Why a file or folder could not be opened, read or written, as the user is told it. The
// system's own words (strerror) are for the log only; messages give one of these causes.
enum class FileProblem {
    Other,        // any other failure of the system or the disk
    NotFound,     // no such file or folder
    NoPermission, // the user may not open it, or may not enter its folder
    DiskFull,     // no space left on the disk
    ReadOnly,     // the disk or share is read-only
    IsFolder,     // a folder stands where a file should be
    NotAFolder,   // a file stands where a folder of the path should be
    NotRegular,   // a pipe, a device or a socket stands where a file should be
    TooLarge,     // beyond what the file may hold, or what the program reads
    Shortened,    // the file became shorter while it was read
    InUse,        // another instance of the program keeps the file locked beyond a bounded wait
};

// The cause of an errno value.
FileProblem fileProblemOf(int error);

// The cause in Italian, to follow a colon in a message ("...: il disco è pieno").
QString fileProblemText(FileProblem problem);
