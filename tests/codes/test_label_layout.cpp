#include "codes/label_layout.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(SettingLines)

// The labels window's last choice as settings lines, and back.
class LabelLayoutTest final : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        LabelLayout usual;
        usual.common = 2;
        usual.qr = true;
        QCOMPARE(layoutLines(usual), (SettingLines{{u"Foglio"_s, u"3"_s}, {u"QR"_s, u"1"_s}}));
        const std::optional<LabelLayout> back = layoutOf(layoutLines(usual));
        QVERIFY(back);
        QCOMPARE(back->common, 2);
        QVERIFY(back->qr);
        QVERIFY(!back->custom);

        LabelLayout own;
        own.common = -1;
        own.custom = LabelSheet{u"Personalizzato"_s, 2, 5, 99.5, 50, 10, 5.25, 2, 3};
        const SettingLines lines = layoutLines(own);
        QCOMPARE(lines.first(), (std::pair{u"Foglio"_s, u"personalizzato"_s}));
        QVERIFY(lines.contains(std::pair{u"Larghezza"_s, u"99,5"_s}));
        QVERIFY(lines.contains(std::pair{u"MargineSinistro"_s, u"5,25"_s}));
        const std::optional<LabelLayout> ownBack = layoutOf(lines);
        QVERIFY(ownBack && ownBack->custom);
        QCOMPARE(ownBack->common, -1);
        QCOMPARE(ownBack->custom->rows, 5);
        QCOMPARE(ownBack->custom->columns, 2);
        QCOMPARE(ownBack->custom->labelWidthMm, 99.5);
        QCOMPARE(ownBack->custom->rowGapMm, 3.0);
    }

    void unusable_data()
    {
        QTest::addColumn<SettingLines>("lines");
        const SettingLines own = {{u"Foglio"_s, u"personalizzato"_s},
                                  {u"Righe"_s, u"2"_s},
                                  {u"Colonne"_s, u"2"_s},
                                  {u"Larghezza"_s, u"50"_s},
                                  {u"Altezza"_s, u"30"_s},
                                  {u"MargineSuperiore"_s, u"10"_s},
                                  {u"MargineSinistro"_s, u"10"_s},
                                  {u"SpazioColonne"_s, u"0"_s},
                                  {u"SpazioRighe"_s, u"0"_s}};
        QVERIFY(layoutOf(own)); // the rows below spoil it
        QTest::newRow("nothing") << SettingLines{};
        QTest::newRow("no sheet") << SettingLines{{u"QR"_s, u"1"_s}};
        QTest::newRow("sheet 0") << SettingLines{{u"Foglio"_s, u"0"_s}};
        QTest::newRow("sheet 5") << SettingLines{{u"Foglio"_s, u"5"_s}};
        QTest::newRow("sheet text") << SettingLines{{u"Foglio"_s, u"A4"_s}};
        SettingLines missing = own;
        missing.removeLast();
        QTest::newRow("own, a measure missing") << missing;
        SettingLines letters = own;
        letters[3].second = u"cinquanta"_s;
        QTest::newRow("own, letters") << letters;
        SettingLines wide = own;
        wide[3].second = u"150"_s;
        QTest::newRow("own, wider than A4") << wide;
    }
    void unusable()
    {
        QFETCH(SettingLines, lines);
        QVERIFY(!layoutOf(lines));
    }
};

QTEST_GUILESS_MAIN(LabelLayoutTest)
#include "test_label_layout.moc"
