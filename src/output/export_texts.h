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

// The typed spreadsheet export ("Esporta come foglio di calcolo"): the button's hint, its dialog,
// its progress and its outcomes (%1 the file).
inline const QString kHintCmdEsportaFoglio =
    QStringLiteral("Esporta in un foglio di calcolo Excel o OpenDocument, con numeri e date.");
inline const QString kTitleSalvaFoglio =
    QStringLiteral("Scegliere dove salvare il foglio di calcolo");
inline const QString kFilterFoglioXlsx = QStringLiteral("Foglio di calcolo Excel (*.xlsx)");
inline const QString kFilterFoglioOds = QStringLiteral("Foglio di calcolo OpenDocument (*.ods)");
inline const QString kNomeFoglio = QStringLiteral("Magazzino");
inline const QString kTitleEsportazione = QStringLiteral(" Esportazione in corso");
inline const QString kTextEsportazioneInCorso =
    QStringLiteral("Esportazione delle schede nel foglio di calcolo...");
inline const QString kTextSchedeEsportate =
    QStringLiteral("Esportazione delle schede nel foglio di calcolo: %1 di %2.");
inline const QString kMsgFoglioEsportato =
    QStringLiteral("Le schede in archivio sono state esportate con successo nel foglio di "
                   "calcolo %1.\r\n\r\nSi vuole aprire il foglio di calcolo?");
inline const QString kMsgFoglioFallito =
    QStringLiteral("Attenzione: non \u00E8 stato possibile esportare le schede nel file %1: "
                   "%2.\r\n\r\nSe il file esisteva gi\u00E0, non \u00E8 stato modificato.");
// %1 the file chosen: it is (or a link leads to) the archive, its journal or the password store.
inline const QString kMsgFoglioSuiDati = QStringLiteral(
    "Attenzione: il file %1 \u00E8 un file dei dati di Ostrivel (l'archivio delle schede o la "
    "password di accesso) e non pu\u00F2 essere sostituito da un'esportazione. Scegliere un altro "
    "nome.");
inline const QString kMsgFoglioInterrotto =
    QStringLiteral("L'esportazione \u00E8 stata annullata: il file %1 non \u00E8 stato scritto.");
