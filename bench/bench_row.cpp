// One figure of the windows' targets per run, as the user meets them, with the processor time
// the process spent on it and its peak resident memory (each row in a fresh process):
//   QT_QPA_PLATFORM=offscreen ostrivel-bench-row FOLDER DD/MM/YYYY ROW
// ROW is one of:
//   export-shown   the export window, from its creation until shown with its grid filled
//   export-write   its "Esporta" (answered Yes, then No to opening the file), the window
//                  already shown
//   list-30        the 30-day expiry window (all categories), until shown with its list
//   recall         in the card window's unpaid list (already shown), a double click on its
//                  middle line, until the card window shows that card
//   search         the search window with name "latte" and category "latt", from the click
//                  on "Cerca" until the list is filled
#include "card/TfrmMagazzino.h"
#include "common/common_seams.h"
#include "common/formats.h"
#include "common/program_folder.h"
#include "lists/ListWindow.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "output/TfrmExpMagazzino.h"
#include "widgets/messages.h"
#include "widgets/resources.h"
#include "widgets/widgets_seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Answers Yes, then No, to the export's two questions.
messages::Answer answerYesThenNo(QWidget*, messages::Kind, const QString&)
{
    static int asked = 0;
    return asked++ == 0 ? messages::Answer::Yes : messages::Answer::No;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A stopwatch of wall and processor time.
class Stopwatch
{
public:
    Stopwatch() : m_cpu(cpuMs()) { m_timer.start(); }
    // Prints the milliseconds since the start, the count, and the peak memory.
    void print(const char* row, qsizetype count) const
    {
        const double wall = double(m_timer.nsecsElapsed()) / 1e6;
        std::printf("%-14s %10lld %10.1f ms %10.1f ms cpu %6ld MB peak\n", row, (long long)count,
                    wall, cpuMs() - m_cpu, peakMb());
    }

private:
    double m_cpu;
    QElapsedTimer m_timer;
};

// Times `action`, which gives the count to print.
void timed(const char* row, const std::function<qsizetype()>& action)
{
    const Stopwatch watch;
    const qsizetype count = action();
    watch.print(row, count);
}

void click(QWidget& window, const char* name)
{
    window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    initArtwork();
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s CARTELLA GG/MM/AAAA RIGA\n", argv[0]);
        return 2;
    }
    setProgramFolder(QString::fromLocal8Bit(argv[1]));
    const std::optional<QDate> day = readDate(QString::fromLocal8Bit(argv[2]));
    if (!day)
        return 2;
    setClockForTesting([d = *day] { return QDateTime(d, QTime(12, 0)); });
    const QByteArray row = argv[3];
    std::printf("%-14s %10s %13s %16s %14s\n", "riga", "righe", "tempo", "processore", "memoria");

    if (row == "export-shown" || row == "export-write") {
        std::unique_ptr<TfrmExpMagazzino> window;
        const auto show = [&] {
            window = std::make_unique<TfrmExpMagazzino>();
            window->show();
            QApplication::processEvents();
            return qsizetype(window->findChild<QTableView*>()->model()->rowCount());
        };
        if (row == "export-shown") {
            timed(row, show);
        } else {
            const qsizetype rows = show();
            messages::setMessageBoxForTesting(answerYesThenNo);
            timed(row, [&] {
                click(*window, "cmdEsporta");
                return rows;
            });
            messages::setMessageBoxForTesting({});
        }
        return 0;
    }
    if (row == "list-30") {
        timed(row, [] {
            TfrmScad_30_Giorni_Tutti window;
            window.show();
            QApplication::processEvents();
            return qsizetype(window.lineCount());
        });
        return 0;
    }
    if (row == "recall") {
        TfrmMagazzino cards;
        cards.show();
        QApplication::processEvents();
        std::optional<Stopwatch> watch;
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<ListWindow*>(QApplication::activeModalWidget());
            auto* view = list->findChild<QListView*>(QStringLiteral("lstRecords"));
            view->selectionModel()->select(view->model()->index(view->model()->rowCount() / 2, 0),
                                           QItemSelectionModel::ClearAndSelect);
            watch.emplace();
            QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &click);
        });
        click(cards, "btnScaduti");
        QApplication::processEvents();
        watch->print(row, cards.findChild<QLabel*>(QStringLiteral("lblPosizione"))->text().toInt());
        return 0;
    }
    if (row == "search") {
        TfrmTrovaMagazzino window;
        window.show();
        QApplication::processEvents();
        window.findChild<QLineEdit*>(QStringLiteral("txtNome"))->setText(QStringLiteral("latte"));
        window.findChild<QLineEdit*>(QStringLiteral("txtTipologia"))
            ->setText(QStringLiteral("latt"));
        timed(row, [&] {
            click(window, "btnCerca");
            return qsizetype(window.lineCount());
        });
        return 0;
    }
    std::fprintf(stderr, "riga sconosciuta: %s\n", row.constData());
    return 2;
}
