// A whole archive scan on an arbitrary file: every list (stock alert, unpaid, expiry with a
// period and a category, search) is built as the windows build it (buildList) and as the report
// tool scans it (scanList with its prechecks); the two must give the same lines, the same record
// numbers and the same stop, and neither may change the file.
//
// Input: the category and the ten search texts first (random-length strings), the period and
// today's date from the last bytes, and what is left is the archive file.

#include "fuzz_support.h"

#include "archive/codec.h"
#include "cli/report_scan.h"
#include "common/common_seams.h"
#include "common/program_folder.h"
#include "lists/filters.h"
#include "lists/list_build.h"
#include "lists/summary_line.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <memory>

namespace {

QString g_archive;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fuzzFail("archive file unreadable after a scan");
    return f.readAll();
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
                 const ListFilter& reportFilter, const RecordPrecheck& precheck, LineLayout layout)
{
    const BuiltList built = buildList(g_archive, windowFilter, layout);
    const Listed report = inListOrder(scanList(g_archive, reportFilter, precheck, layout, true));
    const QString detail =
        QString::fromLatin1(name) + QStringLiteral(": ") + describe(built, report);

    FUZZ_CHECK(!built.archiveFailed, detail + QStringLiteral(" ") + built.error);
    FUZZ_CHECK(!report.status.archiveFailed, detail + QStringLiteral(" ") + report.status.error);
    FUZZ_CHECK(built.lines == report.lines, detail);
    FUZZ_CHECK(built.numbers == report.numbers, detail);
    FUZZ_CHECK(built.stoppedAt.value_or(0) == report.status.stoppedAt.value_or(0), detail);

    // The report's cards are the records of its numbers, byte for byte; every listed record
    // lies before the stop, and the lines are in the list's order.
    const int count = int(archive.size() / TSchedaProdotto::Size);
    FUZZ_CHECK(report.cards.size() == report.numbers.size(), detail);
    for (qsizetype i = 0; i < report.numbers.size(); ++i) {
        const int number = report.numbers.at(i);
        FUZZ_CHECK(number >= 1 && number <= count, detail);
        if (report.status.stoppedAt)
            FUZZ_CHECK(number < *report.status.stoppedAt, detail);
        const char* record = archive.constData() + qsizetype(number - 1) * TSchedaProdotto::Size;
        FUZZ_CHECK(std::memcmp(report.cards.at(i).bytes.data(), record, TSchedaProdotto::Size) == 0,
                   detail);
        FUZZ_CHECK(report.lines.at(i) == RigaRiepilogo(report.cards.at(i), layout), detail);
        if (i > 0)
            FUZZ_CHECK(compareLines(report.lines.at(i - 1), report.lines.at(i)) <= 0, detail);
    }
    FUZZ_CHECK(report.status.stoppedAt.value_or(0) <= count, detail);
    FUZZ_CHECK(fileBytes(g_archive) == archive, detail);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fuzzFail("no temporary program folder");
    setProgramFolder(folder.path());
    g_archive = folder.filePath(QStringLiteral("Magazzino.pro"));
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
    const std::string rest = fdp.ConsumeRemainingBytesAsString();
    const QByteArray archive(rest.data(), qsizetype(rest.size()));

    {
        QFile f(g_archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(archive) != archive.size())
            fuzzFail("cannot write the archive");
    }
    setClockForTesting([day] { return QDateTime(day, QTime(12, 0)); });

    compareList("stock alert", archive, stockAlert, stockAlert, stockAlertPrecheck(),
                LineLayout::General);
    compareList("unpaid", archive, unpaid, unpaid, unpaidPrecheck(), LineLayout::Unpaid);
    compareList(
        "expiry", archive, expiryFilter(days, category),
        [&](const TSchedaProdotto& card) {
            return expiring(card, days, category, [day] { return day; });
        },
        expiryPrecheck(days, category, day), LineLayout::Expiry);
    const SearchFilter searchFilter(search);
    compareList("search", archive, searchFilter, searchFilter, searchPrecheck(search),
                LineLayout::General);
    return 0;
}
