#include "app/window_pictures.h"

#include "access/TfrmPassword.h"
#include "app/TfrmAvvio.h"
#include "app/example_archive.h"
#include "archive/archive.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmMagazzino.h"
#include "common/common_seams.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "lists/expiry_windows.h"
#include "output/TfrmExpMagazzino.h"
#include "widgets/widgets_seams.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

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

QImage launcher()
{
    TfrmAvvio window;
    fitToPanel(&window);
    showActive(&window);
    return grabbed(&window);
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
    QLineEdit cardStock(QStringLiteral("48"));
    TfrmGiacenza dialog;
    dialog.prepare(StockOperation::Add, cardStock.text(), &cardStock);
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
    QLineEdit expiry;
    TfrmCalendario dialog;
    dialog.setDestination(TfrmCalendario::kDestinationDataSca, &expiry);
    showActive(&dialog);
    return grabbed(&dialog);
}

QImage exportWindow()
{
    TfrmExpMagazzino window;
    showActive(&window);
    return grabbed(&window);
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
        {QStringLiteral("avvio.png"), launcher},
        {QStringLiteral("scheda.png"), cardWindow},
        {QStringLiteral("giacenza.png"), stockDialog},
        {QStringLiteral("calendario.png"), datePicker},
        {QStringLiteral("trova.png"), [] { return search(false); }},
        {QStringLiteral("risultati.png"), [] { return search(true); }},
        {QStringLiteral("scadenze.png"), expiryMenu},
        {QStringLiteral("elenco.png"), expiryList},
        {QStringLiteral("esporta.png"), exportWindow},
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
            const QString path = QDir(folder).filePath(picture.fileName);
            if (image.isNull() || !image.save(path, "PNG"))
                return QStringLiteral("cannot write %1").arg(path);
        }
    } catch (const ArchiveError& error) {
        return QStringLiteral("example archive: %1").arg(QString::fromStdString(error.what()));
    }
    return {};
}
