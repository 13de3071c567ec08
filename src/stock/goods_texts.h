#pragma once

#include "stock/stock_texts.h"

#include <QString>

// The messages of the goods windows, beside those of the actions (stock_texts.h). "%1" is the
// file.
inline const QString kMsgLottoNonScelto =
    QStringLiteral("Scegliere nella tabella il lotto da cui scartare.");
inline const QString kMsgNotaMancante = QStringLiteral(
    "Per lo scarto con motivo \u00ABAltro\u00BB scrivere una nota che dica perch\u00E9.");
inline const QString kMsgConfermaAnnullo =
    QStringLiteral("Annullare l'ultimo movimento registrato da questa postazione?\n\r\n\r"
                   "Il movimento resta nel registro, seguito dal movimento inverso.");
inline const QString kTextPronto =
    QStringLiteral("Leggere o scrivere il codice del prodotto e premere Invio.");
inline const QString kMsgEsportaMovimentiFallita =
    QStringLiteral("Non \u00E8 stato possibile scrivere il file %1.");
inline const QString kMsgMovimentiEsportati = QStringLiteral("Movimenti esportati nel file %1.");
inline const QString kMsgMovimentiSuiDati = QStringLiteral(
    "Il file %1 \u00E8 uno dei file dei dati del programma: scegliere un altro nome.");
// A code whose check digit is wrong (%1, codes/check_digit.h's warning), before it is used.
inline const QString kMsgProcedereComunque =
    QStringLiteral("%1\n\r\n\rUsare comunque questo codice?");
// A scanned code with no card: %1 the code.
inline const QString kMsgNuovaSchedaConCodice =
    QStringLiteral("Nessuna scheda in archivio ha il codice %1.\n\r\n\rCreare una nuova scheda con "
                   "questo codice?");
inline const QString kTextCodiceABarre = QStringLiteral("Codice a barre:");
inline const QString kMsgEtichetteSenzaLotto = QStringLiteral(
    "Leggere il codice del prodotto e scegliere nella tabella il lotto delle etichette.");
// The alerts' settings window: %1 the category.
inline const QString kMsgAnticipoNonValido = QStringLiteral(
    "Anticipo della categoria \u00AB%1\u00BB: indicare un numero di giorni da 0 a 365.");
inline const QString kMsgAnticipoPredefinitoNonValido =
    QStringLiteral("Anticipo per le altre categorie: indicare un numero di giorni da 0 a 365.");
// %1 the settings file.
inline const QString kMsgImpostazioniNonSalvate =
    QStringLiteral("Non \u00E8 stato possibile salvare le impostazioni nel file %1.\n\r\n\r"
                   "Le impostazioni di prima restano valide.");
