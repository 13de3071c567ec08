#pragma once

#include <QString>

// Messages of the login and change-password windows, exactly as the user reads them.

inline const QString kMsgPasswordErrata = QStringLiteral("Attenzione: password errata.");
inline const QString kMsgErroreLettura = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
inline const QString kMsgVecchiaPasswordErrata =
    QStringLiteral("Attenzione: vecchia password errata.");
inline const QString kMsgConfermaErrata =
    QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                   "E' necessario reinserire entrambi i valori.");
inline const QString kMsgModificaCompletata =
    QStringLiteral("Modifica della password completata con successo.");
// Asked once per run after a login with the first password, which the user guide tells everyone.
inline const QString kMsgPasswordIniziale =
    QStringLiteral("La password in uso è quella iniziale, scritta nella guida e quindi nota "
                   "a chiunque l'abbia letta. Si desidera cambiarla adesso?");
inline const QString kMsgErroreModifica = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
