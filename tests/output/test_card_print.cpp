#include "card/TfrmMagazzino.h"
#include "common/clock.h"
#include "common_seam_guards.h"
#include "message_recorder.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmStampaMag.h"
#include "output/card_report.h"
#include "output/report_painter.h"
#include "output_seam_guards.h"
#include "program_folder_fixture.h"
#include "widgets/photo_view.h"
#include "widgets/resources.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <optional>

using namespace report;

namespace {

// Decodes the literal as UTF-8, so the accented letters and the euro sign in the expected Italian
// texts each become one character.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

CardValues sampleValues()
{
    // Index i holds card row i + 1, so index 14 reads "valore 15". Cost and stock are overwritten
    // after the loop because "valore 2" and "valore 4" are not numbers, and a report is built only
    // when both can be read.
    CardValues v;
    for (int i = 0; i < kTypedRows; ++i)
        v.rows[std::size_t(i)] = QStringLiteral("valore %1").arg(i + 1);
    v.cost() = QStringLiteral("2,50");
    v.stock() = QStringLiteral("3");
    return v;
}

QImage solidImage(QColor color)
{
    // The 2:1 shape matters to the photo test, which works out where a picture of these
    // proportions lies in its box.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray png(const QImage& image)
{
    // The buffer writes straight into the byte array. PNG is lossless, so a test can compare a
    // decoded or painted pixel with the exact fill colour.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The report painted on a white A4 picture at 150 dots per inch.
constexpr double kDpi = 150;
QImage renderPage(const Report& report)
{
    // At 150 dots per inch the A4 sheet becomes 1240 by 1754 pixels. The resolution is stored in
    // the image before the painter opens on it, as 5906 dots per metre, so that lengths and point
    // sizes taken from the device agree with the pixel positions px() computes. Only the first
    // prepared page is painted.
    const QList<PreparedPage> pages = prepare(report, QDate(2026, 3, 5));
    QImage image(qRound(210 / 25.4 * kDpi), qRound(297 / 25.4 * kDpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kDpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(pages.first(), painter);
    painter.end();
    return image;
}

int px(double mm)
{
    // Truncates to a whole pixel: 70 mm is 413.39 pixels and gives 413.
    return int(mm / 25.4 * kDpi);
}

// Pixels darker than mid grey inside a rectangle given in millimetres from the paper's corner.
int darkPixels(const QImage& image, QRectF mm)
{
    // The right and bottom edges are excluded, so rectangles that touch do not share pixels. The
    // rectangle has to stay on the paper, since each position is read from the image directly; the
    // farthest one used here ends at 209.6 mm, pixel 1237 of 1240.
    int count = 0;
    for (int y = px(mm.top()); y < px(mm.bottom()); ++y) {
        for (int x = px(mm.left()); x < px(mm.right()); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
        }
    }
    return count;
}

int pdfPageCount(const QByteArray& pdf)
{
    // The page tree's own entry reads "/Type /Pages", so a plain search for "/Type /Page" would
    // count it too. Requiring a line break, blank, slash or closing bracket after the word leaves
    // the single pages. The search works on raw bytes and therefore sees only page dictionaries
    // that are stored uncompressed.
    return int(pdf.count(QByteArrayLiteral("/Type /Page\n")) +
               pdf.count(QByteArrayLiteral("/Type /Page ")) +
               pdf.count(QByteArrayLiteral("/Type /Page/")) +
               pdf.count(QByteArrayLiteral("/Type /Page>")));
}

// The card a print dialog reads, standing in for the card window: its values and photo, and
// the cost and stock the dialog fills in, kept as the card window keeps them.
struct CardControls
{
    CardValues values;
    QImage photo;

    QString& cost() { return values.cost(); }
    QString& stock() { return values.stock(); }
    void handTo(CardPrintDialog& dialog)
    {
        dialog.setCard({values, photo});
        QObject::connect(&dialog, &CardPrintDialog::numbersFilled, &dialog,
                         [this](const QString& cost, const QString& stock) {
                             values.cost() = cost;
                             values.stock() = stock;
                         });
    }
};

enum class DialogKind { Print, Preview };

std::unique_ptr<CardPrintDialog> makeDialog(DialogKind kind)
{
    // Returning the common base class lets one test body run on both dialogs, with the kind taken
    // from its data row.
    if (kind == DialogKind::Print)
        return std::make_unique<TfrmStampaMag>();
    return std::make_unique<TfrmAnteprimaMag>();
}

template <typename T> T* child(QWidget& parent, const char* name)
{
    // Searches the whole tree below the parent. The result is null unless some child has both this
    // object name and the type T.
    return parent.findChild<T*>(QLatin1String(name));
}

// What the print and preview seams saw.
struct Produced
{
    int prints = 0;
    int previews = 0;
    std::optional<Report> report;
    QPageLayout printerLayout;
    // The zoom fields start at values the tests do not expect, fit to width and factor 0, so a
    // preview that was never opened cannot pass for one at full size.
    QPrintPreviewWidget::ZoomMode zoomMode = QPrintPreviewWidget::FitToWidth;
    double zoomFactor = 0;
    int previewPages = 0;
    // Looks at the preview before it is left; may show it.
    std::function<void(QPrintPreviewDialog&)> inspect;

    // The guards are declared after the fields they write to, so the counters and the inspect hook
    // are ready before a callback can run, and the guards are destroyed first. Both callbacks
    // capture this, so the object must stay where it was created. Returning false acts as a user
    // who cancels the print dialog.
    PrintDialogGuard printing{[this](QPrinter& printer) {
        ++prints;
        printerLayout = printer.pageLayout();
        return false;
    }};
    PrintPreviewGuard previewing{[this](QPrintPreviewDialog& preview, const Report& r) {
        ++previews;
        // A copy is kept, because the tests examine the report after the preview and its dialog
        // have closed.
        report = r;
        auto* view = preview.findChild<QPrintPreviewWidget*>();
        zoomMode = view->zoomMode();
        zoomFactor = view->zoomFactor();
        // The preview has not been shown at this point and holds no pages yet. Updating it forces
        // the pages to be generated, without which the page count would be 0. The inspect hook
        // comes last, so whatever it does to the window cannot alter the values already recorded.
        view->updatePreview();
        previewPages = view->pageCount();
        if (inspect)
            inspect(preview);
    }};

    int total() const { return prints + previews; }
};

} // namespace

// Needed so that addColumn and QFETCH can carry the enum as a test column. The macro specialises a
// Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(DialogKind)

class TestCardPrint : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the artwork is set up before a
    // page is painted or a dialog is made.
    void initTestCase() { initArtwork(); }
    void pdfHasOnePage_data();
    void pdfHasOnePage();
    void longNoteIsClipped();
    void photoFillsItsBox();
    void dialogTexts_data();
    void dialogTexts();
    void choiceWord_data();
    void choiceWord();
    void cancelProducesNothing_data();
    void cancelProducesNothing();
    void unreadableNumberStops_data();
    void unreadableNumberStops();
    void printGoesThroughThePrintDialog();
    void previewOpensAtFullSize_data();
    void previewOpensAtFullSize();
    void previewToolsArePrintZoomFullScreenAndClose();
    void cardWindowOpensFreshDialogs();
};

void TestCardPrint::pdfHasOnePage_data()
{
    QTest::addColumn<CardLayout>("layout");
    QTest::newRow("with photo") << CardLayout::WithPhoto;
    QTest::newRow("without photo") << CardLayout::WithoutPhoto;
}

void TestCardPrint::pdfHasOnePage()
{
    QFETCH(CardLayout, layout);
    CardValues v = sampleValues();
    // Index 14 is row 15, the notes. With 250 characters it is far too long for its box, and the
    // document must still come out as one page.
    v.rows[14] = QString(250, QLatin1Char('n'));
    const CardReport built =
        buildCardReport(layout, v, png(solidImage(Qt::red)), QStringLiteral("piede"));
    QVERIFY(built.report);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scheda.pdf"));
    {
        // The writer lives in its own block because its destructor completes the PDF. Read while
        // the writer still existed, the file could be unfinished. The page layout is checked
        // inside the block, after painting, to see that the report's A4 portrait setting reached
        // the device.
        QPdfWriter writer(path);
        paintReport(built.report->page, prepare(*built.report, QDate(2026, 3, 5)), writer);
        const QPageLayout layoutOut = writer.pageLayout();
        QCOMPARE(layoutOut.orientation(), QPageLayout::Portrait);
        QCOMPARE(layoutOut.pageSize().id(), QPageSize::A4);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // A low floor for the size that rules out a file with little more than a header; on failure
    // the message gives the real size.
    QVERIFY2(pdf.size() > 2000, QByteArray::number(pdf.size()).constData());
    QCOMPARE(pdfPageCount(pdf), 1);
}

void TestCardPrint::longNoteIsClipped()
{
    // Row 15 of the card without photo: its value box spans 70..198 mm across and
    // 174..180 mm down on the paper.
    const QRectF insideRight(180, 174.5, 17.5, 5);
    // These strips lie just outside the value box. The first starts 0.6 mm to the right of its
    // edge at 198 mm. The second starts 0.4 mm below its bottom at 180 mm and ends at 183.6 mm,
    // short of the next row at 184 mm, so dark pixels there could only be overflowing text.
    const QRectF rightOfBox(198.6, 173, 11, 8);
    const QRectF belowBox(71, 180.4, 126, 3.2);

    CardValues v = sampleValues();
    // The empty note gives the baseline: nothing dark at the right end of the box. Dark pixels
    // found there in the second rendering must then come from the note itself.
    v.rows[14].clear();
    const QImage empty =
        renderPage(*buildCardReport(CardLayout::WithoutPhoto, v, QByteArray(), QString()).report);
    QCOMPARE(darkPixels(empty, insideRight), 0);

    v.rows[14] = QString(250, QLatin1Char('W'));
    const QImage full =
        renderPage(*buildCardReport(CardLayout::WithoutPhoto, v, QByteArray(), QString()).report);
    // The text has to reach the right end of the box, otherwise the two zero counts after it would
    // also hold for a note that was cut short or not painted at all.
    QVERIFY(darkPixels(full, insideRight) > 50);
    QCOMPARE(darkPixels(full, rightOfBox), 0);
    QCOMPARE(darkPixels(full, belowBox), 0);
}

void TestCardPrint::photoFillsItsBox()
{
    const QByteArray red = png(solidImage(Qt::red));
    const CardValues v = sampleValues();
    // The photo box is 14..197 mm across and 31..110 mm down; a 2:1 picture fills its middle.
    const QPoint middle(px(105.5), px(70.5));
    const QImage with =
        renderPage(*buildCardReport(CardLayout::WithPhoto, v, red, QString()).report);
    // Kept at 2:1 and 79 mm high, the picture is 158 mm wide in a box of 183 mm, so 25 mm of the
    // width stays uncovered. Sampling the centre avoids those parts.
    QCOMPARE(QColor(with.pixel(middle)), QColor(Qt::red));
    // The same red picture is passed in again, which shows that the layout decides whether it is
    // painted, not the absence of picture data.
    const QImage without =
        renderPage(*buildCardReport(CardLayout::WithoutPhoto, v, red, QString()).report);
    QVERIFY(QColor(without.pixel(middle)) != QColor(Qt::red));
}

void TestCardPrint::dialogTexts_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("uno");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("confirm");
    // The blank in front of each window title is part of the expected text, because the comparison
    // is exact.
    QTest::newRow("print") << DialogKind::Print << u8(" Stampa scheda")
                           << u8("Stampa dati con foto.") << u8("Stampa dati senza foto.")
                           << u8("Stampa");
    QTest::newRow("preview") << DialogKind::Preview << u8(" Anteprima di stampa")
                             << u8("Anteprima dati con foto.") << u8("Anteprima dati senza foto.")
                             << u8("Mostra anteprima");
}

void TestCardPrint::dialogTexts()
{
    QFETCH(DialogKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, uno);
    QFETCH(QString, due);
    QFETCH(QString, confirm);
    const auto dialog = makeDialog(kind);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), QSize(364, 361));
    QCOMPARE(child<QRadioButton>(*dialog, "optUno")->text(), uno);
    QCOMPARE(child<QRadioButton>(*dialog, "optDue")->text(), due);
    QCOMPARE(child<QAbstractButton>(*dialog, "btnStampa")->text(), confirm);
    QCOMPARE(child<QAbstractButton>(*dialog, "btnAnnulla")->text(), u8("Annulla"));
    QVERIFY(child<QRadioButton>(*dialog, "optUno")->isChecked());
    // This label holds the current choice as a word, "con" or "senza". It has to agree with the
    // preselected button from the start, before anything is clicked.
    QCOMPARE(child<QLabel>(*dialog, "lblMemory")->text(), u8("con"));
    QCOMPARE(child<QRadioButton>(*dialog, "optUno")->font().family(), u8("Verdana"));
    QCOMPARE(child<QRadioButton>(*dialog, "optUno")->font().pointSize(), 12);
}

void TestCardPrint::choiceWord_data()
{
    // Borrows the rows of the text test; only the "kind" column is fetched, and the others are
    // ignored.
    dialogTexts_data();
}

void TestCardPrint::choiceWord()
{
    QFETCH(DialogKind, kind);
    const auto dialog = makeDialog(kind);
    // The dialog must be on screen for the next check to mean anything, since every child of a
    // hidden window reports itself as not visible.
    dialog->show();
    QLabel* memory = child<QLabel>(*dialog, "lblMemory");
    QVERIFY(!memory->isVisible());
    child<QRadioButton>(*dialog, "optDue")->click();
    QCOMPARE(memory->text(), u8("senza"));
    child<QRadioButton>(*dialog, "optUno")->click();
    QCOMPARE(memory->text(), u8("con"));
}

void TestCardPrint::cancelProducesNothing_data()
{
    dialogTexts_data();
}

void TestCardPrint::cancelProducesNothing()
{
    QFETCH(DialogKind, kind);
    Produced produced;
    CardControls card;
    const auto dialog = makeDialog(kind);
    card.handTo(*dialog);
    dialog->show();
    child<QAbstractButton>(*dialog, "btnAnnulla")->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(produced.total(), 0);
    QCOMPARE(card.stock(), QString());
    QCOMPARE(card.cost(), QString());
}

void TestCardPrint::unreadableNumberStops_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("message");
    QTest::newRow("print, stock") << DialogKind::Print << u8("2,50") << u8("tre")
                                  << u8("'tre' non \u00E8 un numero valido.");
    // The decimal mark is a comma, so "2.5" is refused. The stock is left empty here to show that
    // defaults are filled in before the numbers are read.
    QTest::newRow("preview, cost")
        << DialogKind::Preview << u8("2.5") << u8("") << u8("'2.5' non \u00E8 un numero valido.");
}

void TestCardPrint::unreadableNumberStops()
{
    QFETCH(DialogKind, kind);
    QFETCH(QString, cost);
    QFETCH(QString, stock);
    QFETCH(QString, message);
    MessageRecorder recorder;
    Produced produced;
    CardControls card;
    card.cost() = cost;
    card.stock() = stock;
    const auto dialog = makeDialog(kind);
    card.handTo(*dialog);
    dialog->show();
    child<QAbstractButton>(*dialog, "btnStampa")->click();
    QCOMPARE(recorder.shown.size(), 1);
    QCOMPARE(recorder.shown.first().text, message);
    QCOMPARE(produced.total(), 0);
    QVERIFY(dialog->isVisible());
    // The empty stock of the second case has become "0" all the same.
    if (stock.isEmpty())
        QCOMPARE(card.stock(), u8("0"));
}

void TestCardPrint::printGoesThroughThePrintDialog()
{
    MessageRecorder recorder;
    Produced produced;
    CardControls card;
    card.values.rows[2] = u8("Latte intero");
    TfrmStampaMag dialog;
    card.handTo(dialog);
    dialog.show();
    child<QAbstractButton>(dialog, "btnStampa")->click();
    QCOMPARE(produced.prints, 1);
    QCOMPARE(produced.previews, 0);
    QCOMPARE(produced.printerLayout.orientation(), QPageLayout::Portrait);
    QCOMPARE(produced.printerLayout.pageSize().id(), QPageSize::A4);
    // A cancelled print dialog closes the dialog too.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(recorder.shown.isEmpty());
    // The defaults stay in the card.
    QCOMPARE(card.stock(), u8("0"));
    QCOMPARE(card.cost(), u8("0,00"));

    // A confirmed print dialog prints the page.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
    const PrintDialogGuard printing([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    TfrmStampaMag again;
    card.handTo(again);
    again.show();
    child<QAbstractButton>(again, "btnStampa")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(pdfPageCount(file.readAll()), 1);
}

void TestCardPrint::previewOpensAtFullSize_data()
{
    QTest::addColumn<bool>("withoutPhoto");
    QTest::newRow("con") << false;
    QTest::newRow("senza") << true;
}

void TestCardPrint::previewOpensAtFullSize()
{
    QFETCH(bool, withoutPhoto);
    Produced produced;
    const FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7)));
    CardControls card;
    card.values.rows[0] = u8("  A-17 ");
    card.cost() = u8("2,50");
    card.stock() = u8("4");
    card.values.paid = true;
    card.photo = solidImage(Qt::blue);
    TfrmAnteprimaMag dialog;
    card.handTo(dialog);
    dialog.show();
    QCOMPARE(child<PhotoView>(dialog, "imgLogo")->image(), card.photo);
    if (withoutPhoto)
        child<QRadioButton>(dialog, "optDue")->click();
    child<QAbstractButton>(dialog, "btnStampa")->click();

    QCOMPARE(produced.previews, 1);
    QCOMPARE(produced.zoomMode, QPrintPreviewWidget::CustomZoom);
    QCOMPARE(produced.zoomFactor, 1.0);
    QCOMPARE(produced.previewPages, 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(produced.report);
    const Report& r = *produced.report;
    QCOMPARE(r.findObject(u8("txtCampo01"))->text(), u8("A-17"));
    QCOMPARE(r.findObject(u8("txtCampo17"))->text(),
             u8("Costo unitario (\u20AC 2,50) x giacenza (4 pezzi) = \u20AC 10"));
    QCOMPARE(r.findObject(u8("txtCampo18"))->text(), u8("S\u00EC"));
    // Date and time of the program's clock, the time in the user's regional long form.
    const QString time = regionalLongTime(QTime(9, 5, 7), QLocale::system());
    QVERIFY(time.contains(u8("05")) && time.contains(u8("07")));
    QCOMPARE(r.findObject(u8("txtCalce"))->text(),
             u8("Stampa eseguita in data 05/03/2026 alle ore ") + time);
    const Object* photo = r.findObject(u8("imgFoto"));
    QCOMPARE(photo == nullptr, withoutPhoto);
    QCOMPARE(r.findObject(u8("shpAppunti")) != nullptr, withoutPhoto);
    if (photo)
        QCOMPARE(QImage::fromData(photo->picture).pixel(10, 10), QColor(Qt::blue).rgb());
}

void TestCardPrint::previewToolsArePrintZoomFullScreenAndClose()
{
    Produced produced;
    QStringList tools;
    double shownZoom = 0;
    bool fullScreenOn = false;
    bool fullScreenOff = false;
    bool closed = false;
    produced.inspect = [&](QPrintPreviewDialog& preview) {
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto* toolbar = preview.findChild<QToolBar*>();
        QVERIFY(toolbar);
        // What the user sees on the toolbar, separators as "|".
        for (QAction* action : toolbar->actions()) {
            QWidget* tool = toolbar->widgetForAction(action);
            if (!tool || !tool->isVisible())
                continue;
            if (action->isSeparator())
                tools << u8("|");
            else if (auto* box = qobject_cast<QComboBox*>(tool))
                tools << u8("zoom ") + box->currentText();
            else
                tools << action->text();
        }
        shownZoom = preview.findChild<QPrintPreviewWidget*>()->zoomFactor();

        auto* fullScreen = toolbar->findChild<QAction*>(u8("fullScreenAction"));
        QVERIFY(fullScreen);
        fullScreen->trigger();
        fullScreenOn = preview.windowState().testFlag(Qt::WindowFullScreen);
        fullScreen->trigger();
        fullScreenOff = !preview.windowState().testFlag(Qt::WindowFullScreen);
        toolbar->findChild<QAction*>(u8("closeAction"))->trigger();
        closed = !preview.isVisible() && preview.result() == QDialog::Rejected;
    };
    CardControls card;
    TfrmAnteprimaMag dialog;
    card.handTo(dialog);
    dialog.show();
    child<QAbstractButton>(dialog, "btnStampa")->click();
    QCOMPARE(produced.previews, 1);

    const auto qt = [](const char* text) {
        return QCoreApplication::translate("QPrintPreviewDialog", text);
    };
    const QStringList expected{qt("Print"),   u8("|"), u8("zoom 100.0%"),    qt("Zoom out"),
                               qt("Zoom in"), u8("|"), u8("Schermo intero"), u8("Chiudi")};
    QCOMPARE(tools, expected);
    QCOMPARE(shownZoom, 1.0);
    QVERIFY(fullScreenOn);
    QVERIFY(fullScreenOff);
    QVERIFY(closed);
}

void TestCardPrint::cardWindowOpensFreshDialogs()
{
    TempProgramFolder folder;
    Produced produced;
    TfrmMagazzino cards;
    cards.show();
    auto* nome = child<QLineEdit>(cards, "txtNome");
    nome->setText(u8("Yogurt"));
    // Stock and cost are emptied so that the defaults written back by the confirmed preview can be
    // seen at the end.
    child<QLineEdit>(cards, "txtGiacenza")->clear();
    child<QLineEdit>(cards, "txtCosto")->clear();
    const QImage shown = child<PhotoView>(cards, "imgFoto")->image();

    for (const char* button : {"btnAnteprima", "btnStampa", "btnAnteprima"}) {
        QString memory;
        QImage logo;
        bool isPreview = false;
        // The click below blocks in the modal dialog's event loop, so the timer has to be armed
        // first; it fires inside that loop and acts as the user. The lambda may refer to this
        // round's local variables because the click returns only after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CardPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            isPreview = qobject_cast<TfrmAnteprimaMag*>(dialog) != nullptr;
            memory = child<QLabel>(*dialog, "lblMemory")->text();
            logo = child<PhotoView>(*dialog, "imgLogo")->image();
            // Leave the choice at "senza" and cancel: the next dialog starts at "con" again.
            child<QRadioButton>(*dialog, "optDue")->click();
            child<QAbstractButton>(*dialog, "btnAnnulla")->click();
        });
        child<QAbstractButton>(cards, button)->click();
        // Preview is opened both first and last, so the final round shows that a dialog of the
        // same kind does not remember "senza" from its earlier opening.
        QCOMPARE(isPreview, QByteArray(button) == "btnAnteprima");
        QCOMPARE(memory, u8("con"));
        QCOMPARE(logo, shown);
    }
    QCOMPARE(produced.total(), 0);

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CardPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        child<QRadioButton>(*dialog, "optDue")->click();
        child<QAbstractButton>(*dialog, "btnStampa")->click();
    });
    // This time "senza" is confirmed. The report must carry the name typed in the window and no
    // photo, and the window's own empty fields must have received the defaults.
    child<QAbstractButton>(cards, "btnAnteprima")->click();
    QCOMPARE(produced.previews, 1);
    QCOMPARE(produced.report->findObject(u8("txtCampo03"))->text(), u8("Yogurt"));
    QVERIFY(!produced.report->findObject(u8("imgFoto")));
    QCOMPARE(child<QLineEdit>(cards, "txtGiacenza")->text(), u8("0"));
    QCOMPARE(child<QLineEdit>(cards, "txtCosto")->text(), u8("0,00"));
}

// The tests create widgets, so this main sets up a full QApplication. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCardPrint)
#include "test_card_print.moc"
