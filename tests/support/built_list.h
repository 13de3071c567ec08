#pragma once

#include "lists/list_build.h"

#include <QList>
#include <QStringList>

// A list as its window shows it, for the tests: the summary lines in the list's order, the
// record number of each, and how its build ended (scanBuild's, decoded).
struct BuiltList : ScanEnd
{
    QStringList lines;
    QList<int> numbers;
};

inline BuiltList buildList(const QString& path, const ListFilter& filter, LineLayout layout,
                           const RecordPrecheck& precheck = {})
{
    const ScannedBuild scanned = scanBuild(path, filter, layout, precheck);
    BuiltList list;
    static_cast<ScanEnd&>(list) = scanned.end;
    list.lines.reserve(qsizetype(scanned.list.size()));
    list.numbers.reserve(qsizetype(scanned.list.size()));
    for (std::size_t k = 0; k < scanned.list.size(); ++k) {
        list.lines.append(scanned.list.line(k));
        list.numbers.append(scanned.list.number(k));
    }
    return list;
}
