#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <cstring>

// An installed C locale whose decimal point is a comma, or empty when there is none. scripts/test
// builds one into the build tree (LOCPATH), so that CI runs the locale cases.
inline QByteArray findCommaLocale()
{
    const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
    QByteArray found;
    for (const char* name :
         {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
    std::setlocale(LC_NUMERIC, saved.constData());
    return found;
}

// Runs every case of a test three times: as the program starts, with Qt's default locale set to
// German, and with the C library's numeric locale set to one whose decimal point is a comma; no
// locale may change a result. Call addRows from initTestCase_data, save from initTestCase,
// apply from init and restore from cleanup.
class LocaleSettings
{
public:
    enum class Setting { Unchanged, QtGerman, CComma };

    static void addRows()
    {
        QTest::addColumn<int>("locale");
        QTest::newRow("as started") << int(Setting::Unchanged);
        QTest::newRow("Qt default locale German") << int(Setting::QtGerman);
        QTest::newRow("C numeric locale with comma") << int(Setting::CComma);
    }

    void save()
    {
        m_savedLocale = QLocale();
        m_savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
        m_commaLocale = findCommaLocale();
    }

    void apply() const
    {
        QFETCH_GLOBAL(int, locale);
        switch (Setting(locale)) {
        case Setting::Unchanged:
            break;
        case Setting::QtGerman:
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            // The setting must really be in force, or the row would prove nothing.
            QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
            QCOMPARE(QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat),
                     QStringLiteral("05.03.26"));
            break;
        case Setting::CComma:
            if (m_commaLocale.isEmpty())
                QSKIP("no C locale with a decimal comma is installed");
            QVERIFY(std::setlocale(LC_NUMERIC, m_commaLocale.constData()));
            QCOMPARE(std::strtod("1,5", nullptr), 1.5);
            break;
        }
    }

    void restore() const
    {
        QLocale::setDefault(m_savedLocale);
        std::setlocale(LC_NUMERIC, m_savedNumeric.constData());
    }

private:
    QLocale m_savedLocale;
    QByteArray m_savedNumeric;
    QByteArray m_commaLocale;
};
