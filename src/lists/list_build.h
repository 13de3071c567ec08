#pragma once

#include "archive/record.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/raw_lines.h"
#include "lists/summary_line.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Archive;

// A list as its window shows it: the summary lines in the list's order, and beside each the
// record number of its card (the windows show the lines only; a report tool can use both).
struct BuiltList
{
    QStringList lines;
    QList<int> numbers;
    // Set when the build ended early: the record number at which it stopped (a record the
    // filter could not judge, or one that could not be read), or 0 when the archive could not
    // be opened at all.
    std::optional<int> stoppedAt;
    // An archive failure (open, read or close) happened, as opposed to a damaged record.
    bool archiveFailed = false;
    // The text of the archive failure, for a log or a command-line tool.
    QString error;
};

// Gathers a list from records met in file order: the precheck (when given) settles what it can
// on the raw bytes, the filter judges the rest, and the listed ones keep their summary line
// (and, when asked for, the card).
class ListCollector
{
public:
    ListCollector(ListFilter filter, RecordPrecheck precheck, LineLayout layout,
                  bool keepCards = false);

    // Judges one record; false when the filter stops the list at it (stoppedAt() is then set).
    bool visit(const char* record, int number);

    const RawLineList& lines() const { return m_lines; }
    // The kept cards, in the order of lines().
    const std::vector<TSchedaProdotto>& cards() const { return m_cards; }
    std::optional<int> stoppedAt() const { return m_stoppedAt; }
    RawLineList takeLines() { return std::move(m_lines); }
    std::vector<TSchedaProdotto> takeCards() { return std::move(m_cards); }
    // The window's list: the lines decoded, in the list's order.
    BuiltList toBuiltList() const;

private:
    ListFilter m_filter;
    RecordPrecheck m_precheck;
    LineLayout m_layout;
    bool m_keepCards;
    TSchedaProdotto m_card;
    RawLineList m_lines;
    std::vector<TSchedaProdotto> m_cards;
    std::optional<int> m_stoppedAt;
};

// Scans an open archive in file order, keeps the records the filter lists, and returns their
// lines in the list's order. A record the filter cannot judge ends the scan there; the lines
// of the records before it are kept. Read failures end the scan the same way. The precheck,
// when given, must agree with the filter wherever it does not answer Judge.
BuiltList scanArchive(Archive& archive, const ListFilter& filter, LineLayout layout,
                      const RecordPrecheck& precheck = {});

// The list build of a window: opens the archive at `path` (a missing archive is created
// empty), scans it and closes it again, every failure ending the build with what was
// gathered so far.
BuiltList buildList(const QString& path, const ListFilter& filter, LineLayout layout,
                    const RecordPrecheck& precheck = {});

// Puts lines (and their record numbers) into the list's order; equal lines keep their order.
void sortList(BuiltList& list);

// The card a recall brings back: every record whose line in the layout, trimmed, equals the
// trimmed selected line is a match, and the last match in file order wins.
struct Recall
{
    std::optional<TSchedaProdotto> card;
    int number = 0;
    bool archiveFailed = false;
};
Recall recallCard(const QString& path, LineLayout layout, const QString& selectedLine);
