#include "controls.h"
#include "message_recorder.h"
#include "sell_first_fixture.h"
#include "stock/TfrmImpostazioniAvvisi.h"
#include "stock/goods_texts.h"
#include "widgets/resources.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Shown
{
    Shown()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window did not become active");
    }
    QTableWidget* grid(const char* name) const { return control<QTableWidget>(window, name); }
    QStringList column(const char* name, int c) const
    {
        QStringList texts;
        for (int r = 0; r < grid(name)->rowCount(); ++r)
            texts << grid(name)->item(r, c)->text();
        return texts;
    }
    // Keys to whatever has the focus, as the user types them.
    static void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    TfrmImpostazioniAvvisi window;
};

} // namespace

// The alerts' settings window over the shelf's categories: shown as the file says, typed by
// keyboard, saved and read back; refusals and Annulla write nothing.
class TestTfrmImpostazioniAvvisi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initArtwork(); }
    void showsTheSettings();
    void typedAndSaved();
    void refusals_data();
    void refusals();
    void cancelWritesNothing();
    void writeFailure();
};

void TestTfrmImpostazioniAvvisi::showsTheSettings()
{
    SellFirstFolder shelf;
    MessageRecorder recorder;
    Shown w;
    QCOMPARE(w.column("grdAnticipo", 0),
             (QStringList{u"Dispensa"_s, u"Forno"_s, u"Latticini"_s, u"Surgelati"_s}));
    QCOMPARE(w.column("grdAnticipo", 1), (QStringList{u"7"_s, u"7"_s, u"3"_s, u"30"_s}));
    QCOMPARE(control<QLineEdit>(w.window, "txtAnticipoPredefinito")->text(), u"7"_s);
    QCOMPARE(w.column("grdRibassi", 0), (QStringList{u"7"_s, u"3"_s, u"0"_s}));
    QCOMPARE(w.column("grdRibassi", 1), (QStringList{u"20"_s, u"40"_s, u"60"_s}));
    // The category names are not edited.
    QVERIFY(!(w.grid("grdAnticipo")->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(QApplication::focusWidget(), w.grid("grdAnticipo"));
    QVERIFY(recorder.shown.isEmpty());
}

void TestTfrmImpostazioniAvvisi::typedAndSaved()
{
    SellFirstFolder shelf("[Etichette]\nFoglio=3\n[Anticipo]\nLatticini=3\nSurgelati=30\n");
    MessageRecorder recorder;
    Shown w;
    // Latticini: 12 days (letters do not reach the cell).
    Shown::key(Qt::Key_Down);
    Shown::key(Qt::Key_Down);
    Shown::type(u"1x2"_s);
    Shown::key(Qt::Key_Return);
    // The delegate commits a moment after Enter.
    QTRY_COMPARE(w.grid("grdAnticipo")->item(2, 1)->text(), u"12"_s);
    // Tab leaves the table for the others' days.
    Shown::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"txtAnticipoPredefinito"_s);
    Shown::key(Qt::Key_A, Qt::ControlModifier);
    Shown::type(u"10"_s);
    // The last day's markdown: 75%.
    Shown::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.grid("grdRibassi"));
    Shown::key(Qt::Key_Down);
    Shown::key(Qt::Key_Down);
    Shown::key(Qt::Key_Right);
    Shown::type(u"75"_s);
    Shown::key(Qt::Key_S, Qt::AltModifier); // Salva, the cell's edit still open
    QTRY_VERIFY(!w.window.isVisible());
    QCOMPARE(w.window.result(), int(QDialog::Accepted));
    QVERIFY(recorder.shown.isEmpty());

    const AlertSettings read = readAlertSettings();
    QVERIFY(read.warnings.isEmpty());
    QCOMPARE(read.defaultLeadDays, 10);
    // The categories shown at 7 keep their 7 days when the others' become 10.
    const QHash<QString, int> expected{
        {u"Dispensa"_s, 7}, {u"Forno"_s, 7}, {u"Latticini"_s, 12}, {u"Surgelati"_s, 30}};
    QCOMPARE(read.leadDays, expected);
    QCOMPARE(read.markdowns.size(), 3);
    QCOMPARE(read.markdownFor(0), std::optional<int>(75));
    QCOMPARE(read.markdownFor(5), std::optional<int>(20));
    // The labels' section is kept.
    QVERIFY(SellFirstFolder::settingsBytes().contains("Foglio=3"));
}

void TestTfrmImpostazioniAvvisi::refusals_data()
{
    QTest::addColumn<int>("row"); // of the lead days; -1: the others' field; -2: a tier
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty lead days")
        << 1 << u""_s << kMsgAnticipoNonValido.arg(u"Forno"_s) << u"grdAnticipo"_s;
    QTest::newRow("over a year") << 3 << u"400"_s << kMsgAnticipoNonValido.arg(u"Surgelati"_s)
                                 << u"grdAnticipo"_s;
    QTest::newRow("others' days empty")
        << -1 << u""_s << kMsgAnticipoPredefinitoNonValido << u"txtAnticipoPredefinito"_s;
    QTest::newRow("percent over 100")
        << -2 << u"150"_s << kMsgRibassoNonValido.arg(1) << u"grdRibassi"_s;
}

// A value that cannot be used: a warning, the focus where to correct it, nothing written.
void TestTfrmImpostazioniAvvisi::refusals()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SellFirstFolder shelf;
    const QByteArray before = SellFirstFolder::settingsBytes();
    MessageRecorder recorder;
    Shown w;
    if (row >= 0)
        w.grid("grdAnticipo")->item(row, 1)->setText(typed);
    else if (row == -1)
        control<QLineEdit>(w.window, "txtAnticipoPredefinito")->setText(typed);
    else
        w.grid("grdRibassi")->item(0, 1)->setText(typed);
    control<QPushButton>(w.window, "cmdSalva")->click();
    QCOMPARE(recorder.texts(), QStringList{message});
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Warning);
    QVERIFY(w.window.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(SellFirstFolder::settingsBytes(), before);
}

void TestTfrmImpostazioniAvvisi::cancelWritesNothing()
{
    SellFirstFolder shelf;
    const QByteArray before = SellFirstFolder::settingsBytes();
    MessageRecorder recorder;
    Shown w;
    w.grid("grdAnticipo")->item(0, 1)->setText(u"99"_s);
    // Escape does not leave a fixed window.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(w.window.isVisible());
    control<QPushButton>(w.window, "cmdAnnulla")->click();
    QVERIFY(!w.window.isVisible());
    QCOMPARE(w.window.result(), int(QDialog::Rejected));
    QCOMPARE(SellFirstFolder::settingsBytes(), before);
}

// A folder where the settings file should be: the error, and the window stays.
void TestTfrmImpostazioniAvvisi::writeFailure()
{
    SellFirstFolder shelf;
    QVERIFY(QFile::remove(settingsPath()));
    QVERIFY(QDir().mkdir(settingsPath()));
    MessageRecorder recorder;
    Shown w;
    control<QPushButton>(w.window, "cmdSalva")->click();
    QCOMPARE(recorder.texts(),
             QStringList{kMsgImpostazioniNonSalvate.arg(QDir::toNativeSeparators(settingsPath()))});
    QCOMPARE(recorder.shown.first().kind, messages::Kind::Error);
    QVERIFY(w.window.isVisible());
}

QTEST_MAIN(TestTfrmImpostazioniAvvisi)
#include "test_TfrmImpostazioniAvvisi.moc"
