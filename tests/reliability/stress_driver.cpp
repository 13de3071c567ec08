// One instance of the program's archive work in a loop, for the stress test: it appends new cards,
// rewrites the cards it appended, browses records of every instance, builds the stock alert and
// expiry lists and now and then runs the report tool, all on one program folder shared with
// other copies. Every card it meets must be whole (see stress_card.h); at the end it writes
// what it did and the records it owns, with their final versions, to a log file.
//
//   ostrivel_stress_driver --folder DIR --copy K --seconds N --log FILE
//                          [--report-tool PATH] [--no-lock]
//
// --no-lock makes every lock try answer that the file system cannot lock, as some network
// shares do, so the writes go on unlocked. Exit code 0: every check held; 1: a check failed
// (the log has the counts, stderr the first details); 2: bad arguments or no log written.

#include "built_list.h"
#include "stress_card.h"

#include "archive/archive.h"
#include "archive/file_lock.h"
#include "common/clock.h"
#include "common/program_folder.h"
#include "lists/filters.h"
#include "lists/list_build.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSet>

#include <cstdio>

namespace {

using stress::Identity;

// The json keys of the report tool, in record order.
constexpr std::array<const char*, kFieldCount> kJsonKeys = {
    "Codice",    "Costo",           "Nome",         "Giacenza", "Avviso", "UM",
    "Tipologia", "Caratteristiche", "Collocazione", "Ditta",    "Agente", "Recapito",
    "Documento", "Pagamento",       "DataSca",      "Note",     "Prezzo", "Pagato",
    "File01",    "File02",          "File03",       "Desc01",   "Desc02", "Desc03",
};

class Driver
{
public:
    Driver(int copy, QString folder, QString reportTool)
        : m_rng(quint32(copy) * 2654435761u + 1), m_folder(std::move(folder)),
          m_reportTool(std::move(reportTool)), m_base(today())
    {
        m_log.copy = copy;
    }

    void run(qint64 milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            const int pick = int(m_rng.bounded(100));
            try {
                if (m_own.isEmpty() || pick < 20)
                    append();
                else if (pick < 45)
                    rewrite();
                else if (pick < 85)
                    browse();
                else
                    list();
            } catch (const ArchiveError& e) {
                ++m_log.errors;
                report(QStringLiteral("archive failure: %1").arg(QString::fromStdString(e.what())));
            }
        }
    }

    const stress::CopyLog& finish()
    {
        m_log.records.clear();
        for (auto it = m_own.cbegin(); it != m_own.cend(); ++it)
            m_log.records.insert(it.key(), it->id);
        return m_log;
    }

    bool clean() const
    {
        return m_log.torn == 0 && m_log.clobbered == 0 && m_log.misses == 0 && m_log.errors == 0;
    }

private:
    struct Owned
    {
        Identity id;
        TSchedaProdotto card;
    };

    void report(const QString& text)
    {
        // The first problems are enough to see what went wrong; the log has the counts.
        if (++m_reported <= 20)
            std::fprintf(stderr, "copy %d: %s\n", m_log.copy, qPrintable(text));
    }

    // Checks a card read from the archive; `number` is its record number.
    void check(const TSchedaProdotto& card, int number, const char* where)
    {
        Identity id;
        const QString problem = stress::cardProblem(card, &id);
        if (!problem.isEmpty()) {
            ++m_log.torn;
            const QString tear = stress::tearDescription(card, number, m_base);
            report(QStringLiteral("%1: record %2 is not whole: %3; %4")
                       .arg(QLatin1String(where))
                       .arg(number)
                       .arg(problem,
                            tear.isEmpty() ? QStringLiteral("no two writes explain it") : tear));
            return;
        }
        // Only this instance writes its own cards, so it knows exactly what each must hold.
        const auto own = m_own.constFind(number);
        const bool ours = own != m_own.cend();
        if ((ours && !(own->id == id)) || (!ours && id.copy == m_log.copy)) {
            ++m_log.clobbered;
            report(QStringLiteral("%1: record %2 holds card %3-%4 version %5, expected %6")
                       .arg(QLatin1String(where))
                       .arg(number)
                       .arg(id.copy)
                       .arg(id.seq)
                       .arg(id.version)
                       .arg(ours ? QStringLiteral("%1-%2 version %3")
                                       .arg(own->id.copy)
                                       .arg(own->id.seq)
                                       .arg(own->id.version)
                                 : QStringLiteral("no card of this instance")));
        }
    }

    void append()
    {
        const Identity id{m_log.copy, ++m_seq, 1};
        const TSchedaProdotto card = stress::makeCard(id, m_base);
        Archive archive = Archive::OpenArchive();
        const int number = archive.AppendCard(card);
        archive.CloseArchive();
        m_own.insert(number, {id, card});
        ++m_log.appends;
    }

    void rewrite()
    {
        // Half the rewrites go to the last few own cards, so that the same records are written
        // often while the other copies read them.
        const QList<int> numbers = m_own.keys();
        const int size = int(numbers.size());
        const int from = m_rng.bounded(2) == 0 ? qMax(0, size - kHot) : 0;
        const int number = numbers.at(from + int(m_rng.bounded(size - from)));
        Owned& owned = m_own[number];
        Archive archive = Archive::OpenArchive();
        // The card as the card window would load it before a save.
        const TSchedaProdotto before = archive.ReadCard(number - 1);
        ++m_log.reads;
        check(before, number, "rewrite");
        const Identity next{owned.id.copy, owned.id.seq, owned.id.version + 1};
        const TSchedaProdotto card = stress::makeCard(next, m_base);
        archive.WriteCard(number - 1, card);
        archive.CloseArchive();
        owned = {next, card};
        ++m_log.rewrites;
    }

    void browse()
    {
        Archive archive = Archive::OpenArchive();
        const int count = archive.CardCount();
        const int reads = 1 + int(m_rng.bounded(5));
        for (int i = 0; i < reads && count > 0; ++i) {
            // Half the reads go to the last records, where the newest cards are rewritten.
            const int from = m_rng.bounded(2) == 0 ? qMax(0, count - 4 * kHot) : 0;
            const int index = from + int(m_rng.bounded(count - from));
            check(archive.ReadCard(index), index + 1, "browse");
            ++m_log.reads;
        }
        archive.CloseArchive();
    }

    // The own cards the stock alert list must show: they were saved before the list began and
    // nobody else writes them.
    QList<int> ownStockAlerts() const
    {
        QList<int> numbers;
        for (auto it = m_own.cbegin(); it != m_own.cend(); ++it) {
            if (stockAlert(it->card) == Verdict::Listed)
                numbers.append(it.key());
        }
        return numbers;
    }

    void expectListed(const QList<int>& expected, const QSet<int>& listed, const char* where)
    {
        for (const int number : expected) {
            if (!listed.contains(number)) {
                ++m_log.misses;
                report(QStringLiteral("%1: own record %2 is missing from the stock alert list")
                           .arg(QLatin1String(where))
                           .arg(number));
            }
        }
    }

    void list()
    {
        ++m_lists;
        if (!m_reportTool.isEmpty() && m_lists % 4 == 0) {
            runReport();
            return;
        }
        const bool stock = m_rng.bounded(2) == 0;
        const QList<int> expected = stock ? ownStockAlerts() : QList<int>();
        BuiltList built;
        if (stock) {
            built = buildList(archivePath(), stockAlert, LineLayout::General);
        } else {
            const int days = int(m_rng.bounded(60));
            const int pick = int(m_rng.bounded(int(stress::kCategories.size()) + 1));
            const QString category =
                pick == 0 ? QString() : stress::kCategories[std::size_t(pick - 1)].toLower();
            built = buildList(archivePath(), expiryFilter(days, category), LineLayout::Expiry);
        }
        ++m_log.lists;
        if (built.archiveFailed) {
            ++m_log.errors;
            report(QStringLiteral("list: archive failure: %1").arg(built.error));
            return;
        }
        if (built.stoppedAt) {
            // The cards are all valid: a list stops only at a card it read torn.
            ++m_log.torn;
            report(QStringLiteral("list: stopped at record %1").arg(*built.stoppedAt));
            return;
        }
        if (stock) {
            const QSet<int> listed(built.numbers.cbegin(), built.numbers.cend());
            expectListed(expected, listed, "list");
        }
    }

    void runReport()
    {
        const QList<int> expected = ownStockAlerts();
        QProcess tool;
        tool.start(m_reportTool,
                   {QStringLiteral("--cartella"), m_folder, QStringLiteral("--formato"),
                    QStringLiteral("json"), QStringLiteral("sottoscorta")});
        const bool finished = tool.waitForFinished(60000);
        ++m_log.reports;
        if (!finished || tool.exitStatus() != QProcess::NormalExit) {
            tool.kill();
            tool.waitForFinished();
            ++m_log.errors;
            report(QStringLiteral("report tool did not finish: %1").arg(tool.errorString()));
            return;
        }
        const QByteArray out = tool.readAllStandardOutput();
        const QString err = QString::fromUtf8(tool.readAllStandardError()).trimmed();
        if (tool.exitCode() == 3) {
            // Exit code 3: the list ended at a record the filter could not judge.
            ++m_log.torn;
            report(QStringLiteral("report tool: %1").arg(err));
            return;
        }
        if (tool.exitCode() != 0) {
            ++m_log.errors;
            report(QStringLiteral("report tool exit code %1: %2").arg(tool.exitCode()).arg(err));
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(out, &parseError);
        if (!doc.isArray()) {
            ++m_log.errors;
            report(QStringLiteral("report tool output is not a json array: %1")
                       .arg(parseError.errorString()));
            return;
        }
        QSet<int> listed;
        const QJsonArray cards = doc.array();
        for (const QJsonValue& value : cards) {
            const QJsonObject object = value.toObject();
            const int number = object.value(QLatin1String("Numero")).toInt();
            listed.insert(number);
            // The tool prints the trimmed texts; the cards keep no blanks at either end, so the
            // record rebuilt from them has the bytes the tool read.
            TSchedaProdotto card;
            for (int f = 0; f < kFieldCount; ++f)
                card.setField(Field(f),
                              object.value(QLatin1String(kJsonKeys[std::size_t(f)])).toString());
            check(card, number, "report tool");
            ++m_log.reads;
        }
        expectListed(expected, listed, "report tool");
    }

    static constexpr int kHot = 8;

    QRandomGenerator m_rng;
    QString m_folder;
    QString m_reportTool;
    QDate m_base;
    stress::CopyLog m_log;
    QMap<int, Owned> m_own; // record number -> the card this instance last saved there
    int m_seq = 0;
    qint64 m_lists = 0;
    int m_reported = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("program folder"),
                                    QStringLiteral("dir"));
    const QCommandLineOption copy(QStringLiteral("copy"), QStringLiteral("copy number, 1 up"),
                                  QStringLiteral("k"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("run time"),
                                     QStringLiteral("n"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("log file"),
                                 QStringLiteral("file"));
    const QCommandLineOption reportTool(QStringLiteral("report-tool"),
                                        QStringLiteral("report tool executable"),
                                        QStringLiteral("path"));
    const QCommandLineOption noLock(QStringLiteral("no-lock"),
                                    QStringLiteral("act as on a file system that cannot lock"));
    parser.addOptions({folder, copy, seconds, log, reportTool, noLock});
    parser.process(app);

    bool copyOk = false;
    bool secondsOk = false;
    const int k = parser.value(copy).toInt(&copyOk);
    const double duration = parser.value(seconds).toDouble(&secondsOk);
    if (!parser.isSet(folder) || !parser.isSet(log) || !copyOk || k < 1 || !secondsOk ||
        duration < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(noLock)) {
        const auto cannotLock = [](QFile&) { return archive_lock::Attempt::Unsupported; };
        archive_lock::setAttemptForTesting(cannotLock);
        archive_lock::setSharedAttemptForTesting(cannotLock);
    }
    setProgramFolder(parser.value(folder));

    Driver driver(k, parser.value(folder), parser.value(reportTool));
    driver.run(qint64(duration * 1000));
    if (!stress::writeLog(parser.value(log), driver.finish())) {
        std::fprintf(stderr, "copy %d: cannot write the log %s\n", k,
                     qPrintable(parser.value(log)));
        return 2;
    }
    return driver.clean() ? 0 : 1;
}
