#pragma once

#include <QString>

// Texts of the list windows.
inline const QString kMsgEmptyList =
    QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
inline const QString kMsgNessunaEtichetta =
    QStringLiteral("L'elenco non contiene nessuna scheda: nessuna etichetta da stampare.");
