#include "codes/TfrmEtichette.h"
#include "codes/codes_texts.h"
#include "controls.h"
#include "label_cards.h"
#include "label_seam_guards.h"
#include "message_recorder.h"
#include "output_seam_guards.h"
#include "program_folder_fixture.h"
#include "stock/alert_settings.h"
#include "typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSheet4x10 = 2;
constexpr int kCustom = 4;

// What the print dialog was given, and a PDF file in the printer's place.
struct Printing
{
    int asked = 0;
    bool answer = true;
    QPageLayout layout;
    QTemporaryDir dir;
    QString pdf = dir.filePath(u"etichette.pdf"_s);
    PrintDialogGuard guard{[this](QPrinter& printer) {
        ++asked;
        layout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return answer;
    }};

    int pages() const
    {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
        int count = 0;
        for (auto m = page.globalMatch(QString::fromLatin1(file.readAll())); m.hasNext(); m.next())
            ++count;
        return count;
    }
};

// The window shown and active, for the sample products, `copies` of each.
class LabelsWindow
{
public:
    explicit LabelsWindow(int copies = 1)
    {
        window.setLabels(sampleLabels(), copies);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the labels window did not become active");
    }

    QLineEdit* field(const char* name) const { return control<QLineEdit>(window, name); }
    QComboBox* sheets() const { return control<QComboBox>(window, "cmbFoglio"); }
    QString summary() const { return control<QLabel>(window, "lblRiepilogo")->text(); }
    QWidget* focus() const { return QApplication::focusWidget(); }
    void press(const char* button) const { control<QPushButton>(window, button)->click(); }
    // Replaces a field's text as typed.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* edit = field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
    }

    TfrmEtichette window;
};

} // namespace

// The labels window driven as a user would: the sheet, the first free label and the copies,
// printed through the print dialog's seam into a PDF file.
class TfrmEtichetteTest final : public QObject
{
    Q_OBJECT
    // The settings file, where the last sheet is kept, in a folder of each test's own.
    std::unique_ptr<TempProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<TempProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The sheet and the QR mark of the last labels printed are where the next labels start; a
    // settings file that says something unusable leaves the first sheet.
    void remembersTheLastSheet()
    {
        MessageRecorder recorder;
        {
            Printing printing;
            LabelsWindow w;
            w.sheets()->setCurrentIndex(kCustom);
            w.type("txtRighe", u"2"_s);
            w.type("txtColonne", u"1"_s);
            w.type("txtLarghezza", u"100,5"_s);
            control<QCheckBox>(w.window, "chkQR")->setChecked(true);
            w.press("cmdStampa");
            QCOMPARE(printing.asked, 1);
        }
        {
            LabelsWindow w;
            QCOMPARE(w.sheets()->currentIndex(), kCustom);
            QCOMPARE(w.field("txtRighe")->text(), u"2"_s);
            QCOMPARE(w.field("txtLarghezza")->text(), u"100,5"_s);
            QVERIFY(w.field("txtRighe")->isEnabled());
            QVERIFY(control<QCheckBox>(w.window, "chkQR")->isChecked());
            Printing printing;
            w.sheets()->setCurrentIndex(kSheet4x10);
            control<QCheckBox>(w.window, "chkQR")->setChecked(false);
            w.press("cmdStampa");
        }
        {
            LabelsWindow w;
            QCOMPARE(w.sheets()->currentIndex(), kSheet4x10);
            QVERIFY(!control<QCheckBox>(w.window, "chkQR")->isChecked());
        }
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        file.write("[Anticipo]\nLatticini=3\n[Etichette]\nFoglio=9\nQR=1\n");
        file.close();
        {
            LabelsWindow w;
            QCOMPARE(w.sheets()->currentIndex(), 0);
            QVERIFY(!control<QCheckBox>(w.window, "chkQR")->isChecked());
            Printing printing;
            w.press("cmdStampa");
        }
        // Written again, the other sections stay.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("Latticini=3") && text.contains("Foglio=1"), text.constData());
        QVERIFY(recorder.shown.isEmpty());
    }

    void startsOnTheFirstSheet()
    {
        MessageRecorder recorder;
        LabelsWindow w(2);
        QCOMPARE(w.sheets()->count(), 5);
        QCOMPARE(w.sheets()->currentText(), u"3 \u00D7 7 (70 \u00D7 42,3 mm)"_s);
        QCOMPARE(w.sheets()->itemText(kCustom), u"Personalizzato"_s);
        QCOMPARE(w.field("txtCopie")->text(), u"2"_s);
        QCOMPARE(w.field("txtPrimaPosizione")->text(), u"1"_s);
        QCOMPARE(w.summary(), u"8 etichette su 1 foglio"_s);
        QCOMPARE(w.focus(), w.sheets());
        // The sheet's measures are shown, not to be typed.
        QCOMPARE(w.field("txtLarghezza")->text(), u"70"_s);
        QCOMPARE(w.field("txtAltezza")->text(), u"42,3"_s);
        QVERIFY(!w.field("txtRighe")->isEnabled());
        QVERIFY(recorder.shown.isEmpty());
    }

    // A sheet chosen by the keyboard, its first free labels used already: Ctrl+P prints two
    // pages of A4.
    void printsOnTheSheetChosen()
    {
        MessageRecorder recorder;
        Printing printing;
        LabelsWindow w(2);
        w.sheets()->setFocus();
        QTest::keyClick(w.sheets(), Qt::Key_Down);
        QTest::keyClick(w.sheets(), Qt::Key_Down);
        QCOMPARE(w.sheets()->currentIndex(), kSheet4x10);
        QCOMPARE(w.field("txtLarghezza")->text(), u"48,5"_s);
        QCOMPARE(w.field("txtSpazioColonne")->text(), u"0"_s);
        w.type("txtPrimaPosizione", u"38"_s);
        QCOMPARE(w.summary(), u"8 etichette su 2 fogli"_s);
        QTest::keySequence(w.focus(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(printing.asked, 1);
        QCOMPARE(printing.layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(printing.layout.orientation(), QPageLayout::Portrait);
        QCOMPARE(printing.pages(), 2);
        QVERIFY(w.window.printed());
        QVERIFY(recorder.shown.isEmpty());
    }

    void cancelledPrintDialog()
    {
        MessageRecorder recorder;
        Printing printing;
        printing.answer = false;
        LabelsWindow w;
        w.press("cmdStampa");
        QCOMPARE(printing.asked, 1);
        QVERIFY(!QFileInfo::exists(printing.pdf));
        QVERIFY(!w.window.printed());
    }

    // What stops a print: a warning, the focus on the field to correct, nothing printed.
    void refusals_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        using namespace codes_texts;
        QTest::newRow("too wide") << kCustom << u"txtColonne"_s << u"4"_s
                                  << kFoglioTroppoLargo.arg(u"280"_s, u"210"_s) << u"txtRighe"_s;
        QTest::newRow("no rows") << kCustom << u"txtRighe"_s << u"0"_s << kRigheFuoriMisura.arg(30)
                                 << u"txtRighe"_s;
        QTest::newRow("a point for a comma")
            << kCustom << u"txtLarghezza"_s << u"7.5"_s
            << kMsgNumeroNonValido.arg(u"Larghezza (mm)"_s) << u"txtLarghezza"_s;
        QTest::newRow("rows in words")
            << kCustom << u"txtRighe"_s << u"tre"_s << kMsgNumeroInteroNonValido.arg(u"Righe"_s)
            << u"txtRighe"_s;
        QTest::newRow("past the sheet's end")
            << kSheet4x10 << u"txtPrimaPosizione"_s << u"41"_s
            << kMsgPrimaEtichettaFuoriFoglio.arg(40) << u"txtPrimaPosizione"_s;
        QTest::newRow("no first label")
            << kSheet4x10 << u"txtPrimaPosizione"_s << QString()
            << kMsgPrimaEtichettaFuoriFoglio.arg(40) << u"txtPrimaPosizione"_s;
        QTest::newRow("no copies")
            << 0 << u"txtCopie"_s << u"0"_s << kMsgCopieFuoriMisura.arg(999) << u"txtCopie"_s;
    }
    void refusals()
    {
        QFETCH(int, sheet);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MessageRecorder recorder;
        Printing printing;
        LabelsWindow w;
        w.sheets()->setCurrentIndex(sheet);
        QCOMPARE(w.field("txtRighe")->isEnabled(), sheet == kCustom);
        w.type(qPrintable(field), text);
        // The summary says it at once.
        QCOMPARE(w.summary(), message);
        w.press("cmdStampa");
        QCOMPARE(recorder.texts(), QStringList{message});
        QCOMPARE(recorder.shown.first().kind, messages::Kind::Warning);
        QCOMPARE(printing.asked, 0);
        QCOMPARE(w.focus(), w.field(qPrintable(focus)));
        // The preview is refused as well.
        w.press("cmdAnteprima");
        QCOMPARE(recorder.shown.size(), 2);
    }

    // A sheet of one's own that fits prints on it.
    void customSheetPrints()
    {
        MessageRecorder recorder;
        Printing printing;
        LabelsWindow w;
        w.sheets()->setCurrentIndex(kCustom);
        QVERIFY(w.field("txtRighe")->isEnabled());
        // The usual sheet's measures stay as the starting point.
        QCOMPARE(w.field("txtAltezza")->text(), u"42,3"_s);
        w.type("txtRighe", u"2"_s);
        w.type("txtColonne", u"1"_s);
        w.type("txtLarghezza", u"100,5"_s);
        w.type("txtAltezza", u"60"_s);
        QCOMPARE(w.summary(), u"4 etichette su 2 fogli"_s);
        w.press("cmdStampa");
        QCOMPARE(printing.pages(), 2);
        QVERIFY(recorder.shown.isEmpty());
    }

    void previewShowsThePages()
    {
        MessageRecorder recorder;
        int pages = 0;
        QString title;
        LabelPreviewGuard previewing([&](QPrintPreviewDialog& preview) {
            auto* view = preview.findChild<QPrintPreviewWidget*>();
            view->updatePreview();
            pages = view->pageCount();
            title = preview.windowTitle();
            return false;
        });
        LabelsWindow w(10);
        w.sheets()->setCurrentIndex(kSheet4x10);
        w.press("cmdAnteprima");
        QCOMPARE(pages, 1);
        w.type("txtPrimaPosizione", u"2"_s);
        w.press("cmdAnteprima");
        QCOMPARE(pages, 2);
        QCOMPARE(title, u" Anteprima delle etichette"_s);
        QVERIFY(!w.window.printed());
        QVERIFY(recorder.shown.isEmpty());
    }

    // Escape leaves the window open and Enter in a field prints nothing; every button is
    // reached by Tab, and Space presses it.
    void keys()
    {
        MessageRecorder recorder;
        Printing printing;
        LabelsWindow w;
        QTest::keyClick(w.focus(), Qt::Key_Escape);
        QVERIFY(w.window.isVisible());
        w.field("txtCopie")->setFocus();
        QTest::keyClick(w.focus(), Qt::Key_Return);
        QCOMPARE(printing.asked, 0);
        QCOMPARE(w.focus(), control<QCheckBox>(w.window, "chkQR"));

        w.sheets()->setFocus();
        QStringList order;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(w.focus(), Qt::Key_Tab);
            order << w.focus()->objectName();
        }
        QCOMPARE(order,
                 (QStringList{u"txtPrimaPosizione"_s, u"txtCopie"_s, u"chkQR"_s, u"cmdAnteprima"_s,
                              u"cmdStampa"_s, u"cmdChiudi"_s, u"cmbFoglio"_s}));
        control<QPushButton>(w.window, "cmdStampa")->setFocus();
        QTest::keyClick(w.focus(), Qt::Key_Space);
        QCOMPARE(printing.asked, 1);
        control<QPushButton>(w.window, "cmdChiudi")->setFocus();
        QTest::keyClick(w.focus(), Qt::Key_Return);
        QTRY_VERIFY(!w.window.isVisible());
    }

    // Opened as the other windows open it: modal, the copies given, closed by "Chiudi".
    void openPrintsAndCloses()
    {
        MessageRecorder recorder;
        Printing printing;
        QString copies;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmEtichette*>(QApplication::activeModalWidget());
            QVERIFY(window);
            copies = control<QLineEdit>(*window, "txtCopie")->text();
            control<QCheckBox>(*window, "chkQR")->setChecked(true);
            control<QPushButton>(*window, "cmdStampa")->click();
            control<QPushButton>(*window, "cmdChiudi")->click();
        });
        QVERIFY(TfrmEtichette::open(nullptr, sampleLabels(), 3));
        QCOMPARE(copies, u"3"_s);
        QCOMPARE(printing.asked, 1);
        QCOMPARE(printing.pages(), 1);
        QVERIFY(recorder.shown.isEmpty());
    }
};

QTEST_MAIN(TfrmEtichetteTest)
#include "test_TfrmEtichette.moc"
