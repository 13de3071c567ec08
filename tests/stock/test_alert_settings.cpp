#include "access/access_error.h"
#include "access/ini_file.h"
#include "file_bytes.h"
#include "stock/alert_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The alerts' settings file: what is read from it (defaults where it says nothing or cannot be
// used), what is written into it, and what of it is kept.

namespace {

using Tiers = QList<std::pair<int, int>>; // days left, percent

Tiers tiersOf(const AlertSettings& settings)
{
    Tiers tiers;
    for (const Markdown& m : settings.markdowns)
        tiers.append({m.daysLeft, m.percent});
    return tiers;
}

const Tiers kDefaultTiers{{7, 20}, {3, 40}, {0, 60}};

} // namespace

class TestAlertSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void missingFileGivesTheDefaults();
    void unusableFileGivesTheDefaultsAndSaysSo_data();
    void unusableFileGivesTheDefaultsAndSaysSo();
    void valuesThatCannotBeUsed();
    void emptyMarkdownSectionMeansNoMarkdowns();
    void writtenFileAsWritten();
    void roundTripOfOddCategories_data();
    void roundTripOfOddCategories();
    void writeKeepsTheOtherSections();
    void writeRefusesValuesOutOfRange_data();
    void writeRefusesValuesOutOfRange();
    void writeFailureThrows();
    void leadDaysFor_data();
    void leadDaysFor();
    void markdownFor_data();
    void markdownFor();

private:
    QString path() const { return m_dir->filePath(kSettingsFileName); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAlertSettings::missingFileGivesTheDefaults()
{
    const AlertSettings read = readAlertSettings(path());
    QVERIFY(read.leadDays.isEmpty());
    QCOMPARE(read.defaultLeadDays, 7);
    QCOMPARE(tiersOf(read), kDefaultTiers);
    QCOMPARE(read.warnings, QStringList());
    QVERIFY(!QFileInfo::exists(path())); // reading makes nothing
}

void TestAlertSettings::unusableFileGivesTheDefaultsAndSaysSo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << u"folder"_s;
    QTest::newRow("over the INI limit") << u"large"_s;
}

void TestAlertSettings::unusableFileGivesTheDefaultsAndSaysSo()
{
    QFETCH(QString, kind);
    if (kind == u"folder")
        QVERIFY(QDir(m_dir->path()).mkdir(kSettingsFileName));
    else
        writeAll(path(), "[Anticipo]\n*=2\n" + QByteArray(kIniFileLimit, '\n'));
    const AlertSettings read = readAlertSettings(path());
    QCOMPARE(read.defaultLeadDays, 7);
    QVERIFY(read.leadDays.isEmpty());
    QCOMPARE(tiersOf(read), kDefaultTiers);
    QCOMPARE(read.warnings,
             QStringList{u"Impossibile leggere il file delle impostazioni Impostazioni.ini: si "
                         u"usano le impostazioni predefinite."_s});
}

// Each value that cannot be used is passed over with a warning; the rest of the file holds.
void TestAlertSettings::valuesThatCannotBeUsed()
{
    writeAll(path(), "[Anticipo]\n*=abc\nLatte=400\nPane=3\nUova=-1\n=5\n"
                     "[Ribassi]\nGiorni5=30\nGiorniX=10\nGiorni2=101\nPrezzo=5\ngiorni1 = 50\n"
                     "Giorni5=90\n");
    const AlertSettings read = readAlertSettings(path());
    QCOMPARE(read.defaultLeadDays, 7);
    QCOMPARE(read.leadDays, (QHash<QString, int>{{u"Pane"_s, 3}}));
    QCOMPARE(tiersOf(read), (Tiers{{5, 30}, {1, 50}}));
    QCOMPARE(read.warnings,
             (QStringList{
                 u"Impostazioni: l'anticipo predefinito \u00ABabc\u00BB non \u00E8 valido (da 0 "
                 u"a 365 giorni): si usano 7 giorni."_s,
                 u"Impostazioni: l'anticipo \u00AB400\u00BB della categoria \u00ABLatte\u00BB non "
                 u"\u00E8 valido (da 0 a 365 giorni): si usano 7 giorni."_s,
                 u"Impostazioni: l'anticipo \u00AB-1\u00BB della categoria \u00ABUova\u00BB non "
                 u"\u00E8 valido (da 0 a 365 giorni): si usano 7 giorni."_s,
                 u"Impostazioni: il ribasso \u00ABGiorniX=10\u00BB non \u00E8 valido (GiorniN=P, "
                 u"con N da 0 a 365 giorni e P da 0 a 100): non viene applicato."_s,
                 u"Impostazioni: il ribasso \u00ABGiorni2=101\u00BB non \u00E8 valido (GiorniN=P, "
                 u"con N da 0 a 365 giorni e P da 0 a 100): non viene applicato."_s,
                 u"Impostazioni: il ribasso \u00ABPrezzo=5\u00BB non \u00E8 valido (GiorniN=P, "
                 u"con N da 0 a 365 giorni e P da 0 a 100): non viene applicato."_s,
             }));
}

void TestAlertSettings::emptyMarkdownSectionMeansNoMarkdowns()
{
    writeAll(path(), "[Anticipo]\n*=10\n[Ribassi]\n; none\n");
    const AlertSettings read = readAlertSettings(path());
    QCOMPARE(read.defaultLeadDays, 10);
    QVERIFY(read.markdowns.isEmpty());
    QCOMPARE(read.markdownFor(0), std::nullopt);
    QCOMPARE(read.warnings, QStringList());
}

void TestAlertSettings::writtenFileAsWritten()
{
    AlertSettings settings;
    settings.defaultLeadDays = 5;
    settings.leadDays = {{u" Latticini "_s, 3}, {u"Carne=fresca"_s, 2}, {u"Caff\u00E8"_s, 30}};
    settings.markdowns = {{0, 70}, {10, 10}};
    writeAlertSettings(settings, path());
    QCOMPARE(readAll(path()), QByteArray("[Anticipo]\n*=5\nCaff\xC3\xA8=30\nCarne%3Dfresca=2\n"
                                         "Latticini=3\n[Ribassi]\nGiorni10=10\nGiorni0=70\n"));
}

void TestAlertSettings::roundTripOfOddCategories_data()
{
    QTest::addColumn<QString>("category");
    QTest::newRow("plain") << u"Latticini"_s;
    QTest::newRow("a blank inside") << u"Frutta secca"_s;
    QTest::newRow("accented, outside Latin-1") << u"Caff\u00E8 \u20AC"_s;
    QTest::newRow("an equals sign") << u"a=b"_s;
    QTest::newRow("a comment's sign first") << u";nota"_s;
    QTest::newRow("a hash first") << u"#1"_s;
    QTest::newRow("a section's bracket first") << u"[Ribassi]"_s;
    QTest::newRow("a percent sign, and what looks encoded") << u"100% %3D"_s;
    QTest::newRow("the other categories' key") << u"*"_s;
    QTest::newRow("a tab inside") << u"a\tb"_s;
}

void TestAlertSettings::roundTripOfOddCategories()
{
    QFETCH(QString, category);
    AlertSettings settings;
    settings.defaultLeadDays = 4;
    settings.leadDays = {{category, 11}, {u"Pane"_s, 1}};
    settings.markdowns = {{2, 25}};
    writeAlertSettings(settings, path());
    const AlertSettings read = readAlertSettings(path());
    QCOMPARE(read.warnings, QStringList());
    QCOMPARE(read.leadDays, settings.leadDays);
    QCOMPARE(read.defaultLeadDays, 4);
    QCOMPARE(tiersOf(read), (Tiers{{2, 25}}));
    QCOMPARE(decodeSettingsKey(encodeSettingsKey(category)), category);
    // The key is one line an INI reader takes as a key, whatever the category holds.
    QCOMPARE(ini::entries(readAll(path()), u"Anticipo"_s).size(), 3);
}

// The file holds other settings too: writing ours keeps every other line as it was.
void TestAlertSettings::writeKeepsTheOtherSections()
{
    writeAll(path(),
             "; impostazioni\r\n[Etichette]\r\nFormato=A4\r\n\r\n[anticipo]\r\nVecchia=9\r\n"
             "; nota\r\n\r\n[Cartelle]\r\nUltima=/media/chiavetta\r\n");
    AlertSettings settings;
    settings.leadDays = {{u"Pane"_s, 1}};
    writeAlertSettings(settings, path());
    QCOMPARE(readAll(path()),
             QByteArray("; impostazioni\r\n[Etichette]\r\nFormato=A4\r\n\r\n[Anticipo]\r\n*=7\r\n"
                        "Pane=1\r\n\r\n[Cartelle]\r\nUltima=/media/chiavetta\r\n[Ribassi]\r\n"
                        "Giorni7=20\r\nGiorni3=40\r\nGiorni0=60\r\n"));
}

void TestAlertSettings::writeRefusesValuesOutOfRange_data()
{
    QTest::addColumn<int>("defaultDays");
    QTest::addColumn<int>("categoryDays");
    QTest::addColumn<int>("tierDays");
    QTest::addColumn<int>("percent");
    QTest::newRow("default days over 365") << 366 << 1 << 1 << 1;
    QTest::newRow("negative default days") << -1 << 1 << 1 << 1;
    QTest::newRow("a category's days over 365") << 7 << 366 << 1 << 1;
    QTest::newRow("a tier's days below 0") << 7 << 1 << -1 << 1;
    QTest::newRow("a percent over 100") << 7 << 1 << 1 << 101;
}

void TestAlertSettings::writeRefusesValuesOutOfRange()
{
    QFETCH(int, defaultDays);
    QFETCH(int, categoryDays);
    QFETCH(int, tierDays);
    QFETCH(int, percent);
    const QByteArray before("[Anticipo]\n*=3\n");
    writeAll(path(), before);
    AlertSettings settings;
    settings.defaultLeadDays = defaultDays;
    settings.leadDays = {{u"Pane"_s, categoryDays}};
    settings.markdowns = {{tierDays, percent}};
    QVERIFY_THROWS_EXCEPTION(AccessError, writeAlertSettings(settings, path()));
    QCOMPARE(readAll(path()), before);
}

void TestAlertSettings::writeFailureThrows()
{
    // A folder in the file's place fails for root too.
    QVERIFY(QDir(m_dir->path()).mkdir(kSettingsFileName));
    QVERIFY_THROWS_EXCEPTION(AccessError, writeAlertSettings(AlertSettings(), path()));
    QVERIFY(QFileInfo(path()).isDir());
}

void TestAlertSettings::leadDaysFor_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("days");
    QTest::newRow("as written") << u"Latticini"_s << 3;
    QTest::newRow("trimmed, a-z folded") << u"  LATTICINI\t"_s << 3;
    QTest::newRow("accents compare exactly") << u"CAFF\u00C8"_s << 9;
    QTest::newRow("accented, as written") << u"caff\u00E8"_s << 30;
    // Whichever order the table holds them in (several pairs, so that no order passes by luck).
    QTest::newRow("two keys folding alike: the larger days") << u"PANE"_s << 4;
    QTest::newRow("two keys folding alike, the larger first") << u"uova"_s << 8;
    QTest::newRow("two keys folding alike, blanks around one") << u"sale"_s << 6;
    QTest::newRow("two keys folding alike, upper case larger") << u"Olio"_s << 12;
    QTest::newRow("not listed") << u"Surgelati"_s << 9;
    QTest::newRow("part of a category is none") << u"Latt"_s << 9;
    QTest::newRow("no category") << u""_s << 9;
}

void TestAlertSettings::leadDaysFor()
{
    QFETCH(QString, category);
    QFETCH(int, days);
    AlertSettings settings;
    settings.defaultLeadDays = 9;
    settings.leadDays = {{u"Latticini"_s, 3}, {u"caff\u00E8"_s, 30}, {u"Pane"_s, 2},
                         {u"pane "_s, 4},     {u"UOVA"_s, 8},        {u"uova"_s, 1},
                         {u"Sale"_s, 5},      {u" SALE"_s, 6},       {u"olio"_s, 0},
                         {u"OLIO"_s, 12}};
    QCOMPARE(settings.leadDaysFor(category), days);
}

void TestAlertSettings::markdownFor_data()
{
    QTest::addColumn<int>("daysLeft");
    QTest::addColumn<int>("percent"); // -1: none
    QTest::newRow("8 days left: none") << 8 << -1;
    QTest::newRow("7 days left") << 7 << 20;
    QTest::newRow("4 days left") << 4 << 20;
    QTest::newRow("3 days left") << 3 << 40;
    QTest::newRow("1 day left") << 1 << 40;
    QTest::newRow("the last day") << 0 << 60;
    QTest::newRow("expired") << -3 << 60;
}

void TestAlertSettings::markdownFor()
{
    QFETCH(int, daysLeft);
    QFETCH(int, percent);
    AlertSettings settings; // the default tiers, given out of order
    settings.markdowns = {{0, 60}, {7, 20}, {3, 40}};
    QCOMPARE(settings.markdownFor(daysLeft).value_or(-1), percent);
}

QTEST_GUILESS_MAIN(TestAlertSettings)
#include "test_alert_settings.moc"
