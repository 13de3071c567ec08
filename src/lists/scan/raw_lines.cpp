#include "lists/scan/raw_lines.h"

#include "archive/codec.h"
#include "common/large_memory.h"
#include "common/text.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <span>
#include <thread>
#include <utility>

namespace {

struct Piece
{
    std::string_view literal; // a literal text in Windows-1252, or empty for a field piece
    Field field;
    int width; // of a field piece; 0 for the last piece, kept at its full length
};

constexpr Piece lit(std::string_view text)
{
    return {text, Field::Codice, 0};
}
constexpr Piece fld(Field f, int width)
{
    return {{}, f, width};
}

// "\x80" is the euro sign in Windows-1252.
constexpr Piece kGeneral[] = {
    lit("Cod. "),          fld(Field::Codice, 22),    lit("  "),       fld(Field::Nome, 34),
    lit("  Cat. "),        fld(Field::Tipologia, 22), lit("  Giac. "), fld(Field::Giacenza, 4),
    lit("  Pagato: "),     fld(Field::Pagato, 2),     lit("  Scad. "), fld(Field::DataSca, 10),
    lit("  Costo: \x80 "), fld(Field::Costo, 0),
};

constexpr Piece kUnpaid[] = {
    lit("Cod. "),
    fld(Field::Codice, 20),
    lit("  "),
    fld(Field::Nome, 30),
    lit("  "),
    fld(Field::Tipologia, 20),
    lit("  Giac. "),
    fld(Field::Giacenza, 4),
    lit("  "),
    fld(Field::Ditta, 24),
    lit("  Scad. "),
    fld(Field::DataSca, 10),
    lit("  Costo: \x80 "),
    fld(Field::Costo, 0),
};

constexpr Piece kExpiry[] = {
    lit("Cod. "),          fld(Field::Codice, 22),    lit("  "),         fld(Field::Nome, 34),
    lit("  Scad. "),       fld(Field::DataSca, 10),   lit("  Giac. "),   fld(Field::Giacenza, 4),
    lit("  Cat. "),        fld(Field::Tipologia, 22), lit("  Pagato: "), fld(Field::Pagato, 2),
    lit("  Costo: \x80 "), fld(Field::Costo, 0),
};

// Every layout begins with this label; the sort keys start after it.
constexpr std::string_view kLead = "Cod. ";
constexpr std::size_t kKeyBytes = 16;

// The longest line: the field pieces at their widths, the labels, and the cost at its full
// length, in every layout (checked below).
constexpr std::size_t kMaxLine = 256;
constexpr std::size_t kChunk = 2 * 1024 * 1024;
// The first chunk of a list: room for 256 lines in ordinary memory, so that a short list (most
// lists a window shows) does not clear a large page it barely uses.
constexpr std::size_t kFirstChunk = 64 * 1024;

template <std::size_t N> constexpr std::size_t longest(const Piece (&pieces)[N])
{
    std::size_t n = 0;
    for (const Piece& p : pieces)
        n += p.literal.data() ? p.literal.size()
                              : std::size_t(p.width ? p.width : layoutOf(p.field).width);
    return n;
}
static_assert(longest(kGeneral) <= kMaxLine && longest(kUnpaid) <= kMaxLine &&
              longest(kExpiry) <= kMaxLine);

// Writes the pieces at `out`, which has room for kMaxLine bytes; returns its end.
char* build(char* out, const char* record, std::span<const Piece> pieces)
{
    for (const Piece& p : pieces) {
        if (p.literal.data()) {
            out = std::copy(p.literal.begin(), p.literal.end(), out);
            continue;
        }
        const std::string_view text = rawTrimmed(record, p.field);
        if (p.width == 0) {
            out = std::copy(text.begin(), text.end(), out);
        } else {
            const std::size_t w = std::size_t(p.width);
            const std::size_t n = std::min(text.size(), w);
            out = std::copy_n(text.begin(), n, out);
            out = std::fill_n(out, w - n, ' ');
        }
    }
    return out;
}

std::span<const Piece> piecesOf(LineLayout layout)
{
    switch (layout) {
    case LineLayout::General:
        return kGeneral;
    case LineLayout::Unpaid:
        return kUnpaid;
    case LineLayout::Expiry:
        return kExpiry;
    }
    return {};
}

char* writeRawSummaryLine(char* out, const char* record, LineLayout layout)
{
    return build(out, record, piecesOf(layout));
}

// Every layout begins with the label and the code at its width, and a label with letters comes
// later in the line, so these first two pieces begin the trimmed line as they are.
constexpr std::size_t kHeadPieces = 2;
constexpr bool headsWithCode(const Piece* pieces)
{
    return pieces[0].literal == kLead && !pieces[1].literal.data() &&
           pieces[1].field == Field::Codice && pieces[1].width > 0;
}
static_assert(headsWithCode(kGeneral) && headsWithCode(kUnpaid) && headsWithCode(kExpiry));

// The rank of each byte in the list's order: compareLines folds a-z to A-Z and compares the
// decoded character codes, so bytes are ranked by their decoded, folded code. Fewer than 256
// distinct codes remain after folding, so a rank fits in a byte.
struct Tables
{
    std::array<unsigned char, 256> rank{};
    std::array<std::array<char, 4>, 256> utf8{}; // [0] = length, then the bytes
};

Tables makeTables()
{
    Tables t;
    std::array<char16_t, 256> folded{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString decoded = fromWindows1252(QByteArrayView(&byte, 1));
        const char16_t c = foldAZ(decoded.at(0).unicode());
        const QByteArray u = decoded.toUtf8();
        t.utf8[std::size_t(b)][0] = char(u.size());
        std::copy(u.begin(), u.end(), t.utf8[std::size_t(b)].begin() + 1);
        folded[std::size_t(b)] = c;
    }
    std::array<char16_t, 256> distinct = folded;
    std::sort(distinct.begin(), distinct.end());
    const auto end = std::unique(distinct.begin(), distinct.end());
    for (int b = 0; b < 256; ++b) {
        t.rank[std::size_t(b)] = static_cast<unsigned char>(
            std::lower_bound(distinct.begin(), end, folded[std::size_t(b)]) - distinct.begin());
    }
    return t;
}

const Tables& tables()
{
    static const Tables t = makeTables();
    return t;
}

} // namespace

void appendRawSummaryLine(std::string& out, const char* record, LineLayout layout)
{
    const std::size_t start = out.size();
    out.resize(start + kMaxLine);
    char* end = writeRawSummaryLine(out.data() + start, record, layout);
    out.resize(std::size_t(end - out.data()));
}

bool rawLineIs(const char* record, LineLayout layout, std::string_view trimmed)
{
    const std::span<const Piece> pieces = piecesOf(layout);
    std::array<char, kMaxLine> line;
    const char* headEnd = build(line.data(), record, pieces.first(kHeadPieces));
    const std::string_view head(line.data(), std::size_t(headEnd - line.data()));
    if (!trimmed.starts_with(head))
        return false;
    const char* end = build(line.data() + head.size(), record, pieces.subspan(kHeadPieces));
    std::string_view text(line.data(), std::size_t(end - line.data()));
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text == trimmed;
}

int compareRawLines(std::string_view a, std::string_view b)
{
    const auto& rank = tables().rank;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = rank[static_cast<unsigned char>(a[i])];
        const unsigned char y = rank[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

namespace {

// Writes the raw text in UTF-8 at p, which has room for three bytes per raw byte.
char* writeUtf8(char* p, std::string_view raw)
{
    const auto& utf8 = tables().utf8;
    const char* in = raw.data();
    const char* const end = in + raw.size();
    while (in != end) {
        // Lines are mostly ASCII: eight bytes without a high bit are copied as they are.
        if (end - in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            if ((word & 0x8080808080808080u) == 0) {
                std::memcpy(p, in, 8);
                p += 8;
                in += 8;
                continue;
            }
        }
        const char c = *in++;
        if ((c & 0x80) == 0) {
            *p++ = c;
            continue;
        }
        const auto& u = utf8[static_cast<unsigned char>(c)];
        p[0] = u[1];
        p[1] = u[2];
        p[2] = u[3];
        p += u[0];
    }
    return p;
}

} // namespace

bool RawLineList::writeUtf8Lines(const LineOrder& order, QIODevice& out) const
{
    // Written in pieces through one small buffer, however long the list.
    constexpr std::size_t kPiece = 256 * 1024;
    const LargeBuffer buffer(kPiece + 3 * kMaxLine + 1);
    char* p = buffer.data();
    auto flush = [&] {
        const qint64 size = p - buffer.data();
        p = buffer.data();
        return size == 0 || out.write(buffer.data(), size) == size;
    };
    // The lines lie in file order, so in the list's order each one is a cache miss: the lines a
    // few places ahead are asked for early.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < order.size(); ++k) {
#if defined(__GNUC__) || defined(__clang__)
        if (k + kAhead < order.size()) {
            const std::string_view next = line(order[k + kAhead]);
            for (std::size_t at = 0; at < next.size(); at += 64)
                __builtin_prefetch(next.data() + at);
        }
#endif
        p = writeUtf8(p, line(order[k]));
        *p++ = '\n';
        if (std::size_t(p - buffer.data()) >= kPiece && !flush())
            return false;
    }
    return flush();
}

// The storage of a list: lines are kept in chunks filled once and never moved, so that a long
// list neither copies its lines as it grows nor touches fresh memory more than once. Every
// buffer that may grow large is in large pages (see common/large_memory.h).
namespace {
struct SortKey
{
    std::uint64_t high = 0; // characters 6 to 13
    std::uint64_t low = 0;  // characters 14 to 21
    auto operator<=>(const SortKey&) const = default;
};
} // namespace

struct RawLineList::Storage
{
    struct Chunk
    {
        explicit Chunk(std::size_t size) : bytes(LargeAllocator<char>().allocate(size)), size(size)
        {
        }
        Chunk(Chunk&& other) noexcept
            : bytes(std::exchange(other.bytes, nullptr)), size(other.size), used(other.used)
        {
        }
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        Chunk& operator=(Chunk&&) = delete;
        ~Chunk()
        {
            if (bytes)
                LargeAllocator<char>().deallocate(bytes, size);
        }
        char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    struct Place
    {
        std::uint32_t chunk;
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<Chunk> chunks;
    std::vector<Place, LargeAllocator<Place>> places;
    std::vector<int, LargeAllocator<int>> numbers;
    // Characters 6 to 21 of each line (after the "Cod. " all layouts begin with), folded and
    // packed so that comparing two keys compares those characters: codes often share their
    // first eight characters, rarely sixteen.
    std::vector<SortKey, LargeAllocator<SortKey>> keys;
};

RawLineList::RawLineList() : m_storage(std::make_unique<Storage>()) {}
RawLineList::RawLineList(RawLineList&&) noexcept = default;
RawLineList& RawLineList::operator=(RawLineList&&) noexcept = default;
RawLineList::~RawLineList() = default;

std::size_t RawLineList::size() const
{
    return m_storage ? m_storage->numbers.size() : 0;
}

std::string_view RawLineList::line(std::size_t i) const
{
    const Storage::Place& p = m_storage->places[i];
    return {m_storage->chunks[p.chunk].bytes + p.offset, p.size};
}

int RawLineList::number(std::size_t i) const
{
    return m_storage->numbers[i];
}

void RawLineList::add(const char* record, LineLayout layout, int number)
{
    Storage& s = *m_storage;
    if (s.chunks.empty() || s.chunks.back().size - s.chunks.back().used < kMaxLine)
        s.chunks.emplace_back(s.chunks.empty() ? kFirstChunk : kChunk);
    Storage::Chunk& chunk = s.chunks.back();
    const std::size_t start = chunk.used;
    chunk.used =
        std::size_t(writeRawSummaryLine(chunk.bytes + start, record, layout) - chunk.bytes);
    s.places.push_back({std::uint32_t(s.chunks.size() - 1), std::uint32_t(start),
                        std::uint32_t(chunk.used - start)});
    s.numbers.push_back(number);
    const auto& rank = tables().rank;
    const std::string_view line(chunk.bytes + start, chunk.used - start);
    SortKey key;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        const std::size_t at = kLead.size() + i;
        std::uint64_t& half = i < kKeyBytes / 2 ? key.high : key.low;
        half = (half << 8) | (at < line.size() ? rank[static_cast<unsigned char>(line[at])] : 0);
    }
    s.keys.push_back(key);
}

struct LineOrder::Positions
{
    std::vector<std::size_t, LargeAllocator<std::size_t>> positions;
};

LineOrder::LineOrder() = default;
LineOrder::LineOrder(LineOrder&& other) noexcept
    : m_positions(std::move(other.m_positions)), m_first(std::exchange(other.m_first, nullptr)),
      m_size(std::exchange(other.m_size, 0))
{
}
LineOrder& LineOrder::operator=(LineOrder&& other) noexcept
{
    m_positions = std::move(other.m_positions);
    m_first = std::exchange(other.m_first, nullptr);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}
LineOrder::~LineOrder() = default;

bool LineOrder::operator==(const LineOrder& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

namespace {

// A line's sort key beside its position: sorting these keeps the keys compared most often
// side by side in memory.
struct Keyed
{
    SortKey key;
    std::size_t index;
};
using KeyedLines = std::vector<Keyed, LargeAllocator<Keyed>>;

// Lists shorter than this are sorted by one thread: a second one would not pay for itself.
constexpr std::size_t kSplitSortFrom = 8192;

} // namespace

LineOrder RawLineList::sortedOrder(int threads) const
{
    const std::size_t n = size();
    KeyedLines items(n);
    for (std::size_t i = 0; i < n; ++i)
        items[i] = {m_storage->keys[i], i};
    // Equal keys say nothing about shorter lines or the rest: the whole lines decide.
    const auto less = [this](const Keyed& a, const Keyed& b) {
        if (a.key != b.key)
            return a.key < b.key;
        return compareRawLines(line(a.index), line(b.index)) < 0;
    };
    LineOrder order;
    order.m_positions = std::make_unique<LineOrder::Positions>();
    auto& positions = order.m_positions->positions;
    positions.reserve(n);
    const auto done = [&] {
        order.m_first = positions.data();
        order.m_size = positions.size();
        return std::move(order);
    };
    if (threads < 2 || n < kSplitSortFrom) {
        std::stable_sort(items.begin(), items.end(), less);
        for (const Keyed& item : items)
            positions.push_back(item.index);
        return done();
    }
    // Two halves sorted at once, then merged; on a tie the first half's line comes first, so
    // equal lines keep file order as a stable sort of the whole would.
    const auto middle = items.begin() + std::ptrdiff_t(n / 2);
    {
        std::jthread helper([&] { std::stable_sort(items.begin(), middle, less); });
        std::stable_sort(middle, items.end(), less);
    }
    auto a = items.begin();
    auto b = middle;
    while (a != middle && b != items.end())
        positions.push_back(less(*b, *a) ? (b++)->index : (a++)->index);
    for (; a != middle; ++a)
        positions.push_back(a->index);
    for (; b != items.end(); ++b)
        positions.push_back(b->index);
    return done();
}

RawLineList RawLineList::gather(std::vector<RawLineList>& lists, const std::vector<Run>& runs)
{
    RawLineList all;
    Storage& to = *all.m_storage;
    std::vector<std::uint32_t> chunkBase;
    for (RawLineList& list : lists) {
        chunkBase.push_back(std::uint32_t(to.chunks.size()));
        for (Storage::Chunk& chunk : list.m_storage->chunks)
            to.chunks.push_back(std::move(chunk));
    }
    std::size_t total = 0;
    for (const Run& run : runs)
        total += run.end - run.first;
    to.places.reserve(total);
    to.numbers.reserve(total);
    to.keys.reserve(total);
    for (const Run& run : runs) {
        const Storage& from = *lists[run.list].m_storage;
        for (std::size_t i = run.first; i < run.end; ++i) {
            Storage::Place place = from.places[i];
            place.chunk += chunkBase[run.list];
            to.places.push_back(place);
            to.numbers.push_back(from.numbers[i]);
            to.keys.push_back(from.keys[i]);
        }
    }
    for (RawLineList& list : lists)
        list = RawLineList();
    return all;
}
