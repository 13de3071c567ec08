// A whole archive scan on an arbitrary file: a list (stock alert, unpaid, expiry with a period
// and a category, or search) is built as the windows build it (buildList, cut as the program
// cuts it) and as the report tool scans it (scanList with its prechecks, cut into segments of
// a few records, on 2 or 3 threads for one input in 128); the two must give the same lines,
// the same record numbers and the same stop, and neither may change the file. Each report
// scan has the program's own segment logic, thread code and gathering of segments in file
// order; only the segments' size and the threads' number are set (list_seams.h).
//
// Input: the category and the ten search texts first (random-length strings), the period,
// today's date, the list and the report scan's cut from the last bytes, and what is left is
// the archive file. The file lives in memory (memfd_create), reached by the program through
// its /proc/self/fd path as any archive path.

#include "built_list.h"
#include "fuzz_support.h"

#include "archive/codec.h"
#include "common/common_seams.h"
#include "lists/filters.h"
#include "lists/list_build.h"
#include "lists/prechecks.h"
#include "lists/scan/list_scan.h"
#include "lists/scan/list_seams.h"
#include "lists/summary_line.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

int g_fd = -1;
QString g_archive;

// True when the archive file holds exactly `archive`.
bool fileHolds(const QByteArray& archive)
{
    static std::vector<char> bytes;
    struct stat st = {};
    if (::fstat(g_fd, &st) != 0)
        fuzzFail("archive file unreadable after a scan");
    if (st.st_size != archive.size())
        return false;
    if (archive.isEmpty())
        return true;
    bytes.resize(std::size_t(archive.size()));
    if (::pread(g_fd, bytes.data(), bytes.size(), 0) != archive.size())
        fuzzFail("archive file unreadable after a scan");
    return std::memcmp(bytes.data(), archive.constData(), bytes.size()) == 0;
}

// The report tool's list in the window's order.
struct Listed
{
    QStringList lines;
    QList<int> numbers;
    QList<TSchedaProdotto> cards;
    ScanEnd status;
};

Listed inListOrder(const ScannedList& report)
{
    Listed listed;
    listed.lines.reserve(qsizetype(report.size()));
    listed.numbers.reserve(qsizetype(report.size()));
    listed.cards.reserve(qsizetype(report.size()));
    for (std::size_t k = 0; k < report.size(); ++k) {
        const std::string_view raw = report.rawLine(k);
        listed.lines.append(fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size()))));
        listed.numbers.append(report.number(k));
        listed.cards.append(report.card(k));
    }
    listed.status = report.end();
    return listed;
}

QString describe(const BuiltList& built, const Listed& report)
{
    QString s = QStringLiteral("buildList stoppedAt %1 numbers")
                    .arg(built.stoppedAt ? QString::number(*built.stoppedAt) : QStringLiteral("-"));
    for (int n : built.numbers)
        s += QLatin1Char(' ') + QString::number(n);
    s += QStringLiteral(" | scanList stoppedAt %1 numbers")
             .arg(report.status.stoppedAt ? QString::number(*report.status.stoppedAt)
                                          : QStringLiteral("-"));
    for (int n : report.numbers)
        s += QLatin1Char(' ') + QString::number(n);
    return s;
}

void compareList(const char* name, const QByteArray& archive, const ListFilter& windowFilter,
                 const ListFilter& reportFilter, const RecordPrecheck& precheck, LineLayout layout,
                 list_scan::Split split)
{
    const BuiltList built = buildList(g_archive, windowFilter, layout);
    list_scan::setSplitForTesting([split](int) { return split; });
    const Listed report = inListOrder(scanList(g_archive, reportFilter, precheck, layout, true));
    list_scan::setSplitForTesting({});
    // Written out only when a check fails.
    const auto detail = [&] {
        return QString::fromLatin1(name) + QStringLiteral(": ") + describe(built, report);
    };

    FUZZ_CHECK(!built.archiveFailed, detail() + QStringLiteral(" ") + built.error);
    FUZZ_CHECK(!report.status.archiveFailed, detail() + QStringLiteral(" ") + report.status.error);
    FUZZ_CHECK(built.lines == report.lines, detail());
    FUZZ_CHECK(built.numbers == report.numbers, detail());
    FUZZ_CHECK(built.stoppedAt.value_or(0) == report.status.stoppedAt.value_or(0), detail());

    // The report's cards are the records of its numbers, byte for byte; every listed record
    // lies before the stop, and the lines are in the list's order.
    const int count = int(archive.size() / TSchedaProdotto::Size);
    FUZZ_CHECK(report.cards.size() == report.numbers.size(), detail());
    for (qsizetype i = 0; i < report.numbers.size(); ++i) {
        const int number = report.numbers.at(i);
        FUZZ_CHECK(number >= 1 && number <= count, detail());
        if (report.status.stoppedAt)
            FUZZ_CHECK(number < *report.status.stoppedAt, detail());
        const char* record = archive.constData() + qsizetype(number - 1) * TSchedaProdotto::Size;
        FUZZ_CHECK(std::memcmp(report.cards.at(i).bytes.data(), record, TSchedaProdotto::Size) == 0,
                   detail());
        FUZZ_CHECK(report.lines.at(i) == RigaRiepilogo(report.cards.at(i), layout), detail());
        if (i > 0)
            FUZZ_CHECK(compareLines(report.lines.at(i - 1), report.lines.at(i)) <= 0, detail());
    }
    FUZZ_CHECK(report.status.stoppedAt.value_or(0) <= count, detail());
    FUZZ_CHECK(fileHolds(archive), detail());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_fd = ::memfd_create("Magazzino.pro", MFD_CLOEXEC);
    if (g_fd < 0)
        fuzzFail("no archive file in memory");
    g_archive = QStringLiteral("/proc/self/fd/%1").arg(g_fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const QString category = consumeText(fdp, 64);
    std::array<QString, 10> search;
    for (QString& text : search)
        text = consumeText(fdp, 32);
    // The windows use periods of 0, 7 and 30 days; the report tool takes any count.
    const int days = fdp.ConsumeBool() ? fdp.PickValueInArray({0, 7, 30})
                                       : fdp.ConsumeIntegralInRange<int>(0, INT_MAX);
    const QDate day = QDate::fromJulianDay(fdp.ConsumeIntegralInRange<qint64>(
        QDate(1, 1, 1).toJulianDay(), QDate(9999, 12, 31).toJulianDay()));
    // Each input checks one of the four lists, the one its byte names: opening and scanning
    // the file twice is most of an input's cost. The report scan cuts the file into segments
    // of 1 to 4 records, and one input in 128 has it run them on 2 or 3 threads: starting
    // and ending a thread under the sanitizers costs some fifteen times the rest of an input.
    const int list = fdp.ConsumeIntegralInRange<int>(0, 3);
    const auto threading = fdp.ConsumeIntegral<std::uint8_t>();
    const list_scan::Split split{fdp.ConsumeIntegralInRange<int>(1, 4),
                                 threading < 2 ? 2 + threading : 1};
    const std::string rest = fdp.ConsumeRemainingBytesAsString();
    const QByteArray archive(rest.data(), qsizetype(rest.size()));

    if (::ftruncate(g_fd, 0) != 0 ||
        ::pwrite(g_fd, archive.constData(), std::size_t(archive.size()), 0) != archive.size())
        fuzzFail("cannot write the archive");
    setClockForTesting([day] { return QDateTime(day, QTime(12, 0)); });

    switch (list) {
    case 0:
        compareList("stock alert", archive, stockAlert, stockAlert, stockAlertPrecheck(),
                    LineLayout::General, split);
        break;
    case 1:
        compareList("unpaid", archive, unpaid, unpaid, unpaidPrecheck(), LineLayout::Unpaid, split);
        break;
    case 2:
        compareList(
            "expiry", archive, expiryFilter(days, category),
            [&](const TSchedaProdotto& card) {
                return expiring(card, days, category, [day] { return day; });
            },
            expiryPrecheck(days, category, day), LineLayout::Expiry, split);
        break;
    default: {
        const SearchFilter searchFilter(search);
        compareList("search", archive, searchFilter, searchFilter, searchPrecheck(search),
                    LineLayout::General, split);
    }
    }
    return 0;
}
