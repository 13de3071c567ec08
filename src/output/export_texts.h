/*
 * Holds the Italian messages and button hints of the spreadsheet export as shared constants. They
 * are inline, so several sources can include them without duplicate definitions, and accented
 * letters are written as escapes so that they do not depend on the encoding of the source.
 */
#pragma once

#include <QString>

// Texts of the spreadsheet export window.

inline const QString kMsgEsportaConferma = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero "
    "di schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
inline const QString kMsgEsportaApri =
    QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                   "Si vuole aprire il file di Excel?");
inline const QString kMsgEsportaFallita =
    QStringLiteral("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                   "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");
// This text promises that the archive is unchanged, so it suits only failures that happen before
// anything is written there.
inline const QString kMsgMemoriaEsaurita =
    QStringLiteral("Attenzione: la memoria del computer non basta per esportare tutte le schede "
                   "dell'archivio.\r\n\r\nL'archivio non \u00E8 stato modificato. Chiudere "
                   "gli altri programmi aperti e riprovare.");

inline const QString kHintCmdEsporta =
    QStringLiteral("Esporta l'archivio in formato Microsoft Excel.");
inline const QString kHintCmdGuida =
    QStringLiteral("Visualizza la pagina della guida sensibile al contesto.");
inline const QString kHintCmdEsci = QStringLiteral("Esci da questo ambiente di lavoro.");
