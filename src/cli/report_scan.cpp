#include "cli/report_scan.h"

#include "archive/codec.h"
#include "common/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>
#include <vector>

namespace {

constexpr int kRecord = TSchedaProdotto::Size;
// Records read at once: about 660 KB, large enough for the read calls not to matter.
constexpr int kBlockRecords = 256;

// The field's stored bytes with leading and trailing bytes of code 32 or less removed. Every
// Windows-1252 byte decodes to one character, and only the bytes 0-32 decode to characters
// of code 32 or less, so this is exactly the trimmed text, still encoded.
std::string_view rawTrimmed(const char* record, Field f)
{
    const FieldLayout l = layoutOf(f);
    const auto length = std::min<int>(static_cast<unsigned char>(record[l.offset]), l.width);
    const char* begin = record + l.offset + 1;
    const char* end = begin + length;
    while (begin < end && static_cast<unsigned char>(*begin) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(end[-1]) <= 32)
        --end;
    return {begin, std::size_t(end - begin)};
}

char upperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

char lowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// The text in Windows-1252, or nothing when it holds a character that no field byte decodes
// to (such a text can never equal or occur in a field).
std::optional<QByteArray> fieldBytes(const QString& text)
{
    QByteArray bytes = toWindows1252(text);
    if (fromWindows1252(bytes) != text)
        return std::nullopt;
    return bytes;
}

// A whole number of at most 15 digits with an optional sign: the form the card window
// stores. Anything else is left to the filter.
std::optional<long long> simpleWholeNumber(std::string_view t)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == t.size() || t.size() - i > 15)
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

// The Julian day of a "dd/mm/yyyy" text naming a real date, or nothing.
std::optional<qint64> rawDateDay(std::string_view t)
{
    if (t.size() != 10 || t[2] != '/' || t[5] != '/')
        return std::nullopt;
    int digits[10] = {};
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        digits[i] = t[i] - '0';
    }
    const QDate date(digits[6] * 1000 + digits[7] * 100 + digits[8] * 10 + digits[9],
                     digits[3] * 10 + digits[4], digits[0] * 10 + digits[1]);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

// Whether a missing path is simply an archive not made yet: the nearest existing folder above
// it is a folder, not a file standing where a folder should be.
bool notMadeYet(const QString& path)
{
    QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return false;
    QString dir = info.absolutePath();
    for (;;) {
        const QFileInfo d(dir);
        if (d.exists())
            return d.isDir();
        const QString up = d.absolutePath();
        if (up == dir)
            return true;
        dir = up;
    }
}

constexpr std::uint64_t kNoKey = ~std::uint64_t(0);

// Characters 6 to 13 of a line beginning with "Cod. " (the start of the article code), folded
// as compareLines folds them and packed one byte each, so that comparing two keys compares
// those characters; kNoKey for any other line or when one of them is beyond U+00FF.
std::uint64_t sortKey(const QString& line)
{
    if (line.size() < 13 || !line.startsWith(u"Cod. "))
        return kNoKey;
    std::uint64_t key = 0;
    for (qsizetype i = 5; i < 13; ++i) {
        char16_t c = line.at(i).unicode();
        if (c > 0xFF)
            return kNoKey;
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        key = (key << 8) | c;
    }
    // Eight U+00FF pack to kNoKey too, which only sends that line to compareLines.
    return key;
}

} // namespace

RecordPrecheck stockAlertPrecheck()
{
    return [](const char* record) {
        const auto stock = simpleWholeNumber(rawTrimmed(record, Field::Giacenza));
        if (!stock)
            return true;
        const auto threshold = simpleWholeNumber(rawTrimmed(record, Field::Avviso));
        return !threshold || *stock <= *threshold;
    };
}

RecordPrecheck unpaidPrecheck()
{
    return [](const char* record) { return rawTrimmed(record, Field::Pagato) == "No"; };
}

RecordPrecheck expiryPrecheck(int days, const QString& category, QDate today)
{
    const QString wanted = trimText(category);
    const bool anyCategory = wanted.isEmpty();
    std::optional<QByteArray> wantedBytes = fieldBytes(wanted);
    if (!wantedBytes)
        return [](const char*) { return false; };
    std::transform(wantedBytes->begin(), wantedBytes->end(), wantedBytes->begin(), upperByte);
    const std::string wantedUpper(wantedBytes->constData(), std::size_t(wantedBytes->size()));
    const qint64 todayDay = today.toJulianDay();
    return [=](const char* record) {
        const std::string_view cat = rawTrimmed(record, Field::Tipologia);
        if (anyCategory) {
            if (cat.empty())
                return false;
        } else {
            if (cat.size() != wantedUpper.size())
                return false;
            for (std::size_t i = 0; i < cat.size(); ++i) {
                if (upperByte(cat[i]) != wantedUpper[i])
                    return false;
            }
        }
        const auto day = rawDateDay(rawTrimmed(record, Field::DataSca));
        return !day || *day - days <= todayDay;
    };
}

RecordPrecheck searchPrecheck(const std::array<QString, 10>& texts)
{
    struct Needle
    {
        Field field;
        std::string lower; // empty when the text cannot occur in any field
        bool possible;
    };
    std::vector<Needle> needles;
    int filled = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!trimText(texts[i]).isEmpty())
            ++filled;
        if (texts[i].isEmpty())
            continue;
        const std::optional<QByteArray> bytes = fieldBytes(lowerAZ(texts[i]));
        Needle n{kSearchFields[i], {}, bytes.has_value()};
        if (bytes)
            n.lower.assign(bytes->constData(), std::size_t(bytes->size()));
        needles.push_back(std::move(n));
    }
    return [needles, filled](const char* record) {
        if (filled == 0)
            return true;
        int hits = 0;
        char folded[256];
        for (const Needle& n : needles) {
            if (!n.possible)
                continue;
            const std::string_view text = rawTrimmed(record, n.field);
            std::transform(text.begin(), text.end(), folded, lowerByte);
            if (std::string_view(folded, text.size()).find(n.lower) != std::string_view::npos)
                ++hits;
        }
        return hits >= filled;
    };
}

ScanStatus forEachRecord(const QString& path,
                         const std::function<bool(const char* record, int number)>& visit)
{
    ScanStatus status;
    if (notMadeYet(path))
        return status;
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        status.failed = true;
        status.error = QStringLiteral("al suo posto c'\u00E8 una cartella");
        return status;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        status.failed = true;
        status.error = file.errorString();
        return status;
    }
    const qint64 count = file.size() / kRecord;
    std::vector<char> block(std::size_t(kBlockRecords) * kRecord);
    for (qint64 first = 0; first < count; first += kBlockRecords) {
        const qint64 records = std::min<qint64>(kBlockRecords, count - first);
        const qint64 wanted = records * kRecord;
        qint64 got = 0;
        while (got < wanted) {
            const qint64 n = file.read(block.data() + got, wanted - got);
            if (n <= 0)
                break;
            got += n;
        }
        // Whole records that did arrive are still listed before the failure is reported.
        const qint64 whole = got / kRecord;
        for (qint64 i = 0; i < whole; ++i) {
            if (!visit(block.data() + i * kRecord, int(first + i + 1)))
                return status;
        }
        if (got < wanted) {
            status.failed = true;
            status.stoppedAt = int(first + whole + 1);
            status.error = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("il file si \u00E8 accorciato durante la lettura");
            return status;
        }
    }
    return status;
}

ReportList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                    LineLayout layout, bool keepCards)
{
    ReportList list;
    BuiltList built;
    QList<TSchedaProdotto> cards;
    TSchedaProdotto card;
    int stoppedAt = 0;
    list.status = forEachRecord(path, [&](const char* record, int number) {
        if (!precheck(record))
            return true;
        std::memcpy(card.bytes.data(), record, kRecord);
        const Verdict verdict = filter(card);
        if (verdict == Verdict::Stop) {
            stoppedAt = number;
            return false;
        }
        if (verdict == Verdict::Listed) {
            built.lines.append(RigaRiepilogo(card, layout));
            built.numbers.append(number);
            if (keepCards)
                cards.append(card);
        }
        return true;
    });
    if (stoppedAt != 0)
        list.status.stoppedAt = stoppedAt;
    // The window's order (sortList's): a stable sort on compareLines. Every line begins with
    // the same "Cod. " label, so the eight characters after it, folded and packed into one
    // number, decide most comparisons without walking the two texts.
    const qsizetype n = built.lines.size();
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(n), 0);
    for (qsizetype i = 0; i < n; ++i)
        keys[std::size_t(i)] = sortKey(built.lines.at(i));
    std::vector<qsizetype> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const std::uint64_t ka = keys[std::size_t(a)];
        const std::uint64_t kb = keys[std::size_t(b)];
        if (ka != kb && ka != kNoKey && kb != kNoKey)
            return ka < kb;
        return lineLess(built.lines.at(a), built.lines.at(b));
    });
    list.lines.reserve(n);
    list.numbers.reserve(n);
    if (keepCards)
        list.cards.reserve(n);
    for (qsizetype i : order) {
        list.lines.append(built.lines.at(i));
        list.numbers.append(built.numbers.at(i));
        if (keepCards)
            list.cards.append(cards.at(i));
    }
    return list;
}
