#include "widgets/resources.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace, so this function stays at global scope.
void initArtwork()
{
    Q_INIT_RESOURCE(art);
}

void installItalianTranslations()
{
    // The application owns the translator, since installTranslator does not take ownership and the
    // object must outlive this call.
    auto* qtItalian = new QTranslator(QCoreApplication::instance());
    if (qtItalian->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtItalian);
}
