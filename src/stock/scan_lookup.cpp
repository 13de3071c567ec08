#include "stock/scan_lookup.h"

#include "common/clock.h"

ScanLookup lookUpScan(const QString& text, const QString& archive)
{
    ScanLookup found;
    found.scan = readScan(text, today());
    found.code = found.scan.code;
    for (const QString& form : found.scan.codeForms) {
        QList<CardAt> lots = findLots(form, archive);
        if (!lots.isEmpty()) {
            found.code = form;
            found.lots = std::move(lots);
            break;
        }
    }
    return found;
}
