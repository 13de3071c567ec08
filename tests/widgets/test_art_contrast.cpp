#include "svg_contrast.h"
#include "test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(Rgb)

// Every text drawn in the program's artwork reaches the contrast of WCAG 2 level AA (4.5:1)
// against what it is drawn on. svg_contrast.h says how a picture is read and what it assumes.

namespace {

constexpr double kAaContrast = 4.5;
const Rgb kWhite{255, 255, 255};

// Pictures whose texts stand on no shape of their own: the colour of the place that shows them.
const struct
{
    const char* picture;
    Rgb ground;
    const char* where;
} kGrounds[] = {
    {"card/title.svg", kWhite, "the white header strip of the card window"},
    {"card/giacenza_titolo.svg", kWhite, "the white title band of the stock dialog"},
    {"card/allega_logo.svg", kWhite, "the white panel of the attachments dialog"},
    {"lists/menu_titolo.svg", kWhite, "the white title rectangle of the expiry menu"},
    {"lists/spiega.svg", kWhite, "the white explanation rectangle of the search window"},
    {"launcher/app_name.svg", kWhite, "the launcher's white panel"},
    {"launcher/subtitle.svg", kWhite, "the launcher's white panel"},
    {"launcher/site.svg", kWhite, "the launcher's white panel"},
};

// Texts left as they are, each with the reason. None today: no text colour of the artwork is
// fixed by the program's description (it fixes hues only: the green photo buttons and export
// banner, the orange period buttons), so every text is ours to judge.
struct NotJudged
{
    const char* picture;
    const char* text;
    const char* reason;
};
const QList<NotJudged> kNotJudged = {};

QString artFolder()
{
    return testPath(ART_FOLDER);
}

// Every picture of the artwork by its path under resources/art, read once.
const QMap<QString, SvgPicture>& artwork()
{
    static const QMap<QString, SvgPicture> pictures = [] {
        QMap<QString, SvgPicture> out;
        const QDir root(artFolder());
        QDirIterator it(root.path(), {QStringLiteral("*.svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                out.insert(root.relativeFilePath(file.fileName()), readSvgPicture(file.readAll()));
        }
        return out;
    }();
    return pictures;
}

std::optional<Rgb> groundOf(const QString& picture)
{
    for (const auto& g : kGrounds)
        if (picture == QLatin1String(g.picture))
            return g.ground;
    return std::nullopt;
}

const NotJudged* exceptionFor(const QString& picture, const SvgText& text)
{
    for (const NotJudged& n : kNotJudged)
        if (picture == QLatin1String(n.picture) && text.content == QString::fromUtf8(n.text))
            return &n;
    return nullptr;
}

QByteArray fixture(const char* body)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"30\">"
                      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                      "<stop offset=\"0\" stop-color=\"#3F6283\"/>"
                      "<stop offset=\"1\" stop-color=\"#7DA9CD\"/></linearGradient>"
                      "<linearGradient id=\"band\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
                      "<stop offset=\"0\" stop-color=\"#D3E2EE\" stop-opacity=\"0\"/>"
                      "<stop offset=\"1\" stop-color=\"#D3E2EE\" stop-opacity=\"0.7\"/>"
                      "</linearGradient></defs>") +
           body + "</svg>";
}

} // namespace

class TestArtContrast : public QObject
{
    Q_OBJECT
private slots:
    void contrastOfKnownPairs_data();
    void contrastOfKnownPairs();
    void modelReadsFixtures_data();
    void modelReadsFixtures();
    void textOnNothingIsNotJudged();
    void everyPictureIsReadable();
    void everyTextHasABackground();
    void faintTextsAreShadowsOfTheirCaptions();
    void textsReachAaContrast_data();
    void textsReachAaContrast();
};

void TestArtContrast::contrastOfKnownPairs_data()
{
    QTest::addColumn<Rgb>("a");
    QTest::addColumn<Rgb>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("white on black") << kWhite << Rgb{0, 0, 0} << 21.0;
    QTest::newRow("same colour") << Rgb{0x4F, 0x73, 0x97} << Rgb{0x4F, 0x73, 0x97} << 1.0;
    // The grey usually quoted as the lightest that passes on white, and the next one up.
    QTest::newRow("#767676 on white") << Rgb{0x76, 0x76, 0x76} << kWhite << 4.54;
    QTest::newRow("#777777 on white") << Rgb{0x77, 0x77, 0x77} << kWhite << 4.48;
}

void TestArtContrast::contrastOfKnownPairs()
{
    QFETCH(Rgb, a);
    QFETCH(Rgb, b);
    QFETCH(double, expected);
    QVERIFY2(std::abs(contrastRatio(a, b) - expected) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
    QCOMPARE(contrastRatio(b, a), contrastRatio(a, b));
}

void TestArtContrast::modelReadsFixtures_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<double>("expected");
    const char* caption = "<text x=\"100\" y=\"20\" text-anchor=\"middle\" font-size=\"12\" "
                          "fill=\"#FFFFFF\">Prova</text>";
    const auto row = [&](const char* name, const QByteArray& shapes, double expected,
                         const char* text = nullptr) {
        QTest::newRow(name) << fixture(shapes + (text ? text : caption)) << expected;
    };
    const QByteArray button =
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"#4F7397\"/>";
    row("plain colour", button, 4.96);
    row("gradient by its worst stop",
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"url(#g)\"/>", 2.49);
    row("gloss over the glyphs",
        button + "<rect x=\"2\" y=\"2\" width=\"196\" height=\"11\" "
                 "fill=\"#FFFFFF\" fill-opacity=\"0.2\"/>",
        3.37);
    row("gloss below the baseline",
        button + "<rect x=\"2\" y=\"24\" width=\"196\" height=\"4\" "
                 "fill=\"#FFFFFF\" fill-opacity=\"0.2\"/>",
        4.96);
    row("icon beside the caption", button + "<circle cx=\"8\" cy=\"15\" r=\"5\" fill=\"#FFFFFF\"/>",
        4.96);
    row("patch under the caption",
        button + "<rect x=\"60\" y=\"5\" width=\"80\" height=\"20\" fill=\"#FFFFFF\"/>", 1.0);
    row("shape drawn after the text", "", 4.96,
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"#4F7397\"/>"
        "<text x=\"100\" y=\"20\" text-anchor=\"middle\" font-size=\"12\" "
        "fill=\"#FFFFFF\">Prova</text><rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" "
        "fill=\"#FFFFFF\"/>");
    row("group fill and transform",
        "<rect x=\"100\" y=\"0\" width=\"100\" height=\"30\" fill=\"#FFB03A\"/>"
        "<rect x=\"0\" y=\"0\" width=\"100\" height=\"30\" fill=\"#FFFFFF\"/>",
        7.37,
        "<g transform=\"translate(150 0) scale(0.5)\" fill=\"#1F2F4A\">"
        "<text x=\"0\" y=\"40\" text-anchor=\"middle\" font-size=\"24\">Prova</text></g>");
    row("span of another colour",
        "<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"#FFFFFF\"/>", 2.12,
        "<text x=\"10\" y=\"20\" font-size=\"12\" fill=\"#1F2F4A\">Visita "
        "<tspan fill=\"#9DB5CA\">il sito</tspan></text>");
    row("half-transparent text", button, 2.88,
        "<text x=\"100\" y=\"20\" text-anchor=\"middle\" font-size=\"12\" fill=\"#FFFFFF\" "
        "fill-opacity=\"0.6\">Prova</text>");
}

void TestArtContrast::modelReadsFixtures()
{
    QFETCH(QByteArray, svg);
    QFETCH(double, expected);
    const SvgPicture picture = readSvgPicture(svg);
    QVERIFY2(picture.problems.isEmpty(), qPrintable(picture.problems.join(u", ")));
    QCOMPARE(picture.texts.size(), 1);
    const auto judged = judgeText(picture, picture.texts[0], std::nullopt);
    QVERIFY(judged);
    QVERIFY2(std::abs(judged->ratio - expected) < 0.01, qPrintable(QString::number(judged->ratio)));
}

void TestArtContrast::textOnNothingIsNotJudged()
{
    // A strip fading out over the window: the text stands on the ground the caller names.
    const SvgPicture picture = readSvgPicture(
        fixture("<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"url(#band)\"/>"
                "<text x=\"10\" y=\"20\" font-size=\"12\" fill=\"#6792B7\">Prova</text>"));
    QCOMPARE(picture.texts.size(), 1);
    QVERIFY(!judgeText(picture, picture.texts[0], std::nullopt));
    const auto onWhite = judgeText(picture, picture.texts[0], kWhite);
    QVERIFY(onWhite);
    // Worst where the strip is most opaque: #D3E2EE at 0.7 over white is #E0EBF3.
    QVERIFY2(std::abs(onWhite->ratio - contrastRatio({0x67, 0x92, 0xB7}, {0xE0, 0xEB, 0xF3})) <
                 0.01,
             qPrintable(QString::number(onWhite->ratio)));
}

void TestArtContrast::everyPictureIsReadable()
{
    QVERIFY2(artwork().size() > 50, qPrintable(artFolder()));
    int texts = 0;
    for (auto it = artwork().cbegin(); it != artwork().cend(); ++it) {
        QVERIFY2(it->problems.isEmpty(),
                 qPrintable(it.key() + QLatin1String(": ") + it->problems.join(u", ")));
        texts += int(it->texts.size());
    }
    QVERIFY(texts > 50);
}

void TestArtContrast::everyTextHasABackground()
{
    QStringList unknown;
    QSet<QString> groundsUsed;
    int exceptionsUsed = 0;
    for (auto it = artwork().cbegin(); it != artwork().cend(); ++it) {
        for (const SvgText& text : it->texts) {
            if (text.faint)
                continue;
            if (exceptionFor(it.key(), text)) {
                ++exceptionsUsed;
                continue;
            }
            if (!judgeText(*it, text, std::nullopt)) {
                if (groundOf(it.key()))
                    groundsUsed.insert(it.key());
                else
                    unknown << it.key() + QLatin1String(": ") + text.content;
            }
        }
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u"; ")));
    // Every ground and every exception still names a picture and a text that need it.
    for (const auto& g : kGrounds)
        QVERIFY2(groundsUsed.contains(QLatin1String(g.picture)), g.picture);
    QCOMPARE(exceptionsUsed, int(kNotJudged.size()));
}

void TestArtContrast::faintTextsAreShadowsOfTheirCaptions()
{
    int shadows = 0;
    for (auto it = artwork().cbegin(); it != artwork().cend(); ++it) {
        for (qsizetype i = 0; i < it->texts.size(); ++i) {
            const SvgText& shadow = it->texts[i];
            if (!shadow.faint)
                continue;
            ++shadows;
            const QString where = it.key() + QLatin1String(": ") + shadow.content;
            QVERIFY2(i + 1 < it->texts.size(), qPrintable(where));
            const SvgText& caption = it->texts[i + 1];
            QVERIFY2(!caption.faint && caption.content == shadow.content, qPrintable(where));
            QVERIFY2(std::abs(caption.box.left - shadow.box.left) <= 2 &&
                         std::abs(caption.box.bottom - shadow.box.bottom) <= 2,
                     qPrintable(where));
        }
    }
    QVERIFY(shadows > 0);
}

void TestArtContrast::textsReachAaContrast_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("index");
    for (auto it = artwork().cbegin(); it != artwork().cend(); ++it)
        for (qsizetype i = 0; i < it->texts.size(); ++i)
            if (!it->texts[i].faint && !exceptionFor(it.key(), it->texts[i]))
                QTest::addRow("%s: %s", qPrintable(it.key()),
                              qPrintable(it->texts[i].content.left(40)))
                    << it.key() << int(i);
}

void TestArtContrast::textsReachAaContrast()
{
    QFETCH(QString, picture);
    QFETCH(int, index);
    const SvgPicture& svg = artwork()[picture];
    const auto judged = judgeText(svg, svg.texts[index], groundOf(picture));
    QVERIFY(judged);
    QVERIFY2(judged->ratio >= kAaContrast,
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(colourName(judged->text), colourName(judged->background))
                            .arg(judged->ratio, 0, 'f', 2)));
}

QTEST_GUILESS_MAIN(TestArtContrast)
#include "test_art_contrast.moc"
