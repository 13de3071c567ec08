#include "archive_cards.h"
#include "common_seam_guards.h"
#include "stock/movement_log.h"
#include "stock/stock_actions.h"
#include "stock/stock_texts.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2027, 1, 10);

// A lot of product `code`: its expiry and stock, and a location telling the lots apart.
TSchedaProdotto lot(const QString& code, const QString& expiry, const QString& stock,
                    const QString& place)
{
    return cardWith({{Field::Codice, code},
                     {Field::Nome, u"Latte fresco"_s},
                     {Field::DataSca, expiry},
                     {Field::Giacenza, stock},
                     {Field::Collocazione, place},
                     {Field::Costo, u"0,80"_s},
                     {Field::Prezzo, u"1,20"_s}});
}

// The stock of every card of the archive, in record order ("10 4 0").
QString stocks(const QString& archive)
{
    Archive opened = Archive::OpenArchive(archive);
    QStringList all;
    for (int i = 0; i < opened.CardCount(); ++i)
        all << opened.ReadCard(i).field(Field::Giacenza);
    opened.CloseArchive();
    return all.join(u' ');
}

// The journal as "reason record quantity stockAfter" per line.
QStringList lines(const QString& folder)
{
    QStringList out;
    for (const Movement& m : readMovements(QDir(folder).filePath(kMovementsFileName)).movements)
        out << u"%1 %2 %3 %4"_s.arg(reasonText(m.reason))
                   .arg(m.record)
                   .arg(m.quantity)
                   .arg(m.stockAfter);
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The goods' actions on real files: each changes the cards and writes its lines, or refuses and
// writes nothing.
class TestStockActions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void saleTakesTheSoonestLotsFirst();
    void refusedSaleWritesNothing_data();
    void refusedSaleWritesNothing();
    void receiptGoesToItsLotOrANewOne();
    void discardFromOneLot();
    void undoTakesBackTheLastStep();
    void saveWritesItsMovementOnlyWhenTheStockChanged();
    void twoCopiesSellingTheSameLotLoseNothing();

private:
    // The clock at that time of kToday (the guard before it goes first: its end restores the
    // real clock).
    void setTime(QTime time)
    {
        m_clock.reset();
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, time));
    }
    QString archive() const { return QDir(m_dir->path()).filePath(kArchiveFileName); }
    QString journal() const { return QDir(m_dir->path()).filePath(kMovementsFileName); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FixedClock> m_clock;
};

void TestStockActions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    setTime(QTime(9, 30, 0));
    // Record 1 expired, 2 expires later than 3, 4 is another product.
    appendCards({lot(u"L1"_s, u"05/01/2027"_s, u"3"_s, u"A"_s),
                 lot(u"L1"_s, u"20/01/2027"_s, u"10"_s, u"B"_s),
                 lot(u"L1"_s, u"12/01/2027"_s, u"4"_s, u"C"_s),
                 lot(u"ALTRO"_s, u"11/01/2027"_s, u"9"_s, u"D"_s)},
                archive());
}

void TestStockActions::saleTakesTheSoonestLotsFirst()
{
    const StockOutcome sold = sellGoods(u" L1 "_s, 6, false, archive());
    QVERIFY2(sold.done, qPrintable(sold.refusal));
    // The expired lot is passed over (and said), the 12th's emptied, the 20th's gives the rest.
    QCOMPARE(stocks(archive()), u"3 8 0 9"_s);
    QCOMPARE(lines(m_dir->path()), QStringList({u"Vendita 3 -4 0"_s, u"Vendita 2 -2 8"_s}));
    QCOMPARE(sold.written.size(), 2);
    QCOMPARE(sold.warnings.size(), 1);
    QVERIFY(sold.warnings.first().contains(u"05/01/2027"_s));
    // The lots after the sale, soonest first.
    QCOMPARE(sold.lots.size(), 3);
    QCOMPARE(sold.lots.first().index, 0);
    // The journal starts with its header, read as a spreadsheet reads it.
    QVERIFY(bytesOf(journal()).startsWith(movementsFileStart()));
}

void TestStockActions::refusedSaleWritesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<bool>("useExpired");
    QTest::newRow("more than the lots hold") << u"L1"_s << qint64(15) << false;
    QTest::newRow("more than all lots, expired too") << u"L1"_s << qint64(18) << true;
    QTest::newRow("nothing") << u"L1"_s << qint64(0) << false;
    QTest::newRow("unknown code") << u"L9"_s << qint64(1) << false;
}

void TestStockActions::refusedSaleWritesNothing()
{
    QFETCH(QString, code);
    QFETCH(qint64, quantity);
    QFETCH(bool, useExpired);
    const QByteArray before = bytesOf(archive());
    const StockOutcome sold = sellGoods(code, quantity, useExpired, archive());
    QVERIFY(!sold.done);
    QVERIFY(!sold.refusal.isEmpty());
    QVERIFY(sold.written.isEmpty());
    QCOMPARE(bytesOf(archive()), before);
    QVERIFY(!QFileInfo::exists(journal()));
}

void TestStockActions::receiptGoesToItsLotOrANewOne()
{
    // To the lot of the same expiry.
    StockOutcome received =
        receiveGoods({u"L1"_s, 5, QDate(2027, 1, 20), {}, {}, {}, {}}, archive());
    QVERIFY2(received.done, qPrintable(received.refusal));
    QVERIFY(received.warnings.isEmpty());
    QCOMPARE(stocks(archive()), u"3 15 4 9"_s);

    // A new lot, expiring before lots on the shelf: a copy of the newest lot's card, and a warning.
    received =
        receiveGoods({u"L1"_s, 7, QDate(2027, 1, 11), u"0,9"_s, {}, u"DDT 12"_s, {}}, archive());
    QVERIFY2(received.done, qPrintable(received.refusal));
    QCOMPARE(stocks(archive()), u"3 15 4 9 7"_s);
    Archive opened = Archive::OpenArchive(archive());
    const TSchedaProdotto added = opened.ReadCard(4);
    opened.CloseArchive();
    QCOMPARE(added.field(Field::DataSca), u"11/01/2027"_s);
    QCOMPARE(added.field(Field::Collocazione), u"C"_s); // record 3 is the newest lot
    QCOMPARE(added.field(Field::Costo), u"0,90"_s);
    QCOMPARE(added.field(Field::Documento), u"DDT 12"_s);
    QCOMPARE(received.warnings,
             QStringList(kMsgLottoPiuVecchio.arg(u"11/01/2027"_s, u"12/01/2027"_s)));
    QCOMPARE(lines(m_dir->path()), QStringList({u"Carico 2 5 15"_s, u"Carico 5 7 7"_s}));

    QVERIFY(!receiveGoods({u"NESSUNO"_s, 1, QDate(2027, 2, 1), {}, {}, {}, {}}, archive()).done);
    QVERIFY(!receiveGoods({u"L1"_s, 1, QDate(), {}, {}, {}, {}}, archive()).done);
}

void TestStockActions::discardFromOneLot()
{
    QVERIFY(!discardGoods(0, 4, MovementReason::ScartoScaduto, {}, archive()).done);
    QCOMPARE(stocks(archive()), u"3 10 4 9"_s);
    const StockOutcome thrown =
        discardGoods(0, 3, MovementReason::ScartoScaduto, u"scaduto"_s, archive());
    QVERIFY2(thrown.done, qPrintable(thrown.refusal));
    QCOMPARE(stocks(archive()), u"0 10 4 9"_s);
    QCOMPARE(lines(m_dir->path()), QStringList(u"Scarto scaduto 1 -3 0"_s));
    QCOMPARE(thrown.lots.size(), 3);
}

void TestStockActions::undoTakesBackTheLastStep()
{
    QVERIFY(!undoLastMovement(archive()).done);
    QVERIFY(receiveGoods({u"L1"_s, 2, QDate(2027, 1, 12), {}, {}, {}, {}}, archive()).done);
    setTime(QTime(9, 31, 0));
    QVERIFY(sellGoods(u"L1"_s, 8, false, archive()).done);
    QCOMPARE(stocks(archive()), u"3 8 0 9"_s);

    // The sale took from two lots in one step: both are given back.
    setTime(QTime(9, 32, 0));
    StockOutcome undone = undoLastMovement(archive());
    QVERIFY2(undone.done, qPrintable(undone.refusal));
    QCOMPARE(stocks(archive()), u"3 10 6 9"_s);
    QCOMPARE(undone.written.size(), 2);
    // Then the receipt before it, then nothing is left.
    undone = undoLastMovement(archive());
    QVERIFY2(undone.done, qPrintable(undone.refusal));
    QCOMPARE(stocks(archive()), u"3 10 4 9"_s);
    QCOMPARE(undoLastMovement(archive()).refusal, kMsgNienteDaAnnullare);
    QCOMPARE(
        lines(m_dir->path()),
        QStringList({u"Carico 3 2 6"_s, u"Vendita 3 -6 0"_s, u"Vendita 2 -2 8"_s,
                     u"Annullamento 3 6 6"_s, u"Annullamento 2 2 10"_s, u"Annullamento 3 -2 4"_s}));
}

void TestStockActions::saveWritesItsMovementOnlyWhenTheStockChanged()
{
    TSchedaProdotto card = lot(u"L1"_s, u"20/01/2027"_s, u"10"_s, u"B"_s);
    card.setField(Field::Note, u"solo una nota"_s);
    QCOMPARE(saveCardWithMovement(1, card, 10, MovementReason::Rettifica, archive()), 2);
    QVERIFY(!QFileInfo::exists(journal()));

    card.setField(Field::Giacenza, u"7"_s);
    QCOMPARE(saveCardWithMovement(1, card, 10, MovementReason::Vendita, archive()), 2);
    QCOMPARE(saveCardWithMovement(-1, lot(u"N"_s, {}, u"5"_s, u"E"_s), 0, MovementReason::Rettifica,
                                  archive()),
             5);
    QCOMPARE(stocks(archive()), u"3 7 4 9 5"_s);
    QCOMPARE(lines(m_dir->path()), QStringList({u"Vendita 2 -3 7"_s, u"Rettifica 5 5 5"_s}));
}

// Two copies of the program, each selling one piece 500 times from the same lot at the same
// moments: every piece and every line is accounted for. Each copy is a process of its own (this
// test's program started again to sell), as two workstations on one shared folder are.
void TestStockActions::twoCopiesSellingTheSameLotLoseNothing()
{
    constexpr int kEach = 500;
    appendCards({lot(u"DUE"_s, u"30/01/2027"_s, QString::number(2 * kEach), u"F"_s)}, archive());
    QList<QProcess*> copies;
    for (int i = 0; i < 2; ++i) {
        auto* copy = new QProcess(this);
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(QCoreApplication::applicationFilePath(),
                    {u"--sell"_s, archive(), u"DUE"_s, QString::number(kEach)});
        copies.append(copy);
    }
    for (QProcess* copy : std::as_const(copies)) {
        QVERIFY(copy->waitForFinished(600000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
    }
    Archive opened = Archive::OpenArchive(archive());
    QCOMPARE(opened.ReadCard(4).field(Field::Giacenza), u"0"_s);
    opened.CloseArchive();
    const MovementLog log = readMovements(journal());
    QVERIFY(log.warnings.isEmpty());
    QCOMPARE(log.movements.size(), 2 * kEach);
    // Each line's stock follows the one before it by one piece.
    for (int i = 0; i < log.movements.size(); ++i)
        QCOMPARE(log.movements.at(i).stockAfter, qint64(2 * kEach - 1 - i));
}

// The selling copy of twoCopiesSellingTheSameLotLoseNothing: `count` sales of one piece.
int sellingCopy(const QString& archive, const QString& code, int count)
{
    const FixedClock clock(QDateTime(kToday, QTime(9, 30, 0)));
    for (int i = 0; i < count; ++i) {
        try {
            if (!sellGoods(code, 1, false, archive).done)
                return 1;
        } catch (const ArchiveError& error) {
            std::fprintf(stderr, "sale %d: %s\n", i, error.what());
            return 2;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--sell") == 0)
        return sellingCopy(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    TestStockActions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_stock_actions.moc"
