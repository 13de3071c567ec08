#pragma once

#include <QString>

// The messages of the goods windows. "%1" is the code or the file.
inline const QString kMsgCodiceSconosciuto =
    QStringLiteral("Nessuna scheda in archivio ha il codice %1.");
inline const QString kMsgQuantitaMancante =
    QStringLiteral("Scrivere la quantit\u00E0: un numero intero maggiore di zero.");
inline const QString kMsgScadenzaNonValida = QStringLiteral(
    "Scrivere la data di scadenza del lotto nella forma gg/mm/aaaa (per esempio 05/01/2027).");
inline const QString kMsgLottoNonScelto =
    QStringLiteral("Scegliere nella tabella il lotto da cui scartare.");
inline const QString kMsgNotaMancante =
    QStringLiteral("Per lo scarto con motivo \u00ABAltro\u00BB scrivere una nota che dica perch\u00E9.");
inline const QString kMsgConfermaAnnullo = QStringLiteral(
    "Annullare l'ultimo movimento registrato da questa postazione?\n\r\n\r"
    "Il movimento resta nel registro, seguito dal movimento inverso.");
inline const QString kTextPronto =
    QStringLiteral("Leggere o scrivere il codice del prodotto e premere Invio.");
inline const QString kMsgEsportaMovimentiFallita =
    QStringLiteral("Non \u00E8 stato possibile scrivere il file %1.");
inline const QString kMsgMovimentiEsportati = QStringLiteral("Movimenti esportati nel file %1.");
inline const QString kMsgMovimentiSuiDati = QStringLiteral(
    "Il file %1 \u00E8 uno dei file dei dati del programma: scegliere un altro nome.");
