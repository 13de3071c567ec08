#include "app/today_counts.h"

#include "archive/archive.h"
#include "common/clock.h"
#include "widgets/accessibility.h"

#include <QEvent>
#include <QFont>
#include <QThread>
#include <QTimer>

namespace {

SummaryScan& scanForTesting()
{
    static SummaryScan scan;
    return scan;
}

// The anchors of the four parts, in the order of SummaryList.
const QString kAnchors[] = {QStringLiteral("scaduti"), QStringLiteral("entro"),
                            QStringLiteral("scorta"), QStringLiteral("saldare")};

} // namespace

const QColor TodayCounts::kCalm(0x2E, 0x6B, 0x3F);
const QColor TodayCounts::kWarning(0xC0, 0x1C, 0x1C);
const QColor TodayCounts::kCount(0x1F, 0x3A, 0x5F);

void setSummaryScanForTesting(SummaryScan scan)
{
    scanForTesting() = std::move(scan);
}

TodayCounts::TodayCounts(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblRiepilogo"));
    // Pixel-sized, so that the line keeps to its fixed place at any font DPI.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    setFont(f);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::RichText);
    // Each count a link of its own, for the mouse, the keyboard and assistive technology.
    markAnchorsAsLinks(this);
    setText(QStringLiteral("\u2026"));
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        for (std::size_t i = 0; i < std::size(kAnchors); ++i) {
            if (link == kAnchors[i])
                emit listRequested(SummaryList(i));
        }
    });
    m_request = new QTimer(this);
    m_request->setSingleShot(true);
    m_request->setInterval(0);
    connect(m_request, &QTimer::timeout, this, &TodayCounts::refresh);
    if (parent)
        window()->installEventFilter(this);
}

TodayCounts::~TodayCounts()
{
    // A scan still running is waited for; its thread is owned here, not by an event loop that
    // may never run again.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool TodayCounts::eventFilter(QObject* watched, QEvent* event)
{
    // On screen, and active again after another window: counted afresh once the window has
    // been drawn, so that showing it is no slower.
    if (watched == window() &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        m_request->start();
    return QLabel::eventFilter(watched, event);
}

bool TodayCounts::refresh()
{
    if (m_thread) {
        m_again = true;
        return true;
    }
    // A scan of a large archive takes a second of processor time: none when nothing changed.
    if (m_shown && m_shown->day == today() &&
        archiveUnchangedSince(m_shown->stamp, m_shown->at, archiveStampOf(archivePath())))
        return false;
    startScan();
    return true;
}

void TodayCounts::startScan()
{
    m_again = false;
    const QString path = archivePath();
    const QDate day = today();
    // Taken before the scan: a change while it runs shows in the next stamp.
    m_scanning = {archiveStampOf(path), now(), day};
    const SummaryScan scan =
        scanForTesting() ? scanForTesting() : [](const QString& p, QDate d, int days) {
            return scanSummary(p, d, days);
        };
    m_result = std::make_shared<Summary>();
    m_thread = QThread::create(
        [scan, path, day, result = m_result] { *result = scan(path, day, kSummaryDays); });
    connect(m_thread, &QThread::finished, this, &TodayCounts::scanFinished);
    m_thread->start();
}

void TodayCounts::scanFinished()
{
    // `finished` comes as the thread ends: wait for its last step before deleting it.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    showSummary(*m_result);
    // Counts that could not be taken are taken again at the next chance.
    if (m_result->problem())
        m_shown.reset();
    else
        m_shown = m_scanning;
    m_result.reset();
    if (m_again)
        startScan();
}

void TodayCounts::showSummary(const Summary& summary)
{
    if (const ScanEnd* problem = summary.problem()) {
        setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(kCount.name(), summaryProblemText(*problem).toHtmlEscaped()));
        return;
    }
    const QStringList parts = summaryParts(summary);
    QStringList links;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const int count = summary.count(SummaryList(i));
        const QColor colour = count == 0 ? kCalm : i == 0 ? kWarning : kCount;
        links.append(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                         .arg(kAnchors[i], colour.name(), parts.at(i).toHtmlEscaped()));
    }
    setText(QStringLiteral("<span style=\"color:%1\">Oggi: </span>").arg(kCount.name()) +
            links.join(QStringLiteral(" \u00B7 ")));
}
