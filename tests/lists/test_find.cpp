#include "archive/codec.h"
#include "common/text.h"
#include "lists/find.h"
#include "lists/summary_line.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
const QStringList kLines = {
    u"Cod. A1  Latte intero"_s, u"Cod. B2  Pane"_s,       u"Cod. C3  LATTE UHT"_s,
    u"Cod. D4  Burro"_s,        u"Cod. E5  Caff\u00E8"_s, u"Cod. F6  \u20AC \u0152uvre?"_s,
};

// The lines as a list window keeps them, in Windows-1252.
struct RawLines
{
    QList<QByteArray> bytes;
    explicit RawLines(const QStringList& lines)
    {
        for (const QString& line : lines)
            bytes.append(toWindows1252(line));
    }
    // The views point into bytes and the lambda holds this, so the RawLines object has to outlive
    // the returned function; bothSteps keeps it in a local for the whole step.
    RawLineAt at() const
    {
        return [this](int i) {
            return std::string_view(bytes.at(i).constData(), std::size_t(bytes.at(i).size()));
        };
    }
};

// The step over the decoded lines and over their bytes, which must agree.
int bothSteps(const QStringList& lines, int selected, const QString& text, QString& lastText)
{
    const RawLines raw(lines);
    // Copied before the first call, because findStep changes lastText and the second form has to
    // start from the same remembered text.
    QString rawLast = lastText;
    const int decoded = findStep(lines, selected, text, lastText);
    const int onBytes = findStep(int(lines.size()), raw.at(), selected, text, rawLast);
    if (onBytes != decoded || rawLast != lastText)
        return -100 - onBytes; // reported by the comparison as a value no step gives
    return decoded;
}
} // namespace

class TestFind : public QObject
{
    Q_OBJECT
private slots:
    void step_data();
    void step();
    void sequence();
};

void TestFind::step_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("result");
    QTest::newRow("new text from top, first line matches") << 3 << u"latte"_s << u""_s << 0;
    QTest::newRow("new text from top, later line") << 3 << u"pane"_s << u""_s << 1;
    QTest::newRow("new text, no selection") << -1 << u"burro"_s << u"x"_s << 3;
    QTest::newRow("same text continues") << 0 << u"latte"_s << u"latte"_s << 2;
    QTest::newRow("same text in other case continues") << 0 << u"LaTTe"_s << u"latte"_s << 2;
    QTest::newRow("same text wraps to top") << 2 << u"latte"_s << u"latte"_s << 0;
    QTest::newRow("only match stays") << 1 << u"pane"_s << u"pane"_s << 1;
    QTest::newRow("no match keeps selection") << 2 << u"zzz"_s << u""_s << 2;
    QTest::newRow("no match, no selection: first line") << -1 << u"zzz"_s << u""_s << 0;
    QTest::newRow("empty text matches nothing") << 3 << u""_s << u"latte"_s << 3;
    QTest::newRow("labels are part of the line") << 4 << u"cod"_s << u""_s << 0;
    QTest::newRow("leading space must occur") << 0 << u" pane"_s << u""_s << 1;
    QTest::newRow("trailing space not found") << 0 << u"burro "_s << u""_s << 0;
    QTest::newRow("accent exact") << 0 << u"caff\u00E8"_s << u""_s << 4;
    QTest::newRow("accent not folded") << 0 << u"CAFF\u00C8"_s << u""_s << 0;
    QTest::newRow("euro sign") << 0 << u"\u20AC \u0152u"_s << u""_s << 5;
    QTest::newRow("ligature not folded") << 0 << u"\u0153uvre"_s << u""_s << 0;
    // If U+0101 were turned into '?', it would hit row 5, the one line with a question mark; the
    // expected 2 means the selection stayed.
    QTest::newRow("a character no line holds is not its '?'") << 2 << u"\u0101"_s << u""_s << 2;
}

void TestFind::step()
{
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QString, last);
    QFETCH(int, result);
    QString remembered = last;
    QCOMPARE(bothSteps(kLines, selected, text, remembered), result);
    // The text is remembered in its lowerAZ form even when it is empty or matches nothing.
    QCOMPARE(remembered, lowerAZ(text));
}

void TestFind::sequence()
{
    // Pressing "Trova" again and again walks the matches and wraps; a different text starts
    // over from the top.
    QString last;
    int selected = -1;
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        selected = bothSteps(kLines, selected, u"latte"_s, last);
        seen << selected;
    }
    QCOMPARE(seen, (QList<int>{0, 2, 0, 2}));
    QCOMPARE(bothSteps(kLines, selected, u"cod"_s, last), 0);
    QCOMPARE(bothSteps(kLines, 0, u"cod"_s, last), 1);
    // With no lines there is no first row to fall back on, so -1 stays, while the table's no-match
    // row goes from -1 to 0.
    QCOMPARE(bothSteps(QStringList{}, -1, u"x"_s, last), -1);
}

QTEST_GUILESS_MAIN(TestFind)
#include "test_find.moc"
