#include "access/password_store.h"
#include "archive/archive.h"
#include "common/program_folder.h"
#include "controls.h"
#include "file_dialog_recorder.h"
#include "goods_fixture.h"
#include "message_recorder.h"
#include "output_seam_guards.h"
#include "stock/TfrmMovimenti.h"
#include "stock/goods_texts.h"
#include "widgets/resources.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

Movement line(int minute, int record, const QString& code, MovementReason reason, qint64 quantity,
              qint64 after, const QString& note = {})
{
    Movement m;
    m.at = QDateTime(QDate(2027, 1, 2), QTime(10, minute, 5));
    m.workstation = u"cassa/anna"_s;
    m.record = record;
    m.code = code;
    m.name = u"Prodotto "_s + code;
    m.reason = reason;
    m.quantity = quantity;
    m.stockAfter = after;
    m.expiry = u"12/01/2027"_s;
    m.note = note;
    return m;
}

// A journal of five lines, four of them of A1 (two lots), and a damaged last line.
void writeJournal()
{
    QFile file(movementsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    using R = MovementReason;
    QByteArray bytes = movementsFileStart();
    for (const Movement& m :
         {line(1, 1, u"A1"_s, R::Carico, 5, 10, u"DDT 14"_s),
          line(2, 4, u"B2"_s, R::Vendita, -1, 8), line(3, 2, u"A1"_s, R::Vendita, -2, 0),
          line(4, 1, u"A1"_s, R::Vendita, -1, 9), line(5, 1, u"A1"_s, R::Annullamento, 1, 10)})
        bytes += encodeMovement(m);
    bytes += "02/01/2027 10:06";
    QCOMPARE(file.write(bytes), bytes.size());
}

struct Shown
{
    explicit Shown(const HistorySubject& subject)
    {
        window.setSubject(subject);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the movements window did not become active");
    }
    QTableWidget* table() const { return control<QTableWidget>(window, "grdMovimenti"); }
    QStringList column(int c) const { return columnTexts(table(), c); }
    QString text(const char* label) const { return control<QLabel>(window, label)->text(); }
    TfrmMovimenti window;
};

} // namespace

// The movements window shows the journal's lines of a card or a code, newest first, with their
// totals, names the unreadable line once, and exports what it shows.
class TestTfrmMovimenti : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void linesOfACard();
    void linesOfACode();
    void noJournal();
    void exportWritesTheLinesShown();
    void exportNeverReplacesTheJournal();
    void exportNeverReplacesADataFile_data();
    void exportNeverReplacesADataFile();
    void printsWithCtrlP();
};

void TestTfrmMovimenti::linesOfACard()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    writeJournal();
    Shown w({.record = 1, .code = u"A1"_s});
    QCOMPARE(w.column(0), (QStringList{u"02/01/2027 10:05:05"_s, u"02/01/2027 10:04:05"_s,
                                       u"02/01/2027 10:01:05"_s}));
    QCOMPARE(w.column(1), (QStringList{u"Annullamento"_s, u"Vendita"_s, u"Carico"_s}));
    QCOMPARE(w.column(2), (QStringList{u"+1"_s, u"-1"_s, u"+5"_s}));
    QCOMPARE(w.column(3), (QStringList{u"10"_s, u"9"_s, u"10"_s}));
    QCOMPARE(w.column(4).first(), u"12/01/2027"_s);
    QCOMPARE(w.column(5).last(), u"DDT 14"_s);
    QCOMPARE(w.column(6).first(), u"cassa/anna"_s);
    QCOMPARE(w.text("lblTotali"), u"Entrate: 6 pezzi    Uscite: 1 pezzo"_s);
    QCOMPARE(w.text("lblSoggetto"), u"Scheda n. 1 - codice A1"_s);
    // The damaged line is named once, below the table, and never as a message.
    QVERIFY(!w.text("lblAvvisi").isEmpty());
    QCOMPARE(w.text("lblAvvisi"), readMovements().warnings.value(0));
    QVERIFY(recorder.shown.isEmpty());
    // Read only.
    QCOMPARE(w.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestTfrmMovimenti::linesOfACode()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    writeJournal();
    Shown w({.record = 0, .code = u"A1"_s});
    QCOMPARE(w.column(2), (QStringList{u"+1"_s, u"-1"_s, u"-2"_s, u"+5"_s}));
    QCOMPARE(w.text("lblTotali"), u"Entrate: 6 pezzi    Uscite: 3 pezzi"_s);
}

void TestTfrmMovimenti::noJournal()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    Shown w({.record = 1, .code = u"A1"_s});
    QCOMPARE(w.table()->rowCount(), 0);
    QCOMPARE(w.text("lblAvvisi"), QString());
    QVERIFY(!control<QPushButton>(w.window, "cmdEsporta")->isEnabled());
    QVERIFY(recorder.shown.isEmpty());
}

void TestTfrmMovimenti::exportWritesTheLinesShown()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    FileDialogRecorder dialogs;
    writeJournal();
    const QString target = goods.folder.file(u"uscita.csv"_s);
    dialogs.answers.enqueue(target);
    Shown w({.record = 0, .code = u"A1"_s});
    QTest::keyClick(&w.window, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(recorder.texts(),
                 QStringList{kMsgMovimentiEsportati.arg(QDir::toNativeSeparators(target))});
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().proposedName, u"Movimenti_A1.csv"_s);
    // The file is a journal of the four lines shown, newest first.
    const MovementLog exported = readMovements(target);
    QVERIFY(exported.warnings.isEmpty());
    QList<qint64> quantities;
    for (const Movement& m : exported.movements)
        quantities << m.quantity;
    QCOMPARE(quantities, (QList<qint64>{1, -1, -2, 5}));
}

void TestTfrmMovimenti::exportNeverReplacesTheJournal()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    FileDialogRecorder dialogs;
    writeJournal();
    QFile journal(movementsPath());
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QByteArray before = journal.readAll();
    journal.close();
    dialogs.answers.enqueue(movementsPath());
    Shown w({.record = 0, .code = u"B2"_s});
    control<QPushButton>(w.window, "cmdEsporta")->click();
    QCOMPARE(recorder.texts(),
             QStringList{kMsgMovimentiSuiDati.arg(QDir::toNativeSeparators(movementsPath()))});
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QCOMPARE(journal.readAll(), before);
}

void TestTfrmMovimenti::exportNeverReplacesADataFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("archive") << kArchiveFileName;
    QTest::newRow("password store") << kStoreFileName;
}

// Nor any other file of the data folder.
void TestTfrmMovimenti::exportNeverReplacesADataFile()
{
    QFETCH(QString, name);
    GoodsFolder goods;
    MessageRecorder recorder;
    FileDialogRecorder dialogs;
    writeJournal();
    const QString path = QDir(programFolder()).filePath(name);
    {
        QFile file(path);
        if (!file.exists()) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dati");
        }
    }
    QFile data(path);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    dialogs.answers.enqueue(path);
    Shown w({.record = 0, .code = u"B2"_s});
    control<QPushButton>(w.window, "cmdEsporta")->click();
    QCOMPARE(recorder.texts(),
             QStringList{kMsgMovimentiSuiDati.arg(QDir::toNativeSeparators(path))});
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), before);
}

// Ctrl+P (or Stampa) prints the lines shown, through the print dialog, on A4 as the lists do.
void TestTfrmMovimenti::printsWithCtrlP()
{
    GoodsFolder goods;
    MessageRecorder recorder;
    writeJournal();
    QTemporaryDir out;
    const QString pdf = out.filePath(u"movimenti.pdf"_s);
    int asked = 0;
    PrintDialogGuard dialog([&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    Shown w({.record = 1, .code = u"A1"_s});
    QTest::keySequence(w.table(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(asked, 1);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(recorder.shown.isEmpty());
}

QTEST_MAIN(TestTfrmMovimenti)
#include "test_TfrmMovimenti.moc"
