#pragma once

#include "codes/gs1.h"
#include "stock/lots.h"

// A scan (or a typed code) looked up among the lots: the code read as codes/gs1.h reads it and
// the lots of the first of its forms that has any.
struct ScanLookup
{
    ScannedCode scan;
    QString code;       // the form that has lots; the scan's own code when none has
    QList<CardAt> lots; // in record order; empty for a code not in the archive
};

// Throws ArchiveError when the archive cannot be read.
ScanLookup lookUpScan(const QString& text, const QString& archive = archivePath());
