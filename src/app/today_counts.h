#pragma once

#include "archive/archive_stamp.h"
#include "lists/summary_counts.h"

#include <QDate>
#include <QLabel>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QTimer;

// The launcher's line of what needs attention today: "Oggi: 2 scaduti o in scadenza oggi ·
// 5 entro 7 giorni · 4 sotto la scorta minima · 3 da saldare", each part a link to its list.
// The counts are scanned on a thread of their own once the window it sits in is on screen
// ("…" until they arrive), and again whenever that window becomes active, unless neither the
// archive nor the day has changed since the counts shown were taken.
class TodayCounts final : public QLabel
{
    Q_OBJECT
public:
    explicit TodayCounts(QWidget* parent);
    ~TodayCounts() override;

    // Scans the counts again (after the current scan, if one is running), when the archive or
    // the day may have changed since the counts shown; false when nothing has.
    bool refresh();
    // Whether a scan is running.
    bool scanning() const { return m_thread != nullptr; }

    // The colours of a zero, of a non-zero first count, and of the other counts.
    static const QColor kCalm;
    static const QColor kWarning;
    static const QColor kCount;

signals:
    // A part of the line was clicked: its list is to be opened.
    void listRequested(SummaryList list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startScan();
    void scanFinished();
    void showSummary(const Summary& summary);

    // Gathers the requests of one pass of the event loop (shown and activated) into one scan.
    QTimer* m_request = nullptr;
    QThread* m_thread = nullptr;
    std::shared_ptr<Summary> m_result;
    bool m_again = false;
    // What the counts running or shown were taken from: the archive's stamp, when, and the day.
    struct Taken
    {
        ArchiveStamp stamp;
        QDateTime at;
        QDate day;
    };
    Taken m_scanning;
    std::optional<Taken> m_shown;
};

// The scan the line runs (scanSummary by default): tests see which thread runs it, or hold it.
using SummaryScan = std::function<Summary(const QString& path, QDate day, int days)>;
void setSummaryScanForTesting(SummaryScan scan);
