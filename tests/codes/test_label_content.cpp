#include "codes/label_content.h"
#include "label_cards.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What a card's label says, and the copies of each label.
class LabelContentTest final : public QObject
{
    Q_OBJECT
private slots:
    void labelOfCard()
    {
        const QList<LabelContent> labels = sampleLabels();
        QCOMPARE(labels[0].name, u"Latte intero fresco"_s);
        QCOMPARE(labels[0].price, u"\u20AC 1,49"_s);
        QCOMPARE(labels[0].expiry, u"Scad. 05/02/2027"_s);
        QCOMPARE(labels[0].code, u"8001234567897"_s);
        QCOMPARE(labels[0].note, QString());
        // An empty field leaves its line out.
        QCOMPARE(labels[1].expiry, QString());
        QCOMPARE(labels[2].price, QString());
    }

    // Blanks and control characters around a field, as old records may hold them, are not
    // printed (the archive keeps them: only StoreText trims).
    void fieldsAreTrimmed()
    {
        TSchedaProdotto card;
        const auto storeRaw = [&card](Field field, const QByteArray& text) {
            const FieldLayout layout = layoutOf(field);
            card.bytes[size_t(layout.offset)] = char(text.size());
            std::copy(text.begin(), text.end(), card.bytes.begin() + layout.offset + 1);
        };
        storeRaw(Field::Nome, " Pane\t");
        storeRaw(Field::Prezzo, " 2,90 ");
        storeRaw(Field::DataSca, "\r5/2/2027 ");
        storeRaw(Field::Codice, "  A1 ");
        const LabelContent label = labelOf(card);
        QCOMPARE(label.name, u"Pane"_s);
        QCOMPARE(label.price, u"\u20AC 2,90"_s);
        QCOMPARE(label.expiry, u"Scad. 5/2/2027"_s);
        QCOMPARE(label.code, u"A1"_s);
        // Only blanks: no line.
        storeRaw(Field::Prezzo, "   ");
        QCOMPARE(labelOf(card).price, QString());
    }

    void copies()
    {
        const QList<LabelContent> labels = sampleLabels().mid(0, 2);
        const QList<LabelContent> three = withCopies(labels, 3);
        QCOMPARE(three.size(), 6);
        QStringList codes;
        for (const LabelContent& label : three)
            codes << label.code;
        QCOMPARE(codes, (QStringList{u"8001234567897"_s, u"8001234567897"_s, u"8001234567897"_s,
                                     u"96385074"_s, u"96385074"_s, u"96385074"_s}));
        QVERIFY(withCopies(labels, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(LabelContentTest)
#include "test_label_content.moc"
