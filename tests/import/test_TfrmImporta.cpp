#include "access/password_store.h"
#include "archive/archive.h"
#include "archive_cards.h"
#include "backup/backup.h"
#include "backup/import_mark.h"
#include "backup_seam_guards.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "import/TfrmImporta.h"
#include "import/columns.h"
#include "import/import_plan.h"
#include "import/import_table_model.h"
#include "import/import_texts.h"
#include "import_file_chooser.h"
#include "message_recorder.h"
#include "output/TfrmExpMagazzino.h"
#include "program_folder_fixture.h"
#include "widgets/resources.h"
#include "zip_writer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

using messages::Answer;
using messages::Kind;

namespace {

// A sheet with a new card, an update of card "A", a row with a date that does not exist, and a
// column the card has no field for.
const QByteArray kCsv = "Codice;Descrizione;Categoria;Costo;Prezzo;Scadenza;IVA;Pagato\r\n"
                        "A;Latte fresco;Latticini;1.20;1,90;31/12/27;4;s\xEC\r\n"
                        "N;Burro;Latticini;2;3;2027-01-15;4;\r\n"
                        "Z;Panna;Latticini;1;2;31/02/2027;4;No\r\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList archiveCodesInOrder()
{
    QStringList codes;
    Archive archive = Archive::OpenArchive();
    for (int i = 0; i < archive.CardCount(); ++i)
        codes << archive.ReadCard(i).field(Field::Codice);
    archive.CloseArchive();
    return codes;
}

// Runs `step` on the preview window once it is open, then closes it.
void onPreview(std::function<void(TfrmImporta*)> step)
{
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(qobject_cast<TfrmImporta*>(QApplication::activeModalWidget()));
        auto* window = qobject_cast<TfrmImporta*>(QApplication::activeModalWidget());
        step(window);
        window->findChild<QAbstractButton*>(QStringLiteral("cmdEsci"))->click();
    });
}

QString labelText(QWidget* window, const char* name)
{
    return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Shown: the controls of a window larger than the screen are shown once the event loop runs.
void waitForTables(QWidget* window)
{
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const QTableView* table : window->findChildren<QTableView*>())
        QTRY_VERIFY(table->isVisible());
}

// Runs `step` on the export window or on the preview of kCsv, shown and active.
void inTableWindow(const QString& which, const std::function<void(QWidget*)>& step)
{
    TempProgramFolder folder;
    if (which == QStringLiteral("export")) {
        TfrmExpMagazzino window;
        window.show();
        waitForTables(&window);
        step(&window);
        return;
    }
    writeFile(folder.file(QStringLiteral("foglio.csv")), kCsv);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    bool seen = false;
    onPreview([&](TfrmImporta* window) {
        seen = true;
        waitForTables(window);
        step(window);
    });
    QVERIFY(!TfrmImporta::importInto(nullptr));
    QVERIFY(seen);
}

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestTfrmImporta : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initArtwork(); }
    void buttonInExportWindow();
    void previewShowsRowsAndErrors();
    void previewWarnsOfAWrongCheckDigit();
    void changingMappingAndMode();
    void importWithErrorsAsksThenUndo();
    void failedWriteUndoesTheImportAtOnce_data();
    void failedWriteUndoesTheImportAtOnce();
    void countsInTheSingular_data();
    void countsInTheSingular();
    void unreadableFileSaysSo();
    void onlyTheFirstColumnsCanBeChosen();
    void enterInTheHeaderRowImportsNothing();
    void sheetBeyondALimitIsRefused_data();
    void sheetBeyondALimitIsRefused();
    void tableKeys_data();
    void tableKeys();
    void columnChoicesAreNamed();
    void detailLineSaysTheCurrentRow();
};

void TestTfrmImporta::tableKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("from"); // (column, row); column -1: the last one
    QTest::addColumn<bool>("leaves");
    QTest::addColumn<QPoint>("to");
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const QPoint origin(0, 0);
    const QString exp = QStringLiteral("export");
    const QString imp = QStringLiteral("import");
    const QString records = QStringLiteral("grdRecords");
    const QString preview = QStringLiteral("grdAnteprima");
    const QString columns = QStringLiteral("grdColonne");
    QTest::newRow("export grid, Tab") << exp << records << tab << none << origin << true << origin;
    QTest::newRow("export grid, Shift+Tab")
        << exp << records << backtab << shift << origin << true << origin;
    QTest::newRow("export grid, Ctrl+Tab")
        << exp << records << tab << ctrl << origin << false << QPoint(1, 0);
    QTest::newRow("export grid, Ctrl+Tab at the row's end")
        << exp << records << tab << ctrl << QPoint(-1, 0) << false << QPoint(0, 1);
    QTest::newRow("export grid, Ctrl+Shift+Tab at the row's start")
        << exp << records << backtab << (ctrl | shift) << QPoint(0, 1) << false << QPoint(-1, 0);
    QTest::newRow("preview, Tab") << imp << preview << tab << none << origin << true << origin;
    QTest::newRow("preview, Shift+Tab as Tab with Shift")
        << imp << preview << tab << shift << origin << true << origin;
    QTest::newRow("preview, Ctrl+Tab")
        << imp << preview << tab << ctrl << QPoint(2, 1) << false << QPoint(3, 1);
    QTest::newRow("columns, Tab") << imp << columns << tab << none << origin << true << origin;
    QTest::newRow("columns, Shift+Tab")
        << imp << columns << backtab << shift << origin << true << origin;
    QTest::newRow("columns, Ctrl+Tab onto a choice")
        << imp << columns << tab << ctrl << origin << false << QPoint(1, 0);
    QTest::newRow("columns, Tab from a choice")
        << imp << columns << tab << none << QPoint(1, 2) << true << origin;
    QTest::newRow("columns, Shift+Tab from a choice")
        << imp << columns << backtab << shift << QPoint(1, 2) << true << origin;
    QTest::newRow("columns, Ctrl+Tab from a choice")
        << imp << columns << tab << ctrl << QPoint(1, 2) << false << QPoint(0, 3);
}

// Tab and Shift+Tab leave the table for another control of the window, from the table or from a
// control in a cell; Ctrl+Tab and Ctrl+Shift+Tab step from cell to cell, row after row, and a
// cell's control takes the focus. A window shortcut on Ctrl+Tab does not take the key.
void TestTfrmImporta::tableKeys()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, from);
    QFETCH(bool, leaves);
    QFETCH(QPoint, to);
    inTableWindow(window, [&](QWidget* w) {
        auto* view = w->findChild<QAbstractItemView*>(table);
        QVERIFY(view);
        const QAbstractItemModel* model = view->model();
        const auto cell = [model](QPoint p) {
            return model->index(p.y(), p.x() < 0 ? model->columnCount() - 1 : p.x());
        };
        QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), w);
        int fired = 0;
        connect(&shortcut, &QShortcut::activated, w, [&fired] { ++fired; });
        view->setFocus();
        view->setCurrentIndex(cell(from));
        if (QWidget* control = view->indexWidget(cell(from)))
            control->setFocus();
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start == view || view->isAncestorOf(start));
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (leaves) {
            QVERIFY2(focus != view && !view->isAncestorOf(focus), qPrintable(focus->objectName()));
            QVERIFY(w->isAncestorOf(focus));
        } else {
            QCOMPARE(view->currentIndex(), cell(to));
            QWidget* control = view->indexWidget(cell(to));
            QCOMPARE(focus, control ? control : view);
        }
        QCOMPARE(fired, 0);
    });
}

// Each column's choice is named for a screen reader by the column's number and title.
void TestTfrmImporta::columnChoicesAreNamed()
{
    inTableWindow(QStringLiteral("import"), [](QWidget* w) {
        const QList<QComboBox*> choices = w->findChildren<QComboBox*>();
        QCOMPARE(choices.size(), 8);
        for (const QComboBox* choice : choices)
            QVERIFY2(!choice->accessibleName().isEmpty(), qPrintable(choice->objectName()));
        QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("cboColonna4"))->accessibleName(),
                 QStringLiteral("Colonna 5: Prezzo"));
    });
}

// The line under the preview says the current row's outcome and why its refused cells cannot be
// stored; it follows the current row and is the table's description.
void TestTfrmImporta::detailLineSaysTheCurrentRow()
{
    inTableWindow(QStringLiteral("import"), [](QWidget* w) {
        auto* view = w->findChild<QTableView*>(QStringLiteral("grdAnteprima"));
        auto* detail = w->findChild<QLabel*>(QStringLiteral("lblDettaglioRiga"));
        QVERIFY(detail);
        QVERIFY(contrast(detail->palette().color(detail->foregroundRole()),
                         QColor(0xD3, 0xD3, 0xD3)) >= 4.5);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 3));
        QCOMPARE(detail->text(), QStringLiteral("3. Nuova scheda"));
        QTest::keyClick(view, Qt::Key_Down);
        const QString refused = view->model()->index(2, 15).data(Qt::ToolTipRole).toString();
        QVERIFY(refused.contains(QStringLiteral("data valida")));
        QVERIFY2(detail->text().startsWith(QStringLiteral("4. Scartata \u2014 ")),
                 qPrintable(detail->text()));
        QVERIFY2(detail->text().contains(refused), qPrintable(detail->text()));
        QCOMPARE(view->accessibleDescription(), detail->text());
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(detail->text(), QStringLiteral("3. Nuova scheda"));
        QCOMPARE(view->accessibleDescription(), detail->text());
    });
}

void TestTfrmImporta::buttonInExportWindow()
{
    TempProgramFolder folder;
    ImportFileChooser chooser; // cancels
    TfrmExpMagazzino window;
    auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdImporta"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Importa..."));
    QVERIFY(!button->autoDefault());
    button->click();
    QCOMPARE(chooser.asked, 1);
}

void TestTfrmImporta::previewShowsRowsAndErrors()
{
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("X"), QStringLiteral("A")}));
    writeFile(folder.file(QStringLiteral("foglio.csv")), kCsv);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    MessageRecorder messages;
    bool seen = false;
    onPreview([&](TfrmImporta* window) {
        seen = true;
        QCOMPARE(labelText(window, "lblConteggi"),
                 QStringLiteral("1 schede nuove \u00B7 1 aggiornate \u00B7 0 invariate \u00B7 0 "
                                "ambigue \u00B7 1 scartate"));
        auto* view = window->findChild<QTableView*>(QStringLiteral("grdAnteprima"));
        QAbstractItemModel* model = view->model();
        QCOMPARE(model->rowCount(), 3);
        // Column 0 the outcome, then the fields in card order.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("2. Aggiorna"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("3. Nuova scheda"));
        QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("4. Scartata"));
        // An update shows what it changes: the card's value, then the sheet's.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("(vuoto) \u2192 1,20"));
        QCOMPARE(model->index(0, 15).data().toString(),
                 QStringLiteral("(vuoto) \u2192 31/12/2027"));
        QCOMPARE(model->index(0, 18).data().toString(), QStringLiteral("S\u00EC"));
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("2,00"));
        // A field without a column: kept on the update, a zero on the new card.
        QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("(invariato)"));
        QCOMPARE(model->index(1, 4).data().toString(), QStringLiteral("0"));
        // The error cell and its reason.
        QVERIFY(model->index(2, 15).data(Qt::BackgroundRole).isValid());
        QVERIFY(model->index(2, 15)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("data valida")));
        QVERIFY(!model->index(1, 15).data(Qt::BackgroundRole).isValid());
        // The column "IVA" goes nowhere and says so.
        auto* combo = window->findChild<QComboBox*>(QStringLiteral("cboColonna6"));
        QCOMPARE(combo->currentText(), QStringLiteral("\u2014 non importata \u2014"));
        QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("cboColonna1"))->currentText(),
                 QStringLiteral("Nome prodotto"));
    });
    QVERIFY(!TfrmImporta::importInto(nullptr));
    QVERIFY(seen);
    QCOMPARE(archiveCodesInOrder(), (QStringList{QStringLiteral("X"), QStringLiteral("A")}));
    QVERIFY(messages.shown.isEmpty());
}

void TestTfrmImporta::changingMappingAndMode()
{
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A")}));
    writeFile(folder.file(QStringLiteral("foglio.csv")), kCsv);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    onPreview([&](TfrmImporta* window) {
        window->findChild<QAbstractButton*>(QStringLiteral("optAggiungi"))->click();
        QCOMPARE(labelText(window, "lblConteggi"),
                 QStringLiteral("2 schede nuove \u00B7 0 aggiornate \u00B7 0 invariate \u00B7 0 "
                                "ambigue \u00B7 1 scartate"));
        // "Scadenza" taken away: every new card misses its expiry date.
        auto* combo = window->findChild<QComboBox*>(QStringLiteral("cboColonna5"));
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        QCOMPARE(labelText(window, "lblConteggi"),
                 QStringLiteral("0 schede nuove \u00B7 0 aggiornate \u00B7 0 invariate \u00B7 0 "
                                "ambigue \u00B7 3 scartate"));
        // "IVA" as the expiry: 4 is a serial day of January 1900.
        auto* iva = window->findChild<QComboBox*>(QStringLiteral("cboColonna6"));
        const int expiry = iva->findText(QStringLiteral("Data scadenza"));
        iva->setCurrentIndex(expiry);
        emit iva->activated(expiry);
        QCOMPARE(labelText(window, "lblConteggi"),
                 QStringLiteral("3 schede nuove \u00B7 0 aggiornate \u00B7 0 invariate \u00B7 0 "
                                "ambigue \u00B7 0 scartate"));
        QCOMPARE(window->plan().value(0, 14), QStringLiteral("04/01/1900"));
    });
    QVERIFY(!TfrmImporta::importInto(nullptr));
}

void TestTfrmImporta::importWithErrorsAsksThenUndo()
{
    TempProgramFolder folder;
    // A working folder has its password store: the undo restores a backup that holds it.
    QVERIFY(createInitialStore(folder.path()));
    appendCards(cardsNamed({QStringLiteral("X"), QStringLiteral("A")}));
    const QByteArray before = fileBytes(archivePath());
    writeFile(folder.file(QStringLiteral("foglio.csv")), kCsv);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    MessageRecorder messages;
    QStringList afterImport;
    onPreview([&](TfrmImporta* window) {
        auto* importa = window->findChild<QAbstractButton*>(QStringLiteral("cmdImporta"));
        auto* annulla =
            window->findChild<QAbstractButton*>(QStringLiteral("cmdAnnullaImportazione"));
        QVERIFY(!annulla->isEnabled());
        // Asked first; No leaves everything as it was.
        messages.answers.enqueue(Answer::No);
        importa->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.at(0).kind, Kind::Confirmation);
        QCOMPARE(messages.shown.at(0).text,
                 QStringLiteral("1 riga del foglio contiene valori che la scheda non "
                                "pu\u00F2 archiviare e non sar\u00E0 importata.\n\r\n\r"
                                "Importare comunque le altre 2 righe?"));
        QCOMPARE(fileBytes(archivePath()), before);

        messages.answers.enqueue(Answer::Yes);
        importa->click();
        QCOMPARE(messages.shown.size(), 3);
        QVERIFY(messages.shown.at(2).text.startsWith(
            QStringLiteral("Importazione completata: 1 scheda nuova e 1 scheda aggiornata.")));
        afterImport = archiveCodesInOrder();
        QVERIFY(!importa->isEnabled());
        QVERIFY(annulla->isEnabled());
        // A backup was taken before the import.
        const QStringList zips =
            QDir(backup::automaticFolder(folder.path())).entryList({QStringLiteral("*.zip")});
        QCOMPARE(zips.size(), 1);

        messages.answers.enqueue(Answer::Yes);
        annulla->click();
        QCOMPARE(messages.shown.at(3).kind, Kind::Confirmation);
        QCOMPARE(messages.shown.at(4).text,
                 QStringLiteral("I dati sono stati rimessi com'erano prima dell'importazione."));
        QVERIFY(!annulla->isEnabled());
    });
    QVERIFY(TfrmImporta::importInto(nullptr));
    QCOMPARE(afterImport,
             (QStringList{QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("N")}));
    QCOMPARE(fileBytes(archivePath()), before);
}

void TestTfrmImporta::failedWriteUndoesTheImportAtOnce_data()
{
    QTest::addColumn<bool>("room"); // whether the disk has room for the undo
    QTest::newRow("undone") << true;
    QTest::newRow("no room to undo") << false;
}

void TestTfrmImporta::failedWriteUndoesTheImportAtOnce()
{
    // The disk refuses the archive's growth after 10 of the sheet's 60 new cards: the cards
    // written go at once and the user is told the archive is as it was; where even that is
    // impossible, the user is told why and "Annulla importazione" stays.
    QFETCH(bool, room);
    TempProgramFolder folder;
    QVERIFY(createInitialStore(folder.path()));
    appendCards(cardsNamed({QStringLiteral("X"), QStringLiteral("A")}));
    const QByteArray before = fileBytes(archivePath());
    QByteArray csv = "Codice;Descrizione;Categoria;Costo;Prezzo;Scadenza\r\n";
    for (int i = 0; i < 60; ++i)
        csv += "N" + QByteArray::number(i) + ";Burro;Latticini;2;3;2027-01-15\r\n";
    writeFile(folder.file(QStringLiteral("foglio.csv")), csv);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    MessageRecorder messages;
    QByteArray afterwards;
    onPreview([&](TfrmImporta* window) {
        auto* importa = window->findChild<QAbstractButton*>(QStringLiteral("cmdImporta"));
        auto* annulla =
            window->findChild<QAbstractButton*>(QStringLiteral("cmdAnnullaImportazione"));
        {
            const FileSizeLimit limit(rlim_t(before.size() + 10 * TSchedaProdotto::Size));
            QVERIFY(limit.active());
            std::optional<FreeSpaceOverride> full;
            if (!room)
                full.emplace([](const QString&) { return qint64(1000); });
            importa->click();
        }
        afterwards = fileBytes(archivePath());
        QCOMPARE(messages.shown.size(), 1);
        const QString text = messages.shown.at(0).text;
        QVERIFY2(messages.shown.at(0).kind == Kind::Warning, qPrintable(text));
        const QString undone = QStringLiteral("dopo 10 schede su 60.\n\r\n\rL'archivio \u00E8 "
                                              "stato riportato com'era prima dell'importazione: "
                                              "nessuna scheda del foglio \u00E8 stata importata.");
        const QString notUndone =
            QStringLiteral("Sono state importate 10 schede su 60.\n\r\n\rPer rimettere "
                           "l'archivio com'era prima dell'importazione premere \"Annulla "
                           "importazione\".\n\r\n\rL'archivio non \u00E8 stato riportato subito "
                           "com'era prima: La copia di sicurezza non pu\u00F2 essere ripristinata");
        QVERIFY2(text.contains(room ? undone : notUndone), qPrintable(text));
        QCOMPARE(annulla->isEnabled(), !room);
        QCOMPARE(importa->isEnabled(), room);
        QVERIFY(!QFileInfo::exists(folder.file(backup::kImportMarkName)));
        if (!room) {
            messages.answers.enqueue(Answer::Yes);
            annulla->click();
        }
    });
    QVERIFY(TfrmImporta::importInto(nullptr));
    QCOMPARE(afterwards.size(), room ? before.size() : before.size() + 10 * TSchedaProdotto::Size);
    QCOMPARE(fileBytes(archivePath()), before);
}

void TestTfrmImporta::countsInTheSingular_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("ambiguous");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");

    QTest::newRow("one and one") << 1 << 0 << 1 << u"1 riga del foglio contiene"_s
                                 << u"1 scheda nuova e 1 scheda aggiornata"_s;
    QTest::newRow("one and many") << 1 << 0 << 4 << u"1 riga del foglio contiene"_s
                                  << u"1 scheda nuova e 4 schede aggiornate"_s;
    QTest::newRow("many and one") << 3 << 0 << 1 << u"3 righe del foglio contengono"_s
                                  << u"3 schede nuove e 1 scheda aggiornata"_s;
    QTest::newRow("none and many, ambiguous")
        << 0 << 2 << 2 << u"2 righe sono ambigue"_s << u"0 schede nuove e 2 schede aggiornate"_s;
    QTest::newRow("one of each")
        << 1 << 1 << 3
        << u"1 riga del foglio contiene valori che la scheda non pu\u00F2 archiviare e non "
           "sar\u00E0 importata. 1 riga \u00E8 ambigua"_s
        << u"1 scheda nuova e 3 schede aggiornate"_s;
}

// One row or one card is named in the singular, in the question and in the closing message.
void TestTfrmImporta::countsInTheSingular()
{
    QFETCH(int, first);
    QFETCH(int, ambiguous);
    QFETCH(int, second);
    QFETCH(QString, question);
    QFETCH(QString, done);
    const QString asked = importWithErrorsQuestion(first, ambiguous, second);
    QVERIFY2(asked.startsWith(question), qPrintable(asked));
    QVERIFY2(asked.endsWith(second == 1 ? u"Importare comunque l'altra riga?"_s
                                        : u"Importare comunque le altre %1 righe?"_s.arg(second)),
             qPrintable(asked));
    const QString told = importDoneMessage(first, second);
    QVERIFY2(told.startsWith(u"Importazione completata: "_s + done + u'.'), qPrintable(told));
}

void TestTfrmImporta::unreadableFileSaysSo()
{
    TempProgramFolder folder;
    writeFile(folder.file(QStringLiteral("vecchio.xls")), QByteArray("\xD0\xCF\x11\xE0 binary"));
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("vecchio.xls")));
    MessageRecorder messages;
    QVERIFY(!TfrmImporta::importInto(nullptr));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown.at(0).text.contains(QStringLiteral("Excel 97-2003")));
    QVERIFY(!QApplication::activeModalWidget());
}

// Enter in the header row's spin box takes the typed row and clicks no button: no import starts.
void TestTfrmImporta::enterInTheHeaderRowImportsNothing()
{
    TempProgramFolder folder;
    QVERIFY(createInitialStore(folder.path()));
    const QByteArray sheet = "Listino\r\nCodice;Descrizione;Categoria;Scadenza\r\n"
                             "A;Latte;Latticini;31/12/2027\r\n";
    writeFile(folder.file(QStringLiteral("foglio.csv")), sheet);
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("foglio.csv")));
    MessageRecorder messages;
    onPreview([&](TfrmImporta* window) {
        auto* row = window->findChild<QSpinBox*>(QStringLiteral("spnRigaIntestazioni"));
        QCOMPARE(row->value(), 2);
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QStringLiteral("1"));
        QTest::keyClick(row, Qt::Key_Return);
        QCOMPARE(window->plan().headerRow(), 0);
        QVERIFY(window->isVisible());
        QCOMPARE(messages.shown.size(), 0);
        QVERIFY(!QFileInfo::exists(archivePath()));
    });
    QVERIFY(!TfrmImporta::importInto(nullptr));
}

// A sheet of thousands of columns makes a list for each of the first ones only, says so, and
// never imports a column beyond them, even one whose header names a card field.
void TestTfrmImporta::onlyTheFirstColumnsCanBeChosen()
{
    TempProgramFolder folder;
    QStringList header;
    QStringList row;
    for (int c = 0; c < 3000; ++c) {
        header << QStringLiteral("Colonna %1").arg(c);
        row << QStringLiteral("x");
    }
    header[2900] = QStringLiteral("Codice");
    writeFile(folder.file(QStringLiteral("largo.csv")),
              (header.join(u';') + u'\n' + row.join(u';') + u'\n').toUtf8());
    ImportFileChooser chooser;
    chooser.answers.enqueue(folder.file(QStringLiteral("largo.csv")));
    MessageRecorder messages;
    bool seen = false;
    onPreview([&](TfrmImporta* window) {
        seen = true;
        QCOMPARE(window->findChildren<QComboBox*>().size(), TfrmImporta::kShownColumns);
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("grdColonne"));
        QCOMPARE(grid->rowCount(), TfrmImporta::kShownColumns);
        QVERIFY(labelText(window, "lblConteggi").startsWith(QStringLiteral("0 schede nuove")));
    });
    QVERIFY(!TfrmImporta::importInto(nullptr));
    QVERIFY(seen);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral(
                 "Il foglio ha 3000 colonne: si possono scegliere e importare soltanto le prime "
                 "256.")});
}

void TestTfrmImporta::sheetBeyondALimitIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Half a kilobyte of zip that repeats a text over every cell of a whole sheet.
    const QByteArray everyCell =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        "<office:body><office:spreadsheet><table:table>"
        "<table:table-row table:number-rows-repeated=\"1048576\"><table:table-cell "
        "table:number-columns-repeated=\"16384\" office:value-type=\"string\"><text:p>x</text:p>"
        "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    QTest::newRow("ods with a text in every cell")
        << zipBytes({{u"mimetype"_s, "application/vnd.oasis.opendocument.spreadsheet"},
                     {u"content.xml"_s, everyCell}})
        << QStringLiteral("Il foglio di calcolo ha pi\u00F9 di 5.000.000 di celle (contando ogni "
                          "riga fino alla sua ultima cella non vuota), il massimo che si pu\u00F2 "
                          "importare: dividerlo in pi\u00F9 fogli e importarli uno alla volta.");
    QTest::newRow("csv with a text past the last column")
        << "Codice" + QByteArray(16384, ';') + "x\r\n"
        << QStringLiteral("Il foglio di calcolo ha dati oltre la colonna 16.384, l'ultima che si "
                          "pu\u00F2 importare.");
}

void TestTfrmImporta::sheetBeyondALimitIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TempProgramFolder folder;
    appendCards(cardsNamed({QStringLiteral("A")}));
    const QMap<QString, QByteArray> before = folderSnapshot(folder.path());
    QTemporaryDir elsewhere;
    const QString sheet = elsewhere.filePath(QStringLiteral("foglio"));
    writeFile(sheet, bytes);
    ImportFileChooser chooser;
    chooser.answers.enqueue(sheet);
    MessageRecorder messages;
    QVERIFY(!TfrmImporta::importInto(nullptr));
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown.at(0).kind, Kind::Plain);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(folderSnapshot(folder.path()), before);
}

// The code whose check digit is wrong: on an orange ground, its warning as the cell's tip and in
// the row's detail line; the row is still a new card.
void TestTfrmImporta::previewWarnsOfAWrongCheckDigit()
{
    const QStringList header{QStringLiteral("Codice"), QStringLiteral("Descrizione")};
    ImportPlan plan({header,
                     {QStringLiteral("8001234567890"), QStringLiteral("Burro")},
                     {QStringLiteral("8001234567897"), QStringLiteral("Latte")}});
    ImportTableModel model(plan);
    const QString warning = model.index(0, 1).data(Qt::ToolTipRole).toString();
    QVERIFY2(warning.contains(QStringLiteral("dovrebbe finire con 7")), qPrintable(warning));
    QVERIFY(model.index(0, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(model.rowDetail(0).endsWith(QStringLiteral(" \u2014 ") + warning));
    QVERIFY(!model.index(1, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.rowDetail(1).contains(QStringLiteral("cifra di controllo")));
}

QTEST_MAIN(TestTfrmImporta)
#include "test_TfrmImporta.moc"
