#pragma once

#include <QString>

// Shown by every window that reports a failing archive action.
inline const QString kMsgArchiveFailure = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    "programma.");
