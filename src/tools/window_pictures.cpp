#include "tools/window_pictures.h"

#include "access/TfrmPassword.h"
#include "app/TfrmAvvio.h"
#include "app/today_counts.h"
#include "archive/archive.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmMagazzino.h"
#include "cli/report_summary.h"
#include "common/clock.h"
#include "common/common_seams.h"
#include "import/TfrmImporta.h"
#include "import/import_plan.h"
#include "import/sheet.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "output/TfrmExpMagazzino.h"
#include "tools/example_archive.h"
#include "widgets/widgets_seams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QThread>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

// Any message box while the pictures are taken means a window is not in the state the picture
// should show; it is noted and answered as if closed, so that nothing waits for a user.
class MessageCatcher
{
public:
    MessageCatcher()
    {
        messages::setMessageBoxForTesting([this](QWidget*, messages::Kind, const QString& text) {
            m_texts << text;
            return messages::Answer::Cancel;
        });
    }
    ~MessageCatcher() { messages::setMessageBoxForTesting({}); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList takeTexts() { return std::exchange(m_texts, {}); }

private:
    QStringList m_texts;
};

template <typename T> T* child(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A main window is shown maximised; its picture is its fixed central panel, without the
// background around it that a larger screen shows.
void fitToPanel(QWidget* window)
{
    if (QWidget* panel = child<QWidget>(window, "panContainer"))
        window->resize(panel->size());
}

void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    settle();
}

QImage grabbed(QWidget* window)
{
    settle();
    return window->grab().toImage();
}

QImage login()
{
    TfrmPassword window;
    showActive(&window);
    return grabbed(&window);
}

// The launcher once its summary line shows the counts, which it scans on a thread of its own;
// nothing when they do not come.
QImage launcher(bool summaryOnly)
{
    TfrmAvvio window;
    fitToPanel(&window);
    showActive(&window);
    auto* summary = child<TodayCounts>(&window, "lblRiepilogo");
    const QString waiting = QStringLiteral("\u2026"); // the line's text until the counts come
    QDeadlineTimer deadline(30000);
    while ((summary->scanning() || summary->text() == waiting) && !deadline.hasExpired()) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    if (summary->text() == waiting)
        return {};
    const QImage image = grabbed(&window);
    if (!summaryOnly)
        return image;
    // The line and the subtitle above it, as wide as the line's text and a margin.
    const QRect line(summary->mapTo(&window, QPoint()), summary->size());
    const int width = summary->sizeHint().width() + 48;
    return image.copy(line.center().x() - width / 2, line.top() - 30, width, line.height() + 36);
}

// The first card of the example archive, brought into the card window by its arrow.
QImage cardWindow()
{
    TfrmMagazzino window;
    fitToPanel(&window);
    showActive(&window);
    child<QAbstractButton>(&window, "cmdPrimo")->click();
    return grabbed(&window);
}

// The search with a partial name typed, before and after "Cerca".
QImage search(bool results)
{
    TfrmTrovaMagazzino window;
    showActive(&window);
    QLineEdit* name = child<QLineEdit>(&window, "txtNome");
    name->setFocus();
    name->setText(QStringLiteral("latt"));
    if (results)
        child<QAbstractButton>(&window, "btnCerca")->click();
    return grabbed(&window);
}

QImage expiryList()
{
    TfrmScad_30_Giorni_Tutti window;
    showActive(&window);
    return grabbed(&window);
}

QImage expiryMenu()
{
    TfrmMenuScadenze window;
    fitToPanel(&window);
    showActive(&window);
    child<QLineEdit>(&window, "txtTipologia")->setText(QStringLiteral("Latticini"));
    return grabbed(&window);
}

// Loading 24 pieces onto the first card's 48, with the new total computed.
QImage stockDialog()
{
    TfrmGiacenza dialog;
    dialog.prepare(StockOperation::Add, QStringLiteral("48"));
    showActive(&dialog);
    QLineEdit* quantity = child<QLineEdit>(&dialog, "txtAggiunta");
    quantity->setFocus();
    quantity->setText(QStringLiteral("24"));
    child<QAbstractButton>(&dialog, "btnTotale")->click();
    quantity->setFocus();
    return grabbed(&dialog);
}

QImage datePicker()
{
    TfrmCalendario dialog;
    dialog.setDestination(TfrmCalendario::kDestinationDataSca);
    showActive(&dialog);
    return grabbed(&dialog);
}

QImage exportWindow()
{
    TfrmExpMagazzino window;
    showActive(&window);
    return grabbed(&window);
}

// The preview of a supplier's sheet over the example archive: a title row above headers in the
// shop's words, a card updated by its code, two new cards, and a row the card refuses (a cost
// that is no number) with its cell in red.
QImage importPreview()
{
    const QByteArray csv =
        "Carico di ottobre;;;;;;\r\n"
        "Cod.;Descrizione;Categoria;Q.t\xC3\xA0;Costo;Prezzo \xE2\x82\xAC;Scad.\r\n"
        "LAT001;Latte intero UHT 1 l;Latticini;72;0,89;1,39;20/01/2027\r\n"
        "YOG020;Yogurt ai frutti di bosco 125 g;Latticini;24;0,38;0,69;"
        "05/11/2026\r\n"
        "BIS007;Biscotti frollini 350 g;Alimentari;30;da definire;1,99;"
        "15/06/2027\r\n"
        "CAF012;Caff\xC3\xA8 macinato 250 g;Alimentari;40;2,10;3,49;"
        "15/03/2027\r\n";
    SheetResult sheet = readSheetBytes(csv);
    if (!sheet.error.isEmpty())
        return {};
    TfrmImporta window(nullptr, std::move(sheet.rows), QStringLiteral("Carico_ottobre.csv"),
                       archiveCodes(archivePath()));
    showActive(&window);
    return grabbed(&window);
}

// The daily reminder as a desktop shows it: the title and text that ostrivel-report sends for
// the example archive, in a plain notification box. The box is drawn here (each desktop draws
// its own); the words are the report tool's.
QImage reminder()
{
    const std::optional<DesktopNotice> notice =
        noticeOf(scanSummary(archivePath(), today(), kSummaryDays, true), archivePath(), today());
    if (!notice)
        return {};
    QFrame box;
    box.setObjectName(QStringLiteral("notifica"));
    box.setFixedWidth(440);
    box.setStyleSheet(QStringLiteral("#notifica { background: #F7F7F7; border: 1px solid #B4B4B4; }"
                                     "QLabel { color: #2E3436; }"));
    auto* row = new QHBoxLayout(&box);
    row->setContentsMargins(14, 12, 14, 14);
    row->setSpacing(12);
    auto* icon = new QLabel(&box);
    icon->setPixmap(QIcon(QStringLiteral(":/art/app.svg")).pixmap(40, 40));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const auto addLabel = [&box, texts](const QString& text, int pixels, bool bold) {
        auto* label = new QLabel(text, &box);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        label->setFont(font);
        label->setWordWrap(true);
        texts->addWidget(label);
    };
    addLabel(QStringLiteral("Ostrivel"), 11, false);
    addLabel(notice->title, 13, true);
    addLabel(notice->body, 12, false);
    row->addLayout(texts, 1);
    // The wrapped text is as tall as the box's width makes it.
    box.setFixedHeight(box.heightForWidth(box.width()));
    showActive(&box);
    return grabbed(&box);
}

struct Picture
{
    QString fileName;
    std::function<QImage()> take;
};

const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> list = {
        {QStringLiteral("login.png"), login},
        {QStringLiteral("avvio.png"), [] { return launcher(false); }},
        {QStringLiteral("riepilogo.png"), [] { return launcher(true); }},
        {QStringLiteral("scheda.png"), cardWindow},
        {QStringLiteral("giacenza.png"), stockDialog},
        {QStringLiteral("calendario.png"), datePicker},
        {QStringLiteral("trova.png"), [] { return search(false); }},
        {QStringLiteral("risultati.png"), [] { return search(true); }},
        {QStringLiteral("scadenze.png"), expiryMenu},
        {QStringLiteral("elenco.png"), expiryList},
        {QStringLiteral("avviso.png"), reminder},
        {QStringLiteral("esporta.png"), exportWindow},
        {QStringLiteral("importa.png"), importPreview},
    };
    return list;
}

} // namespace

QStringList windowPictureNames()
{
    QStringList names;
    for (const Picture& picture : pictures())
        names << picture.fileName;
    return names;
}

QString takeWindowPictures(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make %1").arg(folder);
    // The clock stands at noon of the pictures' day, as the windows' tests fix it.
    setClockForTesting([] { return QDateTime(kPictureDay, QTime(12, 0)); });
    MessageCatcher catcher;
    try {
        writeExampleArchive(kPictureDay);
        for (const Picture& picture : pictures()) {
            const QImage image = picture.take();
            if (const QStringList shown = catcher.takeTexts(); !shown.isEmpty())
                return QStringLiteral("%1: a message was shown: %2")
                    .arg(picture.fileName, shown.join(QStringLiteral(" | ")));
            if (image.isNull())
                return QStringLiteral("%1: the window did not come to the state to show")
                    .arg(picture.fileName);
            const QString path = QDir(folder).filePath(picture.fileName);
            if (!image.save(path, "PNG"))
                return QStringLiteral("cannot write %1").arg(path);
        }
    } catch (const ArchiveError& error) {
        return QStringLiteral("example archive: %1").arg(QString::fromStdString(error.what()));
    }
    return {};
}
