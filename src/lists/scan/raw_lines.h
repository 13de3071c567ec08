#pragma once

#include "archive/record.h"
#include "lists/summary_line.h"

#include <QByteArray>

class QIODevice;

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Summary lines built straight from a record's stored bytes, still in Windows-1252. Every
// Windows-1252 byte decodes to exactly one UTF-16 character, so a raw line decodes to the
// window's line character for character, and the list's order can be judged on the bytes.
// This is the one implementation of the summary line: RigaRiepilogo decodes its result.

// Appends the record's summary line in the layout, in Windows-1252 bytes.
void appendRawSummaryLine(std::string& out, const char* record, LineLayout layout);

// Whether the record's summary line in the layout, trimmed (bytes <= 32 at both ends), is
// `trimmed`: the recall's match, the whole line built only for a record whose code agrees.
bool rawLineIs(const char* record, LineLayout layout, std::string_view trimmed);

// compareLines on the decoded texts, judged on the raw bytes: negative, zero or positive.
int compareRawLines(std::string_view a, std::string_view b);

// Positions of lines in a RawLineList, in a list's order; made by RawLineList::sortedOrder.
class LineOrder
{
public:
    LineOrder();
    LineOrder(LineOrder&& other) noexcept;
    LineOrder& operator=(LineOrder&& other) noexcept;
    ~LineOrder();

    std::size_t size() const { return m_size; }
    std::size_t operator[](std::size_t k) const { return m_first[k]; }
    const std::size_t* begin() const { return m_first; }
    const std::size_t* end() const { return m_first + m_size; }
    bool operator==(const LineOrder& other) const;

private:
    friend class RawLineList;
    struct Positions;
    std::unique_ptr<Positions> m_positions;
    const std::size_t* m_first = nullptr;
    std::size_t m_size = 0;
};

// Summary lines kept one after another in chunks of memory, with the record number of each: a
// compact form for lists of hundreds of thousands of lines.
class RawLineList
{
public:
    RawLineList();
    RawLineList(RawLineList&&) noexcept;
    RawLineList& operator=(RawLineList&&) noexcept;
    ~RawLineList();

    void add(const char* record, LineLayout layout, int number);
    std::size_t size() const;
    std::string_view line(std::size_t i) const;
    int number(std::size_t i) const;
    // Writes the lines at the given positions, in that order, in UTF-8, each followed by "\n";
    // false when the device refuses a write.
    bool writeUtf8Lines(const LineOrder& order, QIODevice& out) const;
    // The positions of the lines in the list's order (stable: equal lines keep their order),
    // sorted by up to `threads` threads.
    LineOrder sortedOrder(int threads = 1) const;

    // One list made of runs of other lists' lines, in the order of the runs; the lines of
    // `lists` move into it and the lists are left empty.
    struct Run
    {
        std::size_t list;  // in `lists`
        std::size_t first; // the run's first line in that list
        std::size_t end;   // one past its last
    };
    static RawLineList gather(std::vector<RawLineList>& lists, const std::vector<Run>& runs);

private:
    struct Storage;
    std::unique_ptr<Storage> m_storage;
};
